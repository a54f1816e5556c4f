// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/QdKarnaughView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "analysis/QdKarnaughLayout.h"

namespace qd {

namespace {

// Runs of consecutive positions along one axis where the cube's literals on
// that axis hold; Open marks the ends that continue across the map's edge.
struct TRun {
  // Both ends are inclusive positions on the map, not Gray codes.
  int First, Last;
  bool OpenBefore = false, OpenAfter = false;
};

// A position matches when its Gray code has the wanted value in every bit of care. With count 4
// the codes run 00, 01, 11, 10, so care 01 with value 0 matches positions 0 and 3 and gives two
// runs.
std::vector<TRun> Runs(std::uint32_t care, std::uint32_t value, int count) {
  std::vector<TRun> runs;
  for (int i = 0; i < count; ++i) {
    if ((Gray(static_cast<std::uint32_t>(i)) & care) != value)
      continue;
    if (!runs.empty() && runs.back().Last == i - 1)
      runs.back().Last = i;
    else
      runs.push_back({i, i});
  }
  // Gray order is cyclic, so two separate runs touching both ends are one group going round the
  // edge. A single run over the whole axis stays closed.
  if (runs.size() > 1 && runs.front().First == 0 && runs.back().Last == count - 1) {
    runs.front().OpenBefore = true;
    runs.back().OpenAfter = true;
  }
  return runs;
}

QString Bits(std::uint32_t value, int bits) {
  QString text;
  for (int b = bits - 1; b >= 0; --b)
    text += QChar((value >> b & 1) ? u'1' : u'0');
  return text;
}

const QColor TrueCell(226, 214, 250);
const QColor Grid(150, 150, 150);

} // namespace

TKarnaughView::TKarnaughView(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt reports mouse moves only while a button is held, and hovering would go
  // unnoticed.
  setMouseTracking(true);
  // Qt no longer clears the widget before painting, so paintEvent has to fill all of it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

QColor TKarnaughView::LoopColour(int index) {
  static const QColor Colours[] = {{220, 40, 40},  {30, 120, 220}, {20, 150, 60},  {230, 140, 0},
                                   {150, 60, 200}, {0, 160, 170},  {200, 60, 140}, {110, 110, 30}};
  // The colours repeat after eight, so loop 8 looks like loop 0.
  return Colours[static_cast<std::size_t>(index) % std::size(Colours)];
}

// The names set the map's shape and f its values. Both must have the same number of variables, as
// paintEvent reads a row of f for each cell without checking RowCount.
void TKarnaughView::SetFunction(TTruthVector f, TNames names, TCubes loops) {
  FFunction = std::move(f);
  FNames = std::move(names);
  FLoops = std::move(loops);
  // Old hover indexes mean nothing on the new map. They are reset here directly, not through
  // SetHover, so no hover signal goes out.
  FHoveredRow = -1;
  FHoveredLoop = -1;
  // The cursor keeps its row when the new function still has it. The selected row is left alone
  // and compared with RowCount where it is used.
  if (static_cast<std::uint64_t>(FCursorRow) >= FFunction.RowCount())
    FCursorRow = 0;
  updateGeometry();
  update();
}

void TKarnaughView::SetUndefinedRows(TTruthVector rows) {
  FUndefined = std::move(rows);
  update();
}

bool TKarnaughView::Undefined(std::uint64_t row) const {
  // The sizes are compared on each call because the function and its undefined rows are set
  // separately and may disagree in between.
  return FUndefined.VariableCount == FFunction.VariableCount && row < FUndefined.RowCount() &&
         FUndefined.Row(row);
}

// Any value is accepted: -1 or a row past the table just draws no frame.
void TKarnaughView::SetSelectedRow(std::int64_t row) {
  if (FSelectedRow == row)
    return;
  FSelectedRow = row;
  update();
}

// "a b \ c d": the names down the side, then those along the top.
QString TKarnaughView::CornerLabel() const {
  const auto n = static_cast<int>(FNames.size());
  QString label;
  for (int i = 0; i < n; ++i) {
    if (i == n / 2)
      label += QStringLiteral(" \\ ");
    else if (i > 0)
      label += QChar(u' ');
    label += QString::fromStdString(FNames[static_cast<std::size_t>(i)]);
  }
  return label;
}

TKarnaughView::TGeometry TKarnaughView::Geometry() const {
  // For an unsupported number of variables Cell stays 0, which callers test before they divide by
  // it or use the bit counts.
  TGeometry g;
  const auto n = static_cast<int>(FNames.size());
  if (!Supports(n))
    return g;
  g.RowBits = n / 2;
  g.ColumnBits = n - g.RowBits;
  g.Rows = 1 << g.RowBits;
  g.Columns = 1 << g.ColumnBits;
  const QFontMetrics metrics(font());
  // The side header holds the row codes and the corner label of the names.
  const int side = std::max(metrics.horizontalAdvance(CornerLabel()),
                            metrics.horizontalAdvance(Bits(0, g.RowBits))) +
                   12;
  const int top = 2 * metrics.height() + 8;
  // Cells are square and take the tighter direction. If 332 pixels are left for 4 columns and the
  // height allows as much, 83 is cut to 56. The floor of 20 can push the map past the edge of a
  // small widget.
  g.Cell =
      std::clamp(std::min((width() - side - 8) / g.Columns, (height() - top - 8) / g.Rows), 20, 56);
  g.Left = side;
  g.Top = top;
  return g;
}

QRect TKarnaughView::CellRect(std::uint64_t row) const {
  const TGeometry g = Geometry();
  if (g.Cell == 0 || row >= FFunction.RowCount())
    return {};
  // The high bits of a row are its side code and the low ColumnBits its top code. With 4 variables
  // row 11 is 10 and 11, which are positions 3 down and 2 across.
  const auto r = static_cast<int>(FromGray(static_cast<std::uint32_t>(row >> g.ColumnBits)));
  const auto c =
      static_cast<int>(FromGray(static_cast<std::uint32_t>(row) & ((1u << g.ColumnBits) - 1)));
  return {g.Left + c * g.Cell, g.Top + r * g.Cell, g.Cell, g.Cell};
}

std::int64_t TKarnaughView::RowAt(QPoint point) const {
  const TGeometry g = Geometry();
  // This test also keeps the offsets below from being negative before they are cast to unsigned.
  if (g.Cell == 0 || !g.Map().contains(point))
    return -1;
  const auto r = static_cast<std::uint32_t>((point.y() - g.Top) / g.Cell);
  const auto c = static_cast<std::uint32_t>((point.x() - g.Left) / g.Cell);
  // The inverse of CellRect: positions 3 and 2 give codes 10 and 11, which join into row 11.
  return (std::int64_t{Gray(r)} << g.ColumnBits) | Gray(c);
}

std::vector<QRect> TKarnaughView::LoopPieces(int index, const TGeometry& g) const {
  const TCube& cube = FLoops[static_cast<std::size_t>(index)];
  const std::uint32_t columnMask = (1u << g.ColumnBits) - 1;
  // A cube's masks split between side and top just as a row number does.
  const auto rows = Runs(cube.Care >> g.ColumnBits, cube.Value >> g.ColumnBits, g.Rows);
  const auto columns = Runs(cube.Care & columnMask, cube.Value & columnMask, g.Columns);
  // Nested loops stay apart: each is inset a little more than the one before.
  const int inset = 3 + (index % 4) * std::max(2, g.Cell / 12);
  std::vector<QRect> pieces;
  for (const TRun& r : rows) {
    for (const TRun& c : columns) {
      int left = g.Left + c.First * g.Cell + inset, right = g.Left + (c.Last + 1) * g.Cell - inset;
      int top = g.Top + r.First * g.Cell + inset, bottom = g.Top + (r.Last + 1) * g.Cell - inset;
      // An open end runs half a cell past the map, further than the corner radius of a third of a
      // cell. The clip in paintEvent therefore cuts off the whole rounded end and leaves straight
      // lines meeting the edge.
      if (c.OpenBefore)
        left = g.Left - g.Cell / 2;
      if (c.OpenAfter)
        right = g.Left + g.Columns * g.Cell + g.Cell / 2;
      if (r.OpenBefore)
        top = g.Top - g.Cell / 2;
      if (r.OpenAfter)
        bottom = g.Top + g.Rows * g.Cell + g.Cell / 2;
      // This QRect constructor counts its bottom right corner as inside, hence the minus one.
      pieces.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
  }
  return pieces;
}

int TKarnaughView::LoopAt(QPoint point) const {
  const TGeometry g = Geometry();
  // Open pieces reach past the map, so without this test a point in the margin could hit a loop.
  if (g.Cell == 0 || !g.Map().contains(point))
    return -1;
  int best = -1;
  std::int64_t bestArea = 0;
  for (int i = 0; i < static_cast<int>(FLoops.size()); ++i) {
    // The number of cells a loop covers: each literal halves the map, so one literal among 4
    // variables leaves 8.
    const std::int64_t area = std::int64_t{1}
                              << (FNames.size() - static_cast<std::size_t>(FLoops[i].Literals()));
    for (const QRect& piece : LoopPieces(i, g)) {
      // The pieces are the inset outlines as drawn, so a point close to a cell's border may hit
      // none. Among equal areas the earlier loop wins.
      if (piece.contains(point) && (best < 0 || area < bestArea)) {
        best = i;
        bestArea = area;
      }
    }
  }
  return best;
}

QSize TKarnaughView::sizeHint() const {
  const auto n = static_cast<int>(FNames.size());
  if (!Supports(n))
    return {200, 60};
  // Room for cells of 40 pixels: 4 variables ask for 240 by 220.
  const int rows = 1 << (n / 2), columns = 1 << (n - n / 2);
  return {80 + columns * 40, 60 + rows * 40};
}

QSize TKarnaughView::minimumSizeHint() const {
  const auto n = static_cast<int>(FNames.size());
  if (!Supports(n))
    return {100, 40};
  const int rows = 1 << (n / 2), columns = 1 << (n - n / 2);
  // The 20 pixels per cell match the smallest cell Geometry allows.
  return {70 + columns * 20, 50 + rows * 20};
}

void TKarnaughView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  const TGeometry g = Geometry();
  if (g.Cell == 0) {
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignLeft | Qt::TextWordWrap,
                     QStringLiteral("Карта Карно строится для 2–6 переменных."));
    return;
  }
  const QRect map = g.Map();
  const QFontMetrics metrics(font());
  // Edges: the variables' names in the corner, the Gray codes along the sides.
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(QRect(0, 0, g.Left - 4, g.Top - 2), Qt::AlignRight | Qt::AlignBottom,
                   CornerLabel());
  for (int c = 0; c < g.Columns; ++c)
    painter.drawText(
        QRect(g.Left + c * g.Cell, g.Top - metrics.height() - 4, g.Cell, metrics.height()),
        Qt::AlignCenter, Bits(Gray(static_cast<std::uint32_t>(c)), g.ColumnBits));
  for (int r = 0; r < g.Rows; ++r)
    painter.drawText(QRect(0, g.Top + r * g.Cell, g.Left - 6, g.Cell),
                     Qt::AlignRight | Qt::AlignVCenter,
                     Bits(Gray(static_cast<std::uint32_t>(r)), g.RowBits));

  // Cells: true ones tinted, the value in the middle, the selected row framed.
  for (int r = 0; r < g.Rows; ++r) {
    for (int c = 0; c < g.Columns; ++c) {
      // Neighbouring cells differ in one bit of the row, which is why a cube shows up as a block.
      const std::uint64_t row =
          (std::uint64_t{Gray(static_cast<std::uint32_t>(r))} << g.ColumnBits) |
          Gray(static_cast<std::uint32_t>(c));
      const QRect cell(g.Left + c * g.Cell, g.Top + r * g.Cell, g.Cell, g.Cell);
      // An undefined row keeps the tint of its stored value under the hatching; only the digit
      // gives way to the dash.
      const bool value = FFunction.Row(row);
      const bool undefined = Undefined(row);
      painter.fillRect(cell, value ? TrueCell : palette().color(QPalette::Base));
      if (undefined)
        painter.fillRect(cell, QBrush(QColor(170, 170, 170), Qt::BDiagPattern));
      // Translucent, so that the tint and hatching still show.
      if (static_cast<std::int64_t>(row) == FHoveredRow)
        painter.fillRect(cell, QColor(0, 0, 0, 24));
      painter.setPen(palette().color(QPalette::Text));
      painter.drawText(cell, Qt::AlignCenter,
                       undefined ? QStringLiteral("–")
                       : value   ? QStringLiteral("1")
                                 : QStringLiteral("0"));
    }
  }
  painter.setPen(Grid);
  for (int c = 0; c <= g.Columns; ++c)
    painter.drawLine(g.Left + c * g.Cell, g.Top, g.Left + c * g.Cell, map.bottom() + 1);
  for (int r = 0; r <= g.Rows; ++r)
    painter.drawLine(g.Left, g.Top + r * g.Cell, map.right() + 1, g.Top + r * g.Cell);
  if (FSelectedRow >= 0 && static_cast<std::uint64_t>(FSelectedRow) < FFunction.RowCount()) {
    painter.setPen(QPen(palette().color(QPalette::Text), 3));
    // In a cell of 40 the frame's lines centre on 1 and 38, so a pen 3 wide covers 0 to 39 and
    // stays inside the cell.
    painter.drawRect(CellRect(static_cast<std::uint64_t>(FSelectedRow)).adjusted(1, 1, -2, -2));
  }
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
    // Inset further than the selection frame, so both can be seen on one cell.
    painter.drawRect(CellRect(static_cast<std::uint64_t>(FCursorRow)).adjusted(4, 4, -5, -5));
  }

