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
    const TWorkControl stop = FLimit.StopOnly();
    bool taken = true;
    for (std::int32_t depth = 1; depth <= N && taken; ++depth)
      taken = AssignZeros(FLevels[static_cast<std::size_t>(depth)], WordCount(N - depth), stop);
    if (taken)
      Visit(F.Words.data(), N, 0, 0);
    return taken && !FCut;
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
    std::uint64_t* child = FLevels[static_cast<std::size_t>(N - m + 1)].data();
    const std::int32_t droppedCount = std::popcount(dropped);
    for (std::int32_t p = firstP; p < m && !Cut(); ++p)
      if ((paired >> p & 1) != 0 && Child(x, m, p, child))
        Visit(child, m - 1, dropped | (std::uint32_t{1} << (p + droppedCount)), p);
  }

  bool Cut() {
    FCut = FCut || FLimit.Over();
    return FCut;
  }

  // The rows of word w whose cube widens along some variable; sets in
  // paired the bit of each variable along which one does.
  static std::uint64_t NotPrime(const std::uint64_t* x, std::int32_t m, std::size_t w,
                                std::uint32_t& paired) {
    std::uint64_t t = 0;
    for (std::int32_t p = 0; p < m && p < 6; ++p) {
      const std::uint64_t pair = PairAnd(x[w], p);
      t |= pair | (pair << (1 << p));
      paired |= pair != 0 ? std::uint32_t{1} << p : 0;
    }
    for (std::int32_t p = 6; p < m; ++p) {
      const std::uint64_t across = x[w ^ (std::size_t{1} << (p - 6))] & x[w];
      t |= across;
      paired |= across != 0 ? std::uint32_t{1} << p : 0;
    }
    return t & x[w];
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
    for (std::size_t w = 0; w < WordCount(m) && !(w % CheckWords == 0 && Cut()); ++w) {
      const std::uint64_t primes = x[w] & ~NotPrime(x, m, w, paired);
      Count += static_cast<std::uint64_t>(std::popcount(primes));
      for (std::uint64_t left = primes; left != 0 && Primes.size() < FMaxKept; left &= left - 1) {
        const std::uint64_t row = (w << 6) | static_cast<std::uint64_t>(std::countr_zero(left));
        std::uint32_t value = 0;
        for (std::int32_t p = 0; p < m; ++p)
          if (row >> p & 1)
            value |= positions[p];
        Primes.push_back({care, value});
      }
    }
    return paired;
  }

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
