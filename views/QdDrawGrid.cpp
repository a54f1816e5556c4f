// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/QdDrawGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "views/QdDrawing.h"

namespace qd {

namespace {
const QColor BackgroundColor(240, 240, 240);
const QColor FixedColor(192, 220, 192);
const QColor LineColor(192, 192, 192);
// The grid repeats every 64 + 1 = 65 units across and 24 + 1 = 25 down. CellRect multiplies by
// these pitches and CellAt divides by them, so the two must keep using the same values.
constexpr std::int32_t PitchX = TDrawGrid::ColWidth + TDrawGrid::LineWidth;
constexpr std::int32_t PitchY = TDrawGrid::RowHeight + TDrawGrid::LineWidth;
} // namespace

TDrawGrid::TDrawGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(2);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
  setPalette(palette);
  // Qt no longer clears the viewport before a paint, so paintEvent has to cover all of it.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  UpdateScrollBars();
}

// A negative count becomes 0. The column anchor collapses onto the clamped current column, unlike
// the row anchor in SetRowCount. With no columns FCol rests at 0, a cell that does not exist,
// which is why MoveCurrent and paintEvent test the counts.
void TDrawGrid::SetColCount(std::int32_t count) {
  FColCount = std::max(count, 0);
  FCol = std::clamp(FCol, 0, std::max(FColCount - 1, 0));
  FAnchorCol = FCol;
  UpdateScrollBars();
  viewport()->update();
}

void TDrawGrid::SetRowCount(std::int32_t count) {
  FRowCount = std::max(count, FixedRows);
  // The inner max keeps the clamp's upper bound from falling below its lower one. With only the
  // header left, FRow stays at 1, equal to FRowCount.
  FRow = std::clamp(FRow, FixedRows, std::max(FRowCount - 1, FixedRows));
  // A range stays as long as it fits: a new expression over the same
  // variables keeps it.
  FAnchorRow = std::clamp(FAnchorRow, FixedRows, std::max(FRowCount - 1, FixedRows));
  UpdateScrollBars();
  viewport()->update();
}

void TDrawGrid::SetMessage(const QString& message) {
  FMessage = message;
  viewport()->update();
}

double TDrawGrid::UnitScale() const {
  const double ratio = devicePixelRatioF();
  if (ratio == std::floor(ratio))
    return ratio;
  // The pitches 65 and 25 share the divisor 5, so any multiple of 1/5 gives whole pixels for both.
  // A ratio of 1.25 becomes round(6.25) / 5 = 1.2, with pitches of 78 and 30 pixels. The lower
  // bound of 1 keeps the scale above zero, since ToUnits divides by it.
  constexpr int Step = std::gcd(PitchX, PitchY);
  return std::max(1.0, std::round(ratio * Step)) / Step;
}

QSize TDrawGrid::UnitSize() const {
  const QPoint corner = ToUnits(QPointF(viewport()->width(), viewport()->height()));
  return QSize(corner.x(), corner.y());
}

QPoint TDrawGrid::ToUnits(QPointF point) const {
  const double k = devicePixelRatioF() / UnitScale();
  // Floor, not truncation: a point at -0.5 becomes -1, which CellAt rejects, instead of landing in
  // the first cell.
  return QPoint(static_cast<int>(std::floor(point.x() * k)),
                static_cast<int>(std::floor(point.y() * k)));
}

std::int32_t TDrawGrid::VisibleRowCount() const {
  // A height of 200 units gives (200 - 25) / 25 = 7 rows. The minimum of 1 keeps paging and
  // scrolling moving in a viewport too low for one row.
  return std::max<std::int32_t>((UnitSize().height() - FixedRows * PitchY) / PitchY, 1);
}

std::int32_t TDrawGrid::VisibleColCount() const {
  return std::max<std::int32_t>(UnitSize().width() / PitchX, 1);
}

void TDrawGrid::SetTopRow(std::int32_t row) {
  // Row numbers include the header: with 10 rows and 7 visible, the last top row is 3, showing
  // rows 3 to 9.
  const std::int32_t last = std::max(FRowCount - VisibleRowCount(), FixedRows);
  FTopRow = std::clamp(row, FixedRows, last);
  UpdateScrollBars();
  viewport()->update();
}

void TDrawGrid::SetLeftCol(std::int32_t col) {
  const std::int32_t last = std::max(FColCount - VisibleColCount(), 0);
  FLeftCol = std::clamp(col, 0, last);
  UpdateScrollBars();
  viewport()->update();
}

void TDrawGrid::UpdateScrollBars() {
  // Changing a bar's range or value calls scrollContentsBy at once. Without this flag it would
  // copy both bars back into FTopRow and FLeftCol while one of them still holds its old value.
  FSyncing = true;
  const std::int32_t rows = FRowCount - FixedRows, visibleRows = VisibleRowCount();
  const std::int32_t maxTop = std::max(rows - visibleRows, 0);
  // Clamping here also pulls the top row back when the viewport grows or rows disappear, so no
  // avoidable gap is left under the last row.
  FTopRow = std::clamp(FTopRow, FixedRows, FixedRows + maxTop);
  verticalScrollBar()->setRange(0, maxTop);
  verticalScrollBar()->setPageStep(visibleRows);
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setValue(FTopRow - FixedRows);
  const std::int32_t maxLeft = std::max(FColCount - VisibleColCount(), 0);
  FLeftCol = std::clamp(FLeftCol, 0, maxLeft);
  horizontalScrollBar()->setRange(0, maxLeft);
  horizontalScrollBar()->setPageStep(VisibleColCount());
  horizontalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setValue(FLeftCol);
  FSyncing = false;
}

