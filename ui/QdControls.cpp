// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdControls.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTextBlock>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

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
    : QToolButton(parent), FPicture(picture) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  setIcon(QIcon(FPicture));
  setIconSize(QSize(16, 16));
  setToolTip(hint);
}

void TSpeedButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.icon = QIcon(); // the frame from the style, the picture from here
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  if (FPicture.isNull())
    return;
  // A whole number of screen pixels per picture pixel: at 150 % each one
  // becomes a 2 x 2 block rather than a blur of 1.5.
  const double ratio = devicePixelRatioF();
  const int step = std::max(1, static_cast<int>(std::lround(ratio)));
  const QPixmap shown =
      isEnabled() ? FPicture : style()->generatedIconPixmap(QIcon::Disabled, FPicture, &option);
  QImage image =
      shown.toImage().scaled(shown.size() * step, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  image.setDevicePixelRatio(ratio);
  QPointF at((width() - image.width() / ratio) / 2, (height() - image.height() / ratio) / 2);
  if (option.state & (QStyle::State_Sunken | QStyle::State_On))
    at += QPointF(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                  style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  // On a whole screen pixel, so the blocks are copied, not resampled.
  at = QPointF(std::floor(at.x() * ratio) / ratio, std::floor(at.y() * ratio) / ratio);
  painter.drawImage(at, image);
}

namespace {

// Marks a block that follows a U+2029 typed as such rather than a line break.
constexpr int LiteralSeparator = QTextFormat::UserProperty + 1;

} // namespace

TExpressionEditor::TExpressionEditor(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::WidgetWidth);
  // A long run without spaces (brackets, say) breaks anywhere: searching it
  // for a word boundary on every relayout is quadratic.
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setTabChangesFocus(false);
}

QString TExpressionEditor::Text() const {
  const QTextDocument* doc = document();
  if (doc->blockCount() == 1)
    return doc->firstBlock().text();
  QString text;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    if (block != doc->begin())
      text += block.blockFormat().boolProperty(LiteralSeparator) ? QChar(QChar::ParagraphSeparator)
                                                                 : QChar('\n');
    text += block.text();
  }
  return text;
}

void TExpressionEditor::InsertPlain(const QString& text) {
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  qsizetype from = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const QChar c = i < text.size() ? text[i] : QChar();
    const bool literal = c == QChar::ParagraphSeparator;
    if (i < text.size() && !literal && c != QChar('\n') && c != QChar('\r'))
      continue;
    cursor.insertText(text.mid(from, i - from));
    if (i < text.size()) {
      // A CR LF pair is one line break.
      if (c == QChar('\r') && i + 1 < text.size() && text[i + 1] == QChar('\n'))
        ++i;
      QTextBlockFormat format = cursor.blockFormat();
      format.setProperty(LiteralSeparator, literal);
      cursor.insertBlock(format);
    }
    from = i + 1;
  }
  cursor.endEditBlock();
  setTextCursor(cursor);
  FTypedEnd = -1;
}

void TExpressionEditor::setPlainText(const QString& text) {
  QTextDocument* doc = document();
  // The caret goes to the start while the old text's layout still holds, and
  // stays there through the insertion, so whatever the change sets off finds
  // it there; moved inside the edit, it would be measured against a layout
  // not yet made again.
  QTextCursor start(doc);
  start.setKeepPositionOnInsert(true);
  setTextCursor(start);
  doc->setUndoRedoEnabled(false); // which also forgets the history
  QTextCursor cursor(doc);
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.setBlockFormat(QTextBlockFormat()); // no literal separator stays behind
  cursor.insertText(text, QTextCharFormat());
  cursor.endEditBlock();
  doc->setUndoRedoEnabled(true);
  doc->setModified(false);
  setTextCursor(QTextCursor(doc)); // one that moves along with typing again
  FTypedEnd = -1;
}

