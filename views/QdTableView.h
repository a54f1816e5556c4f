// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The truth table of a document in a draw grid: a header of names and
// "Результат", then one row per assignment. A click or the arrow keys select
// a row of the document; the selected row is framed. With Shift, or by
// dragging, they select a range of rows, which is tinted; its current row
// stays the document's selected row.
#pragma once

#include <cstdint>

#include "document/QdDocument.h"
#include "views/QdDrawGrid.h"

namespace qd {

// Behind the cells of a range of selected rows.
inline const QColor SelectedRowsColor(252, 226, 200);

// One cell of the truth table with colCount columns (the names, then the
// result); the row selectedRow + 1 is framed, the rows of a range of row
// numbers rangeFirst..rangeLast of more than one row are tinted.
void DrawTruthTableCell(TCanvas& canvas, const TExpression& expression, const TNames& names,
                        std::int32_t colCount, std::int32_t col, std::int32_t row,
                        const TRect& rect, std::int64_t selectedRow = -1,
                        std::int64_t rangeFirst = 0, std::int64_t rangeLast = 0);

// Wired to the document: reshaped when the expression changes, following
// the selected rows, and selecting them itself.
class TTruthTableView : public TDrawGrid {
  Q_OBJECT

public:
  TTruthTableView(TQuendleDocument& document, QWidget* parent);

protected:
  void DrawCell(std::int32_t col, std::int32_t row, const TRect& rect, TCanvas& canvas) override;

private:
  // Shapes the grid for the document's names: n + 1 columns, 2^n + 1 rows.
  void UpdateShape();
  // Makes the document's selected row current and its anchor the grid's, and
  // scrolls to it; the grid's own range comes back unchanged.
  void ShowSelection();
  TQuendleDocument& FDocument;
};

} // namespace qd
