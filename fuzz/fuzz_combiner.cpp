// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target, differential: TPictureCombiner's mask against pixel-by-pixel
// evaluation.
//
// The input up to its first NUL is an expression text; inputs that do not
// parse or have more than 8 variables are skipped. The bytes after the NUL
// give, in order (a byte past the end reads as 0):
//   width   1 byte: 0 means 40, else the byte modulo 161 (0 to 160, so rows
//           of one, two and three 64-bit words)
//   height  1 byte: 0 means 30, else the byte modulo 41
//   circles 1 byte: with bit 7 set, only (bit 0 to 2) circles, at most one
//           per variable (a variable without a circle has an empty region);
//           else one per variable
//   then per circle X, Y, Radius, OffsetX, OffsetY, each a coordinate (see
//   ReadCoordinate: near the mask, 16-bit, next to either 32-bit extreme, or
//   any 32-bit value), and last the damage bytes of DamageTree.
//
// Per pixel, the expected bit follows the documented rules alone: a variable
// is true when its circle's disc holds the pixel, by the rasterisation rule of
// TMask::FillDisc, written here afresh in 128-bit arithmetic (k = x - cx,
// l = y - cy, inside when (2k + 1)^2 + (2l + 1)^2 <= 4 r^2, r the radius's
// magnitude, the centre X + OffsetX, Y + OffsetY taken exactly); the row
// number has the first variable as its top bit; the row's value comes from
// TEvaluator, itself checked against ReferenceValue; black (0) is true.
//
// Also checked: PointInCircle at every pixel against the exact closed disc;
// the walk keeps within floor(log2(leaves)) + 1 masks and leaves only Mask;
// a second walk with the same combiner gives the same mask; destroying the
// combiner frees every mask. After damage to the tree all of it again.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/QdCore.h"
#include "eval/QdEval.h"
#include "venn/QdCombiner.h"

namespace {

using namespace qd;

std::int32_t ReadCoordinate(fuzz::TByteReader& bytes) {
  const std::uint8_t mode = bytes.Next();
  const std::uint8_t v = bytes.Next();
  switch (mode % 8) {
  case 0:
    return v; // on or just past the mask
  case 1:
    return v - 128; // around its top-left corner
  case 2:
  case 3:
    return v / 4 - 16; // small, for radii and offsets
  case 4:
    return static_cast<std::int16_t>((v << 8) | bytes.Next());
  case 5:
    return INT32_MAX - v;
  case 6:
    return INT32_MIN + v;
  default:
    return static_cast<std::int32_t>(bytes.Next32());
  }
}

bool InDisc(const TCircle& c, std::int64_t x, std::int64_t y) {
  const __int128 cx = static_cast<__int128>(c.X) + c.OffsetX;
  const __int128 cy = static_cast<__int128>(c.Y) + c.OffsetY;
  const __int128 r = c.Radius < 0 ? -static_cast<__int128>(c.Radius) : c.Radius;
  const __int128 u = 2 * (x - cx) + 1;
  const __int128 v = 2 * (y - cy) + 1;
  return u * u + v * v <= 4 * r * r;
}

bool InClosedCircle(const TCircle& c, std::int64_t x, std::int64_t y) {
  const __int128 dx = static_cast<__int128>(c.X) + c.OffsetX - x;
  const __int128 dy = static_cast<__int128>(c.Y) + c.OffsetY - y;
  const __int128 r = c.Radius;
  return dx * dx + dy * dy <= r * r;
}

std::string Describe(const TCircle& c) {
  return "(" + std::to_string(c.X) + " + " + std::to_string(c.OffsetX) + ", " +
         std::to_string(c.Y) + " + " + std::to_string(c.OffsetY) + ") r " +
         std::to_string(c.Radius);
}

std::int64_t LeafCount(const TExpression* root) {
  std::int64_t leaves = 0;
  std::vector<const TExpression*> stack{root};
  while (!stack.empty()) {
    const TExpression* node = stack.back();
    stack.pop_back();
    if (const auto* binary = dynamic_cast<const TBinaryExpression*>(node)) {
      stack.push_back(binary->Left.get());
      stack.push_back(binary->Right.get());
    } else if (const auto* unary = dynamic_cast<const TUnaryExpression*>(node)) {
      stack.push_back(unary->Operand.get());
    } else {
      ++leaves; // a constant, a variable or an empty operand
    }
  }
  return leaves;
}

void CheckMask(const TMask* mask, std::int32_t width, std::int32_t height,
               const std::vector<bool>& expectedBits, const char* what) {
  QD_FUZZ_CHECK(mask != nullptr, std::string(what) + ": no mask");
  QD_FUZZ_CHECK(mask->Width() == width && mask->Height() == height,
                std::string(what) + ": a mask of " + std::to_string(mask->Width()) + " x " +
                    std::to_string(mask->Height()) + " for " + std::to_string(width) + " x " +
                    std::to_string(height));
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const bool expected = expectedBits[static_cast<std::size_t>(y) * width + x];
      QD_FUZZ_CHECK(mask->Pixel(x, y) == expected,
                    std::string(what) + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") is " + std::to_string(mask->Pixel(x, y)) + " of a " +
                        std::to_string(width) + " x " + std::to_string(height) + " mask");
    }
  }
}

