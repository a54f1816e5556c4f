// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/QdDiagramView.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "analysis/QdNumerals.h"
#include "core/QdSaturate.h"
#include "views/QdDrawing.h"

namespace qd {

namespace {

// Lays circles out on a ring, paints the region where an expression is true, and adds labels,
// outlines and the selected zone for a widget that lets circles be dragged. Compose lays out the
// document's circles and renders region and labels into Bitmap; Paint later puts that picture, or
// a version at the surface's own scale, under the hatched zone, the outlines and a note. Changes
// of expression, size or offsets therefore go through Recompose before a repaint, while hover and
// selection need a repaint only. The truth vector, the dense mask and the zone image are caches,
// each renewed when its inputs change.
const QColor CircleColor(128, 128, 192);
// Not the colour seen on screen: a true pixel ends as the complement of font XOR this brush. With
// a black font that is (175, 175, 255).
const QColor RegionBrush(80, 80, 0);

} // namespace

namespace {

// Circle radius and ring radius of the layout for n circles on a w x h picture.
std::pair<std::int32_t, std::int32_t> LayoutRadii(std::int32_t n, std::int32_t w, std::int32_t h) {
  // The smaller side governs both radii, so the layout keeps its proportions on a wide or tall
  // picture. For three circles on 400 x 300, m is 300, the circle radius 75 and the ring radius
  // 300 / 9 = 33. A single circle gets ring radius 0 and sits in the middle.
  const std::int32_t m = std::min(w, h);
  return {m / 4, n == 1 ? 0 : m / (n + 6)};
}

} // namespace

// The decimals 6.28, 1.57 and 3.14 and the truncations are the layout's own:
// they fix every circle's pixel position.
void LayoutCircles(TCircles& circles, std::int32_t w, std::int32_t h) {
  // Only X, Y and Radius are written; the offsets stay, so a dragged circle keeps its displacement
  // when the picture is resized or recomposed.
  const std::int32_t n = static_cast<std::int32_t>(circles.size());
  const auto [circleRadius, ringRadius] = LayoutRadii(n, w, h);
  for (std::int32_t i = 0; i < n; ++i) {
    // The first circle lands at the left of the ring and the others follow clockwise on the
    // screen. Three circles on 400 x 300 get the centres (167, 150), (216, 121) and (216, 178).
    const double theta = static_cast<double>(i) / n * 6.28 + 1.57;
    circles[i].X =
        static_cast<std::int32_t>(std::trunc((w / 2) + std::sin(theta + 3.14) * ringRadius));
    circles[i].Y = static_cast<std::int32_t>(std::trunc((h / 2) + std::cos(theta) * ringRadius));
    circles[i].Radius = circleRadius;
  }
}

// The region comes first because it fills the whole bitmap and would cover the labels. It also
// sets the brush and, when composed, the font size that the labels are then drawn with.
void ComposeDiagramBitmap(TBitmap& bitmap, const TExpression& expression, const TNames& names,
                          TCircles& circles, bool composed, const QFont& windowFont) {
  ComposeDiagramRegion(bitmap, expression, names, circles, composed);
  DrawDiagramLabels(bitmap.Canvas(), names, circles, windowFont);
}

// Writes the layout into circles, so a caller that must keep its own positions passes a copy.
void ComposeDiagramRegion(TBitmap& bitmap, const TExpression& expression, const TNames& names,
                          TCircles& circles, bool composed) {
  LayoutCircles(circles, bitmap.Width(), bitmap.Height());
  PaintDiagramRegion(bitmap, expression, names, circles, composed);
}

void PaintDiagramRegion(TBitmap& bitmap, const TExpression& expression, const TNames& names,
                        const TCircles& circles, bool composed) {
  const std::int32_t w = bitmap.Width(), h = bitmap.Height();
  TCanvas& canvas = bitmap.Canvas();
  if (composed) {
    // The combiner holds circles by reference, and its Mask is the finished region only after
    // Accept returns.
    TPictureCombiner combiner(names, circles, w, h);
    expression.Accept(combiner);
    canvas.SetBrushColor(RegionBrush);
    canvas.FillRect({0, 0, w, h});
    // 0 bits take the font colour, 1 bits the brush colour; the two
    // inversions leave true pixels in the complement of font XOR brush and
    // false pixels white.
    canvas.SetCopyMode(cmSrcInvert);
    canvas.Draw(0, 0, *combiner.Mask);
    canvas.SetCopyMode(cmDstInvert);
    canvas.CopyRect({0, 0, w, h}, bitmap.Image(), {0, 0, w, h});
    // These settings outlast the call: the labels are drawn with the clear brush and the 17-pixel
    // font, and Paint later copies both from this canvas to draw matching labels elsewhere.
    canvas.SetBrushClear();
    canvas.SetPenWidth(1);
    canvas.SetPenColor(CircleColor);
    canvas.SetFontPixelSize(17);
  } else {
    canvas.SetBrushColor(Qt::white);
    canvas.FillRect({0, 0, w, h});
  }
}

// Places each label on the ray of its circle, outside the ring. The names are indexed by circle,
// so there must be at least as many names as circles.
void DrawDiagramLabels(TCanvas& canvas, const TNames& names, const TCircles& circles,
                       const QFont& windowFont) {
  const std::int32_t w = canvas.Width(), h = canvas.Height();
  const std::int32_t n = static_cast<std::int32_t>(circles.size());
  const auto [circleRadius, ringRadius] = LayoutRadii(n, w, h);
  // The distance from the centre is measured with the window's font, whereas the clamping below
  // uses the canvas font that draws the text.
  const QFontMetrics windowMetrics(windowFont);
  for (std::int32_t j = 0; j < n; ++j) {
    const QString name = FromUtf8(names[j]);
    const std::int32_t tw = windowMetrics.horizontalAdvance(name);
    // About three quarters of the text width is added, so a longer name stands further out. With
    // tw = 20 and radii 75 and 33 the distance is 20 + 75 + 33 + 10 - 5 = 133, which puts the
    // first label of a 400 x 300 picture at x = 67.
    const std::int64_t labelRadius = std::int64_t{tw} + circleRadius + ringRadius + 10 - (tw / 4);
    const double phi = static_cast<double>(j) / n * 6.28;
    const std::int64_t x = static_cast<std::int64_t>(
        std::trunc((w / 2) + std::sin((phi + 3.14) + 1.57) * static_cast<double>(labelRadius)));
    const std::int64_t y = static_cast<std::int64_t>(
        std::trunc((h / 2) + std::cos(phi + 1.57) * static_cast<double>(labelRadius)));
    // A long name that would leave the picture is pulled back inside it.
    const std::int64_t halfW = canvas.TextWidth(name) / 2, halfH = canvas.TextHeight(name) / 2;
    // The lower bound is applied last and so wins when the name is wider than the picture: its
    // start stays visible and its end is cut.
    const std::int64_t homeX = std::max(std::min(x, std::int64_t{w} - halfW - 1), halfW);
    const std::int64_t homeY = std::max(std::min(y, std::int64_t{h} - halfH - 1), halfH);
    // The offset is added after the clamping, so a label moves by exactly as much as its circle
    // and may leave the picture with it.
    TextOutCentred(Saturate(homeX + circles[j].OffsetX), Saturate(homeY + circles[j].OffsetY), name,
                   canvas);
  }
}

// A null bitmap means the background is already on the canvas, and only the outlines are drawn.
void PaintDiagram(TCanvas& canvas, const QImage& bitmap, const TCircles& circles,
                  const std::bitset<256>& hoverSet) {
  if (!bitmap.isNull())
    canvas.Draw(0, 0, bitmap);
  canvas.SetPenColor(CircleColor);
  canvas.SetBrushClear();
  const std::int64_t w = canvas.Width(), h = canvas.Height();
  for (std::size_t i = 0; i < circles.size(); ++i) {
    const TCircle& c = circles[i];
    // The index is tested first because the bitset holds 256 entries and operator[] does no range
    // check; circles beyond that get the thin pen.
    canvas.SetPenWidth(i < hoverSet.size() && hoverSet[i] ? 5 : 1);
    const std::int64_t cx = std::int64_t{c.X} + c.OffsetX, cy = std::int64_t{c.Y} + c.OffsetY;
    const std::int64_t r = c.Radius;
    // An outline wholly off the picture draws nothing; skipping it also keeps
    // far-dragged circles clear of 32-bit overflow.
    if (cx + r + 8 < 0 || cy + r + 8 < 0 || cx - r - 8 > w || cy - r - 8 > h)
      continue;
    canvas.Ellipse(Saturate(cx - r), Saturate(cy - r), Saturate(cx + r - 1), Saturate(cy + r - 1));
  }
}

} // namespace qd

