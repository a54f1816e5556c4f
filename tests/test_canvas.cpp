// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>

#include <climits>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "surface/QdCanvas.h"
#include "venn/QdCombiner.h"

namespace qd {
namespace {

// The three colours differ from each other, so Art can name a pixel by an exact match. The alpha
// is FF because pixel() reads an RGB32 image back as opaque, and QColor::rgb() gives FF too. A
// test that paints with Background itself would be invisible to Painted.
constexpr QRgb Background = 0xFF808080;
const QColor PenRed(200, 0, 0);
const QColor BrushBlue(0, 0, 200);

// The RGB32 format matters: pixel() then returns each colour with alpha FF, so results can be
// compared directly with the constants and with qRgb().
QImage Blank(int width, int height, QRgb colour = Background) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// The image as rows of characters: P pen red, B brush blue, . background, ? anything else.
std::vector<std::string> Art(const QImage& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.height(); ++y) {
    std::string row;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // A smoothed edge would give a blended colour and show as ?, which no expected picture
      // contains, so the comparison also catches unwanted antialiasing.
      row += p == PenRed.rgb() ? 'P' : p == BrushBlue.rgb() ? 'B' : p == Background ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// One string for the whole picture makes a failed comparison print both pictures row under row.
std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const auto& row : rows)
    text += row + "\n";
  return text;
}

// A canvas over a background image with the red pen and blue brush of the pictures.
struct TSheet {
  // Image must stay declared before Canvas: members are initialised in declaration order, and the
  // canvas is constructed on the finished image.
  QImage Image;
  TCanvas Canvas;
  TSheet(int width, int height) : Image(Blank(width, height)), Canvas(Image) {
    Canvas.SetPenColor(PenRed);
    Canvas.SetBrushColor(BrushBlue);
  }
};

// The picture's size is that of Expected.
struct TPictureCase {
  const char* Name;
  std::function<void(TCanvas&)> Draw;
  // There must be at least one row, since CheckPictures reads Expected[0] for the width, and the
  // rows must be equally long. The blank margin is part of the check: it shows that nothing spills
  // out of the shape.
  std::vector<std::string> Expected;
};

// Each case gets a new sheet, so a pen or brush changed by one Draw does not reach the next.
void CheckPictures(const std::vector<TPictureCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Width is the length of the first row and height the number of rows, so a case that needs
    // clipping just gives a picture smaller than its shape.
    TSheet sheet(static_cast<int>(c.Expected[0].size()), static_cast<int>(c.Expected.size()));
    c.Draw(sheet.Canvas);
    EXPECT_EQ(Joined(Art(sheet.Image)), Joined(c.Expected));
  }
}

// clang-format off
TEST(Canvas, ShapesCoverTheirBoxExactly) {
  // Boxes are half-open: the right and bottom coordinates lie just outside. Rectangle(0, 0, 4, 3)
  // paints columns 0 to 3 and rows 0 to 2, which leaves the brush only pixels (1, 1) and (2, 1).
  CheckPictures({
      {"RectangleOutlineAndInterior", [](TCanvas& c) { c.Rectangle(0, 0, 4, 3); },
       {"PPPP..",
        "PBBP..",
        "PPPP..",
        "......",
        "......"}},
      {"RectangleCornersGivenReversed", [](TCanvas& c) { c.Rectangle(5, 4, 1, 1); },
       {"......",
        ".PPPP.",
        ".PBBP.",
        ".PPPP.",
        "......"}},
      {"RectangleWithClearBrushKeepsTheInside",
       [](TCanvas& c) {
         c.SetBrushClear();
         c.Rectangle(0, 0, 5, 4);
       },
       {"PPPPP.",
        "P...P.",
        "P...P.",
        "PPPPP.",
        "......"}},
      {"RectangleWithClearPenIsAllBrush",
       [](TCanvas& c) {
         // Without the pen the box does not shrink: the brush takes over the outline's pixels too,
         // so (1, 1, 4, 3) becomes a full 3 by 2 block.
         c.SetPenClear(true);
         c.Rectangle(1, 1, 4, 3);
       },
       {"......",
        ".BBB..",
        ".BBB..",
        "......"}},
      {"RectangleTwoPixelsWideIsAllOutline", [](TCanvas& c) { c.Rectangle(1, 0, 3, 3); },
       {".PP.",
        ".PP.",
        ".PP."}},
      {"RectangleClippedAtTheImageEdge", [](TCanvas& c) { c.Rectangle(-2, -2, 3, 2); },
       {"BBP.",
        "PPP.",
        "...."}},
      {"FillRectHasNoOutline", [](TCanvas& c) { c.FillRect({1, 1, 4, 3}); },
       {"......",
        ".BBB..",
        ".BBB..",
        "......"}},
      {"FillRectOfAnInvertedBoxDrawsNothing", [](TCanvas& c) { c.FillRect({3, 2, 1, 0}); },
       {"....",
        "....",
        "...."}},
      {"FillRectWithClearBrushDrawsNothing",
       [](TCanvas& c) {
         c.SetBrushClear();
         c.FillRect({0, 0, 4, 3});
       },
       {"....",
        "....",
        "...."}},
      {"RoundRectCutsEachCorner", [](TCanvas& c) { c.RoundRect(1, 1, 11, 9, 4, 4); },
       {"............",
        "..PPPPPPPP..",
        ".PBBBBBBBBP.",
        ".PBBBBBBBBP.",
        ".PBBBBBBBBP.",
        ".PBBBBBBBBP.",
        ".PBBBBBBBBP.",
        ".PBBBBBBBBP.",
        "..PPPPPPPP..",
        "............"}},
      {"RoundRectOfTheTableCell", [](TCanvas& c) { c.RoundRect(0, 0, 14, 10, 10, 10); },
       {"...PPPPPPPP...",
        ".PPBBBBBBBBPP.",
        ".PBBBBBBBBBBP.",
        "PBBBBBBBBBBBBP",
        "PBBBBBBBBBBBBP",
        "PBBBBBBBBBBBBP",
        "PBBBBBBBBBBBBP",
        ".PBBBBBBBBBBP.",
        ".PPBBBBBBBBPP.",
        "...PPPPPPPP..."}},
      {"SmallCircle", [](TCanvas& c) { c.Ellipse(0, 0, 6, 6); },
       {".PPPP..",
        "PBBBBP.",
        "PBBBBP.",
        "PBBBBP.",
        "PBBBBP.",
        ".PPPP..",
        "......."}},
      {"FlatEllipseStillTouchesEverySide", [](TCanvas& c) { c.Ellipse(0, 0, 12, 2); },
       {"PPPPPPPPPPPP",
        "PPPPPPPPPPPP",
        "............"}},
  });
}
// clang-format on

