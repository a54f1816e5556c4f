// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "venn/QdCombiner.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>

namespace qd {

namespace {

constexpr std::uint64_t AllOnes = ~std::uint64_t{0};

std::uint64_t Magnitude(std::int64_t value) {
  return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                   : static_cast<std::uint64_t>(value);
}

// Bits below position bit set, the rest clear (bit 0 to 63).
std::uint64_t LowBits(std::int32_t bit) { return (std::uint64_t{1} << bit) - 1; }

// The same for bit 1 to 64.
std::uint64_t LowBitsUpTo(std::int32_t bit) { return bit >= 64 ? AllOnes : LowBits(bit); }

// Half width n of a disc row: the number of k >= 0 with k(k + 1) < a, so the
// row covers k in [-n, n). a is at most 2^62.
std::uint64_t HalfSpan(std::uint64_t a) {
  auto n = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(a)));
  while (n * (n + 1) < a) {
    ++n;
  }
  while (n > 0 && (n - 1) * n >= a) {
    --n;
  }
  return n;
}

std::atomic<std::int64_t> LiveMasks{0};
std::atomic<std::int64_t> PeakMasks{0};

void CountNewMask() {
  const std::int64_t live = LiveMasks.fetch_add(1) + 1;
  std::int64_t peak = PeakMasks.load();
  while (live > peak && !PeakMasks.compare_exchange_weak(peak, live)) {
  }
}

// Storage of freed masks, kept for the next mask of the same size. Every
// composition makes a new combiner and new masks of the diagram's size, and a
// large fresh allocation arrives as untouched pages whose first-write faults
// cost more than the composition itself. A few buffers per thread are kept;
// the oldest goes first.
class TBufferCache {
public:
  static constexpr std::size_t MaxBuffers = 8;
  static constexpr std::size_t MaxWords = (std::size_t{64} << 20) / sizeof(std::uint64_t);

  TBufferCache() = default;
  TBufferCache(const TBufferCache&) = delete;
  TBufferCache& operator=(const TBufferCache&) = delete;
  ~TBufferCache();

  std::unique_ptr<std::uint64_t[]> Take(std::size_t words) {
    for (auto entry = FEntries.rbegin(); entry != FEntries.rend(); ++entry) {
      if (entry->Words == words) {
        std::unique_ptr<std::uint64_t[]> bits = std::move(entry->Bits);
        FTotalWords -= words;
        FEntries.erase(std::next(entry).base());
        return bits;
      }
    }
    return std::make_unique_for_overwrite<std::uint64_t[]>(words);
  }

  void Give(std::size_t words, std::unique_ptr<std::uint64_t[]> bits) {
    if (words == 0 || words > MaxWords) {
      return;
    }
    while (!FEntries.empty() && (FEntries.size() >= MaxBuffers || FTotalWords + words > MaxWords)) {
      FTotalWords -= FEntries.front().Words;
      FEntries.erase(FEntries.begin());
    }
    FEntries.push_back({words, std::move(bits)});
    FTotalWords += words;
  }

private:
  struct TEntry {
    std::size_t Words;
    std::unique_ptr<std::uint64_t[]> Bits;
  };
  std::vector<TEntry> FEntries;
  std::size_t FTotalWords = 0;
};

thread_local TBufferCache BufferCache;
// Set when the thread's cache is gone, so masks freed after it free their
// storage directly. Trivially destructible, so it outlives the cache.
thread_local bool BufferCacheClosed = false;

TBufferCache::~TBufferCache() { BufferCacheClosed = true; }

std::size_t WordCount(std::int32_t wordsPerRow, std::int32_t height) {
  return static_cast<std::size_t>(wordsPerRow) * static_cast<std::size_t>(height);
}

} // namespace

bool PointInCircle(const TCircle& circle, std::int32_t x, std::int32_t y) {
  const std::int64_t dx = static_cast<std::int64_t>(circle.X) + circle.OffsetX - x;
  const std::int64_t dy = static_cast<std::int64_t>(circle.Y) + circle.OffsetY - y;
  const std::uint64_t r = Magnitude(circle.Radius);
  const std::uint64_t ax = Magnitude(dx);
  const std::uint64_t ay = Magnitude(dy);
  // Beyond the radius on either axis settles it, and keeps each square at
  // most 2^62, so their sum fits.
  if (ax > r || ay > r) {
    return false;
  }
  return ax * ax + ay * ay <= r * r;
}

// ---- TMask