namespace qd {

namespace {

// The largest k with k * k <= square.
std::int64_t SquareRootFloor(std::int64_t square) {
  // The floating-point root is only a first guess, since rounding can leave it one too high or too
  // low near a perfect square; the integer loops settle it. 24 gives 4 and 25 gives 5. The
  // argument must not be negative.
  auto k = static_cast<std::int64_t>(std::sqrt(static_cast<long double>(square)));
  while (k * k > square)
    --k;
  while ((k + 1) * (k + 1) <= square)
    ++k;
  return k;
}

} // namespace

// Line by line: each circle covers one run of a line, so the assignment
// changes only at the runs' ends, and each stretch between them is one row.
std::vector<bool> RowsWithZones(const TCircles& circles, std::int32_t w, std::int32_t h) {
  // The result has 2^n entries, one per assignment, so the cap on n bounds the memory; circles
  // past the cap are ignored.
  const std::size_t n = std::min(circles.size(), MaxZoneCircles);
  std::vector<bool> seen(std::size_t{1} << n);
  std::vector<std::pair<std::int64_t, std::uint64_t>> ends; // where a variable's bit flips
  for (std::int32_t y = 0; y < h; ++y) {
    ends.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const TCircle& c = circles[i];
      const std::int64_t r = c.Radius, dy = std::int64_t{c.Y} + c.OffsetY - y;
      // Dropping lines that miss the circle also keeps the argument of SquareRootFloor from going
      // negative.
      if (r < 0 || dy > r || -dy > r)
        continue;
      // The run is cx - k to cx + k inclusive, which matches the closed disc of PointInCircle.
      // With cx = 10, r = 5 and dy = 3, k is 4: pixels 6 to 14 are covered and the bit flips at 6
      // and at 15.
      const std::int64_t cx = std::int64_t{c.X} + c.OffsetX, k = SquareRootFloor(r * r - dy * dy);
      // The first circle owns the highest bit. With three circles, a point in the first and third
      // only belongs to row 101 in binary, that is 5. MarkZone numbers rows the same way.
      const std::uint64_t bit = std::uint64_t{1} << (n - 1 - i);
      ends.emplace_back(cx - k, bit);
      ends.emplace_back(cx + k + 1, bit);
    }
    std::sort(ends.begin(), ends.end());
    std::uint64_t row = 0;
    std::int64_t x = 0;
    for (const auto& [at, bit] : ends) {
      // The stretch from x up to but excluding at has the assignment held in row. Ends that
      // coincide, or lie left of the picture, leave no stretch and only flip their bits.
      if (at > x && x < w)
        seen[row] = true;
      x = std::max(x, at);
      row ^= bit;
    }
    // The rest of the line after the last end; on a line that meets no circle this marks row 0.
    if (x < w)
      seen[row] = true;
  }
  return seen;
}

