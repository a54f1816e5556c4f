// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ParseValid.h"
#include "eval/QdEval.h"
#include "parser/QdParser.h"
#include "venn/QdCombiner.h"

namespace qd {
namespace {

// ---- references, written from the documented rules and not from the code

// The drawn disc: pixel centres within distance r of the centre of the box
// (cx - r, cy - r, cx + r, cy + r), in exact 128-bit arithmetic.
bool RefInDisc(std::int64_t cx, std::int64_t cy, std::int64_t radius, std::int64_t x,
               std::int64_t y) {
  // Doubling every length keeps the half-pixel centres in whole numbers: the distance x + 1/2 - cx
  // becomes 2 * (x - cx) + 1, and r * r becomes 4 * r * r. With cx = cy = 0 and r = 1, pixels -1
  // and 0 give u = -1 and 1, so u * u + v * v is 2, within 4, while pixel 1 gives u = 3 and falls
  // out: a two by two block. With r = 0 the sum is at least 2, so nothing is drawn. The sign of
  // the radius vanishes in the square.
  const __int128 u = 2 * static_cast<__int128>(x - cx) + 1;
  const __int128 v = 2 * static_cast<__int128>(y - cy) + 1;
  // INT32_MIN has no positive counterpart in 32 bits, so the radius is widened and squared rather
  // than negated.
  const __int128 r = radius;
  return u * u + v * v <= 4 * r * r;
}

bool RefInCircle(const TCircle& c, std::int32_t x, std::int32_t y) {
  // X and Y are widened before the offset is added; two values near INT32_MAX would overflow a
  // 32-bit sum.
  return RefInDisc(static_cast<std::int64_t>(c.X) + c.OffsetX,
                   static_cast<std::int64_t>(c.Y) + c.OffsetY, c.Radius, x, y);
}

// Checks every pixel against expectedBit(x, y) and reports the first misses.
testing::AssertionResult
MaskIs(const TMask& mask, std::int32_t width, std::int32_t height,
       const std::function<bool(std::int32_t, std::int32_t)>& expectedBit) {
  // The size is compared first because Pixel answers white outside the mask, so a mask that is too
  // small could otherwise pass wherever white is expected.
  if (mask.Width() != width || mask.Height() != height) {
    return testing::AssertionFailure() << "size " << mask.Width() << "x" << mask.Height();
  }
  std::ostringstream misses;
  int count = 0;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const bool expected = expectedBit(x, y);
      if (mask.Pixel(x, y) != expected) {
        // Every miss is counted, but only the first five are listed, which keeps a wholly
        // different mask from flooding the output.
        if (++count <= 5) {
          misses << " (" << x << "," << y << ") is " << mask.Pixel(x, y);
        }
      }
    }
  }
  if (count > 0) {
    return testing::AssertionFailure() << count << " pixels differ:" << misses.str();
  }
  return testing::AssertionSuccess();
}

// Walks the tree with a new combiner and hands its Mask to the caller. The combiner refers to
// names and circles only while this call runs, so the returned mask does not depend on their
// lifetime.
std::unique_ptr<TMask> Compose(const TExpression& tree, const TNames& names,
                               const TCircles& circles, std::int32_t width, std::int32_t height) {
  TPictureCombiner combiner(names, circles, width, height);
  tree.Accept(combiner);
  // A member is not moved implicitly on return, and a unique_ptr cannot be copied, so the explicit
  // move is required.
  return std::move(combiner.Mask);
}

// The row number of a pixel: bit (count - 1 - i) set when circle i holds it.
std::int32_t RowAt(const TCircles& circles, std::int32_t x, std::int32_t y) {
  const auto count = static_cast<std::int32_t>(circles.size());
  std::int32_t row = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    if (RefInCircle(circles[static_cast<std::size_t>(i)], x, y)) {
      // Circle 0 takes the highest bit. With three circles and a pixel inside circles 0 and 2, the
      // row is 4 + 1 = 5. The evaluator is given the same row and count, so both sides must number
      // the variables in this order. The shift also limits the helper to counts that fit an int.
      row |= 1 << (count - 1 - i);
    }
  }
  return row;
}

// Runs one walk for one assignment; after it, CurrentValue holds the value of the root. A new
// evaluator for each row keeps state from an earlier row out of the result.
bool Evaluate(const TExpression& tree, std::int32_t row, std::int32_t count) {
  TEvaluator evaluator(row, count);
  tree.Accept(evaluator);
  return evaluator.CurrentValue;
}

// The truth region through the evaluator, walking the tree at every pixel;
// the expected bit is 0 (black) where the expression is true.
std::function<bool(std::int32_t, std::int32_t)> EvaluatorReference(const TExpression& tree,
                                                                   const TCircles& circles) {
  const auto count = static_cast<std::int32_t>(circles.size());
  // The tree is captured by reference and must outlive the returned function. The circles are
  // copied, so the reference describes their positions at the moment it was made; a test that
  // moves a circle has to ask for a new reference.
  return [&tree, circles, count](std::int32_t x, std::int32_t y) {
    return !Evaluate(tree, RowAt(circles, x, y), count);
  };
}

// The same for trees of 20,000 nodes: assignments repeat from pixel to
// pixel, so each is evaluated once.
std::function<bool(std::int32_t, std::int32_t)> CachedEvaluatorReference(const TExpression& tree,
                                                                         const TCircles& circles) {
  const auto count = static_cast<std::int32_t>(circles.size());
  // One slot per assignment, with -1 meaning not evaluated yet. Four circles give 16 slots, so a
  // 64 by 48 mask needs at most 16 walks instead of 3,072. The table sits behind a shared_ptr
  // because std::function may copy the lambda, and the copies should fill the same cache.
  auto values = std::make_shared<std::vector<std::int8_t>>(std::size_t{1} << count, -1);
  return [&tree, circles, count, values](std::int32_t x, std::int32_t y) {
    const std::int32_t row = RowAt(circles, x, y);
    // Taken by reference so that the value computed below is stored in the table for later pixels.
    std::int8_t& value = (*values)[static_cast<std::size_t>(row)];
    if (value < 0) {
      value = Evaluate(tree, row, count) ? 1 : 0;
    }
    return value == 0;
  };
}

