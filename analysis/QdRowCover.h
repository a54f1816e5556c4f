// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A cover that needs no list of primes, grown from the rows: the starting
// point of the minimiser and its answer where primes are out of reach.
#pragma once

#include "analysis/QdCubeRows.h"
#include "analysis/QdMinimizeLimit.h"

namespace qd {

// Terms a cover grown from the rows may hold: 8 MB of them.
inline constexpr std::size_t MaxCoverTerms = std::size_t{1} << 20;

struct TRowCover {
  TCubes Cubes;
  bool Whole = true; // false when MaxCoverTerms cut it short: some rows are left
};

struct TRowCoverTask {
  TRowSet Upper;        // the rows a cube may take in
  TRowSet On;           // the rows to cover
  std::uint64_t OnRows; // their number
  bool DropRedundant;   // cubes that others cover are dropped (a count per row)
};

// Each row not yet covered grows into a prime of Upper by dropping literals,
// then cubes that others cover are dropped. Once the limit is over it either
// gives up (abandon: no cubes) or grows cubes only inside their 64-row word,
// a few operations per cube. Its progress is the limit's while its budget
// lasts; past it the share of the rows covered takes the rest.
TRowCover CoverFromRows(const TRowCoverTask& task, TLimit& limit, bool abandon);

} // namespace qd
