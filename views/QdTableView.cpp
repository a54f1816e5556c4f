// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/QdTableView.h"

#include "eval/QdEval.h"
#include "views/QdDrawing.h"

namespace qd {

namespace {

const QColor PaleGreen(192, 220, 192), Green(0, 128, 0), Cream(240, 240, 192);
const QColor Purple(128, 96, 192), Lilac(192, 160, 224);

} // namespace

void DrawTruthTableCell(TCanvas& canvas, const TExpression& expression, const TNames& names,
                        std::int32_t colCount, std::int32_t col, std::int32_t row,
                        const TRect& rect, std::int64_t selectedRow, std::int64_t rangeFirst,
                        std::int64_t rangeLast) {
  const std::int32_t k = colCount;
  const std::int32_t cx = (rect.Left + rect.Right) / 2, cy = (rect.Top + rect.Bottom) / 2;
  // The tint shows in the margins of the value boxes; a result cell's
  // outline box takes it from this brush.
  const bool inRange =
      row > 0 && rangeFirst < rangeLast && row - 1 >= rangeFirst && row - 1 <= rangeLast;
  canvas.SetBrushColor(inRange ? SelectedRowsColor : QColor(Qt::white));
  canvas.FillRect(rect);
  if (row == 0) {
    const bool result = col >= k - 1;
    QString text =
        result ? QStringLiteral("Результат")
               : (static_cast<std::size_t>(col) < names.size() ? FromUtf8(names[col]) : QString());
    // The longest leading part whose centred left edge stays 2 pixels
    // inside the cell; a shortened text ends with an ellipsis.
    std::int32_t x = cx - canvas.TextWidth(text) / 2;
    QString shown = text;
    while (x <= rect.Left + 1 && !text.isEmpty()) {
      text.chop(1);
      shown = text.isEmpty() ? QString() : text + QChar(0x2026);
      x = cx - canvas.TextWidth(shown) / 2;
    }
    text = shown;
    if (result) {
      canvas.SetBrushColor(QColor(128, 128, 128));
      canvas.SetFontColor(Qt::white);
      canvas.FillRect(rect);
    } else {
      canvas.SetBrushColor(PaleGreen);
      canvas.SetFontColor(Qt::black);
      canvas.SetPenColor(Green);
      canvas.Rectangle(rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1);
    }
    canvas.TextOut(x, cy - canvas.TextHeight(text) / 2, text);
    return;
  }
  const std::int32_t rowNumber = row - 1;
  QString text;
  if (col < k - 1) {
    canvas.SetPenColor(PaleGreen);
    // The first variable is the most significant bit of the row number.
    const bool value = ((static_cast<std::uint32_t>(rowNumber) >> (k - col - 2)) & 1u) != 0;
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
    canvas.Rectangle(rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1);
    canvas.SetPenColor(Lilac);
    canvas.SetFontBold(true);
    TEvaluator evaluator(rowNumber, k - 1);
    expression.Accept(evaluator);
    if (evaluator.CurrentValue) {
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
  canvas.TextOut(cx - canvas.TextWidth(text) / 2, cy - canvas.TextHeight(text) / 2 - 1, text);
  if (rowNumber == selectedRow) {
    // A frame 2 pixels wide around the whole row, over its grid lines.
    canvas.SetBrushColor(SelectionColor);
    canvas.FillRect({rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Top + 1});
    canvas.FillRect({rect.Left - 1, rect.Bottom - 1, rect.Right + 1, rect.Bottom + 1});
    if (col == 0)
      canvas.FillRect({rect.Left, rect.Top - 1, rect.Left + 2, rect.Bottom + 1});
    if (col >= k - 1)
      canvas.FillRect({rect.Right - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1});
  }
}

TTruthTableView::TTruthTableView(TQuendleDocument& document, QWidget* parent)
    : TDrawGrid(parent), FDocument(document) {
  connect(this, &TDrawGrid::CurrentChanged, this, [this](std::int32_t, std::int32_t row) {
    FDocument.SelectRows(AnchorRow() - 1, row - 1);
  });
  connect(&document, &TQuendleDocument::ExpressionChanged, this, [this] { UpdateShape(); });
  connect(&document, &TQuendleDocument::SelectionChanged, this, [this] { ShowSelection(); });
  UpdateShape();
  SetRowSelect(true);
}

void TTruthTableView::UpdateShape() {
  const std::int32_t n = static_cast<std::int32_t>(FDocument.Names.size());
  SetColCount(n + 1);
  if (n > MaxTableVariables) {
    SetRowCount(1);
    SetMessage(
        QStringLiteral("Таблица истинности строится не более чем для %1 переменных, а в выражении "
                       "их %2. Уменьшите число переменных, чтобы увидеть таблицу.")
            .arg(MaxTableVariables)
            .arg(n));
  } else {
    SetRowCount((std::int32_t{1} << n) + 1);
    SetMessage(QString());
  }
  viewport()->repaint();
}

void TTruthTableView::DrawCell(std::int32_t col, std::int32_t row, const TRect& rect,
                               TCanvas& canvas) {
  if (FDocument.Expression)
    DrawTruthTableCell(canvas, *FDocument.Expression, FDocument.Names, ColCount(), col, row, rect,
                       FDocument.SelectedRow(), FDocument.FirstSelectedRow(),
                       FDocument.FirstSelectedRow() + FDocument.SelectedRowCount() - 1);
}

void TTruthTableView::ShowSelection() {
  const std::int64_t row = FDocument.SelectedRow(), anchor = FDocument.AnchorRow();
  if (row < 0) {
    CollapseSelection();
  } else if (row + 1 < RowCount()) {
    // A range the grid made itself comes back with its anchor; a row chosen
    // elsewhere starts a new one.
    if (anchor + 1 != AnchorRow())
      SetCurrent(CurrentCol(), static_cast<std::int32_t>(anchor + 1));
    SetCurrent(CurrentCol(), static_cast<std::int32_t>(row + 1), true);
  }
  viewport()->update();
}

} // namespace qd