// ---- PointInCircle

struct THitCase {
  const char* Name;
  TCircle Circle;
  std::int32_t X, Y;
  bool Expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup and shows the case name instead of the raw
// bytes of the struct.
void PrintTo(const THitCase& c, std::ostream* os) { *os << c.Name; }

class HitTest : public testing::TestWithParam<THitCase> {};

// PointInCircle measures from the whole-number centre to the whole-number point, unlike the drawn
// disc, which measures to pixel centres. That is why a radius of zero holds one point here but
// draws no pixel there. The boundary counts as inside: from (10, 10) to (13, 14) is 9 + 16 = 25,
// exactly 5 * 5, while (14, 14) gives 32.
TEST_P(HitTest, ClosedDiscAroundTheEffectiveCentre) {
  const THitCase& c = GetParam();
  EXPECT_EQ(PointInCircle(c.Circle, c.X, c.Y), c.Expected);
}

// The extreme cases need sums and squares wider than 32 bits. INT32_MIN + INT32_MIN is -2^32,
// which wraps to 0 and would put the centre on the tested point. In FarCentreHugeRadius the centre
// lies at 2 * INT32_MAX, so the distance to the point equals the radius exactly. INT32_MIN as a
// radius means 2^31; the point one row lower has a squared distance of 2^62 + 1 and is outside.
// GoogleTest requires the generated names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Points, HitTest,
    testing::Values(
        THitCase{"Centre", {10, 10, 5, 0, 0}, 10, 10, true},
        THitCase{"BoundaryOnAxis", {10, 10, 5, 0, 0}, 10, 15, true},
        THitCase{"BoundaryDiagonal", {10, 10, 5, 0, 0}, 13, 14, true},
        THitCase{"JustOutsideDiagonal", {10, 10, 5, 0, 0}, 14, 14, false},
        THitCase{"RadiusPlusOne", {10, 10, 5, 0, 0}, 4, 10, false},
        THitCase{"OffsetMovesTheCentre", {10, 10, 5, 100, -3}, 110, 7, true},
        THitCase{"HomeCentreLeftBehind", {10, 10, 5, 100, -3}, 10, 10, false},
        THitCase{"RadiusZeroHoldsItsCentre", {7, 7, 0, 0, 0}, 7, 7, true},
        THitCase{"RadiusZeroNothingElse", {7, 7, 0, 0, 0}, 8, 7, false},
        THitCase{"NegativeRadiusAsMagnitude", {0, 0, -5, 0, 0}, 3, -4, true},
        // Squares past 2^31: 46341^2 overflows 32 bits.
        THitCase{"SquaresBeyond32Bits", {0, 0, 46341, 0, 0}, 46341, 0, true},
        THitCase{"SquaresBeyond32BitsOutside", {0, 0, 46341, 0, 0}, 46341, 1, false},
        // X + OffsetX is 2^32 - 2; wrapped to 32 bits it would be -2, the point.
        THitCase{"CentreSumWouldWrap", {INT32_MAX, 0, 10, INT32_MAX, 0}, -2, 0, false},
        THitCase{
            "NegativeSumWouldWrap", {INT32_MIN, INT32_MIN, 5, INT32_MIN, INT32_MIN}, 0, 0, false},
        THitCase{
            "FarCentreHugeRadius", {INT32_MAX, 0, INT32_MAX, INT32_MAX, 0}, INT32_MAX, 0, true},
        THitCase{"RadiusMinCoversTwoToThe31", {0, 0, INT32_MIN, 0, 0}, INT32_MIN, 0, true},
        THitCase{"RadiusMinStopsThere", {0, 0, INT32_MIN, 0, 0}, INT32_MIN, 1, false}),
    [](const testing::TestParamInfo<THitCase>& info) { return std::string(info.param.Name); });

// ---- TMask

TEST(Mask, NewMaskIsWhiteAndPacked) {
  const TMask mask(70, 3);
  EXPECT_EQ(mask.Width(), 70);
  EXPECT_EQ(mask.Height(), 3);
  // A set bit is white and a word holds 64 pixels, so 70 pixels take one full word and 6 bits of a
  // second.
  EXPECT_EQ(mask.WordsPerRow(), 2);
  EXPECT_TRUE(MaskIs(mask, 70, 3, [](std::int32_t, std::int32_t) { return true; }));
  for (std::int32_t y = 0; y < 3; ++y) {
    EXPECT_EQ(mask.Row(y)[0], ~std::uint64_t{0});
    // Only the low six bits belong to pixels; the comparison makes no demand on the padding above
    // them.
    EXPECT_EQ(mask.Row(y)[1] & 0x3F, 0x3Fu); // pixels 64 to 69
  }
  // 64 pixels fill one word exactly and the 65th starts the next, which pins the rounding at the
  // word edge.
  EXPECT_EQ(TMask(64, 1).WordsPerRow(), 1);
  EXPECT_EQ(TMask(65, 1).WordsPerRow(), 2);
}

TEST(Mask, NegativeSizesAreEmpty) {
  // Each dimension is clamped to zero by itself: the negative width leaves the height at 7.
  TMask wide(-5, 7);
  EXPECT_EQ(wide.Width(), 0);
  EXPECT_EQ(wide.Height(), 7);
  EXPECT_EQ(wide.WordsPerRow(), 0);
  TMask tall(5, -1);
  EXPECT_EQ(tall.Height(), 0);
  EXPECT_EQ(tall.Row(0), nullptr);
  // With no rows there is no storage to write to, so these calls must return without touching
  // memory, and reading a pixel falls back to the white of the outside.
  tall.Fill(false);
  tall.FillDisc(2, 0, 3);
  tall.Invert();
  EXPECT_TRUE(tall.Pixel(0, 0));
}

