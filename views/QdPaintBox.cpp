#include "views/QdPaintBox.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include "views/QdDrawing.h"

namespace qd {

namespace {
constexpr int ClickSlack = 3; // pixels a click may wander
}

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::Render(double scale) {
  FitBuffer(FBuffer, size(), scale, palette().color(QPalette::Window));
  TCanvas canvas(FBuffer);
  canvas.SetScale(scale);
  canvas.SetFont(font());
  if (OnPaint)
    OnPaint(canvas);
}

void TPaintBox::Record(QPainter& painter) {
  QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  image.fill(palette().color(QPalette::Window));
  painter.fillRect(image.rect(), palette().color(QPalette::Window));
  TCanvas canvas(image);
  canvas.SetFont(font());
  canvas.SetRecorder(&painter);
  if (OnPaint)
    OnPaint(canvas);
}

QImage TPaintBox::Picture(double scale) {
  Render(scale);
  return BufferPicture(FBuffer, size(), scale);
}

void TPaintBox::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0)
    return;
  // Drawn at the screen's own resolution, so nothing is stretched on the way.
  const double scale = devicePixelRatioF();
  Render(scale);
  QPainter painter(this);
  ShowBuffer(painter, FBuffer, scale);
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  FPressed = event->button() == Qt::LeftButton ? event->position().toPoint() : QPoint(-1, -1);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (OnMouseMove)
    OnMouseMove(event->buttons(), p.x(), p.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const bool click = event->button() == Qt::LeftButton && FPressed.x() >= 0 &&
                     (p - FPressed).manhattanLength() <= ClickSlack;
  FPressed = QPoint(-1, -1);
  if (OnMouseUp)
    OnMouseUp();
  if (click && OnClick)
    OnClick(p.x(), p.y());
}

void TPaintBox::leaveEvent(QEvent*) {
  // A drag goes on outside the box until the button is released.
  if (OnMouseLeave && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
    OnMouseLeave();
}

} // namespace qd