std::set<std::pair<int, int>> Painted(const QImage& image) {
  // Collects the pixels that differ from Background, whichever colour they have. Callers that care
  // about pen or brush must check the colour separately.
  std::set<std::pair<int, int>> points;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != Background)
        points.insert({x, y});
  return points;
}

// A thin line includes its first pixel and excludes its last, so joined segments paint a shared
// corner once: in the path through (4, 1) that pixel comes from the second segment. A line of zero
// length therefore draws nothing.
TEST(Canvas, ThinLinesLeaveTheirEndPixelOut) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, int>> Path; // MoveTo the first point, LineTo each other
    std::set<std::pair<int, int>> Expected;
  };
  // Sloped lines take the nearest pixel on the short axis. For (0, 0) to (5, 2) the exact heights
  // are 0, 0.4, 0.8, 1.2 and 1.6, which round to 0, 0, 1, 1 and 2. Drawn backwards the line has
  // the same heights but leaves out the other end.
  const std::vector<Case> cases = {
      {"Horizontal", {{1, 2}, {5, 2}}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {"HorizontalLeftward", {{5, 2}, {1, 2}}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
      {"VerticalUpward", {{2, 5}, {2, 1}}, {{2, 5}, {2, 4}, {2, 3}, {2, 2}}},
      {"Diagonal", {{0, 0}, {4, 4}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"Shallow", {{0, 0}, {5, 2}}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {"ShallowBackwards", {{5, 2}, {0, 0}}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      {"Steep", {{0, 0}, {2, 5}}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {"ZeroLength", {{3, 3}, {3, 3}}, {}},
      {"PathContinuesFromTheEndPoint",
       {{1, 1}, {4, 1}, {4, 4}},
       {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}}},
      {"ClippedFromFarOutside",
       {{-1000000, 3}, {1000000, 3}},
       {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSheet sheet(8, 8);
    sheet.Canvas.MoveTo(c.Path[0].first, c.Path[0].second);
    for (std::size_t i = 1; i < c.Path.size(); ++i)
      sheet.Canvas.LineTo(c.Path[i].first, c.Path[i].second);
    EXPECT_EQ(Painted(sheet.Image), c.Expected);
    // The set comparison proves position only; this loop proves that the pixels have the pen's
    // colour and not the brush's.
    for (const auto& p : Painted(sheet.Image))
      EXPECT_EQ(sheet.Image.pixel(p.first, p.second), PenRed.rgb());
  }
}

// The coordinate difference here is 2^32 - 1, which does not fit in an int, so the line's
// arithmetic has to be wider. The clipping must also land on the exact pixels instead of stepping
// along billions of invisible ones.
TEST(Canvas, LineAcrossTheWholeCoordinateRangeIsExact) {
  TSheet sheet(16, 16);
  sheet.Canvas.MoveTo(INT_MIN, INT_MIN);
  sheet.Canvas.LineTo(INT_MAX, INT_MAX);
  // The slope is exactly 1 and the line passes through (0, 0), so a rounding error made while
  // clipping would shift pixels off this diagonal.
  std::set<std::pair<int, int>> diagonal;
  for (int i = 0; i < 16; ++i)
    diagonal.insert({i, i});
  EXPECT_EQ(Painted(sheet.Image), diagonal);
}

// LineTo has two effects, drawing and moving, and a clear pen suppresses just the first. The
// second line thus starts at (5, 0) rather than at (0, 0).
TEST(Canvas, ClearPenDrawsNoLineButMovesTheCurrentPoint) {
  TSheet sheet(8, 8);
  sheet.Canvas.SetPenClear(true);
  sheet.Canvas.MoveTo(0, 0);
  sheet.Canvas.LineTo(5, 0);
  EXPECT_TRUE(Painted(sheet.Image).empty());
  sheet.Canvas.SetPenClear(false);
  sheet.Canvas.LineTo(5, 3);
  EXPECT_EQ(Painted(sheet.Image), (std::set<std::pair<int, int>>{{5, 0}, {5, 1}, {5, 2}}));
}

// clang-format off
TEST(Canvas, WidePensAreCentredWithRoundEnds) {
  CheckPictures({
      {"ThreePixelsHorizontal",
       [](TCanvas& c) {
         // The pen reaches one pixel to each side of row 3, giving rows 2 to 4. It also reaches
         // past both ends, giving columns 1 to 9: unlike a thin line, a wide one covers its end
         // point.
         c.SetPenWidth(3);
         c.MoveTo(2, 3);
         c.LineTo(8, 3);
       },
       {"...........",
        "...........",
        ".PPPPPPPPP.",
        ".PPPPPPPPP.",
        ".PPPPPPPPP.",
        "...........",
        "..........."}},
      {"TwoPixelsHorizontal",  // the odd pixel goes above and left
       [](TCanvas& c) {
         // An even width has no middle pixel. Width 2 about row 2 covers rows 1 and 2, and the
         // columns run from 1, one before the start, to 8, the end point itself.
         c.SetPenWidth(2);
         c.MoveTo(2, 2);
         c.LineTo(8, 2);
       },
       {"...........",
        ".PPPPPPPP..",
        ".PPPPPPPP..",
        "...........",
        "..........."}},
      {"FivePixelsVertical",
       [](TCanvas& c) {
         // Reaching two pixels beyond 3 and 7 gives rows 1 to 9. The first and last of them are
         // narrower because the end is round.
         c.SetPenWidth(5);
         c.MoveTo(4, 3);
         c.LineTo(4, 7);
       },
       {".........",
        "...PPP...",
        "..PPPPP..",
        "..PPPPP..",
        "..PPPPP..",
        "..PPPPP..",
        "..PPPPP..",
        "..PPPPP..",
        "..PPPPP..",
        "...PPP...",
        "........."}},
      {"WideRectangleAboutTheBoxEdge",
       [](TCanvas& c) {
         // The thin outline would lie on columns 2 and 9 and rows 2 and 7. Widened by one pixel
         // each way it fills columns 1 to 3 and 8 to 10, and likewise the rows, so the brush keeps
         // columns 4 to 7 of rows 4 and 5.
         c.SetPenWidth(3);
         c.Rectangle(2, 2, 10, 8);
       },
       {"............",
        ".PPPPPPPPPP.",
        ".PPPPPPPPPP.",
        ".PPPPPPPPPP.",
        ".PPPBBBBPPP.",
        ".PPPBBBBPPP.",
        ".PPPPPPPPPP.",
        ".PPPPPPPPPP.",
        ".PPPPPPPPPP.",
        "............"}},
      {"PenWiderThanTheBoxLeavesNoInterior",
       [](TCanvas& c) {
         // The outline runs along columns 3 and 6, and two pixels to each side give 1 to 5 and 4
         // to 8. These bands overlap, so no brush pixel may show. The cut corners come from the
         // round pen.
         c.SetPenWidth(5);
         c.Rectangle(3, 3, 7, 7);
       },
       {"..........",
        "..PPPPPP..",
        ".PPPPPPPP.",
        ".PPPPPPPP.",
        ".PPPPPPPP.",
        ".PPPPPPPP.",
        ".PPPPPPPP.",
        ".PPPPPPPP.",
        "..PPPPPP..",
        ".........."}},
  });
}
// clang-format on

TEST(Canvas, WideDiagonalLineCoversTheThinOneAndItsEnd) {
  // The thin line serves as the axis of the wide one, so the test needs no drawn picture of a
  // slanted stroke.
  TSheet thin(40, 40), wide(40, 40);
  thin.Canvas.MoveTo(5, 7);
  thin.Canvas.LineTo(31, 20);
  wide.Canvas.SetPenWidth(3);
  wide.Canvas.MoveTo(5, 7);
  wide.Canvas.LineTo(31, 20);
  auto covered = Painted(wide.Image);
  for (const auto& p : Painted(thin.Image))
    EXPECT_TRUE(covered.count(p)) << p.first << "," << p.second;
  // The thin line leaves (31, 20) out, so the loop above does not cover it; the wide line must
  // include its end.
  EXPECT_TRUE(covered.count({31, 20}));
  // These two points lie three pixels straight below the start and above the end, beyond the reach
  // of a pen three pixels wide. They catch a stroke that is too thick.
  EXPECT_FALSE(covered.count({5, 10}));
  EXPECT_FALSE(covered.count({31, 17}));
}

// Properties every inscribed ellipse must have, whatever its size.
TEST(Canvas, EllipseIsSymmetricInsideItsBoxAndClosed) {
  struct Case {
    const char* Name;
    int X1, Y1, X2, Y2;
  };
  const std::vector<Case> cases = {
      {"OnePixel", 3, 3, 4, 4},     {"TwoByTwo", 3, 3, 5, 5},
      {"FiveByThree", 2, 4, 7, 7},  {"EightBySix", 1, 1, 9, 7},
      {"Badge", 5, 5, 45, 38},      {"TallThin", 20, 2, 23, 40},
      {"WideThin", 2, 20, 44, 23},  {"OddCircle", 0, 0, 47, 47},
      {"EvenCircle", 2, 2, 48, 48}, {"BoxGivenReversed", 40, 30, 10, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Corners may come in either order, so the checks use the sorted box: the case (40, 30, 10, 3)
    // becomes columns 10 to 39 and rows 3 to 29.
    const int x1 = std::min(c.X1, c.X2), x2 = std::max(c.X1, c.X2);
    const int y1 = std::min(c.Y1, c.Y2), y2 = std::max(c.Y1, c.Y2);
    TSheet sheet(50, 50);
    sheet.Canvas.Ellipse(c.X1, c.Y1, c.X2, c.Y2);
    const QImage& image = sheet.Image;
    // Reads beyond the sheet count as background. The neighbour test needs this for OddCircle,
    // whose box starts at 0 and so asks for column -1.
    auto at = [&](int x, int y) {
      return x < 0 || y < 0 || x >= 50 || y >= 50 ? Background : image.pixel(x, y);
    };
    bool touchesLeft = false, touchesRight = false, touchesTop = false, touchesBottom = false;
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 50; ++x) {
        const QRgb p = at(x, y);
        const bool inside = x >= x1 && x < x2 && y >= y1 && y < y2;
        if (!inside) {
          // A failed ASSERT leaves the whole test at the first bad pixel, where EXPECT could
          // report up to 2500 of them for one ellipse.
          ASSERT_EQ(p, Background) << x << "," << y;
          continue;
        }
        // In a half-open box the mirror of column x is x1 + x2 - 1 - x. For the box from 5 to 45,
        // column 5 pairs with 5 + 45 - 1 - 5 = 44, the last column inside.
        ASSERT_EQ(p, at(x1 + x2 - 1 - x, y)) << "left-right " << x << "," << y;
        ASSERT_EQ(p, at(x, y1 + y2 - 1 - y)) << "top-bottom " << x << "," << y;
        if (p == Background)
          continue;
        touchesLeft |= x == x1;
        touchesRight |= x == x2 - 1;
        touchesTop |= y == y1;
        touchesBottom |= y == y2 - 1;
        // Only the four side neighbours count. A pen pixel that touches the background just
        // diagonally would make the rim thicker than needed and fails the check below.
        const int outsideNeighbours = (at(x - 1, y) == Background) + (at(x + 1, y) == Background) +
                                      (at(x, y - 1) == Background) + (at(x, y + 1) == Background);
        // The brush never meets the outside; the pen is the shape's thin rim.
        if (p == BrushBlue.rgb()) {
          ASSERT_EQ(outsideNeighbours, 0) << x << "," << y;
        } else {
          ASSERT_GT(outsideNeighbours, 0) << x << "," << y;
        }
      }
    }
    EXPECT_TRUE(touchesLeft && touchesRight && touchesTop && touchesBottom);

    // A clear pen leaves the same pixels to the brush; a clear brush leaves the inside alone.
    TSheet filled(50, 50), outlined(50, 50);
    filled.Canvas.SetPenClear(true);
    filled.Canvas.Ellipse(c.X1, c.Y1, c.X2, c.Y2);
    outlined.Canvas.SetBrushClear();
    outlined.Canvas.Ellipse(c.X1, c.Y1, c.X2, c.Y2);
    EXPECT_EQ(Painted(filled.Image), Painted(image));
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) {
        // The sets above are equal, but that says nothing about colour: where the rim was red, the
        // shape without a pen must now be blue.
        if (image.pixel(x, y) == PenRed.rgb()) {
          EXPECT_EQ(filled.Image.pixel(x, y), BrushBlue.rgb());
        }
        EXPECT_EQ(outlined.Image.pixel(x, y),
                  image.pixel(x, y) == BrushBlue.rgb() ? Background : image.pixel(x, y));
      }
  }
}

// The corner size of 1000 far exceeds the box of 34 by 25, so it has to be limited to the box. The
// four corner arcs then meet and form the ellipse, with the same pixels and colours.
TEST(Canvas, RoundRectWithCornersAsLargeAsTheBoxIsTheEllipse) {
  TSheet round(40, 30), ellipse(40, 30);
  round.Canvas.RoundRect(3, 2, 37, 27, 1000, 1000);
  ellipse.Canvas.Ellipse(3, 2, 37, 27);
  EXPECT_EQ(Joined(Art(round.Image)), Joined(Art(ellipse.Image)));
}

TEST(Canvas, WideEllipseOutlineIsCentredOnTheThinOne) {
  TSheet thin(100, 100), wide(100, 100);
  thin.Canvas.SetBrushClear();
  thin.Canvas.Ellipse(20, 20, 80, 80);
  wide.Canvas.SetBrushClear();
  wide.Canvas.SetPenWidth(5);
  wide.Canvas.Ellipse(20, 20, 80, 80);
  const auto ring = Painted(wide.Image);
  for (const auto& p : Painted(thin.Image))
    EXPECT_TRUE(ring.count(p)) << p.first << "," << p.second;
  // Through the middle row and column: two pixels outside the thin outline, two inside.
  std::set<int> row, column;
  for (const auto& [x, y] : ring) {
    if (y == 50)
      row.insert(x);
    if (x == 50)
      column.insert(y);
  }
  // On the middle row the thin outline sits at 20 and 79, the last pixel before 80. Two pixels to
  // each side give 18 to 22 and 77 to 81.
  const std::set<int> expected = {18, 19, 20, 21, 22, 77, 78, 79, 80, 81};
  EXPECT_EQ(row, expected);
  EXPECT_EQ(column, expected);
  // The mirror of x is 20 + 80 - 1 - x = 99 - x. Swapping x and y is a valid check only because
  // the box is a square with equal coordinates on both axes.
  for (const auto& [x, y] : ring) {
    EXPECT_TRUE(ring.count({99 - x, y}));
    EXPECT_TRUE(ring.count({x, 99 - y}));
    EXPECT_TRUE(ring.count({y, x}));
  }
}

// Source and target pixels whose channels make every bitwise result distinct.
constexpr QRgb SourcePixel = 0xFFF00FCC;
constexpr QRgb TargetPixel = 0xFF3C55AA;

struct TModeCase {
  const char* Name;
  TCopyMode Mode;
  QRgb Expected;
};

// Traced on the red channel with source F0 and target 3C: and gives 30, or gives FC, xor gives CC,
// source and not target gives C0, and the inverted target is C3. The mask test reuses the modes
// from this table but works out its own colours with Reference.
const std::vector<TModeCase> ModeCases = {
    {"SrcCopy", cmSrcCopy, 0xFFF00FCC},   {"SrcAnd", cmSrcAnd, 0xFF300588},
    {"SrcPaint", cmSrcPaint, 0xFFFC5FEE}, {"SrcInvert", cmSrcInvert, 0xFFCC5A66},
    {"SrcErase", cmSrcErase, 0xFFC00A44}, {"DstInvert", cmDstInvert, 0xFFC3AA55},
};

TEST(Canvas, CopyModesCombineSourceAndTargetBitwise) {
  for (const auto& c : ModeCases) {
    SCOPED_TRACE(c.Name);
    // Draw puts a 2 x 2 picture at (1, 1); CopyRect the same through an explicit box.
    for (int viaCopyRect = 0; viaCopyRect < 2; ++viaCopyRect) {
      QImage target = Blank(4, 4, TargetPixel);
      TCanvas canvas(target);
      canvas.SetCopyMode(c.Mode);
      const QImage source = Blank(2, 2, SourcePixel);
      if (viaCopyRect)
        canvas.CopyRect({1, 1, 3, 3}, source, {0, 0, 2, 2});
      else
        canvas.Draw(1, 1, source);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          // The 2 by 2 picture covers columns and rows 1 and 2. The ring of pixels around it must
          // keep the target colour in each mode.
          const bool inBox = x >= 1 && x < 3 && y >= 1 && y < 3;
          EXPECT_EQ(target.pixel(x, y), inBox ? c.Expected : TargetPixel)
              << (viaCopyRect ? "CopyRect " : "Draw ") << x << "," << y;
        }
    }
  }
}

TEST(Canvas, BlocksAreClippedToBothImages) {
  // A source with a distinct colour per pixel, drawn partly off every edge.
  QImage source(5, 4, QImage::Format_RGB32);
  // Red encodes the column and green the row, so a wrong pixel tells where it was read from. The
  // values stay below 256, and blue 7 keeps them all apart from the grey background.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      source.setPixel(x, y, qRgb(x * 40, y * 60, 7));
  struct Case {
    const char* Name;
    TRect Dest, From;
  };
  // Dest and From have equal sizes in each case, so this tests clipping without stretching.
  const std::vector<Case> cases = {
      {"OffTopLeft", {-2, -1, 3, 3}, {0, 0, 5, 4}},
      {"OffBottomRight", {4, 3, 9, 7}, {0, 0, 5, 4}},
      {"SourceBoxPartlyOutside", {1, 1, 5, 4}, {3, 2, 7, 5}},
      {"SourceBoxBeforeTheSource", {0, 0, 3, 3}, {-1, -2, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QImage target = Blank(6, 5);
    TCanvas canvas(target);
    canvas.CopyRect(c.Dest, source, c.From);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        // Clipping one box must not shift the other. In SourceBoxBeforeTheSource, target (1, 2)
        // reads source (0, 0), while target (0, 0) maps to (-1, -2) and stays background.
        const int sx = x - c.Dest.Left + c.From.Left, sy = y - c.Dest.Top + c.From.Top;
        const bool inDest =
            x >= c.Dest.Left && x < c.Dest.Right && y >= c.Dest.Top && y < c.Dest.Bottom;
        const bool inSource = sx >= 0 && sx < 5 && sy >= 0 && sy < 4;
        EXPECT_EQ(target.pixel(x, y), inDest && inSource ? source.pixel(sx, sy) : Background)
            << x << "," << y;
      }
  }
}

// The shift turns 0, 1, 2, 3 into 0, 0, 1, 2. Copying from left to right in place would read
// pixels already overwritten and give four zeros. The inversion that follows works on the shifted
// row and gives 255, 255, 254, 253.
TEST(Canvas, DrawingAnImageOntoItself) {
  QImage image(4, 1, QImage::Format_RGB32);
  for (int x = 0; x < 4; ++x)
    image.setPixel(x, 0, qRgb(x, x, x));
  TCanvas canvas(image);
  canvas.CopyRect({1, 0, 4, 1}, image, {0, 0, 3, 1}); // overlapping shift right
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(image.pixel(x, 0), qRgb(x ? x - 1 : 0, x ? x - 1 : 0, x ? x - 1 : 0));
  canvas.SetCopyMode(cmDstInvert);
  canvas.Draw(0, 0, image);
  for (int x = 0; x < 4; ++x) {
    const int v = 255 - (x ? x - 1 : 0);
    EXPECT_EQ(image.pixel(x, 0), qRgb(v, v, v));
  }
}

// This mode depends on the target alone, so a null image with an empty source box still inverts
// the whole destination box. Neither clipping to the source nor scaling by its size may apply
// here.
TEST(Canvas, DstInvertReadsNoSource) {
  QImage target = Blank(4, 3, TargetPixel);
  TCanvas canvas(target);
  canvas.SetCopyMode(cmDstInvert);
  canvas.CopyRect({1, 0, 3, 2}, QImage(), {0, 0, 0, 0});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(target.pixel(x, y), x >= 1 && x < 3 && y < 2 ? 0xFFC3AA55 : TargetPixel);
}

// The 2 by 1 source fills a 4 by 2 box, so each source pixel becomes a 2 by 2 block. In the second
// case the left half reads source column 1, and 80 xor 20 gives A0 in red; the right half would
// read column 2, which does not exist.
TEST(Canvas, CopyRectStretchesToADifferentBox) {
  QImage source(2, 1, QImage::Format_RGB32);
  source.setPixel(0, 0, qRgb(0x10, 0, 0));
  source.setPixel(1, 0, qRgb(0x20, 0, 0));
  struct Case {
    const char* Name;
    TCopyMode Mode;
    TRect From;
    QRgb Left, Right; // target columns 0-1 and 2-3, both rows
  };
  const std::vector<Case> cases = {
      {"WholeSourceDoubled", cmSrcCopy, {0, 0, 2, 1}, qRgb(0x10, 0, 0), qRgb(0x20, 0, 0)},
      // The right half maps past the source, so the target keeps its pixels there.
      {"HalfOutsideThroughXor", cmSrcInvert, {1, 0, 3, 1}, qRgb(0xA0, 0x80, 0x80), Background},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QImage target = Blank(4, 2);
    TCanvas canvas(target);
    canvas.SetCopyMode(c.Mode);
    canvas.CopyRect({0, 0, 4, 2}, source, c.From);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(target.pixel(x, y), x < 2 ? c.Left : c.Right) << x << "," << y;
  }
}

// Bits with long runs of 0 and 1 words and mixed words between them.
void FillPattern(TMask& mask) {
  // The fixed seed gives the same mask on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x) {
      // The kind of a 64-pixel run depends on (word + y) % 3: 0 is all zeros, 1 is random, 2 is
      // all ones. Row 0 has zeros in columns 0 to 63, random bits to 127, ones to 191 and zeros in
      // the last 8; each next row starts one kind further on.
      const int word = x / 64;
      bool bit = true;
      if ((word + y) % 3 == 0)
        bit = false;
      else if ((word + y) % 3 == 1)
        bit = random() & 1;
      mask.SetPixel(x, y, bit);
    }
}

// Works out a single pixel the plain way, as a yardstick for the canvas. The alpha is put back
// because xor and not clear it (FF ^ FF is 0), while pixel() reads the target as opaque. Copying
// falls to the default, where s is opaque already.
QRgb Reference(TCopyMode mode, QRgb s, QRgb d) {
  switch (mode) {
  case cmSrcAnd:
    return 0xFF000000 | (s & d);
  case cmSrcPaint:
    return 0xFF000000 | (s | d);
  case cmSrcInvert:
    return 0xFF000000 | (s ^ d);
  case cmSrcErase:
    return 0xFF000000 | (s & ~d);
  case cmDstInvert:
    return 0xFF000000 | ~d;
  default:
    return s;
  }
}

TEST(Canvas, MaskBitsTakeFontAndBrushColoursThroughTheCopyMode) {
  TMask mask(200, 5);
  FillPattern(mask);
  const QColor font(0x12, 0x34, 0x56), brush(0xA0, 0x0B, 0xC0);
  struct Offset {
    const char* Name;
    int X, Y;
  };
  // At -70 target column 0 takes mask column 70, inside the second 64-pixel run, and columns 130
  // to 149 stay untouched. At (5, 3) the mask's last row falls below the image. At 63 only mask
  // columns 0 to 86 fit.
  const std::vector<Offset> offsets = {
      {"Origin", 0, 0}, {"LeftAndAbove", -70, -1}, {"Unaligned", 5, 3}, {"PastTheRight", 63, 0}};
  for (const auto& mode : ModeCases) {
    for (const auto& at : offsets) {
      SCOPED_TRACE(std::string(mode.Name) + " " + at.Name);
      QImage target(150, 7, QImage::Format_RGB32);
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 150; ++x)
          target.setPixel(x, y, qRgb(x, y * 30, (x * y) & 255));
      // The expected colours combine with the old target pixels, so they must be kept before Draw
      // overwrites them. QImage copies on write, which keeps this copy unchanged.
      const QImage before = target;
      TCanvas canvas(target);
      canvas.SetFontColor(font);
      canvas.SetBrushColor(brush);
      canvas.SetCopyMode(mode.Mode);
      canvas.Draw(at.X, at.Y, mask);
      int wrong = 0;
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 150; ++x) {
          const int mx = x - at.X, my = y - at.Y;
          QRgb expected = before.pixel(x, y);
          // A set bit paints in the brush colour and a clear bit in the font colour; the chosen
          // colour then acts as the source of the copy mode.
          if (mx >= 0 && mx < 200 && my >= 0 && my < 5)
            expected =
                Reference(mode.Mode, mask.Pixel(mx, my) ? brush.rgb() : font.rgb(), expected);
          // The counter rises only on a mismatch, and reporting stops after three for each mode
          // and offset, since an image has 1050 pixels.
          if (target.pixel(x, y) != expected && ++wrong <= 3)
            ADD_FAILURE() << x << "," << y << ": " << std::hex << target.pixel(x, y)
                          << " != " << expected;
        }
    }
  }
}

// The order matters, as each step works on the pixels left by the one before. A set bit gives (80,
// 80, 0) xor itself, which is black and inverts to white. A clear bit uses the default black font
// colour, so (80, 80, 0) stays and inverts to (175, 175, 255).
TEST(Canvas, DiagramColoursFromSrcInvertThenDstInvert) {
  TMask mask(70, 3);
  for (int x = 0; x < 70; ++x)
    mask.SetPixel(x, 1, x % 2 == 1);
  TBitmap bitmap(70, 3);
  TCanvas& canvas = bitmap.Canvas();
  canvas.SetBrushColor(QColor(80, 80, 0));
  canvas.FillRect({0, 0, 70, 3});
  canvas.SetCopyMode(cmSrcInvert);
  canvas.Draw(0, 0, mask);
  canvas.SetCopyMode(cmDstInvert);
  canvas.CopyRect({0, 0, 70, 3}, bitmap.Image(), {0, 0, 70, 3});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 70; ++x) {
      const bool truth = !mask.Pixel(x, y);
      EXPECT_EQ(bitmap.Image().pixel(x, y), truth ? qRgb(175, 175, 255) : qRgb(255, 255, 255))
          << x << "," << y;
    }
}

