// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Karnaugh map of a function of 2 to 6 variables, with the terms of a
// ДНФ drawn as coloured loops that wrap around the map's edges.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "analysis/QdCube.h"
#include "analysis/QdTruthVector.h"

namespace qd {

class TKarnaughView : public QWidget {
  Q_OBJECT

public:
  static constexpr std::int32_t MinVariables = 2, MaxVariables = 6;

  explicit TKarnaughView(QWidget* parent = nullptr);

  // The first half of the names (rounded down) runs down the side, the rest
  // along the top, each in Gray-code order; loops are drawn in list order.
  void SetFunction(TTruthVector f, TNames names, TCubes loops);
  void SetSelectedRow(std::int64_t row);
  // Rows with no value, drawn hatched with a dash; a table of another
  // size than the function's marks none.
  void SetUndefinedRows(TTruthVector rows);
  bool Undefined(std::uint64_t row) const;
  static bool Supports(std::int32_t variables) {
    return variables >= MinVariables && variables <= MaxVariables;
  }

  // Where a row's cell is, and which row is at a point (-1 outside the map).
  QRect CellRect(std::uint64_t row) const;
  std::int64_t RowAt(QPoint point) const;
  // The loop under a point: the smallest that holds it, -1 for none.
  int LoopAt(QPoint point) const;
  int HoveredLoop() const { return FHoveredLoop; }
  // The cell the arrow keys move while the map has the focus; Enter or Space
  // chooses its row.
  std::int64_t CursorRow() const { return FCursorRow; }
  // The colour a loop is drawn in.
  static QColor LoopColour(int index);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

signals:
  void RowHovered(qint64 row); // -1 when the mouse leaves the cells
  void RowClicked(qint64 row);
  void LoopHovered(int index); // -1 when over no loop

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  struct TGeometry {
    int RowBits = 0, ColumnBits = 0, Rows = 0, Columns = 0;
    int Cell = 0, Left = 0, Top = 0;
    QRect Map() const { return {Left, Top, Columns * Cell, Rows * Cell}; }
  };
  TGeometry Geometry() const;
  QString CornerLabel() const;
  // The rectangles a loop is drawn as: one per run of its rows times one per
  // run of its columns; a run that wraps is open at the map's edges.
  std::vector<QRect> LoopPieces(int index, const TGeometry& g) const;
  void SetHover(std::int64_t row, int loop);
  void MoveCursor(int rows, int columns);

  TTruthVector FFunction;
  TNames FNames;
  TCubes FLoops;
  std::int64_t FSelectedRow = -1;
  std::int64_t FHoveredRow = -1;
  int FHoveredLoop = -1;
  std::int64_t FCursorRow = 0;
  TTruthVector FUndefined;
};

} // namespace qd
