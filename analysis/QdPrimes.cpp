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

// Enumerates the cubes that are implicants by the sets D of variables they
// leave out. For each D the implicants form a function of the other
// variables: A_D(r) says the cube through r free in D lies inside f. Then
// A_{D+v} is A_D AND its copy with v flipped, with v dropped from the rows, and
// a cube is prime when no A_{D+v} holds on it, which is read word by word.
// The sets are walked depth first, each grown only by variables above its
// highest, so the memory is one table per depth, together about one more
// table, and every set with an implicant is visited once.
class TPrimeFinder {
public:
  TPrimeFinder(const TTruthVector& f, TLimit& limit, std::size_t maxKept)
      : F(f), N(f.VariableCount), FLimit(limit), FMaxKept(maxKept),
        FLevels(static_cast<std::size_t>(N) + 1) {}

  // False when the limit cut the enumeration short.
  bool Run() {
    Visit(F.Words.data(), N, 0, 0);
    return !FCut;
  }

  TCubes Primes;
  std::uint64_t Count = 0;

private:
  void Visit(const std::uint64_t* x, std::int32_t m, std::uint32_t dropped, std::int32_t firstP) {
    if (Cut())
      return;
    const std::uint32_t paired = Emit(x, m, dropped);
    if (m == 0)
      return; // no variable left to drop
    if ((paired >> firstP) == 0)
      return; // no child to build
    std::uint64_t* child = Level(N - m + 1);
    if (child == nullptr)
      return;
    const std::int32_t droppedCount = std::popcount(dropped);
    for (std::int32_t p = firstP; p < m && !Cut(); ++p)
      if ((paired >> p & 1) != 0 && Child(x, m, p, child))
        Visit(child, m - 1, dropped | (std::uint32_t{1} << (p + droppedCount)), p);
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

  // The rows of the count words from first whose cube widens along some
  // variable, into t; sets in paired the bit of each variable along which
  // one does. Variable by variable over a block of words, so that each loop
  // reads two runs of memory in order: word by word, the 24 partners of a
  // 30-variable table were 24 streams at once.
  QD_VECTOR_CLONES static void NotPrime(const std::uint64_t* x, std::int32_t m, std::size_t first,
                                        std::size_t count, std::uint64_t* t,
                                        std::uint32_t& paired) {
    const std::uint64_t* block = x + first;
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
    for (std::int32_t p = 6; p < m; ++p) {
      const std::size_t stride = std::size_t{1} << (p - 6);
      std::uint64_t any = 0;
      if (stride < count) { // the partners lie in the block
        for (std::size_t i = 0; i < count; ++i) {
          const std::uint64_t across = block[i] & block[i ^ stride];
          t[i] |= across;
          any |= across;
        }
      } else {
        const std::uint64_t* partner = x + (first ^ stride);
        for (std::size_t i = 0; i < count; ++i) {
          const std::uint64_t across = block[i] & partner[i];
          t[i] |= across;
          any |= across;
        }
      }
      paired |= any != 0 ? std::uint32_t{1} << p : 0;
    }
  }

  // A_{D+v} into out, v at position p among the remaining variables; true when not empty.
  bool Child(const std::uint64_t* x, std::int32_t m, std::int32_t p, std::uint64_t* out) const {
    const std::size_t words = WordCount(m);
    std::uint64_t any = 0;
    if (p >= 6) {
      const std::size_t half = std::size_t{1} << (p - 6);
      std::size_t j = 0;
      for (std::size_t base = 0; base < words; base += 2 * half)
        for (std::size_t i = base; i < base + half; ++i)
          any |= out[j++] = x[i] & x[i + half];
    } else if (m <= 6) {
      any = out[0] = GatherLow(PairAnd(x[0], p), p);
    } else {
      for (std::size_t j = 0; j < words / 2; ++j)
        any |= out[j] =
            GatherLow(PairAnd(x[2 * j], p), p) | (GatherLow(PairAnd(x[2 * j + 1], p), p) << 32);
    }
    return any != 0;
  }

  // Counts and keeps the primes of the set; returns the variables (by
  // position) along which some implicant widens: dropping any other leaves
  // no implicant, and its table need not be built.
  QD_POPCNT_CLONES std::uint32_t Emit(const std::uint64_t* x, std::int32_t m,
                                      std::uint32_t dropped) {
    std::uint32_t positions[32];
    std::int32_t count = 0;
    for (std::int32_t bit = 0; bit < N; ++bit)
      if (!(dropped >> bit & 1))
        positions[count++] = std::uint32_t{1} << bit;
    const std::uint32_t care = ((std::uint32_t{1} << N) - 1) & ~dropped;
    std::uint32_t paired = 0;
    const std::size_t words = WordCount(m);
    const std::size_t block = std::min(words, BlockWords);
    std::uint64_t widens[BlockWords];
    for (std::size_t first = 0; first < words && !(first % CheckWords == 0 && Cut());
         first += block) {
      NotPrime(x, m, first, block, widens, paired);
      for (std::size_t i = 0; i < block; ++i) {
        const std::uint64_t primes = x[first + i] & ~widens[i];
        Count += static_cast<std::uint64_t>(std::popcount(primes));
        for (std::uint64_t left = primes; left != 0 && Primes.size() < FMaxKept; left &= left - 1) {
          const std::uint64_t row =
              ((first + i) << 6) | static_cast<std::uint64_t>(std::countr_zero(left));
          std::uint32_t value = 0;
          for (std::int32_t p = 0; p < m; ++p)
            if (row >> p & 1)
              value |= positions[p];
          Primes.push_back({care, value});
        }
      }
    }
    return paired;
  }

  // Words read at a time by NotPrime: 8 KB, the block and its partner in
  // the first-level cache. A power of two dividing CheckWords.
  static constexpr std::size_t BlockWords = 1024;

  const TTruthVector& F;
  const std::int32_t N;
  TLimit& FLimit;
  const std::size_t FMaxKept;
  bool FCut = false;
  std::vector<TWords> FLevels; // A_D of the set being grown, one table per depth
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