TEST(Mask, PixelIsBitXMod64OfItsWord) {
  TMask mask(130, 4);
  mask.SetPixel(65, 2, false);
  // Pixel 65 is bit 1 of word 1, because 65 = 64 + 1, so clearing it leaves all ones except the
  // value 2. The neighbouring word and the row above must stay untouched.
  EXPECT_EQ(mask.Row(2)[1], ~std::uint64_t{2});
  EXPECT_EQ(mask.Row(2)[0], ~std::uint64_t{0});
  EXPECT_EQ(mask.Row(1)[1], ~std::uint64_t{0});
  EXPECT_FALSE(mask.Pixel(65, 2));
  EXPECT_TRUE(mask.Pixel(64, 2));
  // Writes through the row pointer and reads back through Pixel, so both views have to agree on
  // the layout: 128 = 2 * 64 + 0 is bit 0 of word 2.
  mask.Row(3)[2] &= ~std::uint64_t{1}; // pixel 128 of row 3
  EXPECT_FALSE(mask.Pixel(128, 3));
  mask.SetPixel(65, 2, true);
  EXPECT_TRUE(
      MaskIs(mask, 130, 4, [](std::int32_t x, std::int32_t y) { return !(x == 128 && y == 3); }));
}

TEST(Mask, OutsideReadsWhiteAndIgnoresWrites) {
  TMask mask(10, 10);
  // With every pixel black, a white answer can only come from the rule for the outside, and a
  // stray write of white to a visible pixel would show in the final check.
  mask.Fill(false);
  // The first element fixes the type of the list, which lets the others be plain braces. The
  // points step one past each edge and then to the extremes of the coordinate type.
  for (const auto& [x, y] : {std::pair{-1, 0}, {10, 0}, {0, -1}, {0, 10}, {INT32_MIN, INT32_MAX}}) {
    EXPECT_TRUE(mask.Pixel(x, y)) << x << "," << y;
    mask.SetPixel(x, y, true);
  }
  EXPECT_EQ(mask.Row(-1), nullptr);
  EXPECT_EQ(mask.Row(10), nullptr);
  EXPECT_TRUE(MaskIs(mask, 10, 10, [](std::int32_t, std::int32_t) { return false; }));
}

TEST(Mask, LiveCountFollowsMasks) {
  // The counters are shared by the whole process, so the tests compare against a starting value
  // rather than against zero.
  const std::int64_t before = TMask::LiveCount();
  {
    TMask one(3, 3);
    std::unique_ptr<TMask> two = TMask::NewUnfilled(3, 3);
    EXPECT_EQ(TMask::LiveCount(), before + 2);
    // The peak may still carry a higher value from earlier masks, so only a lower bound can be
    // asked here. After ResetPeakCount it starts again from the number of masks alive at that
    // moment.
    EXPECT_GE(TMask::PeakCount(), before + 2);
  }
  EXPECT_EQ(TMask::LiveCount(), before);
  TMask::ResetPeakCount();
  EXPECT_EQ(TMask::PeakCount(), before);
}

// ---- the filled disc

struct TDiscCase {
  const char* Name;
  std::int32_t Width, Height;
  // The centre is 64 bits wide because it is the sum of a 32-bit position and a 32-bit offset.
  std::int64_t Cx, Cy;
  std::int32_t Radius;
};

void PrintTo(const TDiscCase& c, std::ostream* os) { *os << c.Name; }

class Disc : public testing::TestWithParam<TDiscCase> {};

// FillDisc sets the whole picture, white outside as well as black inside. Starting from an
// all-black mask exposes any outside pixel it leaves alone, including when the disc misses the
// mask entirely.
TEST_P(Disc, FollowsTheRuleAndWritesEveryBit) {
  const TDiscCase& c = GetParam();
  TMask mask(c.Width, c.Height);
  mask.Fill(false); // whatever was there must go
  mask.FillDisc(c.Cx, c.Cy, c.Radius);
  EXPECT_TRUE(MaskIs(mask, c.Width, c.Height, [&c](std::int32_t x, std::int32_t y) {
    return !RefInDisc(c.Cx, c.Cy, c.Radius, x, y);
  }));
}

// Being 64 bits wide, it lets sums such as 2 * Max32 in the cases below be computed without
// overflow.
constexpr std::int64_t Max32 = INT32_MAX;

// The discs are placed so that their edges fall on exact columns. EndsOnAWordEdge spans pixels 0
// to 127 at its widest, two full words, and leaves pixel 128 white. The touching cases end just
// before the mask: a centre at -10 with radius 10 has -1 as its last column. HugeRadiusLeftOfMask
// ends at pixel 29, since its centre plus its radius is 30, and RadiusMinRightOfMask starts at
// pixel 20, since 2^31 + 20 less 2^31 is 20.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Disc,
    testing::Values(TDiscCase{"Centred", 64, 64, 32, 32, 20},
                    TDiscCase{"RadiusOneIsTwoByTwo", 8, 8, 4, 4, 1},
                    TDiscCase{"RadiusZeroIsEmpty", 8, 8, 4, 4, 0},
                    TDiscCase{"NegativeRadiusAsMagnitude", 40, 40, 20, 18, -9},
                    TDiscCase{"AcrossWordBoundaries", 200, 30, 100, 15, 70},
                    TDiscCase{"WithinOneWord", 130, 9, 70, 4, 3},
                    TDiscCase{"EndsOnAWordEdge", 129, 20, 64, 10, 64},
                    TDiscCase{"PartlyOutsideTopLeft", 50, 40, -3, -5, 12},
                    TDiscCase{"PartlyOutsideBottomRight", 50, 40, 48, 39, 10},
                    TDiscCase{"TouchingLeftEdgeOutside", 50, 40, -10, 20, 10},
                    TDiscCase{"TouchingRightEdgeOutside", 50, 40, 60, 20, 10},
                    TDiscCase{"TouchingTopEdgeOutside", 50, 40, 25, -10, 10},
                    TDiscCase{"TouchingBottomEdgeOutside", 50, 40, 25, 50, 10},
                    TDiscCase{"CoversTheMask", 50, 40, 25, 20, 1000},
                    // Dragged centres past 32 bits with the largest radii: the
                    // edges are nearly straight lines through the mask.
                    TDiscCase{"HugeRadiusLeftOfMask", 100, 16, -Max32 + 30, 8, INT32_MAX},
                    TDiscCase{"HugeRadiusBelowMask", 70, 40, 20, Max32 + 25, INT32_MAX},
                    TDiscCase{"RadiusMinRightOfMask", 100, 10, Max32 + 21, 5, INT32_MIN},
                    TDiscCase{"CentreSumOfTwoMaxima", 100, 10, 2 * Max32, 5, INT32_MAX},
                    TDiscCase{"CentreFarBeyond", 100, 10, std::int64_t{1} << 50, 5, INT32_MAX},
                    TDiscCase{"CentreFarBelowZero", 100, 10, 5, -(std::int64_t{1} << 62),
                              INT32_MIN}),
    [](const testing::TestParamInfo<TDiscCase>& info) { return std::string(info.param.Name); });

