/*
 * Draws the circle diagram, the expression tree and single truth table cells on a canvas the
 * caller passes in. The diagram takes two steps: ComposeDiagramBitmap places the circles and
 * renders the region and labels into a bitmap, then PaintDiagram copies that image and strokes the
 * outlines, so a hover change needs only the second step. PaintDiagram uses the positions stored
 * in the circles, so they must be laid out first. The tree is measured before it is painted, and
 * each result cell evaluates the expression for its own row. Brush, pen and font settings are left
 * on the canvas after a call.
 */
#include "ui/QdViews.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "eval/QdEval.h"
#include "tree/QdMetric.h"
#include "tree/QdPainter.h"

namespace qd {

namespace {

const QColor CircleColor(128, 128, 192);
const QColor PaleGreen(192, 220, 192), Green(0, 128, 0), Cream(240, 240, 192);
const QColor Purple(128, 96, 192), Lilac(192, 160, 224);

} // namespace

// The text is measured in the font the canvas has at the time, so the font must be set before the
// call.
void TextOutCentred(std::int32_t x, std::int32_t y, const QString& text, TCanvas& canvas) {
  const std::int32_t th = canvas.TextHeight(text), tw = canvas.TextWidth(text);
  canvas.TextOut(x - tw / 2, y - th / 2, text);
}

namespace {

// Circle radius and ring radius of the layout for n circles on a w x h picture.
std::pair<std::int32_t, std::int32_t> LayoutRadii(std::int32_t n, std::int32_t w, std::int32_t h) {
  // Three circles on 800 x 600 get a circle radius of 600 / 4 = 150 and a ring radius of 600 / 9 =
  // 66. A single circle sits in the centre, and n = 0 divides by 6, not by zero.
  const std::int32_t m = std::min(w, h);
  return {m / 4, n == 1 ? 0 : m / (n + 6)};
}

} // namespace

// The decimals 6.28, 1.57 and 3.14 and the truncations are the layout's own:
// they fix every circle's pixel position.
void LayoutCircles(TCircles& circles, std::int32_t w, std::int32_t h) {
  const std::int32_t n = static_cast<std::int32_t>(circles.size());
  const auto [circleRadius, ringRadius] = LayoutRadii(n, w, h);
  for (std::int32_t i = 0; i < n; ++i) {
    // Circle 0 has theta 1.57, which puts it left of the centre, and the rest follow clockwise.
    // With three circles on 800 x 600 it lands at X 334, Y 300.
    const double theta = static_cast<double>(i) / n * 6.28 + 1.57;
    circles[i].X =
        static_cast<std::int32_t>(std::trunc((w / 2) + std::sin(theta + 3.14) * ringRadius));
    circles[i].Y = static_cast<std::int32_t>(std::trunc((h / 2) + std::cos(theta) * ringRadius));
    circles[i].Radius = circleRadius;
  }
}

void ComposeDiagramBitmap(TBitmap& bitmap, TExpression& expression, const TNames& names,
                          TCircles& circles, bool composed, const QFont& windowFont) {
  const std::int32_t w = bitmap.Width(), h = bitmap.Height();
  const std::int32_t n = static_cast<std::int32_t>(circles.size());
  TCanvas& canvas = bitmap.Canvas();
  // Must run before the combiner, which takes each disc's centre and radius from circles.
  LayoutCircles(circles, w, h);
  const auto [circleRadius, ringRadius] = LayoutRadii(n, w, h);

  if (composed) {
    TPictureCombiner combiner(names, circles, w, h);
    expression.Accept(combiner);
    // With a black font the true pixels end as the complement of this brush, (175, 175, 255).
    canvas.SetBrushColor(QColor(80, 80, 0));
    canvas.FillRect({0, 0, w, h});
    // 0 bits take the font colour, 1 bits the brush colour; the two
    // inversions leave true pixels in the complement of font XOR brush and
    // false pixels white.
    canvas.SetCopyMode(cmSrcInvert);
    canvas.Draw(0, 0, *combiner.Mask);
    canvas.SetCopyMode(cmDstInvert);
    // The inversion depends only on the destination, so the bitmap can stand as its own source.
    canvas.CopyRect({0, 0, w, h}, bitmap.Image(), {0, 0, w, h});
    canvas.SetBrushClear();
    canvas.SetPenWidth(1);
    canvas.SetPenColor(CircleColor);
    canvas.SetFontPixelSize(17);
  } else {
    canvas.SetBrushColor(Qt::white);
    canvas.FillRect({0, 0, w, h});
  }

  const QFontMetrics windowMetrics(windowFont);
  // names needs an entry for each circle.
  for (std::int32_t j = 0; j < n; ++j) {
    const QString name = FromUtf8(names[j]);
    // The distance from the centre follows the window font, while TextOutCentred centres the name
    // by the canvas font.
    const std::int32_t tw = windowMetrics.horizontalAdvance(name);
    // A label stands 10 pixels beyond the circle's far edge plus about three quarters of its own
    // width. With tw 8 and radii 150 and 66 that is 8 + 150 + 66 + 10 - 2 = 232.
    const std::int64_t labelRadius = std::int64_t{tw} + circleRadius + ringRadius + 10 - (tw / 4);
    // The 1.57 that LayoutCircles puts into theta is added in the two lines below, so each label
    // lies on the same ray as its circle.
    const double phi = static_cast<double>(j) / n * 6.28;
    const std::int64_t x = static_cast<std::int64_t>(
        std::trunc((w / 2) + std::sin((phi + 3.14) + 1.57) * static_cast<double>(labelRadius)));
    const std::int64_t y = static_cast<std::int64_t>(
        std::trunc((h / 2) + std::cos(phi + 1.57) * static_cast<double>(labelRadius)));
    // The drag offset moves the label along with its circle. The sum is made in 64 bits and
    // clamped only here.
    TextOutCentred(Saturate(x + circles[j].OffsetX), Saturate(y + circles[j].OffsetY), name,
                   canvas);
  }
}

void PaintDiagram(TCanvas& canvas, const QImage& bitmap, const TCircles& circles,
                  const std::bitset<256>& hoverSet) {
  canvas.Draw(0, 0, bitmap);
  canvas.SetPenColor(CircleColor);
  canvas.SetBrushClear();
  const std::int64_t w = canvas.Width(), h = canvas.Height();
  for (std::size_t i = 0; i < circles.size(); ++i) {
    const TCircle& c = circles[i];
    // Indexing a bitset past its size is undefined, so circles from index 256 on are tested first
    // and drawn thin.
    canvas.SetPenWidth(i < hoverSet.size() && hoverSet[i] ? 5 : 1);
    const std::int64_t cx = std::int64_t{c.X} + c.OffsetX, cy = std::int64_t{c.Y} + c.OffsetY;
    // The margin of 8 in the test below leaves room for the half of a 5 pixel pen that lies
    // outside the radius.
    const std::int64_t r = c.Radius;
    // An outline wholly off the picture draws nothing; skipping it also keeps
    // far-dragged circles clear of 32-bit overflow.
    if (cx + r + 8 < 0 || cy + r + 8 < 0 || cx - r - 8 > w || cy - r - 8 > h)
      continue;
    canvas.Ellipse(Saturate(cx - r), Saturate(cy - r), Saturate(cx + r - 1), Saturate(cy + r - 1));
  }
}

void PaintTree(TCanvas& canvas, TExpression& expression, const TNames& names, std::int32_t w,
               std::int32_t h) {
  {
    // This pass fills in LeftWidth, RightWidth and Levels, which the lines below read.
    TTreeMetricsBuilder metrics;
    expression.Accept(metrics);
  }
  // The 2 leaves a free unit at each side. With LeftWidth 2, RightWidth 3 and w 700 there are 7
  // columns of 100 pixels, and the root stands at X 300.
  const std::int64_t columns = std::int64_t{expression.LeftWidth} + expression.RightWidth + 2;
  const std::int32_t unitX = static_cast<std::int32_t>(w / columns);
  // Integer division makes the unit 0 when there are more levels than pixels. With Levels 3 and h
  // 400 it is 100, which is also the root's Y.
  const std::int32_t unitY = h / (expression.Levels + 1);
  canvas.SetBrushColor(Qt::white);
  canvas.FillRect({0, 0, w, h});
  TTreePainter painter(names, canvas, unitX, unitY);
  painter.X = unitX * (expression.LeftWidth + 1);
  painter.Y = unitY;
  expression.Accept(painter);
}

// Row 0 is the header, and row r shows the assignment numbered r - 1. The last column is the
// result and the ones before it are variables.
void DrawTruthTableCell(TCanvas& canvas, TExpression& expression, const TNames& names,
                        std::int32_t colCount, std::int32_t col, std::int32_t row,
                        const TRect& rect) {
  const std::int32_t k = colCount;
  const std::int32_t cx = (rect.Left + rect.Right) / 2, cy = (rect.Top + rect.Bottom) / 2;
  canvas.SetBrushColor(Qt::white);
  canvas.FillRect(rect);
  if (row == 0) {
    const bool result = col >= k - 1;
    QString text =
        result ? QStringLiteral("Результат")
               : (static_cast<std::size_t>(col) < names.size() ? FromUtf8(names[col]) : QString());
    // The longest leading part whose centred left edge stays 2 pixels inside the cell.
    std::int32_t x = cx - canvas.TextWidth(text) / 2;
    // In a cell with Left 100 and centre 130, a text 56 wide starts at 102 and stays, while one 58
    // wide starts at 101 and loses a character. An empty text ends the loop in a very narrow cell.
    while (x <= rect.Left + 1 && !text.isEmpty()) {
      text.chop(1);
      x = cx - canvas.TextWidth(text) / 2;
    }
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
  // With k = 4, row 6 has rowNumber 5, binary 101, so columns 0, 1 and 2 shift by 2, 1 and 0 and
  // show true, false, true. The shift must stay below 32, so k may be at most 33.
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
    // Set before the text is measured at the end, since bold changes its width.
    canvas.SetFontBold(true);
    // rowNumber packs the values of the k - 1 variables shown in the same row, so the result
    // matches the cells beside it.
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
  // Measured only now, when the text and the font are final.
  canvas.TextOut(cx - canvas.TextWidth(text) / 2, cy - canvas.TextHeight(text) / 2 - 1, text);
}

} // namespace qd