  // Loops, clipped to the map so that a wrapping one looks open at the edge.
  painter.setRenderHint(QPainter::Antialiasing);
  // One pixel wider and taller than the map, to take in the closing grid lines.
  painter.setClipRect(map.adjusted(0, 0, 1, 1));
  for (int i = 0; i < static_cast<int>(FLoops.size()); ++i) {
    const bool hovered = i == FHoveredLoop;
    QPen pen(LoopColour(i), hovered ? 4 : 2);
    painter.setPen(pen);
    QColor fill = LoopColour(i);
    fill.setAlpha(hovered ? 60 : 0);
    painter.setBrush(fill);
    const qreal radius = g.Cell / 3.0;
    for (const QRect& piece : LoopPieces(i, g))
      painter.drawRoundedRect(QRectF(piece).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  }
}

// Signals go out only on a change, so moving within a cell is silent. Each field is set before its
// signal, so a slot that calls HoveredLoop sees the new value.
void TKarnaughView::SetHover(std::int64_t row, int loop) {
  if (row != FHoveredRow) {
    FHoveredRow = row;
    emit RowHovered(row);
    update();
  }
  if (loop != FHoveredLoop) {
    FHoveredLoop = loop;
    emit LoopHovered(loop);
    update();
  }
}

void TKarnaughView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  SetHover(RowAt(point), LoopAt(point));
}