TEST(Canvas, TextSitsOnItsBoxWithSolidOrClearBackground) {
  for (const bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "ClearBrush" : "SolidBrush");
    QImage image = Blank(80, 40, qRgb(255, 255, 255));
    TCanvas canvas(image);
    canvas.SetFontPixelSize(17);
    canvas.SetFontColor(Qt::black);
    canvas.SetBrushColor(QColor(255, 0, 0));
    if (clear)
      canvas.SetBrushClear();
    const QString text = "Ag|";
    canvas.TextOut(10, 8, text);
    // Measured with the same font that drew the text, since the extent must match the painted box
    // to the pixel.
    const int w = canvas.TextWidth(text), h = canvas.TextHeight(text);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    int ink = 0, background = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) {
        const QRgb p = image.pixel(x, y);
        const bool inBox = x >= 10 && x < 10 + w && y >= 8 && y < 8 + h;
        if (!inBox) {
          ASSERT_EQ(p, qRgb(255, 255, 255)) << x << "," << y;
          continue;
        }
        // No smoothing: only the two colours, ink or the backing (or nothing when clear).
        if (p == qRgb(0, 0, 0)) {
          ++ink;
        } else {
          ASSERT_EQ(p, clear ? qRgb(255, 255, 255) : qRgb(255, 0, 0)) << x << "," << y;
        }
        // Counts uninked pixels along the box's left column and top row, to show that ink does not
        // fill both of these edges.
        if (p != qRgb(0, 0, 0) && (x == 10 || y == 8))
          ++background;
      }
    EXPECT_GT(ink, 10);
    EXPECT_GT(background, 0);
    // The backing box is exactly the measured extent, so its corners are backing colour.
    if (!clear) {
      EXPECT_EQ(image.pixel(10, 8), qRgb(255, 0, 0));
      // The box starts at (10, 8) and is half-open, so its last pixel is (10 + w - 1, 8 + h - 1).
      EXPECT_EQ(image.pixel(9 + w, 7 + h), qRgb(255, 0, 0));
    }
  }
}