// The offsets are folded into X and Y, so the result serves for drawing at the new scale but no
// longer tells how far a circle was dragged.
TCircles ScaledCircles(const TCircles& circles, double scale) {
  TCircles scaled = circles;
  for (TCircle& c : scaled) {
    // The pixel under the centre of the unit at the circle's centre.
    auto at = [scale](std::int64_t units) {
      // Clamping before the cast matters because converting a double outside the 64-bit range is
      // undefined. At scale 1.5 an effective centre of 120 becomes 120.5 * 1.5 = 180.75, hence
      // 180.
      return Saturate(static_cast<std::int64_t>(
          std::clamp((static_cast<double>(units) + 0.5) * scale, -4e18, 4e18)));
    };
    c.X = at(std::int64_t{c.X} + c.OffsetX);
    c.Y = at(std::int64_t{c.Y} + c.OffsetY);
    c.OffsetX = c.OffsetY = 0;
    c.Radius = Saturate(std::llround(c.Radius * scale));
  }
  return scaled;
}

// The image must have 32-bit pixels, as its lines are written as QRgb. Pixels outside the zone are
// left as they are.
void MarkZone(QImage& image, const TCircles& circles, std::int64_t row) {
  const std::int32_t w = image.width(), h = image.height();
  const std::size_t n = circles.size();
  auto wanted = [&](std::size_t i) { return ((row >> (n - 1 - i)) & 1) != 0; };
  // The zone lies inside every circle that must hold the point.
  std::int64_t left = 0, top = 0, right = w, bottom = h;
  for (std::size_t i = 0; i < n; ++i) {
    if (!wanted(i))
      continue;
    const TCircle& c = circles[i];
    const std::int64_t cx = std::int64_t{c.X} + c.OffsetX, cy = std::int64_t{c.Y} + c.OffsetY;
    left = std::max(left, cx - c.Radius);
    top = std::max(top, cy - c.Radius);
    right = std::min(right, cx + c.Radius + 1);
    bottom = std::min(bottom, cy + c.Radius + 1);
  }
  if (left >= right || top >= bottom)
    return;
  const std::int32_t zw = static_cast<std::int32_t>(right - left);
  const std::int32_t zh = static_cast<std::int32_t>(bottom - top);
  // Membership is worked out once per pixel and stored, because the edge test below looks up as
  // many as eight neighbours.
  std::vector<std::uint8_t> inside(static_cast<std::size_t>(zw) * zh);
  for (std::int32_t y = 0; y < zh; ++y)
    for (std::int32_t x = 0; x < zw; ++x) {
      bool in = true;
      for (std::size_t i = 0; i < n && in; ++i)
        in = PointInCircle(circles[i], static_cast<std::int32_t>(left + x),
                           static_cast<std::int32_t>(top + y)) == wanted(i);
      inside[static_cast<std::size_t>(y) * zw + x] = in;
    }
  // Outside the box the answer is false, which is right: such a pixel is outside a required circle
  // or outside the image.
  auto in = [&](std::int32_t x, std::int32_t y) {
    return x >= 0 && y >= 0 && x < zw && y < zh && inside[static_cast<std::size_t>(y) * zw + x];
  };
  const QRgb mark = SelectionColor.rgb();
  for (std::int32_t y = 0; y < zh; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(top + y)));
    for (std::int32_t x = 0; x < zw; ++x) {
      if (!in(x, y))
        continue;
      const std::int64_t px = left + x, py = top + y;
      // Diagonal hatch lines, and a 2-pixel edge where the zone ends inside the picture.
      bool edge = false;
      // A neighbour beyond the image does not count as an end of the zone, so a zone cut off by
      // the picture's border gets no edge there.
      for (std::int32_t d = 1; d <= 2 && !edge; ++d)
        edge = (!in(x - d, y) && px - d >= 0) || (!in(x + d, y) && px + d < w) ||
               (!in(x, y - d) && py - d >= 0) || (!in(x, y + d) && py + d < h);
      // Two of every eight diagonals are marked: sums 16 and 17 are, 18 to 23 are not. Image
      // coordinates are used, so the stripes do not shift when the box does.
      if (edge || (px + py) % 8 < 2)
        line[px] = mark;
    }
  }
}

