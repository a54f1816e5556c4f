// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdCoverImprove.h"

#include <algorithm>
#include <bit>
#include <random>

namespace qd {

namespace {

// Shaken rounds in a row that save nothing before the search gives up.
constexpr int MaxStaleShakes = 20;

class TImprover {
public:
  TImprover(const TRowSet& upper, const TRowSet& on, TLimit& limit)
      : Upper(upper), On(on), N(upper.VariableCount()), FLimit(limit),
        FCovers(std::size_t{1} << N) {}

  TCubes Run(TCubes cover) {
    FCubes = std::move(cover);
    for (const TCube& cube : FCubes)
      Count(cube, 1);
    TCubes best = FCubes;
    // The rounds are deterministic: one that saves nothing has met a fixed point.
    while (!Late()) {
      Round();
      if (Late() || !Cheaper(FCubes, best))
        break;
      best = FCubes;
    }
    // From there, cubes of one size take their turns in a shuffled order,
    // which leads the reduce and expand steps elsewhere: on random functions
    // of 16 to 18 variables this saves about 8 % of the terms.
    FShake = true;
    for (int stale = 0; stale < MaxStaleShakes && !Late();) {
      Round();
      if (Late())
        break;
      if (Cheaper(FCubes, best)) {
        best = FCubes;
        stale = 0;
      } else {
        ++stale;
      }
    }
    return best;
  }

private:
  void Round() {
    Irredundant();
    Reduce();
    Expand();
    Irredundant();
  }

  // The cubes in a fresh order before a stable sort, once the rounds shake.
  void Shuffle() {
    if (FShake)
      std::shuffle(FCubes.begin(), FCubes.end(), FRandom);
  }

  // The rows of on in the cube.
  template <class TVisit> void ForRows(const TCube& cube, TVisit&& visit) const {
    ForCubeRows(cube, On, visit);
  }

  void Count(const TCube& cube, std::int32_t change) {
    ForRows(cube, [&](std::size_t row) { FCovers[row] += static_cast<std::uint32_t>(change); });
  }

  // Smallest cubes first: they are the likeliest to be covered by others, and
  // the ones that grow most.
  void OrderSmallestFirst() {
    Shuffle();
    std::stable_sort(FCubes.begin(), FCubes.end(),
                     [](const TCube& a, const TCube& b) { return a.Literals() > b.Literals(); });
  }

  void Irredundant() {
    OrderSmallestFirst();
    std::erase_if(FCubes, [&](const TCube& cube) {
      bool redundant = true;
      ForRows(cube, [&](std::size_t row) { redundant = redundant && FCovers[row] > 1; });
      if (redundant)
        Count(cube, -1);
      return redundant;
    });
  }

  // Each cube, largest first, becomes the smallest cube holding the rows
  // that only it covers, so that it can grow elsewhere.
  void Reduce() {
    Shuffle();
    std::stable_sort(FCubes.begin(), FCubes.end(),
                     [](const TCube& a, const TCube& b) { return a.Literals() < b.Literals(); });
    const std::uint32_t all = (std::uint32_t{1} << N) - 1;
    for (TCube& cube : FCubes) {
      if (Late())
        return;
      std::uint32_t ones = all, zeros = all;
      bool any = false;
      ForRows(cube, [&](std::size_t row) {
        if (FCovers[row] != 1)
          return;
        any = true;
        ones &= static_cast<std::uint32_t>(row);
        zeros &= ~static_cast<std::uint32_t>(row);
      });
      if (!any) // covered by the others: the irredundant step drops it
        continue;
      const TCube smaller{(ones | zeros) & all, ones};
      ForRows(cube, [&](std::size_t row) {
        if (!smaller.Contains(row))
          --FCovers[row];
      });
      cube = smaller;
    }
  }

  // Each cube, smallest first, drops one literal at a time while it stays
  // inside upper: the one that takes in most rows that another cube alone
  // covers, then most rows.
  void Expand() {
    OrderSmallestFirst();
    for (TCube& cube : FCubes) {
      if (Late())
        return;
      for (;;) {
        std::uint32_t bestBit = 0;
        std::uint64_t bestLone = 0, bestRows = 0;
        for (std::uint32_t care = cube.Care; care != 0; care &= care - 1) {
          const std::uint32_t bit = care & (~care + 1);
          const TCube wider{cube.Care & ~bit, cube.Value & ~bit};
          if (!Inside(wider, Upper))
            continue;
          std::uint64_t lone = 0, rows = 0;
          ForRows(TCube{cube.Care, cube.Value ^ bit}, [&](std::size_t row) {
            ++rows;
            lone += FCovers[row] == 1 ? 1 : 0;
          });
          if (bestBit == 0 || lone > bestLone || (lone == bestLone && rows > bestRows)) {
            bestBit = bit;
            bestLone = lone;
            bestRows = rows;
          }
        }
        if (bestBit == 0)
          break;
        Count(TCube{cube.Care, cube.Value ^ bestBit}, 1);
        cube = TCube{cube.Care & ~bestBit, cube.Value & ~bestBit};
      }
    }
  }

  bool Late() {
    if (!FLate && (++FTicks & 15) == 0)
      FLate = FLimit.Over();
    return FLate;
  }

  const TRowSet Upper;
  const TRowSet On;
  const std::int32_t N;
  TLimit& FLimit;
  std::vector<std::uint32_t> FCovers;
  TCubes FCubes;
  std::uint32_t FTicks = 0;
  bool FLate = false;
  bool FShake = false;
  std::mt19937 FRandom{20270104}; // a fixed seed: the same cover for the same budget
};

} // namespace

bool Cheaper(const TCubes& a, const TCubes& b) {
  return a.size() != b.size() ? a.size() < b.size() : TotalLiterals(a) < TotalLiterals(b);
}

TCubes ImprovedCover(const TRowSet& upper, const TRowSet& on, TCubes cover, TLimit& limit) {
  if (upper.VariableCount() > MaxImproveVariables)
    return cover;
  return TImprover(upper, on, limit).Run(std::move(cover));
}

} // namespace qd
