// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/QdTableView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QToolTip>

#include "eval/QdEval.h"
#include "views/QdDrawing.h"

namespace qd {

namespace {

// Draws the truth table and keeps it in step with the document. The grid asks DrawCell for one
// cell at a time: the default look goes through DrawTruthTableCell, any other through
// DrawLookCell, and both tint the background first, then draw a header or a value, then the frame.
// Grid row 0 is the header, so grid row r stands for row number r - 1 throughout. A new expression
// or look goes through UpdateShape, which must run before cells are drawn, since it sets the
// column count and the subformula table they read. Selection travels both ways: the grid reports
// to the document, and ShowSelection brings the document's choice back.
const QColor PaleGreen(192, 220, 192), Green(0, 128, 0), Cream(240, 240, 192);
const QColor Purple(128, 96, 192), Lilac(192, 160, 224), PaleLilac(232, 222, 244);
const QColor Grey(128, 128, 128);

// Number: the row numbers; Step: a subformula before the whole formula.
enum class TColumnKind : std::uint8_t { Number, Variable, Step, Result };

// A cell shows a dozen characters: a formula's header is cut long before
// it is measured, so a text of thousands costs no more than a short one.
constexpr qsizetype ShownHeaderLength = 48;

// The range is inclusive and in row numbers: 2..4 tints grid rows 3 to 5. A range of one row, or
// an empty one, leaves the cell white, and so does the header.
void TintRange(TCanvas& canvas, std::int32_t row, const TRect& rect, std::int64_t rangeFirst,
               std::int64_t rangeLast) {
  // The tint shows in the margins of the value boxes; a result cell's
  // outline box takes it from this brush.
  const bool inRange =
      row > 0 && rangeFirst < rangeLast && row - 1 >= rangeFirst && row - 1 <= rangeLast;
  canvas.SetBrushColor(inRange ? SelectedRowsColor : QColor(Qt::white));
  canvas.FillRect(rect);
}

// Only the left edge is tested; the text is centred, so the right edge follows it. A text that
// cannot fit at all ends up empty, which also ends the loop.
void DrawHeader(TCanvas& canvas, QString text, TColumnKind kind, const TRect& rect) {
  const std::int32_t cx = (rect.Left + rect.Right) / 2, cy = (rect.Top + rect.Bottom) / 2;
  // The longest leading part whose centred left edge stays 2 pixels
  // inside the cell; a shortened text ends with an ellipsis.
  std::int32_t x = cx - canvas.TextWidth(text) / 2;
  QString shown = text;
  // Each pass drops one character and measures again, so the cost grows with the length of the
  // text. That is why DrawLookCell cuts long formulas beforehand.
  while (x <= rect.Left + 1 && !text.isEmpty()) {
    text.chop(1);
    // The ellipsis goes into shown and not into text, so the next chop removes a real character
    // instead of the ellipsis just added.
    shown = text.isEmpty() ? QString() : text + QChar(0x2026);
    x = cx - canvas.TextWidth(shown) / 2;
  }
  text = shown;
  if (kind == TColumnKind::Result) {
    canvas.SetBrushColor(QColor(128, 128, 128));
    canvas.SetFontColor(Qt::white);
    canvas.FillRect(rect);
  } else {
    const bool step = kind == TColumnKind::Step;
    canvas.SetBrushColor(step ? PaleLilac : PaleGreen);
    canvas.SetFontColor(Qt::black);
    canvas.SetPenColor(step ? Lilac : Green);
    // Reaches one pixel past the cell on each side, over the grid lines, so the header's border
    // takes their place.
    canvas.Rectangle(rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1);
  }
  canvas.TextOut(x, cy - canvas.TextHeight(text) / 2, text);
}

// A variable's value in a rounded box, a formula's in a plain one, bold
// for the whole formula.
void DrawValue(TCanvas& canvas, bool value, TColumnKind kind, bool digits, const TRect& rect) {
  QString text;
  if (kind == TColumnKind::Variable) {
    // The pale outline is kept for a false value; a true one replaces it with its own fill colour.
    canvas.SetPenColor(PaleGreen);
    if (value) {
      canvas.SetBrushColor(Green);
      canvas.SetPenColor(Green);
      canvas.SetFontColor(Cream);
      text = QStringLiteral("истина");
    } else {
      canvas.SetBrushColor(Qt::white);
      canvas.SetFontColor(Green);
      text = QStringLiteral("ложь");
    }
    canvas.RoundRect(rect.Left + 3, rect.Top + 3, rect.Right - 3, rect.Bottom - 3, 10, 10);
  } else {
    canvas.SetPenColor(PaleGreen);
    // Filled with the brush TintRange left behind. Setting a brush colour before this call would
    // lose the tint around the value box.
    canvas.Rectangle(rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1);
    canvas.SetPenColor(Lilac);
    if (kind == TColumnKind::Result)
      canvas.SetFontBold(true);
    if (value) {
      canvas.SetBrushColor(Purple);
      canvas.SetFontColor(Cream);
      text = QStringLiteral("истина");
    } else {
      canvas.SetBrushColor(Qt::white);
      canvas.SetFontColor(Purple);
      text = QStringLiteral("ложь");
    }
    canvas.Rectangle(rect.Left + 3, rect.Top + 3, rect.Right - 3, rect.Bottom - 3);
  }
  // Only the text changes with digits; the colours of the box still tell true from false.
  if (digits)
    text = value ? QStringLiteral("1") : QStringLiteral("0");
  const std::int32_t cx = (rect.Left + rect.Right) / 2, cy = (rect.Top + rect.Bottom) / 2;
  canvas.TextOut(cx - canvas.TextWidth(text) / 2, cy - canvas.TextHeight(text) / 2 - 1, text);
}

// Draws no background of its own, so the tint or white from TintRange stays behind the number.
void DrawNumber(TCanvas& canvas, std::int64_t number, const TRect& rect) {
  const QString text = QString::number(number);
  canvas.SetFontColor(Grey);
  const std::int32_t cx = (rect.Left + rect.Right) / 2, cy = (rect.Top + rect.Bottom) / 2;
  canvas.TextOut(cx - canvas.TextWidth(text) / 2, cy - canvas.TextHeight(text) / 2 - 1, text);
}

// A frame 2 pixels wide around the whole row, over its grid lines.
void FrameRow(TCanvas& canvas, const TRect& rect, bool first, bool last) {
  // Cells are drawn one by one, so each adds its stretch of the top and bottom lines, and just the
  // outer two close the frame at the sides.
  canvas.SetBrushColor(SelectionColor);
  canvas.FillRect({rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Top + 1});
  canvas.FillRect({rect.Left - 1, rect.Bottom - 1, rect.Right + 1, rect.Bottom + 1});
  if (first)
    canvas.FillRect({rect.Left, rect.Top - 1, rect.Left + 2, rect.Bottom + 1});
  if (last)
    canvas.FillRect({rect.Right - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1});
}

// Walks the whole expression for this one row, with a fresh evaluator each time; n is the number
// of variables, not of columns.
bool RowValue(const TExpression& expression, std::int32_t rowNumber, std::int32_t n) {
  TEvaluator evaluator(rowNumber, n);
  expression.Accept(evaluator);
  return evaluator.CurrentValue;
}

} // namespace

void DrawTruthTableCell(TCanvas& canvas, const TExpression& expression, const TNames& names,
                        std::int32_t colCount, std::int32_t col, std::int32_t row,
                        const TRect& rect, std::int64_t selectedRow, std::int64_t rangeFirst,
                        std::int64_t rangeLast) {
  const std::int32_t k = colCount;
  // With colCount columns there are colCount - 1 variables, and the last column is the result.
  const TColumnKind kind = col >= k - 1 ? TColumnKind::Result : TColumnKind::Variable;
  TintRange(canvas, row, rect, rangeFirst, rangeLast);
  if (row == 0) {
    // A column beyond the names gets an empty header instead of reading past the end of names.
    DrawHeader(canvas,
               kind == TColumnKind::Result                    ? QStringLiteral("Результат")
               : static_cast<std::size_t>(col) < names.size() ? FromUtf8(names[col])
                                                              : QString(),
               kind, rect);
    return;
  }
  // With 3 variables colCount is 4, so columns 0, 1 and 2 shift by 2, 1 and 0: row number 5,
  // binary 101, reads true, false, true.
  const std::int32_t rowNumber = row - 1;
  // The first variable is the most significant bit of the row number.
  const bool value = kind == TColumnKind::Variable
                         ? ((static_cast<std::uint32_t>(rowNumber) >> (k - col - 2)) & 1u) != 0
                         : RowValue(expression, rowNumber, k - 1);
  DrawValue(canvas, value, kind, false, rect);
  // Drawn last, since the frame covers the borders the value has just painted. A selectedRow of -1
  // matches no row number.
  if (rowNumber == selectedRow)
    FrameRow(canvas, rect, col == 0, col >= k - 1);
}

// The view keeps a reference to the document, which therefore has to outlive it. The first
// UpdateShape is called here because no signal announces an expression the document already has.
TTruthTableView::TTruthTableView(TQuendleDocument& document, QWidget* parent)
    : TDrawGrid(parent), FDocument(document) {
  // Both ends are turned from grid rows into row numbers: anchor 3 and current 6 select rows 2 to
  // 5 of the document.
  connect(this, &TDrawGrid::CurrentChanged, this, [this](std::int32_t, std::int32_t row) {
    FDocument.SelectRows(AnchorRow() - 1, row - 1);
  });
  connect(&document, &TQuendleDocument::ExpressionChanged, this, [this] { UpdateShape(); });
  connect(&document, &TQuendleDocument::SelectionChanged, this, [this] { ShowSelection(); });
  UpdateShape();
  SetRowSelect(true);
}

// An unchanged look returns early, so a check box that is merely following the look cannot start
// another round. LookChanged comes after the reshaping, so its receivers find the new columns in
// place.
void TTruthTableView::SetLook(const TTableLook& look) {
  if (look == FLook)
    return;
  FLook = look;
  UpdateShape();
  emit LookChanged();
}

void TTruthTableView::UpdateShape() {
  const std::int32_t n = static_cast<std::int32_t>(FDocument.Names.size());
  // The cursor was made from the subformula table, so it is dropped before the table. Other
  // holders of the shared table keep theirs.
  FCursor.reset();
  FSubformulas.reset();
  // The table of subformulas is built only when it will be shown. Elsewhere an empty FSubformulas
  // means there is a single result column.
  if (FLook.Subformulas && FDocument.Expression && n <= MaxTableVariables) {
    FSubformulas = std::make_shared<const TSubformulas>(*FDocument.Expression, FDocument.Names);
    FCursor = std::make_unique<TSubformulaCursor>(*FSubformulas);
  }
  // Summed in 64 bits and capped, so a huge formula cannot overflow the grid's column count. Row
  // numbers, 3 variables and 5 subformula columns make 1 + 3 + 5 = 9.
  const std::int64_t values = FSubformulas ? std::int64_t(FSubformulas->ColumnCount()) : 1;
  SetColCount(static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{FLook.RowNumbers} + n + values, INT32_MAX)));
  if (n > MaxTableVariables) {
    // Only the header row is left, and the message explains why there are no values.
    SetRowCount(1);
    SetMessage(
        QStringLiteral("Таблица истинности строится не более чем для %1 переменных, а в выражении "
                       "их %2. Уменьшите число переменных, чтобы увидеть таблицу.")
            .arg(MaxTableVariables)
            .arg(n));
  } else {
    // Reached only with n within MaxTableVariables, which bounds the shift. Three variables give 9
    // rows; none give 2, the header and a single value row.
    SetRowCount((std::int32_t{1} << n) + 1);
    SetMessage(QString());
  }
  viewport()->repaint();
}