namespace {
constexpr int ClickSlack = 3; // pixels a click may wander
}

TDiagramView::TDiagramView(TQuendleDocument& document, QWidget* parent)
    : TPaintBox(parent), Bitmap(std::make_unique<TBitmap>(100, 100)), FDocument(document) {
  // Without tracking, Qt sends move events only while a button is down, and hovering would go
  // unnoticed.
  setMouseTracking(true);
  Bitmap->Canvas().SetFont(font());
  Bitmap->Canvas().SetFontColor(palette().color(QPalette::WindowText));
  connect(&document, &TQuendleDocument::ExpressionChanged, this, [this] { ExpressionChanged(); });
  // The selection is drawn in Paint and is no part of Bitmap, so a repaint is enough.
  connect(&document, &TQuendleDocument::SelectionChanged, this, [this] { update(); });
}

// Returns false without an expression and leaves the bitmap and the caches alone. With composed
// false the picture is white with labels, which skips the walk of the tree.
bool TDiagramView::Compose(bool composed) {
  TQuendleDocument& document = FDocument;
  if (!document.Expression)
    return false;
  ComposeDiagramBitmap(*Bitmap, *document.Expression, document.Names, document.Circles, composed,
                       font());
  FComposed = composed;
  // The dense mask is checked later only against size and scale, so a changed expression or a
  // moved circle would go unnoticed if it were kept here.
  FDense.reset();
  // This needs the circle positions that the composition above has just laid out.
  if (composed)
    CountHiddenRows();
  return true;
}

