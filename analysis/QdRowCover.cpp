// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdRowCover.h"

#include <algorithm>
#include <bit>

#include "analysis/QdPopCount.h"

namespace qd {

namespace {

class TExpander {
public:
  TExpander(const TRowCoverTask& task, TLimit& limit, bool abandon, double progressFrom)
      : F(task.Upper), On(task.On), FOnRows(task.OnRows), FDropRedundant(task.DropRedundant),
        FLimit(limit), FAbandon(abandon), FProgressFrom(progressFrom) {}

  // Empty when given up.
  TRowCover Cover() {
    if (!AssignZeros(FCovered, F.Words(), FAbandon ? FLimit.StopOnly() : TWorkControl{}))
      return {};
    // Room for the longest cover at once: a list that grew by doubling would
    // hold its old and new copies together at its peak, and what is never
    // filled is never resident.
    FCubes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(FOnRows, MaxCoverTerms)));
    const std::uint32_t all = (std::uint32_t{1} << F.VariableCount()) - 1;
    for (std::size_t w = 0; w < F.Words(); ++w)
      for (std::uint64_t open = On.Word(w); (open &= ~FCovered[w]) != 0;) {
        if (FCubes.size() == MaxCoverTerms)
          return {std::move(FCubes), false};
        TCube cube{all, static_cast<std::uint32_t>((w << 6) | std::countr_zero(open))};
        Grow(cube);
        if (GivenUp())
          return {};
        Mark(cube);
        FCubes.push_back(cube);
        FLimit.Report(FProgressFrom + (1 - FProgressFrom) * static_cast<double>(FCoveredRows) /
                                          static_cast<double>(FOnRows));
      }
    if (FDropRedundant && !FLimit.Stopped())
      DropRedundant();
    return {std::move(FCubes), true};
  }

private:
  bool GivenUp() const { return FAbandon && FLimit.Stopped(); }

  void Grow(TCube& cube) {
    const std::int32_t n = FLimit.Expired() ? std::min(F.VariableCount(), 6) : F.VariableCount();
    for (std::int32_t bit = 0; bit < n && !GivenUp(); ++bit) {
      const std::uint32_t drop = std::uint32_t{1} << bit;
      const TCube wider{cube.Care & ~drop, cube.Value & ~drop};
      if (Inside(wider, F))
        cube = wider;
    }
  }

  QD_POPCNT_CLONES void Mark(const TCube& cube) {
    const std::uint64_t mask = LowMask(cube, F.VariableCount());
    ForCubeWords(cube, F.VariableCount(), [&](std::size_t w) {
      if (const std::uint64_t fresh = mask & On.Word(w) & ~FCovered[w]) {
        FCovered[w] |= fresh;
        FCoveredRows += static_cast<std::uint64_t>(std::popcount(fresh));
      }
      return true;
    });
  }

  // The rows of on in the cube.
  template <class TVisit> void ForRows(const TCube& cube, TVisit&& visit) const {
    ForCubeRows(cube, On, visit);
  }

  void DropRedundant() {
    std::vector<std::uint32_t> covers(F.F->RowCount());
    for (const TCube& cube : FCubes)
      ForRows(cube, [&](std::size_t row) { ++covers[row]; });
    for (std::size_t i = FCubes.size(); i-- > 0;) {
      bool redundant = true;
      ForRows(FCubes[i], [&](std::size_t row) { redundant = redundant && covers[row] > 1; });
      if (!redundant)
        continue;
      ForRows(FCubes[i], [&](std::size_t row) { --covers[row]; });
      FCubes.erase(FCubes.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  const TRowSet F;
  const TRowSet On;
  const std::uint64_t FOnRows;
  const bool FDropRedundant;
  TLimit& FLimit;
  const bool FAbandon;
  const double FProgressFrom;
  TWords FCovered;
  std::uint64_t FCoveredRows = 0;
  TCubes FCubes;
};

} // namespace

TRowCover CoverFromRows(const TRowCoverTask& task, TLimit& limit, bool abandon,
                        double progressFrom) {
  return TExpander(task, limit, abandon, progressFrom).Cover();
}

} // namespace qd
