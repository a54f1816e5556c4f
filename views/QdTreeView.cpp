// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/QdTreeView.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "tree/QdMetric.h"
#include "views/QdDrawing.h"
#include "views/QdPainter.h"

namespace qd {

namespace {

// Draws an expression tree and shows it in a scrolled, zoomable view. MeasureTree gives a table of
// node extents, from which PaintTreeAt finds the spacing and the root's place; one walk then draws
// the tree and, with a row selected, a second one adds the values. The view keeps tree and layout
// as a pair, sizes its content and scroll bars from them, and sends the screen, images and vector
// recording through the same Render and Paint. Scroll positions are in pixels of the zoomed tree,
// so ranges have to be brought up to date before a position is set.
const QColor TrueMark(0, 128, 0), FalseMark(192, 0, 0);

// Walks the tree as TTreePainter does, working out each node's value on one
// row from its operands' and putting it in a small disc at the badge's
// upper right.
class TValueMarker final : public TExpressionVisitor {
public:
  // Keeps references only, so it must not outlive its arguments. X and Y have to be set to the
  // root's place before the walk begins.
  TValueMarker(const TTreeLayout& layout, const TNames& names, TCanvas& canvas, std::int32_t unitX,
               std::int32_t unitY, std::int64_t row)
      : Layout(layout), Names(names), Canvas(canvas), UnitX(unitX), UnitY(unitY), Row(row) {}

  // The layout is in the order of the walk: node, left subtree, right subtree. After ++Next the
  // entry is the left child's, and it becomes the right child's only once the left has been
  // visited, so the order of these steps matters. A left child with RightWidth 1 sits 2 columns to
  // the left: with a = 200 and UnitX = 30, at 140.
  void VisitBinary(const TBinaryExpression& node) override {
    // Visiting the operands overwrites X and Y, so this node's own place is kept for its mark.
    const std::int32_t a = X, b = Y;
    ++Next;
    Y = b + UnitY;
    X = a - (Layout[Next].RightWidth + 1) * UnitX;
    node.Left->Accept(*this);
    // Saved now, since visiting the right operand overwrites Value.
    const bool left = Value;
    Y = b + UnitY;
    X = a + (Layout[Next].LeftWidth + 1) * UnitX;
    node.Right->Accept(*this);
    const bool right = Value;
    Value = BinaryValue(node.Operator, left, right);
    static const char* const Labels[] = {"or", "and", "xor", "~", "   >", "nand", "nor"};
    // An operator past the last known one takes the label of boImp, which keeps the index inside
    // the table. The labels are only measured here, to find the badge's edge.
    const std::uint8_t op = node.Operator <= LastBinaryOperator ? node.Operator : boImp;
    Mark(QString::fromLatin1(Labels[op]), a, b);
  }
  // The operand hangs straight below, one level down, and its value is inverted on the way back.
  void VisitUnary(const TUnaryExpression& node) override {
    const std::int32_t a = X, b = Y;
    ++Next;
    Y += UnitY;
    node.Operand->Accept(*this);
    Value = !Value;
    Mark(QStringLiteral("NOT"), a, b);
  }
  void VisitConstant(const TConstantExpression& node) override {
    ++Next;
    Value = node.Value;
    Mark(node.Value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), X, Y);
  }
  void VisitVariable(const TVariableExpression& node) override {
    ++Next;
    const std::size_t n = Names.size();
    // The first name is the highest bit of the row: with 3 names, row 6, binary 110, makes
    // variables 0 and 1 true and variable 2 false. An index outside the names counts as false,
    // with an empty label.
    const std::size_t i = static_cast<std::size_t>(node.Index);
    Value = i < n && ((Row >> (n - 1 - i)) & 1) != 0;
    Mark(i < n ? FromUtf8(Names[i]) : QString(), X, Y);
  }