void CheckRegion(const TExpression& tree, const TNames& names, const TCircles& circles,
                 std::int32_t width, std::int32_t height) {
  const auto count = static_cast<std::int32_t>(names.size());

  // The truth table, checked against the reference evaluator.
  std::vector<bool> table(std::size_t{1} << count);
  for (std::uint32_t row = 0; row < table.size(); ++row) {
    TEvaluator evaluator(static_cast<std::int32_t>(row), count);
    tree.Accept(evaluator);
    QD_FUZZ_CHECK(evaluator.CurrentValue == fuzz::ReferenceValue(&tree, row, count),
                  "TEvaluator disagrees at row " + std::to_string(row));
    table[row] = evaluator.CurrentValue;
  }

  // The expected mask, pixel by pixel; and the hit test on the way.
  std::vector<bool> expected(static_cast<std::size_t>(width) * height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint32_t row = 0;
      for (std::int32_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const bool inside = index < circles.size() && InDisc(circles[index], x, y);
        row |= static_cast<std::uint32_t>(inside) << (count - 1 - i);
        if (index < circles.size()) {
          QD_FUZZ_CHECK(PointInCircle(circles[index], x, y) == InClosedCircle(circles[index], x, y),
                        "PointInCircle of " + Describe(circles[index]) + " at (" +
                            std::to_string(x) + ", " + std::to_string(y) + ")");
        }
      }
      expected[static_cast<std::size_t>(y) * width + x] = !table[row];
    }
  }

  const std::int64_t before = TMask::LiveCount();
  TMask::ResetPeakCount();
  {
    TPictureCombiner combiner(names, circles, width, height);
    tree.Accept(combiner);
    CheckMask(combiner.Mask.get(), width, height, expected, "the walk");
    const std::int64_t bound =
        static_cast<std::int64_t>(std::floor(std::log2(static_cast<double>(LeafCount(&tree))))) + 1;
    QD_FUZZ_CHECK(TMask::PeakCount() - before <= bound,
                  std::to_string(TMask::PeakCount() - before) + " masks at once, bound " +
                      std::to_string(bound));
    QD_FUZZ_CHECK(TMask::LiveCount() - before == 1,
                  std::to_string(TMask::LiveCount() - before) + " masks outlive the walk");
    tree.Accept(combiner);
    CheckMask(combiner.Mask.get(), width, height, expected, "a second walk");
  }
  QD_FUZZ_CHECK(TMask::LiveCount() == before, "the combiner leaves masks behind");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parsed = fuzz::ParseSmall(data, size, 8);
  if (!parsed)
    return 0;
  fuzz::TByteReader extra = fuzz::BytesAfterText(data, size);

  const std::uint8_t w = extra.Next();
  const std::uint8_t h = extra.Next();
  const std::int32_t width = w == 0 ? 40 : w % 161;
  const std::int32_t height = h == 0 ? 30 : h % 41;
  const std::uint8_t circleByte = extra.Next();
  std::size_t circleCount = parsed->Names.size();
  if ((circleByte & 0x80) != 0 && (circleByte & 7U) < circleCount)
    circleCount = circleByte & 7U;
  TCircles circles(circleCount);
  for (TCircle& c : circles) {
    c.X = ReadCoordinate(extra);
    c.Y = ReadCoordinate(extra);
    c.Radius = ReadCoordinate(extra);
    c.OffsetX = ReadCoordinate(extra);
    c.OffsetY = ReadCoordinate(extra);
  }

  CheckRegion(*parsed->Tree, parsed->Names, circles, width, height);
  if (fuzz::DamageTree(parsed->Tree, extra, static_cast<std::int32_t>(parsed->Names.size())))
    CheckRegion(*parsed->Tree, parsed->Names, circles, width, height);
  return 0;
}