void TTruthTableView::DrawCell(std::int32_t col, std::int32_t row, const TRect& rect,
                               TCanvas& canvas) {
  if (!FDocument.Expression)
    return;
  // The last row of the range is first + count - 1, so a single selected row gives equal ends and
  // is framed but not tinted.
  if (FLook == TTableLook{})
    DrawTruthTableCell(canvas, *FDocument.Expression, FDocument.Names, ColCount(), col, row, rect,
                       FDocument.SelectedRow(), FDocument.FirstSelectedRow(),
                       FDocument.FirstSelectedRow() + FDocument.SelectedRowCount() - 1);
  else
    DrawLookCell(col, row, rect, canvas);
}

namespace {

// Where a column of a look falls: its kind, and its place among the
// variables or among the formula's columns.
struct TColumnPlace {
  TColumnKind Kind;
  // For a variable, its position in the document's names; for a step or the result, the column to
  // ask of the subformula table.
  std::int64_t Index;
};

// With row numbers, 2 variables and 3 subformula columns, colCount is 6: column 0 is the number, 1
// and 2 are variables 0 and 1, 3 and 4 are steps 0 and 1, and 5 is the result with index 2.
// Without subformulas the one formula column is the last, hence the result.
TColumnPlace PlaceOf(std::int32_t col, const TTableLook& look, std::size_t variables,
                     std::int32_t colCount) {
  const std::int64_t numbers = look.RowNumbers ? 1 : 0;
  if (col < numbers)
    return {TColumnKind::Number, 0};
  if (col - numbers < static_cast<std::int64_t>(variables))
    return {TColumnKind::Variable, col - numbers};
  const std::int64_t index = col - numbers - static_cast<std::int64_t>(variables);
  return {col == colCount - 1 ? TColumnKind::Result : TColumnKind::Step, index};
}

} // namespace