  // The place of the node about to be visited.
  std::int32_t X = 0, Y = 0;
  std::size_t Next = 0; // the layout entry of the node about to be visited
  // The value of the subtree visited last; a parent reads it right after each Accept.
  bool Value = false;

private:
  void Mark(const QString& label, std::int32_t x, std::int32_t y) {
    // Measured in the badge's font, as DrawNodeBadge does.
    Canvas.SetFontPixelSize(13);
    Canvas.SetFontBold(true);
    const std::int32_t hw = Canvas.TextWidth(label) / 2, hh = Canvas.TextHeight(label) / 2;
    // The badge's radius is the larger of the label's half width and half height. With 12 and 8
    // the disc's centre lies 20 to the right and 16 above, so its left edge begins where the badge
    // ends.
    const std::int32_t r = (hh > hw && hh < 400) ? hh : hw;
    const std::int32_t cx = x + r + 8, cy = y - hh - 8;
    const QColor colour = Value ? TrueMark : FalseMark;
    Canvas.SetPenWidth(1);
    Canvas.SetPenColor(Qt::white);
    Canvas.SetBrushColor(colour);
    Canvas.Ellipse(cx - 8, cy - 8, cx + 9, cy + 9);
    // The smaller size is for the digit only and must come after the measuring above, or the disc
    // would sit too close.
    Canvas.SetFontPixelSize(11);
    Canvas.SetFontColor(Qt::white);
    const QString digit = Value ? QStringLiteral("1") : QStringLiteral("0");
    Canvas.TextOut(cx - Canvas.TextWidth(digit) / 2 + 1, cy - Canvas.TextHeight(digit) / 2, digit);
  }

  const TTreeLayout& Layout;
  const TNames& Names;
  TCanvas& Canvas;
  std::int32_t UnitX, UnitY;
  std::int64_t Row;
};

} // namespace

void PaintTreeAt(TCanvas& canvas, const TExpression& expression, const TTreeLayout& layout,
                 const TNames& names, std::int32_t contentW, std::int32_t contentH, std::int32_t dx,
                 std::int32_t dy, std::int64_t row) {
  // The layout must hold at least the root's entry.
  const TNodeExtent& root = layout.front();
  // The 2 counts the root's own column and one of margin. With widths 2 and 3, 3 levels and an
  // area of 700 x 400, there are 7 columns, both units are 100, and the root falls at (300, 100)
  // before dx and dy are taken off.
  const std::int64_t columns = std::int64_t{root.LeftWidth} + root.RightWidth + 2;
  const std::int32_t unitX = static_cast<std::int32_t>(contentW / columns);
  const std::int32_t unitY = contentH / (root.Levels + 1);
  canvas.SetBrushColor(Qt::white);
  canvas.FillRect({0, 0, canvas.Width(), canvas.Height()});
  const std::int32_t rootX = unitX * (root.LeftWidth + 1) - dx, rootY = unitY - dy;
  TTreePainter painter(layout, names, canvas, unitX, unitY);
  painter.X = rootX;
  painter.Y = rootY;
  expression.Accept(painter);
  if (row < 0)
    return;
  // A second walk, starting again from the first layout entry, so the marks lie on top of the
  // finished badges and edges.
  TValueMarker marker(layout, names, canvas, unitX, unitY, row);
  marker.X = rootX;
  marker.Y = rootY;
  expression.Accept(marker);
}

void PaintTree(TCanvas& canvas, const TExpression& expression, const TNames& names, std::int32_t w,
               std::int32_t h) {
  PaintTreeAt(canvas, expression, MeasureTree(expression), names, w, h, 0, 0);
}

TTreeView::TTreeView(const TQuendleDocument& document, QWidget* parent)
    : QAbstractScrollArea(parent), FDocument(document) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Each paint covers the whole viewport, so Qt need not clear it first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&document, &TQuendleDocument::ExpressionChanged, this, [this] {
    ExpressionChanged();
    viewport()->repaint();
  });
  connect(&document, &TQuendleDocument::SelectionChanged, this, [this] { viewport()->update(); });
  // Takes in the tree the document already has; later ones arrive by the signal.
  ExpressionChanged();
}

QPoint TTreeView::ScrollPosition() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TTreeView::SetScrollPosition(QPoint position) {
  horizontalScrollBar()->setValue(position.x());
  verticalScrollBar()->setValue(position.y());
}

