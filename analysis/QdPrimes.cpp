// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdPrimes.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "analysis/QdCubeRows.h"
#include "analysis/QdPopCount.h"

namespace qd {

namespace {

// At the rows whose bit p (< 6) is 0: the row's bit AND its partner's.
std::uint64_t PairAnd(std::uint64_t x, std::int32_t p) { return x & (x >> (1 << p)) & LowZero[p]; }

// Packs the bits at rows whose bit p (< 6) is 0 into the low 32 bits, in order.
std::uint64_t GatherLow(std::uint64_t t, std::int32_t p) {
  for (std::int32_t j = p; j < 5; ++j)
    t = (t | (t >> (1 << j))) & LowZero[j + 1];
  return t;
}

// The widening rows of a block along each in-word variable below m (< 6
// or not), into t (set, not or-ed); sets in paired each variable along
// which one widens.
QD_VECTOR_CLONES void WidenInWord(const std::uint64_t* block, std::size_t count, std::int32_t m,
                                  std::uint64_t* t, std::uint32_t& paired) {
  for (std::size_t i = 0; i < count; ++i)
    t[i] = 0;
  for (std::int32_t p = 0; p < m && p < 6; ++p) {
    std::uint64_t any = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t pair = PairAnd(block[i], p);
      t[i] |= pair | (pair << (1 << p));
      any |= pair;
    }
    paired |= any != 0 ? std::uint32_t{1} << p : 0;
  }
}

// The rows of a block that widen along a variable to the partner block;
// true when some does.
QD_VECTOR_CLONES bool WidenAcross(const std::uint64_t* block, const std::uint64_t* partner,
                                  std::size_t count, std::uint64_t* t) {
  std::uint64_t any = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t across = block[i] & partner[i];
    t[i] |= across;
    any |= across;
  }
  return any != 0;
}

// The same where the partner of word i is word i ^ stride of the block.
QD_VECTOR_CLONES bool WidenWithin(const std::uint64_t* block, std::size_t count, std::size_t stride,
                                  std::uint64_t* t) {
  std::uint64_t any = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t across = block[i] & block[i ^ stride];
    t[i] |= across;
    any |= across;
  }
  return any != 0;
}

// Words read at a time: 8 KB, a block and its partner in the first-level
// cache. A power of two dividing CheckWords.
constexpr std::size_t BlockWords = 1024;

// A_D held in memory.
struct THeldSet {
  const std::uint64_t* X;
  const std::uint64_t* Block(std::size_t first, std::size_t, std::uint64_t*) const {
    return X + first;
  }
};

// Words [first, first + count) of A_{D+v}, v at position p among the m
// variables of the set x, into out; returns their OR. count is a power of
// two and first a multiple of it; low and high take x's blocks, BlockWords
// at a time, where x computes them.
template <class TSet>
std::uint64_t DeriveWords(const TSet& x, std::int32_t m, std::int32_t p, std::size_t first,
                          std::size_t count, std::uint64_t* out, std::uint64_t* low,
                          std::uint64_t* high) {
  if (m <= 6)
    return out[0] = GatherLow(PairAnd(x.Block(0, 1, low)[0], p), p);
  std::uint64_t any = 0;
  const std::size_t half = p >= 6 ? std::size_t{1} << (p - 6) : 0;
  if (half >= std::min(count, BlockWords / 2)) { // runs of x, half apart
    const std::size_t part = std::min({count, half, BlockWords});
    for (std::size_t done = 0; done < count; done += part) {
      const std::size_t at = first + done;
      const std::size_t from = ((at >> (p - 6)) << (p - 5)) | (at & (half - 1));
      const std::uint64_t* a = x.Block(from, part, low);
      const std::uint64_t* b = x.Block(from + half, part, high);
      for (std::size_t i = 0; i < part; ++i)
        any |= out[done + i] = a[i] & b[i];
    }
    return any;
  }
  // Words 2 first to 2 (first + count) of x, a block at a time; the pairs
  // half apart lie in one block.
  const std::size_t part = std::min(count, BlockWords / 2);
  for (std::size_t done = 0; done < count; done += part) {
    const std::uint64_t* a = x.Block(2 * (first + done), 2 * part, low);
    std::uint64_t* to = out + done;
    if (p >= 6) {
      for (std::size_t base = 0; base < 2 * part; base += 2 * half)
        for (std::size_t i = base; i < base + half; ++i)
          any |= * to++ = a[i] & a[i + half];
    } else {
      for (std::size_t i = 0; i < part; ++i)
        any |= to[i] =
            GatherLow(PairAnd(a[2 * i], p), p) | (GatherLow(PairAnd(a[2 * i + 1], p), p) << 32);
    }
  }
  return any;
}

