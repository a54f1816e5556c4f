#include "views/QdPaintBox.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace qd {

namespace {
constexpr int ClickSlack = 3; // pixels a click may wander
}

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::Render(double scale) {
  const QSize size = DeviceSize(QSize(std::max(width(), 1), std::max(height(), 1)), scale);
  if (FBuffer.size() != size)
    FBuffer = QImage(size, QImage::Format_RGB32);
  FBuffer.setDevicePixelRatio(1); // the surface draws in its pixels
  FBuffer.fill(palette().color(QPalette::Window));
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
  const QSize size = DeviceSize(QSize(width(), height()), scale);
  QImage picture = FBuffer.copy(0, 0, size.width(), size.height());
  picture.setDevicePixelRatio(scale);
  return picture;
}

void TPaintBox::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0)
    return;
  // Drawn at the screen's own resolution, so nothing is stretched on the way.
  const double scale = devicePixelRatioF();
  Render(scale);
  FBuffer.setDevicePixelRatio(scale);
  QPainter(this).drawImage(QPointF(0, 0), FBuffer);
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