// Expects col within the grid's columns, as the names and the subformula table are indexed without
// a check.
QString TTruthTableView::HeaderText(std::int32_t col) const {
  const TColumnPlace place = PlaceOf(col, FLook, FDocument.Names.size(), ColCount());
  switch (place.Kind) {
  case TColumnKind::Number:
    return QStringLiteral("№");
  case TColumnKind::Variable:
    return FromUtf8(FDocument.Names[static_cast<std::size_t>(place.Index)]);
  default:
    if (!FSubformulas)
      return QStringLiteral("Результат");
    const std::string_view text = FSubformulas->ColumnText(static_cast<std::size_t>(place.Index));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }
}

void TTruthTableView::DrawLookCell(std::int32_t col, std::int32_t row, const TRect& rect,
                                   TCanvas& canvas) {
  const TColumnPlace place = PlaceOf(col, FLook, FDocument.Names.size(), ColCount());
  TintRange(canvas, row, rect, FDocument.FirstSelectedRow(),
            FDocument.FirstSelectedRow() + FDocument.SelectedRowCount() - 1);
  if (row == 0) {
    QString text;
    // Only formulas can be very long, so they alone are cut before conversion; the other headers
    // are taken whole.
    if (place.Kind == TColumnKind::Number || place.Kind == TColumnKind::Variable || !FSubformulas) {
      text = HeaderText(col);
    } else {
      const std::string_view full = FSubformulas->ColumnText(static_cast<std::size_t>(place.Index));
      const std::string_view cut = full.substr(0, ShownHeaderLength);
      text = QString::fromUtf8(cut.data(), static_cast<qsizetype>(cut.size()));
      // Marks the cut even if the 48 that remain would fit. Should DrawHeader shorten further, its
      // first chop takes this ellipsis away, so there are never two.
      if (cut.size() < full.size())
        text += QChar(0x2026);
    }
    DrawHeader(canvas, text, place.Kind == TColumnKind::Number ? TColumnKind::Variable : place.Kind,
               rect);
    return;
  }
  const std::int64_t rowNumber = row - 1;
  const auto n = static_cast<std::int32_t>(FDocument.Names.size());
  if (place.Kind == TColumnKind::Number) {
    DrawNumber(canvas, rowNumber + 1, rect);
  } else if (place.Kind == TColumnKind::Variable) {
    // The same bit order as in DrawTruthTableCell, but counted from the variable's index, because
    // a number column may shift the grid's columns.
    DrawValue(canvas, ((rowNumber >> (n - 1 - place.Index)) & 1) != 0, place.Kind, FLook.Digits,
              rect);
  } else {
    // The cursor exists only along with the subformula table. Without it the single formula column
    // is worked out from the whole expression.
    const bool value =
        FCursor ? FCursor->Value(static_cast<std::size_t>(place.Index),
                                 static_cast<std::uint64_t>(rowNumber))
                : RowValue(*FDocument.Expression, static_cast<std::int32_t>(rowNumber), n);
    DrawValue(canvas, value, place.Kind, FLook.Digits, rect);
  }
  if (rowNumber == FDocument.SelectedRow())
    FrameRow(canvas, rect, col == 0, col == ColCount() - 1);
}