TMask::TMask(std::int32_t width, std::int32_t height, TUnfilled)
    : FWidth(std::max(width, 0)), FHeight(std::max(height, 0)),
      FWordsPerRow(static_cast<std::int32_t>((static_cast<std::int64_t>(FWidth) + 63) / 64)),
      FBits(BufferCacheClosed
                ? std::make_unique_for_overwrite<std::uint64_t[]>(WordCount(FWordsPerRow, FHeight))
                : BufferCache.Take(WordCount(FWordsPerRow, FHeight))) {
  CountNewMask();
}

TMask::TMask(std::int32_t width, std::int32_t height) : TMask(width, height, TUnfilled{}) {
  Fill(true);
}

std::unique_ptr<TMask> TMask::NewUnfilled(std::int32_t width, std::int32_t height) {
  return std::unique_ptr<TMask>(new TMask(width, height, TUnfilled{}));
}

TMask::~TMask() {
  LiveMasks.fetch_sub(1);
  if (!BufferCacheClosed) {
    BufferCache.Give(WordCount(FWordsPerRow, FHeight), std::move(FBits));
  }
}

std::int64_t TMask::LiveCount() { return LiveMasks.load(); }
std::int64_t TMask::PeakCount() { return PeakMasks.load(); }
void TMask::ResetPeakCount() { PeakMasks.store(LiveMasks.load()); }

bool TMask::Pixel(std::int32_t x, std::int32_t y) const {
  if (x < 0 || x >= FWidth || y < 0 || y >= FHeight) {
    return true;
  }
  return ((Row(y)[x / 64] >> (x % 64)) & 1U) != 0;
}

void TMask::SetPixel(std::int32_t x, std::int32_t y, bool bit) {
  if (x < 0 || x >= FWidth || y < 0 || y >= FHeight) {
    return;
  }
  std::uint64_t& word = Row(y)[x / 64];
  const std::uint64_t mask = std::uint64_t{1} << (x % 64);
  word = bit ? word | mask : word & ~mask;
}

std::uint64_t* TMask::Row(std::int32_t y) {
  if (y < 0 || y >= FHeight) {
    return nullptr;
  }
  return FBits.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(FWordsPerRow);
}

const std::uint64_t* TMask::Row(std::int32_t y) const { return const_cast<TMask*>(this)->Row(y); }

void TMask::FillRows(std::int32_t first, std::int32_t last, bool bit) {
  if (first >= last) {
    return;
  }
  std::memset(Row(first), bit ? 0xFF : 0,
              WordCount(FWordsPerRow, last - first) * sizeof(std::uint64_t));
}

void TMask::Fill(bool bit) { FillRows(0, FHeight, bit); }

void TMask::FillDisc(std::int64_t cx, std::int64_t cy, std::int32_t radius, bool inside) {
  const std::uint64_t r = Magnitude(radius);
  // Past 2^40 no disc of a 32-bit radius reaches a mask of 32-bit size, and
  // below it no sum here can overflow.
  constexpr std::int64_t Far = std::int64_t{1} << 40;
  const auto ri = static_cast<std::int64_t>(r);
  Fill(!inside);
  if (r == 0 || cx <= -Far || cx >= Far || cy <= -Far || cy >= Far || cx + ri <= 0 ||
      cx - ri >= FWidth || cy + ri <= 0 || cy - ri >= FHeight) {
    return;
  }
  // Rows [y0, y1) meet the disc's box.
  const auto y0 = static_cast<std::int32_t>(std::max<std::int64_t>(cy - ri, 0));
  const auto y1 = static_cast<std::int32_t>(std::min<std::int64_t>(cy + ri, FHeight));
  // Rows cy + j and cy - 1 - j share a span, since l(l + 1) is the same for
  // l = j and l = -1 - j; j runs over [0, r). Visible rows below the centre
  // need j in [a0, a1], those above it j in [b0, b1]; walk both ranges, as
  // one when they meet.
  const std::int64_t a0 = std::max<std::int64_t>(0, y0 - cy);
  const std::int64_t a1 = std::min<std::int64_t>(ri - 1, y1 - 1 - cy);
  const std::int64_t b0 = std::max<std::int64_t>(0, cy - y1);
  const std::int64_t b1 = std::min<std::int64_t>(ri - 1, cy - 1 - y0);
  const TDiscRows rows{cx, cy, r, y0, y1, inside};
  if (a0 > a1 || b0 > b1 || std::max(a0, b0) > std::min(a1, b1) + 1) {
    DiscRows(rows, a0, a1);
    DiscRows(rows, b0, b1);
  } else {
    DiscRows(rows, std::min(a0, b0), std::max(a1, b1));
  }
}