// Real widths depend on the fonts installed, so the test compares measurements with each other
// instead of with fixed numbers. A measurement kept from before a font change would fail here.
TEST(Canvas, TextIsMeasuredInTheCurrentFont) {
  QImage image = Blank(10, 10);
  TCanvas canvas(image);
  canvas.SetFontPixelSize(13);
  const int plain = canvas.TextWidth("WWWW");
  canvas.SetFontBold(true);
  EXPECT_GT(canvas.TextWidth("WWWW"), plain);
  const int height = canvas.TextHeight("x");
  EXPECT_GE(height, 13);
  canvas.SetFontPixelSize(26);
  EXPECT_GT(canvas.TextHeight("x"), height);
}

TEST(Canvas, NewSurfaceStateAndStateThatPersists) {
  QImage image = Blank(3, 3);
  TCanvas canvas(image);
  EXPECT_EQ(canvas.PenColor(), QColor(Qt::black));
  EXPECT_EQ(canvas.PenWidth(), 1);
  EXPECT_EQ(canvas.BrushColor(), QColor(Qt::white));
  EXPECT_FALSE(canvas.BrushClear());
  EXPECT_EQ(canvas.Font().pixelSize(), 11);
  EXPECT_EQ(canvas.FontColor(), QColor(Qt::black));
  EXPECT_EQ(canvas.CopyMode(), cmSrcCopy);

  canvas.SetBrushColor(QColor(1, 2, 3));
  // Clearing the brush also resets its colour to white, so the earlier colour does not come back
  // by itself. Setting a colour is what makes the brush solid again.
  canvas.SetBrushClear();
  EXPECT_TRUE(canvas.BrushClear());
  EXPECT_EQ(canvas.BrushColor(), QColor(Qt::white));
  canvas.SetBrushColor(QColor(1, 2, 3));
  EXPECT_FALSE(canvas.BrushClear());
  // A pen width below 1 becomes 1, and a negative font size leaves the font at 11 pixels.
  canvas.SetPenWidth(0);
  EXPECT_EQ(canvas.PenWidth(), 1);
  canvas.SetFontPixelSize(-5);
  EXPECT_EQ(canvas.Font().pixelSize(), 11);

  // The brush stays set across drawing calls.
  canvas.FillRect({0, 0, 1, 1});
  canvas.FillRect({1, 1, 2, 2});
  EXPECT_EQ(image.pixel(1, 1), qRgb(1, 2, 3));
}