// Checks properties of the shape itself instead of comparing with the reference formula. Both
// centres leave room for a radius of 40 inside the 96 by 96 mask, so no box is cut off.
TEST(DiscRule, CentreInDistanceRPlusOneOutSymmetric) {
  for (std::int32_t r = 1; r <= 40; ++r) {
    for (const auto& [cx, cy] : {std::pair{45, 45}, {44, 47}}) {
      SCOPED_TRACE("r " + std::to_string(r) + " centre " + std::to_string(cx) + "," +
                   std::to_string(cy));
      TMask mask(96, 96);
      mask.FillDisc(cx, cy, r);
      EXPECT_FALSE(mask.Pixel(cx, cy));
      for (std::int32_t y = 0; y < 96; ++y) {
        for (std::int32_t x = 0; x < 96; ++x) {
          const std::int64_t dx = x - cx;
          const std::int64_t dy = y - cy;
          // The bound is r + 1 because the disc is centred half a pixel before (cx, cy). With cx =
          // 45 and r = 5, pixel 40 on the centre row is black although it is 5 away, while pixel
          // 50 is white.
          if (dx * dx + dy * dy >= static_cast<std::int64_t>(r + 1) * (r + 1)) {
            ASSERT_TRUE(mask.Pixel(x, y)) << x << "," << y;
          }
          // Inside the box only, and mirrored about (cx - 1/2, cy - 1/2).
          if (!mask.Pixel(x, y)) {
            ASSERT_TRUE(x >= cx - r && x < cx + r && y >= cy - r && y < cy + r) << x << "," << y;
          }
          // The mirror of a pixel near the edge can lie outside the mask: with cx = 45, x = 95
          // maps to -6. The comparison still holds because the outside reads white, as do pixels
          // that far from the disc.
          ASSERT_EQ(mask.Pixel(x, y), mask.Pixel(2 * cx - 1 - x, 2 * cy - 1 - y)) << x << "," << y;
        }
      }
      // The widest row and column reach the box's edges.
      EXPECT_FALSE(mask.Pixel(cx - r, cy));
      // On the centre row the last column gives u = 2r - 1 and v = 1, so the sum is 4 * r * r - 4r
      // + 2, which stays within 4 * r * r for every r from 1 up.
      EXPECT_FALSE(mask.Pixel(cx + r - 1, cy));
      EXPECT_FALSE(mask.Pixel(cx, cy - r));
      EXPECT_FALSE(mask.Pixel(cx, cy + r - 1));
    }
  }
}

// ---- block operations

TEST(Invert, FlipsEveryPixel) {
  TMask mask(100, 3);
  // The disc spans pixels 20 to 79 on its widest rows, so the inversion is checked on both sides
  // of the word edge at 64.
  mask.FillDisc(50, 1, 30);
  InvertMask(mask);
  EXPECT_TRUE(MaskIs(mask, 100, 3,
                     [](std::int32_t x, std::int32_t y) { return RefInDisc(50, 1, 30, x, y); }));
}

// A black pixel, bit 0, stands for true, so each logical operator becomes its dual on the bits: OR
// is a bitwise AND. The destination holds the left operand and the source the right one. Thus
// implication has the bits 0100: white, meaning false, only where d is 0 and s is 1, a true left
// side with a false right side.
struct TCombineCase {
  const char* Name;
  TBinaryOperator Op;
  const char* Bits; // the new bit for (d, s) = (0, 0), (0, 1), (1, 0), (1, 1)
};

void PrintTo(const TCombineCase& c, std::ostream* os) { *os << c.Name; }

class Combine : public testing::TestWithParam<TCombineCase> {};

// d and s run through all four pairs along x, across several words.
bool PatternD(std::int32_t x, std::int32_t y) { return ((x + y) / 2) % 2 != 0; }
// As x + y goes 0, 1, 2, 3, the pairs (d, s) are (0, 0), (0, 1), (1, 0), (1, 1), and then they
// repeat. Each row starts one step further on, so the pairs meet different bit positions.
bool PatternS(std::int32_t x, std::int32_t y) { return (x + y) % 2 != 0; }

TEST_P(Combine, AppliesTheOperatorsBitOperation) {
  const TCombineCase& c = GetParam();
  constexpr std::int32_t Width = 150;
  constexpr std::int32_t Height = 3;
  auto destination = std::make_unique<TMask>(Width, Height);
  auto source = std::make_unique<TMask>(Width, Height);
  for (std::int32_t y = 0; y < Height; ++y) {
    for (std::int32_t x = 0; x < Width; ++x) {
      destination->SetPixel(x, y, PatternD(x, y));
      source->SetPixel(x, y, PatternS(x, y));
    }
  }
  // Ownership moves into CombineMasks, so the address is noted beforehand to show that the result
  // reuses the destination instead of allocating a third mask.
  const TMask* kept = destination.get();
  const std::int64_t live = TMask::LiveCount();
  std::unique_ptr<TMask> result = CombineMasks(c.Op, std::move(destination), std::move(source));
  EXPECT_EQ(result.get(), kept);
  EXPECT_EQ(TMask::LiveCount(), live - 1); // the source is freed
  const std::string bits = c.Bits;
  EXPECT_TRUE(MaskIs(*result, Width, Height, [&bits](std::int32_t x, std::int32_t y) {
    // The pair is read as a two-digit binary index into the string: d = 1 and s = 0 give index 2,
    // the third character.
    return bits[(PatternD(x, y) ? 2 : 0) + (PatternS(x, y) ? 1 : 0)] == '1';
  }));
}

