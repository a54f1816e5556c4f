// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A grid whose cells are drawn by a handler. It scrolls by whole rows and
// columns and keeps nothing per row, so a table of 2^30 rows costs no more
// than one of ten.
#pragma once

#include <QAbstractScrollArea>
#include <cstdint>

class QPainter;

#include "surface/QdCanvas.h"

namespace qd {

class TDrawGrid : public QAbstractScrollArea {
  Q_OBJECT

public:
  explicit TDrawGrid(QWidget* parent);

  void SetColCount(std::int32_t count);
  void SetRowCount(std::int32_t count);
  std::int32_t ColCount() const { return FColCount; }
  std::int32_t RowCount() const { return FRowCount; }
  std::int32_t TopRow() const { return FTopRow; }   // first non-fixed row shown
  std::int32_t LeftCol() const { return FLeftCol; } // first column shown
  void SetTopRow(std::int32_t row);
  void SetLeftCol(std::int32_t col);
  std::int32_t VisibleRowCount() const; // non-fixed rows that fit wholly
  std::int32_t VisibleColCount() const;
  // A text shown in the empty area under the header row, when not empty.
  void SetMessage(const QString& message);
  const QString& Message() const { return FMessage; }
  // The cell's box in grid units, without its grid lines. A unit is a
  // viewport pixel, except on a screen scaled by a fraction: there it is
  // UnitScale() screen pixels.
  TRect CellRect(std::int32_t col, std::int32_t row) const;
  // Screen pixels per grid unit: the screen's ratio, moved on a fractional
  // one to the nearest step at which every row and column pitch is a whole
  // number of pixels, so all grid lines come out equally wide.
  double UnitScale() const;
  // The viewport's size in grid units.
  QSize UnitSize() const;
  std::int32_t CurrentCol() const { return FCol; }
  std::int32_t CurrentRow() const { return FRow; }
  // Where the selected range began: Shift with a click or a key, or a drag,
  // extends the range from here to the current cell.
  std::int32_t AnchorRow() const { return FAnchorRow; }
  TRect Selection() const; // columns Left..Right, rows Top..Bottom, inclusive
  // Whole rows are selected, and Home and End go to the first and last row.
  void SetRowSelect(bool rowSelect) { FRowSelect = rowSelect; }

  static constexpr std::int32_t FixedRows = 1;
  static constexpr std::int32_t ColWidth = 64;
  static constexpr std::int32_t RowHeight = 24;
  static constexpr std::int32_t LineWidth = 1;

  // Moves the current cell and scrolls it into view, telling no one; the
  // anchor stays when extend is set, else it comes along.
  void SetCurrent(std::int32_t col, std::int32_t row, bool extend = false);
  // Leaves only the current cell selected, scrolling nothing.
  void CollapseSelection();
  // The cells in view drawn on canvas, the size of the viewport; a
  // recording canvas gives the grid as vector shapes.
  void PaintCells(TCanvas& canvas);
  // The cells in view replayed on painter, a vector device.
  void Record(QPainter& painter);

signals:
  // The user moved the current cell (a click, the keys).
  void CurrentChanged(std::int32_t col, std::int32_t row);

protected:
  // Draws one cell inside rect, its grid lines already drawn; the surface
  // starts from the grid's font and a black text colour.
  virtual void DrawCell(std::int32_t col, std::int32_t row, const TRect& rect, TCanvas& canvas);
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // A viewport point in grid units.
  QPoint ToUnits(QPointF point) const;
  void UpdateScrollBars();
  bool CellAt(QPoint point, std::int32_t& col, std::int32_t& row) const;
  void MoveCurrent(std::int32_t col, std::int32_t row, bool extend, bool report = true);

  std::int32_t FColCount = 5, FRowCount = 5;
  std::int32_t FTopRow = FixedRows, FLeftCol = 0;
  std::int32_t FCol = 0, FRow = FixedRows; // the current cell
  std::int32_t FAnchorCol = 0, FAnchorRow = FixedRows;
  bool FRowSelect = false;
  QString FMessage;
  QImage FBuffer;
  bool FSyncing = false;
};

} // namespace qd