void TDrawGrid::scrollContentsBy(int, int) {
  if (FSyncing)
    return;
  // The bar counts from 0 at the first row below the header, hence the offset; UpdateScrollBars
  // subtracts the same one.
  FTopRow = FixedRows + verticalScrollBar()->value();
  FLeftCol = horizontalScrollBar()->value();
  viewport()->update();
}

void TDrawGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

TRect TDrawGrid::CellRect(std::int32_t col, std::int32_t row) const {
  const std::int32_t x = (col - FLeftCol) * PitchX;
  // The header ignores scrolling. With FTopRow 3, row 5 lies at (1 + 5 - 3) * 25 = 75.
  const std::int32_t y = row < FixedRows ? row * PitchY : (FixedRows + row - FTopRow) * PitchY;
  return {x, y, x + ColWidth, y + RowHeight};
}

TRect TDrawGrid::Selection() const {
  if (FRowSelect)
    return {0, std::min(FRow, FAnchorRow), std::max(FColCount - 1, 0), std::max(FRow, FAnchorRow)};
  return {std::min(FCol, FAnchorCol), std::min(FRow, FAnchorRow), std::max(FCol, FAnchorCol),
          std::max(FRow, FAnchorRow)};
}

void TDrawGrid::PaintCells(TCanvas& canvas) {
  const QSize size(canvas.Width(), canvas.Height());
  canvas.SetBrushColor(BackgroundColor);
  canvas.FillRect({0, 0, size.width(), size.height()});
  const std::int32_t lastCol = std::min(FColCount, FLeftCol + size.width() / PitchX + 1);
  // The extra 1 takes in a row cut off by the lower edge. The sum is 64-bit so that it cannot wrap
  // near the largest row numbers before the minimum is taken.
  const std::int64_t lastRow =
      std::min<std::int64_t>(FRowCount, std::int64_t{FTopRow} + size.height() / PitchY + 1);
  std::int32_t bottom = 0;
  auto drawRow = [&](std::int32_t row) {
    const bool fixed = row < FixedRows;
    for (std::int32_t col = FLeftCol; col < lastCol; ++col) {
      const TRect r = CellRect(col, row);
      // The line right of the cell and the one below it.
      canvas.SetBrushColor(fixed ? FixedColor : LineColor);
      // This strip includes the corner where the two lines meet, so the one below the cell stops
      // at r.Right.
      canvas.FillRect({r.Right, r.Top, r.Right + LineWidth, r.Bottom + LineWidth});
      canvas.FillRect({r.Left, r.Bottom, r.Right, r.Bottom + LineWidth});
      // Each cell starts from the grid's own font.
      canvas.SetFont(font());
      canvas.SetFontColor(Qt::black);
      canvas.SetBrushColor(fixed ? FixedColor : Qt::white);
      canvas.FillRect(r);
      // The handler may change font and colours freely, as they are set again for the next cell.
      DrawCell(col, row, r, canvas);
      bottom = r.Bottom + LineWidth;
    }
  };
  for (std::int32_t row = 0; row < FixedRows && row < FRowCount; ++row)
    drawRow(row);
  for (std::int64_t row = FTopRow; row < lastRow; ++row)
    drawRow(static_cast<std::int32_t>(row));
  if (!FMessage.isEmpty()) {
    // The text is drawn by a QPainter directly on the image, bypassing the canvas. It therefore
    // needs the canvas's scale applied by hand, and a second call for the recorder.
    auto message = [&](QPainter& painter) {
      painter.setFont(font());
      painter.setPen(Qt::black);
      painter.drawText(QRect(8, bottom + 8, size.width() - 16, size.height() - bottom - 16),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, FMessage);
    };
    QPainter painter(&canvas.Image());
    painter.scale(canvas.Scale(), canvas.Scale());
    message(painter);
    if (canvas.Recorder())
      message(*canvas.Recorder());
  }
}