// A_{D+v} not held but computed from its parent's blocks as it is read,
// where its table would be too large to hold beside the truth vector. A
// word costs two of the parent's, and the parent's own blocks, when it is
// computed too, go to low and high.
template <class TParent> struct TComputedSet {
  TParent X;
  std::int32_t M; // the parent's variables
  std::int32_t P; // v's position among them
  std::uint64_t* Low;
  std::uint64_t* High;
  const std::uint64_t* Block(std::size_t first, std::size_t count, std::uint64_t* buffer) const {
    DeriveWords(X, M, P, first, count, buffer, Low, High);
    return buffer;
  }
};

// How many of a set and the sets above it are computed.
template <class TSet> constexpr std::int32_t ComputedDepth = 0;
template <class TParent>
constexpr std::int32_t ComputedDepth<TComputedSet<TParent>> = ComputedDepth<TParent> + 1;

// Enumerates the cubes that are implicants by the sets D of variables they
// leave out. For each D the implicants form a function of the other
// variables: A_D(r) says the cube through r free in D lies inside f. Then
// A_{D+v} is A_D AND its copy with v flipped, with v dropped from the rows, and
// a cube is prime when no A_{D+v} holds on it, which is read a block of
// words at a time. The sets are walked depth first, each grown only by
// variables above its highest, so the memory is one table per depth,
// together about one more table, and every set with an implicant is
// visited once. A depth whose table would pass 16 MB is computed from the
// one above as it is read instead, so that beside a 30-variable table the
// walk holds a quarter of one (32 MB), not half.
class TPrimeFinder {
public:
  TPrimeFinder(const TTruthVector& f, TLimit& limit, std::size_t maxKept)
      : F(f), N(f.VariableCount), FLimit(limit), FMaxKept(maxKept),
        FLevels(static_cast<std::size_t>(N) + 1) {}

  // False when the limit cut the enumeration short.
  bool Run() {
    Visit(THeldSet{F.Words.data()}, N, 0, 0);
    return !FCut;
  }

  TCubes Primes;
  std::uint64_t Count = 0;

private:
  // A depth's table above this size is not held: at 30 variables the
  // first two depths are computed.
  static constexpr std::size_t MaxHeldLevelWords = std::size_t{1} << 21; // 16 MB
  static constexpr std::int32_t MaxComputedDepth = 2;
  static_assert(WordCount(MaxTableVariables - MaxComputedDepth - 1) <= MaxHeldLevelWords);

