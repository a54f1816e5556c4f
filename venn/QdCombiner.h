// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Circles of the Venn diagram, one-bit region masks, and the visitor that
// computes where an expression is true for every pixel at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/QdCore.h"

namespace qd {

// One circle per variable, in pixels of the diagram. The effective centre is
// (X + OffsetX, Y + OffsetY); dragging accumulates the offsets.
struct TCircle {
  std::int32_t X = 0, Y = 0, Radius = 0, OffsetX = 0, OffsetY = 0;
};
using TCircles = std::vector<TCircle>;

// True when (x, y) lies in the closed disc of the circle: distance to the
// effective centre at most Radius (a negative radius counts as its magnitude).
// Exact for every input: the centre and the distances are computed in 64 bits,
// because dragging can push a centre to +-2^32, where 32-bit sums and squares
// would wrap into a wrong answer.
bool PointInCircle(const TCircle& circle, std::int32_t x, std::int32_t y);

// Bitwise block operations on masks, D the destination and S the source.
enum TMaskOperation : std::uint8_t {
  moAnd,   // D AND S
  moOr,    // D OR S
  moXor,   // D XOR S
  moXnor,  // NOT (D XOR S)
  moErase, // S AND (NOT D)
  moNand,  // NOT (D AND S)
  moNor,   // NOT (D OR S)
  moOrNot, // D OR (NOT S)
};

// One bit per pixel, packed LSB-first in 64-bit words, each row padded to whole
// words: pixel x of row y is bit (x % 64) of Row(y)[x / 64]. Bit 0 (black) marks
// the truth region, bit 1 (white) the rest. Padding bits past Width in the last
// word of a row are unspecified; readers ignore them. Rows are stored one after
// another with no gap, so the whole-mask operations are single word loops.
//
// The storage of a freed mask is kept for the next mask of the same size (a
// few buffers per thread, 64 MiB at most), so that repeated compositions do
// not pay for faulting fresh pages in.
class TMask {
public:
  // All bits 1. A negative width or height counts as 0.
  TMask(std::int32_t width, std::int32_t height);
  // Contents undefined, for callers whose first write covers every word
  // (Fill, FillDisc); it saves the clearing pass.
  static std::unique_ptr<TMask> NewUnfilled(std::int32_t width, std::int32_t height);
  ~TMask();
  TMask(const TMask&) = delete;
  TMask& operator=(const TMask&) = delete;

  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  std::int32_t WordsPerRow() const { return FWordsPerRow; }

  // The stored bit; outside the mask, true (white).
  bool Pixel(std::int32_t x, std::int32_t y) const;
  // Outside the mask, does nothing.
  void SetPixel(std::int32_t x, std::int32_t y, bool bit);
  // Null for a row outside the mask.
  std::uint64_t* Row(std::int32_t y);
  const std::uint64_t* Row(std::int32_t y) const;

  // Every bit of the mask.
  void Fill(bool bit);

  // Makes the whole mask the filled ellipse inscribed in the box
  // (cx - r, cy - r, cx + r, cy + r), the box's right and bottom edges
  // excluded, with r the magnitude of radius: bits inside `inside`, all
  // others the opposite (by default a black disc on white). Every word is
  // written, so an unfilled mask needs no fill first.
  //
  // Rasterisation rule: a pixel is inside when its centre lies within the
  // disc of radius r around the centre of the box, that is, with
  // k = x - cx and l = y - cy,
  //     (2k + 1)^2 + (2l + 1)^2 <= 4 r^2,   equivalently   k(k + 1) + l(l + 1) < r^2.
  // Equality cannot occur (the left side is 2 modulo 8), so no boundary case
  // is left to rounding. Consequences: the disc lies within the box; pixel
  // (cx, cy) is inside for r >= 1; every pixel at distance r + 1 or more from
  // (cx, cy) is outside; the disc is symmetric about (cx - 1/2, cy - 1/2),
  // pixel (cx + k, cy + l) mirroring (cx - 1 - k, cy - 1 - l); r = 0 gives no
  // pixel. Each row is one span [cx - n, cx + n) found by integer arithmetic
  // in 64 bits after clipping to the mask, so any centre and any 32-bit
  // radius are exact; a disc wholly outside leaves the mask white.
  void FillDisc(std::int64_t cx, std::int64_t cy, std::int32_t radius, bool inside = false);

  // D := NOT D, D being this mask.
  void Invert();
  // One block operation, bit for bit, with this mask as destination D and
  // source as S. Masks of different sizes combine over this mask's area,
  // where a pixel outside the source counts as 1 (white).
  void Apply(TMaskOperation operation, const TMask& source);