void TDiagramView::CountHiddenRows() {
  const TQuendleDocument& document = FDocument;
  const std::size_t n = document.Names.size();
  // Emptied before the early returns, so that HasZone answers true for every row when no zones
  // were computed.
  FZones.clear();
  FHiddenTrue = 0;
  if (n < 4 || n > MaxZoneCircles)
    return;
  // The truth vector depends on the expression alone and survives drags and resizes;
  // ExpressionChanged drops it.
  if (!FTruth)
    FTruth = ComputeTruthVector(*document.Expression, static_cast<std::int32_t>(n));
  if (!FTruth)
    return;
  FZones = RowsWithZones(document.Circles, Bitmap->Width(), Bitmap->Height());
  for (std::uint64_t row = 0; row < FZones.size(); ++row)
    FHiddenTrue += FTruth->Row(row) && !FZones[row];
}

bool TDiagramView::HasZone(std::int64_t row) const {
  return row < 0 || static_cast<std::uint64_t>(row) >= FZones.size() || FZones[row];
}

void TDiagramView::PaintHiddenNote(TCanvas& canvas) {
  // An uncomposed picture does not renew the count, so the note is held back until the next full
  // composition.
  if (FHiddenTrue == 0 || !FComposed)
    return;
  // The three texts are the Russian plural forms, as for 1, 2 and 5 rows.
  const QString note = QString::fromStdString(CountText(
                           FHiddenTrue, "истинная строка не изображена",
                           "истинные строки не изображены", "истинных строк не изображено")) +
                       QStringLiteral(": при 4 и более кругах не все сочетания видны");
  canvas.SetFont(font());
  canvas.SetFontColor(QColor(128, 96, 0));
  canvas.SetBrushColor(QColor(255, 255, 208));
  canvas.TextOut(4, canvas.Height() - canvas.TextHeight(note) - 4, note);
}

// Unless forced, the region is composed only when FComposeWhileDragging is set; otherwise the
// white picture stands until ComposeNow runs, for instance on a mouse release.
void TDiagramView::Recompose(bool force) {
  const bool composed = force || FComposeWhileDragging;
  if (Compose(composed))
    emit CompositionChanged(composed);
}

void TDiagramView::ComposeNow() {
  Recompose(true);
  repaint();
}

void TDiagramView::ResetCircles() {
  FDocument.ResetOffsets();
  emit CirclesMoved(false);
  ComposeNow();
}