INSTANTIATE_TEST_SUITE_P(
    Operators, Combine,
    testing::Values(TCombineCase{"OrIsSourceAndDestination", boOr, "0001"},
                    TCombineCase{"AndIsSourceOrDestination", boAnd, "0111"},
                    TCombineCase{"XorIsInvertedSourceXorDestination", boXor, "1001"},
                    TCombineCase{"EquIsSourceXorDestination", boEqu, "0110"},
                    TCombineCase{"ImpIsSourceAndNotDestination", boImp, "0100"},
                    TCombineCase{"NandIsNotSourceOrDestination", boNand, "1000"},
                    TCombineCase{"NorIsNotSourceAndDestination", boNor, "1110"},
                    TCombineCase{"UnknownOperatorIsWhite", static_cast<TBinaryOperator>(7),
                                 "1111"}),
    [](const testing::TestParamInfo<TCombineCase>& info) { return std::string(info.param.Name); });

// These cases test the plain bit operations without their logical meaning, so And here has the
// same bits, 0001, as the logical OR above.
struct TApplyCase {
  const char* Name;
  TMaskOperation Operation;
  const char* Bits; // as above
};

void PrintTo(const TApplyCase& c, std::ostream* os) { *os << c.Name; }

class Apply : public testing::TestWithParam<TApplyCase> {};

TEST_P(Apply, DoesItsBitOperation) {
  const TApplyCase& c = GetParam();
  constexpr std::int32_t Width = 150;
  constexpr std::int32_t Height = 3;
  TMask destination(Width, Height);
  TMask source(Width, Height);
  for (std::int32_t y = 0; y < Height; ++y) {
    for (std::int32_t x = 0; x < Width; ++x) {
      destination.SetPixel(x, y, PatternD(x, y));
      source.SetPixel(x, y, PatternS(x, y));
    }
  }
  destination.Apply(c.Operation, source);
  const std::string bits = c.Bits;
  EXPECT_TRUE(MaskIs(destination, Width, Height, [&bits](std::int32_t x, std::int32_t y) {
    return bits[(PatternD(x, y) ? 2 : 0) + (PatternS(x, y) ? 1 : 0)] == '1';
  }));
}

// The eight operations form four pairs of complements: And with Nand, Or with Nor, Xor with Xnor,
// and moErase, 0100, with moOrNot, 1011. Each pair can therefore give a result or its negation in
// one pass.
INSTANTIATE_TEST_SUITE_P(
    Operations, Apply,
    testing::Values(TApplyCase{"And", moAnd, "0001"}, TApplyCase{"Or", moOr, "0111"},
                    TApplyCase{"Xor", moXor, "0110"}, TApplyCase{"Xnor", moXnor, "1001"},
                    TApplyCase{"SourceAndNotDestination", moErase, "0100"},
                    TApplyCase{"Nand", moNand, "1110"}, TApplyCase{"Nor", moNor, "1000"},
                    TApplyCase{"DestinationOrNotSource", moOrNot, "1011"}),
    [](const testing::TestParamInfo<TApplyCase>& info) { return std::string(info.param.Name); });

TEST(CombineMisuse, OddSizesAndNullsDoNotCrash) {
  auto destination = std::make_unique<TMask>(70, 4);
  auto source = std::make_unique<TMask>(5, 2);
  source->SetPixel(1, 1, false);
  // AND over the destination's area; pixels outside the smaller source count
  // as white and leave the destination white.
  destination = CombineMasks(boOr, std::move(destination), std::move(source));
  EXPECT_TRUE(MaskIs(*destination, 70, 4,
                     [](std::int32_t x, std::int32_t y) { return !(x == 1 && y == 1); }));
  // A missing source counts as white, which means false. Equality with false is negation, so the
  // black pixel at (1, 1) turns white and all the others turn black.
  destination = CombineMasks(boEqu, std::move(destination), nullptr); // XOR with white
  EXPECT_TRUE(
      MaskIs(*destination, 70, 4, [](std::int32_t x, std::int32_t y) { return x == 1 && y == 1; }));
  const std::int64_t live = TMask::LiveCount();
  // Without a destination there is nothing to return, yet the source was handed over and must
  // still be freed; the unchanged live count shows that it is.
  EXPECT_EQ(CombineMasks(boAnd, nullptr, std::make_unique<TMask>(3, 3)), nullptr);
  EXPECT_EQ(TMask::LiveCount(), live);
}

// ---- the combiner

// Membership of a pixel in circles 0, 1, 2, ... by the drawn-disc rule.
using TTruth = bool (*)(const std::vector<bool>& in);

struct TRegionCase {
  const char* Name;
  const char* Text;
  TCircles Circles;
  // A plain function pointer is enough because the lambdas in the cases capture nothing.
  TTruth Truth;
};

void PrintTo(const TRegionCase& c, std::ostream* os) { *os << c.Name; }

// The centres are about 20.4 apart with radii 20 and 18, so there are pixels in a only, in b only,
// in both and in neither. All four rows of a two-variable truth table therefore appear in the
// picture.
const TCircles TwoOverlapping = {{40, 30, 20, 0, 0}, {60, 34, 18, 0, 0}};

class Region : public testing::TestWithParam<TRegionCase> {};

TEST_P(Region, IsWhereTheExpressionHolds) {
  const TRegionCase& c = GetParam();
  constexpr std::int32_t Width = 100;
  constexpr std::int32_t Height = 64;
  TParsed parsed = Parse(c.Text);
  // Variable i is drawn as circle i, so there may be more circles than names, as with the
  // constants, but not fewer.
  ASSERT_LE(parsed.Names.size(), c.Circles.size());
  std::unique_ptr<TMask> mask = Compose(*parsed.Tree, parsed.Names, c.Circles, Width, Height);
  EXPECT_TRUE(MaskIs(*mask, Width, Height, [&c](std::int32_t x, std::int32_t y) {
    std::vector<bool> in;
    for (const TCircle& circle : c.Circles) {
      in.push_back(RefInCircle(circle, x, y));
    }
    // The truth function says where the expression holds, and those pixels are black, hence the
    // negation.
    return !c.Truth(in);
  }));
}