// Rows cy + j and cy - 1 - j of the disc for j in [first, last], those of
// them within [Y0, Y1), on rows already filled with the outside bit.
void TMask::DiscRows(const TDiscRows& disc, std::int64_t first, std::int64_t last) {
  if (first > last) {
    return;
  }
  const std::uint64_t insideWord = disc.Inside ? AllOnes : 0;
  const std::uint64_t outsideWord = ~insideWord;
  const std::uint64_t r2 = disc.R * disc.R;
  // j lies in [0, r), so j(j + 1) is in [0, r^2) and a in (0, r^2]; a falls
  // as j grows, and the half width n with it.
  auto a = [r2](std::int64_t j) { return r2 - static_cast<std::uint64_t>(j * (j + 1)); };
  std::uint64_t n = HalfSpan(a(first));
  for (std::int64_t j = first; j <= last; ++j) {
    const std::uint64_t aj = a(j);
    while (n > 0 && (n - 1) * n >= aj) {
      --n;
    }
    const auto half = static_cast<std::int64_t>(n);
    const auto x0 = static_cast<std::int32_t>(std::max<std::int64_t>(disc.Cx - half, 0));
    const auto x1 = static_cast<std::int32_t>(std::min<std::int64_t>(disc.Cx + half, FWidth));
    if (x0 >= x1) {
      continue;
    }
    // x0 and x1 - 1 are pixels of the row, never negative.
    const auto leftPixel = static_cast<std::uint32_t>(x0);
    const auto rightPixel = static_cast<std::uint32_t>(x1 - 1);
    const std::uint32_t w0 = leftPixel / 64;
    const std::uint32_t w1 = rightPixel / 64;
    // The span's bits in words w0 and w1.
    const std::uint64_t first0 = ~LowBits(static_cast<std::int32_t>(leftPixel % 64));
    const std::uint64_t last1 = LowBitsUpTo(static_cast<std::int32_t>(rightPixel % 64) + 1);
    for (const std::int64_t y : {disc.Cy + j, disc.Cy - 1 - j}) {
      if (y < disc.Y0 || y >= disc.Y1) {
        continue;
      }
      std::uint64_t* row = FBits.get() + WordCount(FWordsPerRow, static_cast<std::int32_t>(y));
      for (std::uint32_t i = w0 + 1; i < w1; ++i) {
        row[i] = insideWord;
      }
      if (w0 == w1) {
        row[w0] = outsideWord ^ (first0 & last1);
      } else {
        row[w0] = outsideWord ^ first0;
        row[w1] = outsideWord ^ last1;
      }
    }
  }
}

namespace {

// The block loops run at the widest vectors the processor offers, chosen
// once at load time; the rest of the program keeps to the x86-64 baseline.
// Clang cannot clone templates, so its builds (the fuzzers) keep the baseline.
#if defined(__x86_64__) && defined(__has_attribute) && !defined(__clang__)
#if __has_attribute(target_clones)
#define QD_WIDEST_VECTORS __attribute__((target_clones("avx512f", "avx2", "default")))
#endif
#endif
#ifndef QD_WIDEST_VECTORS
#define QD_WIDEST_VECTORS
#endif

template <typename TOperation>
QD_WIDEST_VECTORS void BlockLoop(std::uint64_t* destination, const std::uint64_t* source,
                                 std::size_t count, TOperation operation) {
  for (std::size_t i = 0; i < count; ++i) {
    destination[i] = operation(destination[i], source[i]);
  }
}

QD_WIDEST_VECTORS void InvertLoop(std::uint64_t* destination, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    destination[i] = ~destination[i];
  }
}

} // namespace

template <typename TOperation> void TMask::Combine(const TMask& source, TOperation operation) {
  if (source.FWidth == FWidth && source.FHeight == FHeight) {
    BlockLoop(FBits.get(), source.FBits.get(), WordCount(FWordsPerRow, FHeight), operation);
    return;
  }
  // Sizes differ only through a caller's mistake; go pixel by pixel.
  for (std::int32_t y = 0; y < FHeight; ++y) {
    for (std::int32_t x = 0; x < FWidth; ++x) {
      const std::uint64_t d = Pixel(x, y) ? 1 : 0;
      const std::uint64_t s = source.Pixel(x, y) ? 1 : 0;
      SetPixel(x, y, (operation(d, s) & 1U) != 0);
    }
  }
}

void TMask::Invert() { InvertLoop(FBits.get(), WordCount(FWordsPerRow, FHeight)); }