void TKarnaughView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  const std::int64_t row = RowAt(event->position().toPoint());
  // A click is only reported; the frame moves when SetSelectedRow is called.
  if (row >= 0)
    emit RowClicked(row);
}

void TKarnaughView::leaveEvent(QEvent*) { SetHover(-1, -1); }

// The cursor steps across the map as drawn and stops at its edges.
void TKarnaughView::MoveCursor(int rows, int columns) {
  const TGeometry g = Geometry();
  if (g.Cell == 0)
    return;
  const auto row = static_cast<std::uint32_t>(FCursorRow);
  const std::uint32_t columnMask = (1u << g.ColumnBits) - 1;
  // Steps count positions, not row numbers: with 4 variables, right from row 1 goes from position
  // 1 to 2, which is row 3.
  const int r = std::clamp(static_cast<int>(FromGray(row >> g.ColumnBits)) + rows, 0, g.Rows - 1);
  const int c =
      std::clamp(static_cast<int>(FromGray(row & columnMask)) + columns, 0, g.Columns - 1);
  FCursorRow = (std::int64_t{Gray(static_cast<std::uint32_t>(r))} << g.ColumnBits) |
               Gray(static_cast<std::uint32_t>(c));
  update();
}

void TKarnaughView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
  case Qt::Key_Up:
    return MoveCursor(-1, 0);
  case Qt::Key_Down:
    return MoveCursor(1, 0);
  case Qt::Key_Left:
    return MoveCursor(0, -1);
  case Qt::Key_Right:
    return MoveCursor(0, 1);
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Space:
    // Without a map the cursor has no cell to choose.
    if (Geometry().Cell > 0)
      emit RowClicked(FCursorRow);
    return;
  default:
    // The base class ignores keys it does not use, so they can reach the parent widget.
    QWidget::keyPressEvent(event);
  }
}

// The cursor starts on the selected row, where the user last looked.
void TKarnaughView::focusInEvent(QFocusEvent*) {
  // Without a valid selection the cursor stays where it was.
  if (FSelectedRow >= 0 && static_cast<std::uint64_t>(FSelectedRow) < FFunction.RowCount())
    FCursorRow = FSelectedRow;
  update();
}

// Repaints to remove the cursor's frame; its row is kept for the next focus.
void TKarnaughView::focusOutEvent(QFocusEvent*) { update(); }

} // namespace qd