// Measures the document's tree unless the layout is of that very tree.
void TTreeView::Measure() {
  // Holding the shared pointer keeps the old tree alive, so a new tree cannot turn up at the same
  // address and be mistaken for it.
  if (FTree == FDocument.Expression)
    return;
  FTree = FDocument.Expression;
  FLayout = FTree ? MeasureTree(*FTree) : TTreeLayout();
}

// Without a tree the former extents stay, so FColumns is not zero when ShowRoot divides by it. The
// scroll bars come first, because ShowRoot's position is clamped to their ranges.
void TTreeView::ExpressionChanged() {
  Measure();
  if (FTree) {
    const TNodeExtent& root = FLayout.front();
    FColumns = std::int64_t{root.LeftWidth} + root.RightWidth + 2;
    FLevels = root.Levels;
    FRootColumn = std::int64_t{root.LeftWidth} + 1;
  }
  UpdateScrollBars();
  ShowRoot();
}

// A new tree is shown from its root, at the top.
void TTreeView::ShowRoot() {
  const QSize content = ContentSize();
  // Whole-number division, as in PaintTreeAt, so the root is sought exactly where it is drawn.
  // With content 900 wide, 9 columns, root column 4 and zoom 1 it is at 400, and a viewport 400
  // wide scrolls to 200.
  const double rootX = static_cast<double>(content.width() / FColumns) * FRootColumn * FZoom;
  horizontalScrollBar()->setValue(static_cast<int>(rootX) - viewport()->width() / 2);
  verticalScrollBar()->setValue(0);
}

QSize TTreeView::ContentSize() const {
  // Compared with the widget's size and not the viewport's, which shrinks when the bars appear and
  // would make the answer depend on itself.
  const std::int64_t needW = FColumns * MinUnitX, needH = (FLevels + 1) * MinUnitY;
  // While the tree fits the whole view it is stretched over the view;
  // otherwise the view has its scroll bars.
  if (needW <= width() && needH <= height() && FZoom == 1.0)
    return size();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  constexpr std::int64_t Limit = 1 << 24;
  // Each side is at least the view less its bar. If 1200 x 264 is needed in a view of 800 x 600
  // with bars of 16, the content is 1200 x 584: scrolled across, stretched down.
  return QSize(static_cast<int>(std::clamp<std::int64_t>(needW, width() - bar, Limit)),
               static_cast<int>(std::clamp<std::int64_t>(needH, height() - bar, Limit)));
}

void TTreeView::UpdateScrollBars() {
  const QSize content = ContentSize();
  const bool fits = content == size();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // Both bars, or none: the view's size is then known at once.
  const Qt::ScrollBarPolicy policy = fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn;
  // A change of policy lays the viewport out again and can lead back here through resizeEvent;
  // this test keeps that from repeating.
  if (horizontalScrollBarPolicy() != policy) {
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
  }
  const QSize view = fits ? size() : size() - QSize(bar, bar);
  const QSize zoomed(static_cast<int>(content.width() * FZoom),
                     static_cast<int>(content.height() * FZoom));
  // Content 1200 wide at zoom 1.5 is 1800; with 784 in view the range ends at 1016.
  horizontalScrollBar()->setRange(0, fits ? 0 : std::max(zoomed.width() - view.width(), 0));
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setSingleStep(MinUnitX);
  verticalScrollBar()->setRange(0, fits ? 0 : std::max(zoomed.height() - view.height(), 0));
  verticalScrollBar()->setPageStep(view.height());
  verticalScrollBar()->setSingleStep(MinUnitY);
  viewport()->update();
}