// A header's tip gives its formula in full, up to a screenful.
bool TTruthTableView::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip)
    return TDrawGrid::viewportEvent(event);
  auto* help = static_cast<QHelpEvent*>(event);
  // The event's position is turned into the grid's own units, in which ColWidth and RowHeight are
  // given; LeftCol then adds the columns scrolled out of sight.
  const QPoint at = help->pos() * devicePixelRatioF() / UnitScale();
  const std::int32_t col = LeftCol() + at.x() / (ColWidth + LineWidth);
  // Tips belong to the header row only. The bound on col also keeps HeaderText within its
  // precondition.
  if (at.y() >= 0 && at.y() < RowHeight && at.x() >= 0 && col < ColCount()) {
    constexpr qsizetype MaxTip = 2000;
    QString text = HeaderText(col);
    if (text.size() > MaxTip)
      text = text.left(MaxTip) + QChar(0x2026);
    QToolTip::showText(help->globalPos(), text, this);
  } else {
    QToolTip::hideText();
  }
  return true;
}

void TTruthTableView::ShowSelection() {
  const std::int64_t row = FDocument.SelectedRow(), anchor = FDocument.AnchorRow();
  // A negative row means that nothing is selected, so the grid's range is given up.
  if (row < 0) {
    CollapseSelection();
  } else if (row + 1 < RowCount()) {
    // A range the grid made itself comes back with its anchor; a row chosen
    // elsewhere starts a new one.
    if (anchor + 1 != AnchorRow())
      SetCurrent(CurrentCol(), static_cast<std::int32_t>(anchor + 1));
    // The last argument keeps the anchor and extends the range to this row. Anchor 2 and selected
    // row 5 in the document become grid rows 3 and 6. The test against RowCount above skips this
    // while only the header is left.
    SetCurrent(CurrentCol(), static_cast<std::int32_t>(row + 1), true);
  }
  // Needed even when the grid's current cell stays put, as the tint and the frame are read from
  // the document.
  viewport()->update();
}