// NegationsInsideAndOut reduces step by step: not (not a & b) is a or not b, and not 0 & a is a,
// so the whole is a or not b. The SameCircles cases reach one centre by two routes, (50, 30)
// directly and (40, 20) with an offset of (10, 10), so the offset has to count. WhollyOutside
// moves its centre to x = 250, far beyond the width of 100.
INSTANTIATE_TEST_SUITE_P(
    Expressions, Region,
    testing::Values(TRegionCase{"VariableIsItsDisc", "a", TwoOverlapping,
                                [](const std::vector<bool>& in) { return bool(in[0]); }},
                    TRegionCase{"NegationIsTheComplement", "not a", TwoOverlapping,
                                [](const std::vector<bool>& in) { return !in[0]; }},
                    TRegionCase{"TrueIsBlack", "true", TwoOverlapping,
                                [](const std::vector<bool>&) { return true; }},
                    TRegionCase{"OneIsBlack", "1", TwoOverlapping,
                                [](const std::vector<bool>&) { return true; }},
                    TRegionCase{"FalseIsWhite", "false", TwoOverlapping,
                                [](const std::vector<bool>&) { return false; }},
                    TRegionCase{"ZeroIsWhite", "0", TwoOverlapping,
                                [](const std::vector<bool>&) { return false; }},
                    TRegionCase{"XorSelfIsWhite", "a xor a", TwoOverlapping,
                                [](const std::vector<bool>&) { return false; }},
                    TRegionCase{"EquSelfIsBlack", "a equ a", TwoOverlapping,
                                [](const std::vector<bool>&) { return true; }},
                    TRegionCase{"ImpSelfIsBlack", "a imp a", TwoOverlapping,
                                [](const std::vector<bool>&) { return true; }},
                    TRegionCase{"Or", "a | b", TwoOverlapping,
                                [](const std::vector<bool>& in) { return in[0] || in[1]; }},
                    TRegionCase{"And", "a & b", TwoOverlapping,
                                [](const std::vector<bool>& in) { return in[0] && in[1]; }},
                    TRegionCase{"Xor", "a xor b", TwoOverlapping,
                                [](const std::vector<bool>& in) { return in[0] != in[1]; }},
                    TRegionCase{"Equ", "a = b", TwoOverlapping,
                                [](const std::vector<bool>& in) { return in[0] == in[1]; }},
                    // Everything but the part of a outside b.
                    TRegionCase{"ImpLeftIsAntecedent", "a imp b", TwoOverlapping,
                                [](const std::vector<bool>& in) { return !in[0] || in[1]; }},
                    // Everything but the part of b outside a; exchanged operands would
                    // give the whole mask.
                    TRegionCase{"ImpNestedRight", "a or (b imp a)", TwoOverlapping,
                                [](const std::vector<bool>& in) { return in[0] || !in[1]; }},
                    // Negations over every operator, a constant and each other.
                    TRegionCase{"NotOr", "not (a | b)", TwoOverlapping,
                                [](const std::vector<bool>& in) { return !(in[0] || in[1]); }},
                    TRegionCase{"NotAnd", "not (a & b)", TwoOverlapping,
                                [](const std::vector<bool>& in) { return !(in[0] && in[1]); }},
                    TRegionCase{"NotXor", "not (a xor b)", TwoOverlapping,
                                [](const std::vector<bool>& in) { return in[0] == in[1]; }},
                    TRegionCase{"NotEqu", "not (a equ b)", TwoOverlapping,
                                [](const std::vector<bool>& in) { return in[0] != in[1]; }},
                    TRegionCase{"NotImp", "not (a imp b)", TwoOverlapping,
                                [](const std::vector<bool>& in) { return in[0] && !in[1]; }},
                    TRegionCase{"NotTrueIsWhite", "not true", TwoOverlapping,
                                [](const std::vector<bool>&) { return false; }},
                    TRegionCase{"NegationsInsideAndOut", "not (not a & not not b) | not 0 & a",
                                TwoOverlapping,
                                [](const std::vector<bool>& in) { return in[0] || !in[1]; }},
                    TRegionCase{"SameCirclesXorIsWhite",
                                "a xor b",
                                {{50, 30, 15, 0, 0}, {40, 20, 15, 10, 10}},
                                [](const std::vector<bool>&) { return false; }},
                    TRegionCase{"SameCirclesEquIsBlack",
                                "a equ b",
                                {{50, 30, 15, 0, 0}, {40, 20, 15, 10, 10}},
                                [](const std::vector<bool>&) { return true; }},
                    TRegionCase{"PartlyOutsideKeepsTheVisiblePart",
                                "a | b",
                                {{-5, 10, 20, 0, 0}, {95, 60, 12, 0, 0}},
                                [](const std::vector<bool>& in) { return in[0] || in[1]; }},
                    TRegionCase{"WhollyOutsideGivesNothing",
                                "a",
                                {{50, 30, 10, 200, 0}},
                                [](const std::vector<bool>&) { return false; }},
                    TRegionCase{"RadiusZeroGivesNothing",
                                "a | not not b",
                                {{50, 30, 0, 0, 0}, {10, 10, 0, 0, 0}},
                                [](const std::vector<bool>&) { return false; }},
                    // Centres past 2^31: the first disc's left edge crosses the mask at
                    // x = 30; wrapped to 32 bits, the second would sit at (-2, -2).
                    TRegionCase{"DraggedFarBeyond32Bits",
                                "a | b",
                                {{INT32_MAX, 30, INT32_MIN, 31, 0},
                                 {INT32_MAX, INT32_MAX, 10, INT32_MAX, INT32_MAX}},
                                [](const std::vector<bool>& in) { return in[0] || in[1]; }}),
    [](const testing::TestParamInfo<TRegionCase>& info) { return std::string(info.param.Name); });

// ---- agreement with the evaluator on random expressions

