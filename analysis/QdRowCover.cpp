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
  TExpander(const TRowCoverTask& task, TLimit& limit, bool abandon)
      : F(task.Upper), On(task.On), FOnRows(task.OnRows), FDropRedundant(task.DropRedundant),
        FLimit(limit), FAbandon(abandon) {}

  // Empty when given up.
  TRowCover Cover() {
    // Room for the longest cover at once: a list that grew by doubling would
    // hold its old and new copies together at its peak, and what is never
    // filled is never resident.
    FCubes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(FOnRows, MaxCoverTerms)));
    const std::size_t piece = std::min(F.Words(), PieceWords);
    for (std::size_t first = 0; first < F.Words(); first += piece) {
      if (!AssignZeros(FCovered, piece, FAbandon ? FLimit.StopOnly() : TWorkControl{}))
        return {};
      FFirst = first;
      // The rows of this piece that the cubes of the pieces before took in.
      for (const TCube& cube : FCubes)
        Mark(cube);
      switch (CoverPiece()) {
      case TPiece::Covered:
        break;
      case TPiece::Full:
        return {std::move(FCubes), false};
      case TPiece::GivenUp:
        return {};
      }
    }
    if (FDropRedundant && !FLimit.Stopped())
      DropRedundant();
    return {std::move(FCubes), true};
  }

private:
  enum class TPiece { Covered, Full, GivenUp };

  // Each row of the piece left open grows into a cube, until the cover has
  // as many terms as it may hold.
  TPiece CoverPiece() {
    const std::uint32_t all = (std::uint32_t{1} << F.VariableCount()) - 1;
    for (std::size_t i = 0; i < FCovered.size(); ++i) {
      const std::size_t w = FFirst + i;
      for (std::uint64_t open = On.Word(w); (open &= ~FCovered[i]) != 0;) {
        if (FCubes.size() == MaxCoverTerms)
          return TPiece::Full;
        TCube cube{all, static_cast<std::uint32_t>((w << 6) | std::countr_zero(open))};
        Grow(cube);
        if (GivenUp())
          return TPiece::GivenUp;
        Mark(cube);
        FCubes.push_back(cube);
        ReportProgress();
      }
    }
    return TPiece::Covered;
  }

  bool GivenUp() const { return FAbandon && FLimit.Stopped(); }

  // While the budget lasts, the share of it spent, as every search against
  // it reports: the rows covered had run ahead to 1 while the bound after
  // the cover still took the rest of the budget. Past the budget, or
  // without one, the share of the rows covered takes the rest.
  void ReportProgress() {
    if (FLimit.Timed() && !FLimit.Over())
      return;
    const double from = FLimit.Timed() ? BudgetShare : 0;
    FLimit.Report(from +
                  (1 - from) * static_cast<double>(FCoveredRows) / static_cast<double>(FOnRows));
  }

  void Grow(TCube& cube) {
    const std::int32_t n = FLimit.Expired() ? std::min(F.VariableCount(), 6) : F.VariableCount();
    for (std::int32_t bit = 0; bit < n && !GivenUp(); ++bit) {
      const std::uint32_t drop = std::uint32_t{1} << bit;
      const TCube wider{cube.Care & ~drop, cube.Value & ~drop};
      if (Inside(wider, F))
        cube = wider;
    }
  }

  // The cube's rows in the piece, marked covered.
  QD_POPCNT_CLONES void Mark(const TCube& cube) {
    const std::uint64_t mask = LowMask(cube, F.VariableCount());
    ForCubeWordsIn(cube, F.VariableCount(), FFirst, FCovered.size(), [&](std::size_t w) {
      std::uint64_t& covered = FCovered[w - FFirst];
      if (const std::uint64_t fresh = mask & On.Word(w) & ~covered) {
        covered |= fresh;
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
  // The covered rows of one piece of the table at a time, the words from
  // FFirst on: at 30 variables 8 MB, not a second table of 128 MB. Every
  // row before the piece is covered, and the cubes' rows past it are marked
  // when their piece comes, so the cover is the one a whole table gives.
  static constexpr std::size_t PieceWords = std::size_t{1} << 20;
  TWords FCovered;
  std::size_t FFirst = 0;
  std::uint64_t FCoveredRows = 0;
  TCubes FCubes;
};

} // namespace

TRowCover CoverFromRows(const TRowCoverTask& task, TLimit& limit, bool abandon) {
  return TExpander(task, limit, abandon).Cover();
}

} // namespace qd