TTableLookBar::TTableLookBar(TTruthTableView& table, QWidget* parent)
    : QWidget(parent), FTable(table) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  QCheckBox* steps =
      NewBox(QStringLiteral("Подформулы"), "tableSubformulas", &TTableLook::Subformulas);
  steps->setToolTip(QStringLiteral("Столбец для каждой подформулы, в порядке вычисления"));
  QCheckBox* digits = NewBox(QStringLiteral("1 и 0"), "tableDigits", &TTableLook::Digits);
  digits->setToolTip(QStringLiteral("Значения как 1 и 0, а не истина и ложь; так же и в копии"));
  QCheckBox* numbers = NewBox(QStringLiteral("№"), "tableRowNumbers", &TTableLook::RowNumbers);
  numbers->setToolTip(QStringLiteral("Номера строк в первом столбце"));
  for (QCheckBox* box : {steps, digits, numbers})
    row->addWidget(box);
}

// The pointer to member picks which flag of the look the box stands for, so one function serves
// every box.
QCheckBox* TTableLookBar::NewBox(const QString& text, const char* name, bool TTableLook::*field) {
  auto* box = new QCheckBox(text, this);
  box->setObjectName(QString::fromLatin1(name));
  // Set before the signal is connected, so the starting state is not sent back to the table as a
  // change.
  box->setChecked(FTable.Look().*field);
  connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
    // Starts from the table's present look and changes one flag, so the other boxes' choices
    // survive.
    TTableLook look = FTable.Look();
    look.*field = on;
    FTable.SetLook(look);
  });
  // setChecked emits toggled only on a real change, so a box that already agrees with the look
  // stays silent and the exchange ends. With box as the context, the connection goes when the box
  // does.
  connect(&FTable, &TTruthTableView::LookChanged, box,
          [this, box, field] { box->setChecked(FTable.Look().*field); });
  return box;
}

} // namespace qd