// A new expression: the circles are back on their ring.
void TDiagramView::ExpressionChanged() {
  // Must precede Recompose, whose count of hidden rows would otherwise reuse the truth vector of
  // the previous expression.
  FTruth.reset();
  Recompose(false);
  repaint();
  emit CirclesMoved(false);
}

void TDiagramView::resizeEvent(QResizeEvent* event) {
  TPaintBox::resizeEvent(event);
  // Only a change of the box's size is a resize of the diagram.
  if ((Bitmap->Width() == width() && Bitmap->Height() == height()) || !FitBitmap())
    return;
  Recompose(false);
  repaint();
}

void TDiagramView::mousePressEvent(QMouseEvent* event) {
  // (-1, -1) records that no left press is pending; the release handler tests x for it.
  FPressed = event->button() == Qt::LeftButton ? event->position().toPoint() : QPoint(-1, -1);
}

void TDiagramView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->buttons() & Qt::LeftButton) {
    Drag(p);
  } else {
    const bool under = FDocument.HoverAt(p.x(), p.y());
    setCursor(under ? Qt::PointingHandCursor : Qt::ArrowCursor);
    emit PointHovered(FDocument.RowAt(p.x(), p.y()));
  }
  // Stored after Drag, which needs the previous position to get the step: from (50, 40) to (53,
  // 38) it moves by (3, -2).
  FLastMouse = p;
  repaint();
}

void TDiagramView::Drag(QPoint to) {
  if (FDocument.MoveHovered(std::int64_t{to.x()} - FLastMouse.x(),
                            std::int64_t{to.y()} - FLastMouse.y()))
    emit CirclesMoved(true);
  if (!FDocument.Circles.empty())
    Recompose(false);
}

void TDiagramView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // The distance is the sum of both axes: a wander of (2, 1) is still a click, (2, 2) is not. It
  // is evaluated before FPressed is cleared.
  const bool click = event->button() == Qt::LeftButton && FPressed.x() >= 0 &&
                     (p - FPressed).manhattanLength() <= ClickSlack;
  FPressed = QPoint(-1, -1);
  // Forced, so that a drag shown without its region ends with the full picture.
  ComposeNow();
  if (click)
    FDocument.SelectRow(FDocument.RowAt(p.x(), p.y()));
}

// Leaving the diagram drops the thick outlines, so no copy keeps them. A
// drag goes on outside the box until the button is released.
void TDiagramView::leaveEvent(QEvent*) {
  if (QGuiApplication::mouseButtons() & Qt::LeftButton)
    return;
  FDocument.ClearHover();
  setCursor(Qt::ArrowCursor);
  emit PointLeft();
  repaint();
}

void TDiagramView::PaintDenseRegion(TCanvas& canvas) {
  const TQuendleDocument& document = FDocument;
  const double scale = canvas.Scale();
  const QSize size = DeviceSize(QSize(Bitmap->Width(), Bitmap->Height()), scale);
  if (!FComposed) {
    canvas.SetBrushColor(Qt::white);
    canvas.FillRect({0, 0, Bitmap->Width(), Bitmap->Height()});
    return;
  }
  // Walking the tree at full resolution is costly, so repaints for hover or selection reuse the
  // mask.
  if (!FDense || FDense->Width() != size.width() || FDense->Height() != size.height() ||
      FDenseScale != scale) {
    const TCircles circles =
        ScaledCircles(document.Circles, scale); // the combiner keeps a reference
    TPictureCombiner combiner(document.Names, circles, size.width(), size.height());
    document.Expression->Accept(combiner);
    FDense = std::move(combiner.Mask);
    FDenseScale = scale;
  }
  if (!FDense)
    return;
  // The colours the bitmap's fill and two inversions give, in one pass: the
  // complement of font XOR brush where the mask is 0, white where it is 1.
  // The mask is in the screen's pixels, so it goes on at scale 1.
  const QRgb font = Bitmap->Canvas().FontColor().rgb(), brush = RegionBrush.rgb();
  canvas.SetScale(1.0);
  canvas.SetFontColor(QColor::fromRgb(~(font ^ brush)));
  canvas.SetBrushColor(Qt::white);
  canvas.SetCopyMode(cmSrcCopy);
  canvas.Draw(0, 0, *FDense);
  canvas.SetScale(scale);
}

