// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The truth table of a document in a draw grid: a header of names and
// "Результат", then one row per assignment. A click or the arrow keys select
// a row of the document; the selected row is framed. With Shift, or by
// dragging, they select a range of rows, which is tinted; its current row
// stays the document's selected row.
//
// Its look may add a column per subformula in place of "Результат" (the
// last one is the whole formula), write values as 1 and 0, and number the
// rows; the table's own bar of check boxes sets it.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "analysis/QdSubformulas.h"
#include "document/QdDocument.h"
#include "views/QdDrawGrid.h"

class QCheckBox;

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

// What the table shows beside the variables and the result.
struct TTableLook {
  bool Subformulas = false; // a column per subformula, the last the whole formula
  bool Digits = false;      // 1 and 0 in place of истина and ложь
  bool RowNumbers = false;  // a first column numbering the rows from 1
  bool operator==(const TTableLook&) const = default;
};

// Wired to the document: reshaped when the expression changes, following
// the selected rows, and selecting them itself.
class TTruthTableView : public TDrawGrid {
  Q_OBJECT

public:
  TTruthTableView(TQuendleDocument& document, QWidget* parent);

  const TTableLook& Look() const { return FLook; }
  void SetLook(const TTableLook& look);
  // The columns of the subformulas while the look shows them (and the
  // table fits), shared with copies made off the GUI thread.
  const std::shared_ptr<const TSubformulas>& Subformulas() const { return FSubformulas; }
  // The column's header in full: a formula's whole text, which its cell
  // shortens.
  QString HeaderText(std::int32_t col) const;

signals:
  void LookChanged();

protected:
  void DrawCell(std::int32_t col, std::int32_t row, const TRect& rect, TCanvas& canvas) override;
  bool viewportEvent(QEvent* event) override;

private:
  // Shapes the grid for the document's names: n + 1 columns, 2^n + 1 rows.
  void UpdateShape();
  // Makes the document's selected row current and its anchor the grid's, and
  // scrolls to it; the grid's own range comes back unchanged.
  void ShowSelection();
  void DrawLookCell(std::int32_t col, std::int32_t row, const TRect& rect, TCanvas& canvas);
  TQuendleDocument& FDocument;
  TTableLook FLook;
  std::shared_ptr<const TSubformulas> FSubformulas;
  std::unique_ptr<TSubformulaCursor> FCursor;
};

// The table's check boxes: "Подформулы", "1 и 0", "№"; they set the view's
// look and follow it.
class TTableLookBar : public QWidget {
  Q_OBJECT

public:
  TTableLookBar(TTruthTableView& table, QWidget* parent);

private:
  QCheckBox* NewBox(const QString& text, const char* name, bool TTableLook::*field);
  TTruthTableView& FTable;
};

} // namespace qd