void TTreeView::SetZoom(double zoom, QPoint around) {
  zoom = std::clamp(zoom, MinZoom, MaxZoom);
  // Compared after clamping, so further zooming at either limit does nothing.
  if (zoom == FZoom)
    return;
  // The tree's point under `around`, at zoom 1.
  const double px = (horizontalScrollBar()->value() + around.x()) / FZoom;
  const double py = (verticalScrollBar()->value() + around.y()) / FZoom;
  // The new zoom must reach the scroll ranges before the positions are set, or they would be
  // clamped to the old ranges. From zoom 1 to 2 with the bar at 100 and around at 50, the point is
  // 150, and the bar moves to 300 - 50 = 250. Near the edges the range may stop it short.
  FZoom = zoom;
  UpdateScrollBars();
  horizontalScrollBar()->setValue(static_cast<int>(px * FZoom) - around.x());
  verticalScrollBar()->setValue(static_cast<int>(py * FZoom) - around.y());
}

void TTreeView::Paint(TCanvas& canvas) {
  const TQuendleDocument& document = FDocument;
  // Repeated here so that a paint arriving before the change signal still gets a layout of the
  // current tree.
  Measure();
  if (!FTree) {
    canvas.SetBrushColor(Qt::white);
    canvas.FillRect({0, 0, canvas.Width(), canvas.Height()});
    return;
  }
  const QSize content = ContentSize();
  const int sx = horizontalScrollBar()->value(), sy = verticalScrollBar()->value();
  if (FZoom == 1.0) {
    PaintTreeAt(canvas, *FTree, FLayout, document.Names, content.width(), content.height(), sx, sy,
                document.SelectedRow());
    return;
  }
  // Other zooms draw the same steps at the zoomed scale, so badges and text
  // stay sharp; a vector picture gets its shapes scaled.
  const double scale = canvas.Scale();
  // The recorder has a transformation of its own, so the zoom is applied to it separately and
  // undone by restore.
  canvas.SetScale(scale * FZoom);
  QPainter* recorder = canvas.Recorder();
  if (recorder) {
    recorder->save();
    recorder->scale(FZoom, FZoom);
  }
  // The bars count zoomed pixels while the tree is drawn in units of zoom 1: at zoom 2 a bar at
  // 300 means an offset of 150.
  PaintTreeAt(canvas, *FTree, FLayout, document.Names, content.width(), content.height(),
              static_cast<std::int32_t>(sx / FZoom), static_cast<std::int32_t>(sy / FZoom),
              document.SelectedRow());
  if (recorder)
    recorder->restore();
  canvas.SetScale(scale);
}

void TTreeView::Record(QPainter& painter) {
  painter.fillRect(QRect(QPoint(0, 0), viewport()->size()), Qt::white);
  Render(&painter, 1.0);
}

// Each call draws the whole view anew into the shared buffer, and a recorder, if given, receives
// the same steps. Since paintEvent renders too, a picture taken in between leaves nothing stale on
// the screen.
void TTreeView::Render(QPainter* recorder, double scale) {
  FitBuffer(FBuffer, viewport()->size(), scale, Qt::white);
  TCanvas canvas(FBuffer);
  canvas.SetScale(scale);
  canvas.SetFont(font());
  canvas.SetRecorder(recorder);
  Paint(canvas);
}

QImage TTreeView::Picture(double scale) {
  Render(nullptr, scale);
  return BufferPicture(FBuffer, viewport()->size(), scale);
}

void TTreeView::paintEvent(QPaintEvent*) {
  if (viewport()->width() <= 0 || viewport()->height() <= 0)
    return;
  // Drawn at the screen's own resolution, so nothing is stretched on the way.
  const double scale = devicePixelRatioF();
  Render(nullptr, scale);
  QPainter painter(viewport());
  ShowBuffer(painter, FBuffer, scale);
}

void TTreeView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new size can decide whether the tree fits, so bars and ranges are worked out again.
  UpdateScrollBars();
}

void TTreeView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // A usual wheel notch is 120: 240 gives 2 steps, a factor of 1.5625, and -120 gives a factor of
  // 0.8.
  const int steps = event->angleDelta().y() / 120;
  if (steps != 0)
    SetZoom(FZoom * std::pow(1.25, steps), event->position().toPoint());
  // Accepted so that the same turn of the wheel does not also scroll a parent widget.
  event->accept();
}

// Nothing is shifted on the screen; Paint reads the bars' positions and draws everything afresh.
void TTreeView::scrollContentsBy(int, int) { viewport()->update(); }

} // namespace qd