void TMask::Apply(TMaskOperation operation, const TMask& source) {
  using W = std::uint64_t;
  switch (operation) {
  case moAnd:
    Combine(source, [](W d, W s) { return d & s; });
    break;
  case moOr:
    Combine(source, [](W d, W s) { return d | s; });
    break;
  case moXor:
    Combine(source, [](W d, W s) { return d ^ s; });
    break;
  case moXnor:
    Combine(source, [](W d, W s) { return ~(d ^ s); });
    break;
  case moErase:
    Combine(source, [](W d, W s) { return s & ~d; });
    break;
  case moNand:
    Combine(source, [](W d, W s) { return ~(d & s); });
    break;
  case moNor:
    Combine(source, [](W d, W s) { return ~(d | s); });
    break;
  case moOrNot:
    Combine(source, [](W d, W s) { return d | ~s; });
    break;
  }
}

void InvertMask(TMask& mask) { mask.Invert(); }

namespace {

// Black is true, so the bitwise operation of each operator is the dual of
// its truth function. The negated forms serve a negation folded into its
// operand (see TPictureCombiner).
void ApplyOperator(TBinaryOperator op, bool negate, TMask& destination, const TMask& source) {
  switch (op) {
  case boOr: // union of the black regions
    destination.Apply(negate ? moNand : moAnd, source);
    break;
  case boAnd: // intersection of the black regions
    destination.Apply(negate ? moNor : moOr, source);
    break;
  case boXor: // inverting both inputs keeps XOR, so the result is inverted
    destination.Apply(negate ? moXor : moXnor, source);
    break;
  case boEqu: // white exactly where the operands differ
    destination.Apply(negate ? moXnor : moXor, source);
    break;
  case boImp: // white only where Left is true and Right false
    destination.Apply(negate ? moOrNot : moErase, source);
    break;
  case boNand: // outside the intersection of the black regions
    destination.Apply(negate ? moOr : moNor, source);
    break;
  case boNor: // outside the union of the black regions
    destination.Apply(negate ? moAnd : moNand, source);
    break;
  default:
    destination.Fill(!negate);
    break;
  }
}

} // namespace

std::unique_ptr<TMask> CombineMasks(TBinaryOperator op, std::unique_ptr<TMask> destination,
                                    std::unique_ptr<TMask> source) {
  if (destination == nullptr) {
    return nullptr;
  }
  if (source == nullptr) {
    const TMask white(destination->Width(), destination->Height());
    ApplyOperator(op, false, *destination, white);
  } else {
    ApplyOperator(op, false, *destination, *source);
  }
  return destination; // source is freed on return
}

// ---- TPictureCombiner

namespace {

// Post-order pass numbering the nodes and recording, for every subtree, its
// node count and the masks its walk needs (Sethi-Ullman numbers).
class TMaskNeedCounter final : public TExpressionVisitor {
public:
  std::vector<std::int32_t> Need;
  std::vector<std::int32_t> Size;

  QD_DEEP_RECURSION void Walk(const TExpression* node) {
    if (node != nullptr) {
      node->Accept(*this);
    } else {
      Leaf();
    }
  }

  QD_DEEP_RECURSION void VisitBinary(const TBinaryExpression& node) override {
    Walk(node.Left.get());
    const std::size_t left = Need.size() - 1;
    Walk(node.Right.get());
    const std::size_t right = Need.size() - 1;
    const std::int32_t l = Need[left];
    const std::int32_t r = Need[right];
    Need.push_back(l == r ? l + 1 : std::max(l, r));
    Size.push_back(Size[left] + Size[right] + 1);
  }

  QD_DEEP_RECURSION void VisitUnary(const TUnaryExpression& node) override {
    Walk(node.Operand.get());
    Need.push_back(Need.back());
    Size.push_back(Size.back() + 1);
  }

  void VisitConstant(const TConstantExpression&) override { Leaf(); }
  void VisitVariable(const TVariableExpression&) override { Leaf(); }

private:
  void Leaf() {
    Need.push_back(1);
    Size.push_back(1);
  }
};

} // namespace

// Brackets every visit, so the outermost one (whichever node the caller
// starts from) prepares the walk and tidies up after it.
class TPictureCombiner::TWalkScope {
public:
  TWalkScope(TPictureCombiner& combiner, const TExpression& node) : FCombiner(combiner) {
    if (FCombiner.FDepth == 0) {
      FCombiner.BeginWalk(node);
    }
    ++FCombiner.FDepth;
  }
  ~TWalkScope() {
    if (--FCombiner.FDepth == 0) {
      FCombiner.EndWalk();
    }
  }
  TWalkScope(const TWalkScope&) = delete;
  TWalkScope& operator=(const TWalkScope&) = delete;

private:
  TPictureCombiner& FCombiner;
};

