// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The covering table (Квайнова импликантная таблица) worked by hand: the
// essential primes first, then rows and primes struck by dominance and the
// primes left alone on a row, repeated; what no rule decides is searched.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/QdCube.h"

namespace qd {

enum class TCoverReason {
  Essential,      // a prime: the only one on some row of the whole table
  RowDominated,   // a row struck: every prime of another open row covers it too
  PrimeDominated, // a prime struck: another covers all its open rows, with no more literals
  PrimeUseless,   // a prime struck: it covers no open row
  OnlyLeft,       // a prime: after the strikes, the only one left on some row
  Search,         // a prime of the cheapest cover of what no rule decides
};

struct TCoverStep {
  TCoverReason Reason = TCoverReason::Essential;
  std::size_t Prime = 0;            // the prime chosen or struck (no RowDominated)
  std::size_t Row = 0;              // the column: that forced the prime, or that was struck
  std::size_t By = 0;               // the dominating prime or column
  std::vector<std::size_t> Covered; // the open columns a chosen prime strikes out
};

// The covering table: Primes are its rows, Rows (the table's rows to cover)
// its columns; steps name them by index.
struct TCoverTable {
  TCubes Primes;                   // fewer literals first, then by their first row
  std::vector<std::uint64_t> Rows; // ascending
  std::vector<TCoverStep> Steps;
  std::vector<std::size_t> Chosen; // in the order chosen
  // What was left to the search, when something was: the open columns and
  // the primes still standing, and the column it branched on first.
  std::vector<std::size_t> SearchRows, SearchPrimes;
  std::size_t BranchRow = 0;
  bool SearchComplete = true; // false: the search hit its limit; Chosen is the best found
  bool FromEngine = false;    // the search kept the program's own cover of what was left

  bool Covers(std::size_t prime, std::size_t column) const {
    return Primes[prime].Contains(Rows[column]);
  }
};

// Works the table of the given primes over the given rows (ascending, at
// most 256, each in some prime). Engine: a minimal cover found elsewhere,
// or none; carried through the steps it starts the search, so that among
// covers as cheap the search ends on that one.
TCoverTable WorkCoverTable(TCubes primes, std::vector<std::uint64_t> rows, const TCubes& engine);

} // namespace qd
