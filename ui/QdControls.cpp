#include "ui/QdControls.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace qd {

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(palette);
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width(), h = height();
  // An etched line: a dark line with a light one below it.
  for (int y : {0, h - EdgeHeight}) {
    painter.fillRect(0, y, w, 1, QColor(128, 128, 128));
    painter.fillRect(0, y + 1, w, 1, QColor(255, 255, 255));
  }
}

TSpeedButton::TSpeedButton(QWidget* parent, const QString& picture, const QString& hint)
    : QToolButton(parent) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  setIcon(QIcon(QPixmap(picture)));
  setIconSize(QSize(16, 16));
  setToolTip(hint);
}

TExpressionEditor::TExpressionEditor(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::WidgetWidth);
  // A long run without spaces (brackets, say) breaks anywhere: searching it
  // for a word boundary on every relayout is quadratic.
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setTabChangesFocus(false);
}

void TExpressionEditor::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept(); // Enter breaks no line
    return;
  }
  const QString text = event->text();
  if (OnKeyPress && text.size() == 1) {
    QChar key = text.front();
    OnKeyPress(key);
    if (key.isNull()) {
      event->accept();
      return;
    }
  }
  QTextEdit::keyPressEvent(event);
}

// Only plain text comes in: the highlighting is the program's own. A NUL
// would end the parser's text there, and the echo would then drop whatever
// follows it; it comes in as the replacement character, an unknown symbol.
void TExpressionEditor::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText())
    return;
  QString text = source->text();
  text.replace(QChar(0), QChar(QChar::ReplacementCharacter));
  textCursor().insertText(text);
}

TStatusEdit::TStatusEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  viewport()->setCursor(Qt::ArrowCursor);
  document()->setDocumentMargin(0);
}

void TStatusEdit::mousePressEvent(QMouseEvent* event) {
  QPlainTextEdit::mousePressEvent(event);
  if (OnClick)
    OnClick();
}

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::Render() {
  const QSize size(std::max(width(), 1), std::max(height(), 1));
  if (FBuffer.size() != size)
    FBuffer = QImage(size, QImage::Format_RGB32);
  FBuffer.fill(palette().color(QPalette::Window));
  TCanvas canvas(FBuffer);
  canvas.SetFont(font());
  if (OnPaint)
    OnPaint(canvas);
}

QImage TPaintBox::Picture() {
  Render();
  return FBuffer.copy(0, 0, width(), height());
}

void TPaintBox::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0)
    return;
  Render();
  QPainter(this).drawImage(0, 0, FBuffer);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (OnMouseMove)
    OnMouseMove(event->buttons(), p.x(), p.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent*) {
  if (OnMouseUp)
    OnMouseUp();
}

} // namespace qd