void TDrawGrid::Record(QPainter& painter) {
  // The image is only a scratch surface for the canvas, at least 1 x 1 so that it is not null; the
  // result reaches painter through the recorder.
  QImage image(viewport()->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  TCanvas canvas(image);
  canvas.SetRecorder(&painter);
  PaintCells(canvas);
}

void TDrawGrid::paintEvent(QPaintEvent*) {
  const QSize size = viewport()->size();
  if (size.isEmpty())
    return;
  // Drawn at the screen's own resolution, so nothing is stretched on the way.
  const double ratio = devicePixelRatioF();
  FitBuffer(FBuffer, size, ratio, BackgroundColor); // also the sliver past the last whole unit
  {
    TCanvas canvas(FBuffer);
    canvas.SetScale(UnitScale());
    PaintCells(canvas);
  }
  QPainter painter(viewport());
  ShowBuffer(painter, FBuffer, ratio);
  // The viewport painter works in logical pixels: at ratio 1.25 the factor is 1.2 / 1.25 = 0.96.
  // The focus frame is drawn here and not in PaintCells, so Record leaves it out.
  painter.scale(UnitScale() / ratio, UnitScale() / ratio); // the frame in grid units
  // A current cell scrolled out of view has no frame; above the first
  // visible row it would land on the header.
  if (hasFocus() && FRow >= FTopRow && FRow < FRowCount && FCol >= FLeftCol && FCol < FColCount) {
    const TRect r = CellRect(FCol, FRow);
    QPen pen(Qt::black, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A one-unit pen covers one unit more than the given width and height; subtracting 1 keeps the
    // frame off the grid lines.
    painter.drawRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1);
  }
}

bool TDrawGrid::CellAt(QPoint point, std::int32_t& col, std::int32_t& row) const {
  // Integer division rounds towards zero, so -1 / 65 would otherwise count as the first column. On
  // this path col and row stay unset.
  if (point.x() < 0 || point.y() < 0)
    return false;
  col = FLeftCol + point.x() / PitchX;
  const std::int32_t line = point.y() / PitchY;
  row = line < FixedRows ? line : FTopRow + line - FixedRows;
  return col < FColCount && row < FRowCount;
}

// Callers may pass cells beyond the ends, such as FRow - 1 on the first row, and rely on the
// clamping here. CurrentChanged is emitted whenever report is set, even if the cell stayed the
// same.
void TDrawGrid::MoveCurrent(std::int32_t col, std::int32_t row, bool extend, bool report) {
  if (FColCount == 0 || FRowCount <= FixedRows)
    return;
  FCol = std::clamp(col, 0, FColCount - 1);
  FRow = std::clamp(row, FixedRows, FRowCount - 1);
  if (!extend) {
    FAnchorCol = FCol;
    FAnchorRow = FRow;
  }
  // Scrolls by the least that shows the cell: with 7 visible rows, moving down to row 12 makes row
  // 6 the top one.
  if (FRow < FTopRow)
    SetTopRow(FRow);
  else if (FRow >= FTopRow + VisibleRowCount())
    SetTopRow(FRow - VisibleRowCount() + 1);
  if (FCol < FLeftCol)
    SetLeftCol(FCol);
  else if (FCol >= FLeftCol + VisibleColCount())
    SetLeftCol(FCol - VisibleColCount() + 1);
  viewport()->update();
  if (report)
    emit CurrentChanged(FCol, FRow);
}

void TDrawGrid::SetCurrent(std::int32_t col, std::int32_t row, bool extend) {
  MoveCurrent(col, row, extend, false);
}

void TDrawGrid::DrawCell(std::int32_t, std::int32_t, const TRect&, TCanvas&) {}

void TDrawGrid::CollapseSelection() {
  FAnchorCol = FCol;
  FAnchorRow = FRow;
  viewport()->update();
}

void TDrawGrid::mousePressEvent(QMouseEvent* event) {
  std::int32_t col, row;
  if (event->button() == Qt::LeftButton && CellAt(ToUnits(event->position()), col, row) &&
      row >= FixedRows)
    MoveCurrent(col, row, event->modifiers() & Qt::ShiftModifier);
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* event) {
  std::int32_t col, row;
  // A drag past the lower or right edge still finds existing cells there, and MoveCurrent scrolls
  // to them; past the upper or left edge CellAt fails and nothing moves.
  if ((event->buttons() & Qt::LeftButton) && CellAt(ToUnits(event->position()), col, row) &&
      row >= FixedRows)
    MoveCurrent(col, row, true);
}

void TDrawGrid::keyPressEvent(QKeyEvent* event) {
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const std::int32_t page = VisibleRowCount();
  switch (event->key()) {
  case Qt::Key_Up:
    MoveCurrent(FCol, FRow - 1, extend);
    break;
  case Qt::Key_Down:
    MoveCurrent(FCol, FRow + 1, extend);
    break;
  case Qt::Key_Left:
    MoveCurrent(FCol - 1, FRow, extend);
    break;
  case Qt::Key_Right:
    MoveCurrent(FCol + 1, FRow, extend);
    break;
  case Qt::Key_PageUp:
    MoveCurrent(FCol, std::max(FRow - page, 0), extend);
    break;
  case Qt::Key_PageDown:
    MoveCurrent(
        FCol,
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{FRow} + page, FRowCount - 1)),
        extend);
    break;
  case Qt::Key_Home:
    if (ctrl || FRowSelect)
      MoveCurrent(FCol, FixedRows, extend);
    else
      MoveCurrent(0, FRow, extend);
    break;
  case Qt::Key_End:
    if (ctrl || FRowSelect)
      MoveCurrent(FCol, FRowCount - 1, extend);
    else
      MoveCurrent(FColCount - 1, FRow, extend);
    break;
  default:
    QAbstractScrollArea::keyPressEvent(event);
  }
}

} // namespace qd