  template <class TSet>
  void Visit(const TSet& x, std::int32_t m, std::uint32_t dropped, std::int32_t firstP) {
    if (Cut())
      return;
    const std::uint32_t paired = Emit(x, m, dropped);
    if (m == 0 || (paired >> firstP) == 0)
      return; // no child to build
    const std::int32_t droppedCount = std::popcount(dropped);
    const auto with = [&](std::int32_t p) {
      return dropped | (std::uint32_t{1} << (p + droppedCount));
    };
    if constexpr (ComputedDepth<TSet> < MaxComputedDepth) {
      if (WordCount(m - 1) > MaxHeldLevelWords) {
        std::uint64_t* const parent = FParentBlocks[ComputedDepth<TSet>];
        for (std::int32_t p = firstP; p < m && !Cut(); ++p)
          if ((paired >> p & 1) != 0)
            Visit(TComputedSet<TSet>{x, m, p, parent, parent + BlockWords}, m - 1, with(p), p);
        return;
      }
    }
    std::uint64_t* child = Level(N - m + 1);
    if (child == nullptr)
      return;
    for (std::int32_t p = firstP; p < m && !Cut(); ++p)
      if ((paired >> p & 1) != 0 && Child(x, m, p, child))
        Visit(THeldSet{child}, m - 1, with(p), p);
  }

  // The table of a depth, taken when first needed: a function none of whose
  // implicants widens (parity) never takes the memory; null when stopped.
  std::uint64_t* Level(std::int32_t depth) {
    TWords& level = FLevels[static_cast<std::size_t>(depth)];
    if (level.empty() && !AssignZeros(level, WordCount(N - depth), FLimit.StopOnly())) {
      FCut = true;
      return nullptr;
    }
    return level.data();
  }

  bool Cut() {
    FCut = FCut || FLimit.Over();
    return FCut;
  }

  // Where a set's blocks, their partners and their prime rows go.
  struct TBuffers {
    std::uint64_t* Block;
    std::uint64_t* Partner;
    std::uint64_t* Rows;
    std::size_t Words;
  };

  // A computed set is read in longer blocks: its partners along the
  // variables whose stride lies inside a block are read from it, not
  // computed again.
  TBuffers Buffers(bool computed) {
    if (!computed)
      return {FBlock, FPartner, FPrimeRows, BlockWords};
    if (FComputedBlocks.empty())
      FComputedBlocks.resize(3 * ComputedBlockWords);
    std::uint64_t* const at = FComputedBlocks.data();
    return {at, at + ComputedBlockWords, at + 2 * ComputedBlockWords, ComputedBlockWords};
  }

  // The prime rows of the count words from first into t; sets in paired
  // the bit of each variable along which some row widens. Variable by
  // variable over a block of words, so that each loop reads two runs of
  // memory in order: word by word, the 24 partners of a 30-variable table
  // were 24 streams at once.
  template <class TSet>
  void PrimeRows(const TSet& x, std::int32_t m, std::size_t first, std::size_t count,
                 const TBuffers& buffers, std::uint32_t& paired) {
    std::uint64_t* const t = buffers.Rows;
    const std::uint64_t* block = x.Block(first, count, buffers.Block);
    WidenInWord(block, count, m, t, paired);
    for (std::int32_t p = 6; p < m; ++p) {
      const std::size_t stride = std::size_t{1} << (p - 6);
      if (stride < count) { // the partners lie in the block
        if (WidenWithin(block, count, stride, t))
          paired |= std::uint32_t{1} << p;
      } else if (WidenAcross(block, x.Block(first ^ stride, count, buffers.Partner), count, t)) {
        paired |= std::uint32_t{1} << p;
      }
    }
    for (std::size_t i = 0; i < count; ++i)
      t[i] = block[i] & ~t[i];
  }

  // A_{D+v} into out, v at position p among the remaining variables; true when not empty.
  template <class TSet>
  bool Child(const TSet& x, std::int32_t m, std::int32_t p, std::uint64_t* out) {
    const std::size_t words = WordCount(m - 1);
    const std::size_t chunk = std::min(words, BlockWords);
    std::uint64_t any = 0;
    for (std::size_t first = 0; first < words; first += chunk)
      any |= DeriveWords(x, m, p, first, chunk, out + first, FBlock, FPartner);
    return any != 0;
  }