std::unique_ptr<TExpression> RandomTree(std::mt19937& random, int nodes, int variables) {
  // The node count is a budget handed down the recursion. A budget of one or less gives a leaf,
  // about one in eight of them a constant.
  if (nodes <= 1) {
    if (random() % 8 == 0) {
      return NewConstant(random() % 2 != 0);
    }
    return NewVariable(static_cast<std::int32_t>(random() % static_cast<unsigned>(variables)));
  }
  if (random() % 5 == 0) {
    return NewUnary(0, RandomTree(random, nodes - 1, variables));
  }
  // Lopsided splits now and then, so both walking orders occur.
  const int rest = nodes - 1;
  // The left operand takes 1 to rest nodes, and a draw of all of them gives one back so the right
  // side has its own. With rest = 10, a draw of 10 becomes 9 and 1. With rest = 1, left ends at 1
  // and the right side gets 0, which still yields a leaf, so a tree can exceed its budget.
  int left = 1 + static_cast<int>(random() % static_cast<unsigned>(rest));
  if (left == rest) {
    left = rest - 1;
  }
  if (left < 1) {
    left = 1;
  }
  // Every operator, Sheffer's and Peirce's included.
  const auto op = static_cast<TBinaryOperator>(random() % (LastBinaryOperator + 1));
  // Built in its own statement because the order in which function arguments are evaluated is
  // unspecified. Both operands draw from the same generator, and a different order would give a
  // different tree for the same seed.
  auto leftTree = RandomTree(random, left, variables);
  return NewBinary(op, std::move(leftTree), RandomTree(random, rest - left, variables));
}

TCircles RandomCircles(std::mt19937& random, int count, std::int32_t width, std::int32_t height) {
  TCircles circles;
  for (int i = 0; i < count; ++i) {
    TCircle c;
    // The cast to a signed type comes before the subtraction, so centres range from -20 to width +
    // 19 and some discs are cut by the edges or miss the mask.
    c.X = static_cast<std::int32_t>(random() % static_cast<unsigned>(width + 40)) - 20;
    c.Y = static_cast<std::int32_t>(random() % static_cast<unsigned>(height + 40)) - 20;
    // The range starts at 0, so empty discs occur too.
    c.Radius = static_cast<std::int32_t>(random() % static_cast<unsigned>(height));
    if (random() % 6 == 0) {
      c.OffsetX = static_cast<std::int32_t>(random() % 60) - 30;
      c.OffsetY = static_cast<std::int32_t>(random() % 60) - 30;
    }
    circles.push_back(c);
  }
  return circles;
}

TEST(CombinerAgainstEvaluator, RandomExpressionsAgreeExactly) {
  // 97 and 130 leave a partly used last word in each row, of 33 and 2 pixels, while 64 fills its
  // word exactly.
  const std::pair<std::int32_t, std::int32_t> sizes[] = {{97, 61}, {130, 40}, {64, 33}};
  for (unsigned seed = 1; seed <= 30; ++seed) {
    // The output sequence of mt19937 is fixed by the standard, and plain remainders are used
    // instead of library distributions, whose results may differ between implementations. The seed
    // in the message is then enough to repeat a failure.
    std::mt19937 random(seed);
    const int variables = 1 + static_cast<int>(random() % 8);
    const int nodes = 1 + static_cast<int>(random() % 120);
    // The remainder rotates the sizes, so each is used by ten of the thirty seeds.
    const auto [width, height] = sizes[seed % 3];
    const TCircles circles = RandomCircles(random, variables, width, height);
    // All names are equal on purpose or not, the trees refer to variables by index, so only the
    // number of names matters here.
    const TNames names(static_cast<std::size_t>(variables), "v");
    std::unique_ptr<TExpression> tree = RandomTree(random, nodes, variables);
    std::unique_ptr<TMask> mask = Compose(*tree, names, circles, width, height);
    EXPECT_TRUE(MaskIs(*mask, width, height, EvaluatorReference(*tree, circles)))
        << "seed " << seed << ", " << nodes << " nodes";
  }
}

// ---- mask memory

struct TShapeCase {
  const char* Name;
  // A function instead of a finished tree, because parameter values have to be copyable and a
  // unique_ptr is not. It also delays building the large trees until their test runs.
  std::function<std::unique_ptr<TExpression>()> Build;
  // The most masks that may be alive at once during the walk, counted above the starting value and
  // including the combiner's own Mask.
  std::int64_t MaxMasks;
};

void PrintTo(const TShapeCase& c, std::ostream* os) { *os << c.Name; }

// a op (b op (c op ...)) with the operators and variables cycling.
std::unique_ptr<TExpression> RightNested(int levels, bool withNegations) {
  std::unique_ptr<TExpression> tree = NewVariable(levels % 4);
  // Built from the innermost operand outwards in a loop, so the depth costs no recursion here;
  // level 0 becomes the root. Each level adds an operator and a leaf, which makes 2 * 10000 + 1 =
  // 20,001 nodes for 10,000 levels.
  for (int level = levels - 1; level >= 0; --level) {
    // Every third level negates its whole right operand, so 9,000 levels contain 3,000 negations.
    if (withNegations && level % 3 == 0) {
      tree = NewUnary(0, std::move(tree));
    }
    tree =
        NewBinary(static_cast<TBinaryOperator>(level % 5), NewVariable(level % 4), std::move(tree));
  }
  return tree;
}

// The mirror image of RightNested: the deep operand is on the left, and each step wraps the tree
// so far as the left side of a new root.
std::unique_ptr<TExpression> LeftNested(int levels) {
  std::unique_ptr<TExpression> tree = NewVariable(0);
  for (int level = 0; level < levels; ++level) {
    tree = NewBinary(static_cast<TBinaryOperator>(level % 5), std::move(tree),
                     NewVariable((level + 1) % 4));
  }
  return tree;
}

std::unique_ptr<TExpression> Balanced(int depth, int& leaf) {
  if (depth == 0) {
    // The counter is shared through the reference by the whole recursion, so neighbouring leaves
    // take successive variables.
    return NewVariable(leaf++ % 4);
  }
  // The left half is finished before the right half starts, so the leaves are numbered from left
  // to right.
  auto left = Balanced(depth - 1, leaf);
  return NewBinary(static_cast<TBinaryOperator>((depth + leaf) % 5), std::move(left),
                   Balanced(depth - 1, leaf));
}

class MaskMemory : public testing::TestWithParam<TShapeCase> {};