bool TDiagramView::FitBitmap() {
  // A widget without area keeps the previous bitmap instead of getting one of size zero.
  if (width() <= 0 || height() <= 0)
    return false;
  Bitmap->SetSize(width(), height());
  return true;
}

void TDiagramView::Paint(TCanvas& canvas) {
  TQuendleDocument& document = FDocument;
  // The dense path needs a bitmap that matches the canvas in units; otherwise the stored picture
  // or the recorder path is used.
  const bool dense = canvas.Scale() != 1.0 && Bitmap->Width() == canvas.Width() &&
                     Bitmap->Height() == canvas.Height();
  if ((canvas.Recorder() || dense) && document.Expression) {
    // The truth region goes as a picture, the labels as text over it: on a
    // dense screen both at its resolution, for a vector picture as shapes.
    TCircles circles = document.Circles;
    if (dense) {
      PaintDenseRegion(canvas);
    } else {
      TBitmap region(Bitmap->Width(), Bitmap->Height());
      ComposeDiagramRegion(region, *document.Expression, document.Names, circles, FComposed);
      canvas.Draw(0, 0, region.Image());
    }
    const TCanvas& kept = Bitmap->Canvas(); // the labels' face and colours
    canvas.SetFont(kept.Font());
    canvas.SetFontColor(kept.FontColor());
    if (kept.BrushClear())
      canvas.SetBrushClear();
    else
      canvas.SetBrushColor(kept.BrushColor());
    // The same window font as in Compose, so the labels are placed by the same measure as in the
    // bitmap.
    DrawDiagramLabels(canvas, document.Names, circles, font());
  } else {
    canvas.Draw(0, 0, Bitmap->Image());
  }
  if (FShowMarks)
    PaintZone(canvas);
  // The outlines go over the hatching. With marks off, an empty set makes all of them thin.
  PaintDiagram(canvas, QImage(), document.Circles,
               FShowMarks ? document.HoverSet : std::bitset<256>());
  PaintHiddenNote(canvas);
}

// The selected row's zone, hatched in the surface's own pixels.
void TDiagramView::PaintZone(TCanvas& canvas) {
  const TQuendleDocument& document = FDocument;
  const std::int64_t row = document.SelectedRow();
  if (row < 0)
    return;
  // Marked in the surface's own pixels.
  const QSize size = canvas.Image().size();
  const double scale = canvas.Scale();
  auto same = [](const TCircles& a, const TCircles& b) {
    // The form with both end iterators also compares the lengths, so an added or removed circle
    // counts as a change.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TCircle& p, const TCircle& q) {
                        return p.X == q.X && p.Y == q.Y && p.Radius == q.Radius &&
                               p.OffsetX == q.OffsetX && p.OffsetY == q.OffsetY;
                      });
  };
  if (FZoneRow != row || FZone.size() != size || FZoneScale != scale ||
      !same(FZoneCircles, document.Circles)) {
    FZone = QImage(size, QImage::Format_ARGB32);
    FZone.fill(Qt::transparent);
    MarkZone(FZone, scale == 1.0 ? document.Circles : ScaledCircles(document.Circles, scale), row);
    FZoneRow = row;
    FZoneScale = scale;
    // The unscaled circles are kept as the key, since the comparison above is made with the
    // document's own; the scale is stored separately.
    FZoneCircles = document.Circles;
  }
  // A painter opened on the image itself works in its pixels, which is the size FZone was made
  // for, whatever the canvas scale.
  QPainter(&canvas.Image()).drawImage(0, 0, FZone);
  if (canvas.Recorder())
    canvas.Recorder()->drawImage(0, 0, FZone);
}

} // namespace qd