  // Counts and keeps the primes of the set; returns the variables (by
  // position) along which some implicant widens: dropping any other leaves
  // no implicant, and its table need not be built.
  template <class TSet> std::uint32_t Emit(const TSet& x, std::int32_t m, std::uint32_t dropped) {
    std::uint32_t positions[32];
    std::int32_t count = 0;
    for (std::int32_t bit = 0; bit < N; ++bit)
      if (!(dropped >> bit & 1))
        positions[count++] = std::uint32_t{1} << bit;
    const std::uint32_t care = ((std::uint32_t{1} << N) - 1) & ~dropped;
    std::uint32_t paired = 0;
    const std::size_t words = WordCount(m);
    const TBuffers buffers = Buffers(ComputedDepth<TSet> > 0);
    const std::size_t block = std::min(words, buffers.Words);
    for (std::size_t first = 0; first < words && !(first % CheckWords == 0 && Cut());
         first += block) {
      PrimeRows(x, m, first, block, buffers, paired);
      Count += CountBits(buffers.Rows, block);
      for (std::size_t i = 0; i < block && Primes.size() < FMaxKept; ++i)
        for (std::uint64_t left = buffers.Rows[i]; left != 0 && Primes.size() < FMaxKept;
             left &= left - 1) {
          const std::uint64_t row =
              ((first + i) << 6) | static_cast<std::uint64_t>(std::countr_zero(left));
          std::uint32_t value = 0;
          for (std::int32_t p = 0; p < m; ++p)
            if (row >> p & 1)
              value |= positions[p];
          Primes.push_back({care, value});
        }
    }
    return paired;
  }

  QD_POPCNT_CLONES static std::uint64_t CountBits(const std::uint64_t* words, std::size_t count) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < count; ++i)
      bits += static_cast<std::uint64_t>(std::popcount(words[i]));
    return bits;
  }

  const TTruthVector& F;
  const std::int32_t N;
  TLimit& FLimit;
  const std::size_t FMaxKept;
  bool FCut = false;
  std::vector<TWords> FLevels; // A_D of the set being grown, one table per depth
  // A held set's prime rows, and the blocks of a computed parent while a
  // held child is derived from it. Each is used up before the search goes
  // deeper.
  std::uint64_t FBlock[BlockWords];
  std::uint64_t FPartner[BlockWords];
  std::uint64_t FPrimeRows[BlockWords];
  // A computed set's block, partner and prime rows.
  static constexpr std::size_t ComputedBlockWords = std::size_t{1} << 17; // 1 MB
  TWords FComputedBlocks;
  // The blocks of each computed set's parent, where that is computed too.
  std::uint64_t FParentBlocks[MaxComputedDepth][2 * BlockWords];
};

} // namespace

bool CubeListOrder(const TCube& a, const TCube& b) {
  if (a.Literals() != b.Literals())
    return a.Literals() < b.Literals();
  if (a.Value != b.Value)
    return a.Value < b.Value;
  return a.Care > b.Care;
}

TPrimeSearch FindPrimes(const TTruthVector& f, TLimit& limit, std::size_t maxKept) {
  TPrimeFinder finder(f, limit, maxKept);
  TPrimeSearch search;
  search.Counted = finder.Run();
  search.Count = finder.Count;
  search.Complete = search.Counted && finder.Count == finder.Primes.size();
  search.Primes = std::move(finder.Primes);
  return search;
}

TCubes PrimeImplicants(const TTruthVector& f, const TWorkControl& control,
                       std::optional<std::chrono::milliseconds> budget) {
  TPrimeSearch search = SearchPrimeImplicants(f, control, budget);
  return search.Complete ? std::move(search.Primes) : TCubes{};
}

TPrimeSearch SearchPrimeImplicants(const TTruthVector& f, const TWorkControl& control,
                                   std::optional<std::chrono::milliseconds> budget) {
  TLimit limit(control, budget);
  TPrimeSearch search = FindPrimes(f, limit, MaxKeptPrimes);
  if (search.Complete)
    std::sort(search.Primes.begin(), search.Primes.end(), CubeListOrder);
  return search;
}

} // namespace qd