  // Masks alive now, and the most alive at once since ResetPeakCount; they
  // let tests bound the memory of a composition.
  static std::int64_t LiveCount();
  static std::int64_t PeakCount();
  static void ResetPeakCount();

private:
  struct TUnfilled {};
  TMask(std::int32_t width, std::int32_t height, TUnfilled);
  template <typename TOperation> void Combine(const TMask& source, TOperation operation);
  void FillRows(std::int32_t first, std::int32_t last, bool bit);
  struct TDiscRows {
    std::int64_t Cx, Cy;
    std::uint64_t R;
    std::int32_t Y0, Y1; // visible rows of the disc's box
    bool Inside;
  };
  void DiscRows(const TDiscRows& disc, std::int64_t first, std::int64_t last);

  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  std::int32_t FWordsPerRow = 0;
  std::unique_ptr<std::uint64_t[]> FBits;
};

// Inverts every bit of mask in place.
void InvertMask(TMask& mask);

// Combines source into destination by the operator, frees source and returns
// destination, which then holds the region of destination (op) source:
//   boOr  D AND S            boAnd D OR S          boXor NOT (D XOR S)
//   boEqu D XOR S            boImp S AND (NOT D)
//   boNand NOT (D OR S)      boNor NOT (D AND S)
// black being true, destination the left operand. An operator outside the
// seven leaves destination all white (false), as the evaluator answers false;
// a null source counts as an all-white mask; a null destination gives null.
std::unique_ptr<TMask> CombineMasks(TBinaryOperator op, std::unique_ptr<TMask> destination,
                                    std::unique_ptr<TMask> source);

// Computes the truth region of a tree as a mask: a variable gives its circle's
// disc, a constant an all-black or all-white mask, a negation the inverse of
// its operand, a binary node one block operation with Left's mask as
// destination and Right's as source. Construct, call Accept of the root with
// the combiner, read Mask; the destructor frees Mask.
//
// Memory: a binary node walks first the operand that needs more masks
// (Sethi-Ullman order; Left first on a tie) and keeps only that operand's
// result while it walks the other, so a walk holds at most
// floor(log2(leaves)) + 1 masks however deep the tree, instead of one per
// right-nested level. The operand order of the block operation does not
// change: Left's mask is always the destination, so every region is the same.
// Masks freed during a walk are reused for the next operand and released when
// the walk ends, leaving Mask alone.
//
// Negations cost nothing: a negation hands "inverted" down to its operand,
// whose own write (the fill, the disc, or the block operation in its negated
// form) produces the inverted region directly, so no inversion pass is made.
//
// An empty operand counts as the false constant; a variable without a circle
// gives an empty region.
class TPictureCombiner final : public TExpressionVisitor {
public:
  TPictureCombiner(const TNames& names, const TCircles& circles, std::int32_t width,
                   std::int32_t height);
  ~TPictureCombiner() override;

  // A new all-white mask; Mask is not touched.
  std::unique_ptr<TMask> NewMask(std::int32_t width, std::int32_t height) const;

  void VisitBinary(const TBinaryExpression& node) override;
  void VisitUnary(const TUnaryExpression& node) override;
  void VisitConstant(const TConstantExpression& node) override;
  void VisitVariable(const TVariableExpression& node) override;

  // After a walk, the region of the node walked; it may be another object
  // than the one the walk began with.
  std::unique_ptr<TMask> Mask;
  const TNames& Names; // kept for the caller; no visit reads it
  const TCircles& Circles;

private:
  class TWalkScope;
  void BeginWalk(const TExpression& root);
  void EndWalk();
  void Walk(const TExpression* node, std::int32_t index);
  std::unique_ptr<TMask> FreshMask(const TMask& like);
  void CombineInto(TBinaryOperator op, bool negate, std::unique_ptr<TMask> destination,
                   std::unique_ptr<TMask> source);

  std::int32_t FWidth;
  std::int32_t FHeight;
  std::int32_t FDepth = 0;                    // visits open; 0 between walks
  std::int32_t FIndex = 0;                    // post-order number of the node being entered
  bool FNegate = false;                       // the node being entered is to be inverted
  std::vector<std::int32_t> FNeed;            // masks each subtree needs, by post-order number
  std::vector<std::int32_t> FSize;            // nodes of each subtree, by post-order number
  std::vector<std::unique_ptr<TMask>> FSpare; // freed during this walk, for reuse
};

} // namespace qd