TEST(Canvas, ImageOfAnotherFormatIsTakenAsRgb32) {
  QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::green);
  TCanvas canvas(image);
  // The constructor converts the caller's own image in place, so its format changes while its
  // pixels, such as the green at (2, 1), keep their colour.
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  canvas.SetBrushColor(Qt::blue);
  canvas.FillRect({0, 0, 1, 1});
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(2, 1), qRgb(0, 255, 0));
}

TEST(Canvas, BitmapKeepsItsStateAndPixelsWhenResized) {
  TBitmap bitmap(3, 2);
  ASSERT_EQ(bitmap.Width(), 3);
  ASSERT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB32);
  EXPECT_EQ(bitmap.Image().pixel(2, 1), qRgb(255, 255, 255));
  TCanvas& canvas = bitmap.Canvas();
  canvas.SetBrushColor(QColor(9, 8, 7));
  canvas.SetPenColor(QColor(1, 1, 1));
  canvas.SetPenWidth(4);
  canvas.SetFontPixelSize(17);
  canvas.SetCopyMode(cmSrcInvert);
  // The copy mode is xor at this point, yet the pixels checked later are plain (9, 8, 7): FillRect
  // paints the brush colour directly and ignores the copy mode.
  canvas.FillRect({0, 0, 3, 2});

  // One side grows and the other shrinks. The pixels common to both sizes are kept and the two new
  // columns are white, like a new bitmap.
  bitmap.SetSize(5, 1);
  EXPECT_EQ(bitmap.Width(), 5);
  EXPECT_EQ(bitmap.Height(), 1);
  // Code may hold the canvas reference across a resize: it is the same object, with its pen,
  // brush, font and copy mode untouched.
  EXPECT_EQ(&bitmap.Canvas(), &canvas);
  EXPECT_EQ(canvas.BrushColor(), QColor(9, 8, 7));
  EXPECT_EQ(canvas.PenColor(), QColor(1, 1, 1));
  EXPECT_EQ(canvas.PenWidth(), 4);
  EXPECT_EQ(canvas.Font().pixelSize(), 17);
  EXPECT_EQ(canvas.CopyMode(), cmSrcInvert);
  for (int x = 0; x < 5; ++x)
    EXPECT_EQ(bitmap.Image().pixel(x, 0), x < 3 ? qRgb(9, 8, 7) : qRgb(255, 255, 255));

  // The surface draws on the resized picture.
  canvas.FillRect({4, 0, 5, 1});
  EXPECT_EQ(bitmap.Image().pixel(4, 0), qRgb(9, 8, 7));

  // A negative width counts as 0. Each drawing call that follows has to cope with a picture that
  // has no pixels.
  bitmap.SetSize(-3, 4);
  EXPECT_EQ(bitmap.Width(), 0);
  canvas.FillRect({0, 0, 5, 5});
  canvas.Ellipse(0, 0, 5, 5);
  canvas.TextOut(0, 0, "x");
  EXPECT_EQ(canvas.Width(), 0);
}

TEST(Canvas, HugeAndDegenerateShapesDrawOnlyWhatIsVisible) {
  TSheet sheet(8, 8);
  // The box is 2^32 - 1 wide and the pen is as wide as an int allows, so sums done in int would
  // overflow. The sheet lies deep inside the ellipse, so all 64 pixels must be painted, by pen or
  // brush.
  sheet.Canvas.SetPenWidth(INT_MAX);
  sheet.Canvas.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(Painted(sheet.Image).size(), 64u);
  TSheet empty(8, 8);
  // These boxes have no width, no height, or neither. An empty box gets no outline either,
  // although the pen is set.
  empty.Canvas.Ellipse(2, 2, 2, 6);
  empty.Canvas.RoundRect(3, 3, 6, 3, 4, 4);
  empty.Canvas.Rectangle(1, 1, 1, 1);
  EXPECT_TRUE(Painted(empty.Image).empty());
}

} // namespace
} // namespace qd