void TExpressionEditor::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept(); // Enter breaks no line
    return;
  }
  if (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier) {
    redo();
    event->accept();
    return;
  }
  const QString text = event->text();
  if (text == QStringLiteral("\t"))
    emit TabTyped(); // and the character is typed as well
  const bool typed =
      !text.isEmpty() && !isReadOnly() &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isPrint() || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
      });
  if (!typed) {
    FTypedEnd = -1;
    QTextEdit::keyPressEvent(event);
    return;
  }
  if (text.contains(QChar::ParagraphSeparator)) {
    InsertPlain(text);
    event->accept();
    return;
  }
  // A word and the spaces after it are one undo step; the first character
  // after a space, or after the caret went elsewhere, opens the next one.
  QTextCursor cursor = textCursor();
  const bool joins = cursor.position() == FTypedEnd && !cursor.hasSelection() &&
                     document()->availableUndoSteps() == FTypedSteps &&
                     !(FTypedSpace && !text.front().isSpace());
  if (joins)
    cursor.joinPreviousEditBlock();
  else
    cursor.beginEditBlock();
  cursor.insertText(text);
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
  FTypedEnd = cursor.position();
  FTypedSteps = document()->availableUndoSteps();
  FTypedSpace = text.back().isSpace();
  event->accept();
}

// Only plain text comes in: the highlighting is the program's own. A NUL
// would end the parser's text there, and the echo would then drop whatever
// follows it; it comes in as the replacement character, an unknown symbol.
void TExpressionEditor::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText())
    return;
  QString text = source->text();
  text.replace(QChar(0), QChar(QChar::ReplacementCharacter));
  InsertPlain(text);
}

TStatusEdit::TStatusEdit(QWidget* parent)
    : QPlainTextEdit(parent), FMore(new QLabel(QStringLiteral("…"), this)) {
  setReadOnly(true);
  setFrameShape(QFrame::NoFrame);
  // The box is one line high: a scroll bar would not fit in it.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  viewport()->setCursor(Qt::ArrowCursor);
  document()->setDocumentMargin(0);
  FMore->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FMore->hide();
  connect(this, &QPlainTextEdit::textChanged, this, [this] { FitMessage(); });
}

bool TStatusEdit::Overflows() const {
  qreal height = 0;
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    height += layout->blockBoundingRect(block).height(); // lays the block out if need be
  return height > viewport()->height();
}

// The first line shown, and the mark and the tooltip when there is more.
void TStatusEdit::FitMessage() {
  verticalScrollBar()->setValue(0);
  const bool more = Overflows();
  FMore->setVisible(more);
  setToolTip(more ? toPlainText() : QString());
}

void TStatusEdit::mousePressEvent(QMouseEvent* event) {
  QPlainTextEdit::mousePressEvent(event);
  emit Clicked();
}

TTabSet::TTabSet(QWidget* parent) : QTabBar(parent) {
  setShape(QTabBar::RoundedSouth);
  setDrawBase(false);
  setExpanding(false);
  setFocusPolicy(Qt::NoFocus);
}

void TTabSet::Select(int index) {
  if (index == currentIndex() || index < 0 || index >= count())
    return;
  emit Changing(index);
  setCurrentIndex(index);
}

void TTabSet::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    Select(tabAt(event->position().toPoint()));
}

void TTabSet::wheelEvent(QWheelEvent* event) { event->ignore(); }

// Whole lines only, so no part of the next one peeps in under the first,
// and room for the mark on the right.
void TStatusEdit::FitBox() {
  const int line = std::max(1, static_cast<int>(std::ceil(QFontMetricsF(font()).height())));
  const int shown = std::max(line, height() / line * line);
  const int markWidth = FMore->sizeHint().width();
  setViewportMargins(0, 0, markWidth, std::max(0, height() - shown));
  FMore->setGeometry(width() - markWidth, 0, markWidth, line);
  FitMessage();
}

// A line a notch: the box is too low for the scroll bar's own page step.
void TStatusEdit::wheelEvent(QWheelEvent* event) {
  FWheelTurn += event->angleDelta().y();
  const int lines = FWheelTurn / QWheelEvent::DefaultDeltasPerStep;
  FWheelTurn -= lines * QWheelEvent::DefaultDeltasPerStep;
  verticalScrollBar()->setValue(verticalScrollBar()->value() - lines);
  event->accept();
}

void TStatusEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  FitBox();
}

// The mark takes the message's colour and face.
void TStatusEdit::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) {
    QPalette palette = FMore->palette();
    palette.setColor(QPalette::WindowText, this->palette().color(QPalette::Text));
    FMore->setPalette(palette);
  } else if (event->type() == QEvent::FontChange) {
    FMore->setFont(font());
    FitBox();
  }
}

} // namespace qd