TEST_P(MaskMemory, StaysWithinTheBoundAndComputesTheSameRegion) {
  const TShapeCase& c = GetParam();
  const TCircles circles = {
      {20, 20, 15, 0, 0}, {35, 22, 14, 0, 0}, {28, 32, 12, 0, 0}, {10, 35, 9, 0, 0}};
  const TNames names = {"a", "b", "c", "d"};
  std::unique_ptr<TExpression> tree = c.Build();
  // The starting count is taken and the peak reset just before the combiner is constructed, so the
  // mask it creates at construction is part of the measured peak.
  const std::int64_t before = TMask::LiveCount();
  TMask::ResetPeakCount();
  {
    TPictureCombiner combiner(names, circles, 64, 48);
    tree->Accept(combiner);
    EXPECT_LE(TMask::PeakCount() - before, c.MaxMasks);
    EXPECT_EQ(TMask::LiveCount() - before, 1) << "only Mask outlives the walk";
    // The cached reference is needed here: walking 20,000 nodes again at each of 3,072 pixels
    // would take about 60 million visits.
    EXPECT_TRUE(MaskIs(*combiner.Mask, 64, 48, CachedEvaluatorReference(*tree, circles)));
  }
  EXPECT_EQ(TMask::LiveCount(), before);
}

// Two masks suffice for a chain only if the deep operand is finished before the leaf beside it is
// drawn. Holding each left leaf of RightNested while descending would keep about 10,000 masks
// alive. In a balanced tree neither side is cheaper: one finished half waits while the other is
// computed, so each of the ten levels adds one mask to the single mask of a leaf, which gives 11.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MaskMemory,
    testing::Values(
        // 20,001 nodes: log2 is about 14.3, so the bound is 16; it needs 2.
        TShapeCase{"RightNestedTenThousand", [] { return RightNested(10000, false); }, 2},
        TShapeCase{"RightNestedWithNegations", [] { return RightNested(9000, true); }, 2},
        TShapeCase{"LeftNestedTenThousand", [] { return LeftNested(10000); }, 2},
        // 1,024 leaves need log2(1024) + 1 masks, the most any tree of them needs.
        TShapeCase{"Balanced1024Leaves",
                   [] {
                     int leaf = 0;
                     return Balanced(10, leaf);
                   },
                   11}),
    [](const testing::TestParamInfo<TShapeCase>& info) { return std::string(info.param.Name); });

TEST(CombinerContract, FreshCombinerHoldsAWhiteMask) {
  const TNames names = {"a"};
  const TCircles circles = {{5, 5, 3, 0, 0}};
  TPictureCombiner combiner(names, circles, 70, 5);
  // Comparing addresses shows that the combiner refers to the caller's objects, so these must stay
  // alive as long as it is used.
  EXPECT_EQ(&combiner.Names, &names);
  EXPECT_EQ(&combiner.Circles, &circles);
  EXPECT_TRUE(MaskIs(*combiner.Mask, 70, 5, [](std::int32_t, std::int32_t) { return true; }));
  const TMask* mask = combiner.Mask.get();
  // NewMask takes its own size and leaves the current Mask in place, as the unchanged pointer
  // shows.
  std::unique_ptr<TMask> other = combiner.NewMask(9, 4);
  EXPECT_EQ(combiner.Mask.get(), mask);
  EXPECT_TRUE(MaskIs(*other, 9, 4, [](std::int32_t, std::int32_t) { return true; }));
}

TEST(CombinerContract, SeesOffsetsChangedBetweenWalks) {
  TParsed parsed = Parse("a & not b");
  TCircles circles = {{30, 30, 20, 0, 0}, {40, 30, 20, 0, 0}};
  TPictureCombiner combiner(parsed.Names, circles, 80, 60);
  parsed.Tree->Accept(combiner);
  EXPECT_TRUE(MaskIs(*combiner.Mask, 80, 60, EvaluatorReference(*parsed.Tree, circles)));
  circles[1].OffsetX = 25; // the combiner holds the caller's array, not a copy
  // Drops the first result, so the next walk has to cope with an empty Mask and supply a new one.
  // Circle b has moved from x = 40 to x = 65 in the meantime.
  combiner.Mask.reset();
  parsed.Tree->Accept(combiner);
  // ASSERT rather than EXPECT, because the next line dereferences the pointer.
  ASSERT_NE(combiner.Mask, nullptr);
  EXPECT_TRUE(MaskIs(*combiner.Mask, 80, 60, EvaluatorReference(*parsed.Tree, circles)));
}

TEST(CombinerContract, BadTreesAndSizesDoNotCrash) {
  const TNames names = {"a"};
  const TCircles circles = {{5, 5, 3, 0, 0}};
  // A variable without a circle is an empty region, an empty operand false.
  std::unique_ptr<TExpression> tree =
      NewBinary(boOr, NewVariable(7), NewBinary(boImp, nullptr, NewVariable(-1)));
  TPictureCombiner combiner(names, circles, 20, 10);
  // Variable 7 has no circle and is false. On the right, the empty operand and variable -1 are
  // both false, and false implies false is true. The OR is therefore true everywhere and the mask
  // entirely black.
  tree->Accept(combiner);
  EXPECT_TRUE(MaskIs(*combiner.Mask, 20, 10, [](std::int32_t, std::int32_t) { return false; }));

  // Negated, an empty operand and an unknown operator give the whole mask.
  std::unique_ptr<TExpression> negated = NewBinary(
      boAnd, NewUnary(0, nullptr),
      NewUnary(0, NewBinary(static_cast<TBinaryOperator>(7), NewVariable(0), NewVariable(0))));
  // Runs on the same combiner without a reset, so the walk has to replace a Mask that is already
  // there. Both operands are negations of false, so their AND is true at every pixel.
  negated->Accept(combiner);
  EXPECT_TRUE(MaskIs(*combiner.Mask, 20, 10, [](std::int32_t, std::int32_t) { return false; }));

  // The negative width is clamped to 0, and the walk still has to leave a mask object behind,
  // since its size is read afterwards.
  TPictureCombiner empty(names, circles, -4, 0);
  tree->Accept(empty);
  EXPECT_EQ(empty.Mask->Width(), 0);
  EXPECT_EQ(empty.Mask->Height(), 0);
}

} // namespace
} // namespace qd