TPictureCombiner::TPictureCombiner(const TNames& names, const TCircles& circles, std::int32_t width,
                                   std::int32_t height)
    : Mask(NewMask(width, height)), Names(names), Circles(circles), FWidth(width), FHeight(height) {
}

TPictureCombiner::~TPictureCombiner() = default;

std::unique_ptr<TMask> TPictureCombiner::NewMask(std::int32_t width, std::int32_t height) const {
  return std::make_unique<TMask>(width, height);
}

void TPictureCombiner::BeginWalk(const TExpression& root) {
  TMaskNeedCounter counter;
  root.Accept(counter);
  FNeed = std::move(counter.Need);
  FSize = std::move(counter.Size);
  FIndex = static_cast<std::int32_t>(FNeed.size()) - 1;
  FNegate = false;
  // Every visit overwrites its whole mask, so a caller who took Mask away
  // gets a new one without a fill.
  if (Mask == nullptr) {
    Mask = TMask::NewUnfilled(FWidth, FHeight);
  }
}

void TPictureCombiner::EndWalk() {
  FSpare.clear();
  FNeed.clear();
  FSize.clear();
}

QD_DEEP_RECURSION void TPictureCombiner::Walk(const TExpression* node, std::int32_t index) {
  FIndex = index;
  if (node != nullptr) {
    node->Accept(*this);
  } else {
    Mask->Fill(!FNegate); // the false constant
  }
}

// Every visit writes all of its mask, so a fresh operand mask needs no fill:
// a reused one or a new one without the clearing pass.
std::unique_ptr<TMask> TPictureCombiner::FreshMask(const TMask& like) {
  if (!FSpare.empty()) {
    std::unique_ptr<TMask> mask = std::move(FSpare.back());
    FSpare.pop_back();
    return mask;
  }
  return TMask::NewUnfilled(like.Width(), like.Height());
}

void TPictureCombiner::CombineInto(TBinaryOperator op, bool negate,
                                   std::unique_ptr<TMask> destination,
                                   std::unique_ptr<TMask> source) {
  ApplyOperator(op, negate, *destination, *source);
  FSpare.push_back(std::move(source));
  Mask = std::move(destination);
}

QD_DEEP_RECURSION void TPictureCombiner::VisitBinary(const TBinaryExpression& node) {
  TWalkScope scope(*this, node);
  const bool negate = FNegate;
  FNegate = false; // the operands are walked as they are
  const std::int32_t right = FIndex - 1;
  const std::int32_t left = right - FSize[right];
  if (FNeed[right] > FNeed[left]) {
    // The heavier Right goes first into the current mask and waits; Left
    // follows in a fresh one and is still the destination.
    Walk(node.Right.get(), right);
    std::unique_ptr<TMask> rightMask = std::move(Mask);
    Mask = FreshMask(*rightMask);
    Walk(node.Left.get(), left);
    CombineInto(node.Operator, negate, std::move(Mask), std::move(rightMask));
  } else {
    Walk(node.Left.get(), left);
    std::unique_ptr<TMask> leftMask = std::move(Mask);
    Mask = FreshMask(*leftMask);
    Walk(node.Right.get(), right);
    CombineInto(node.Operator, negate, std::move(leftMask), std::move(Mask));
  }
  FNegate = negate;
}

QD_DEEP_RECURSION void TPictureCombiner::VisitUnary(const TUnaryExpression& node) {
  TWalkScope scope(*this, node);
  const bool negate = FNegate;
  FNegate = !negate;
  Walk(node.Operand.get(), FIndex - 1);
  FNegate = negate;
}

void TPictureCombiner::VisitConstant(const TConstantExpression& node) {
  TWalkScope scope(*this, node);
  Mask->Fill(node.Value == FNegate);
}

void TPictureCombiner::VisitVariable(const TVariableExpression& node) {
  TWalkScope scope(*this, node);
  if (node.Index < 0 || static_cast<std::size_t>(node.Index) >= Circles.size()) {
    Mask->Fill(!FNegate);
    return;
  }
  const TCircle& c = Circles[static_cast<std::size_t>(node.Index)];
  Mask->FillDisc(static_cast<std::int64_t>(c.X) + c.OffsetX,
                 static_cast<std::int64_t>(c.Y) + c.OffsetY, c.Radius, FNegate);
}

} // namespace qd
