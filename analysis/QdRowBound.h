// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A lower bound on the cost of every cover that needs no list of primes:
// rows to cover, no two in one implicant, each need a term of their own.
#pragma once

#include "analysis/QdCubeRows.h"
#include "analysis/QdMinimizeLimit.h"

namespace qd {

// The bound is tried up to this many variables: it keeps a bit and a byte a
// row (4.5 MB at 22).
inline constexpr std::int32_t MaxRowBoundVariables = 22;

struct TRowBound {
  // Rows of on, no two in one implicant of upper: every cover has at least
  // this many terms.
  std::uint64_t Rows = 0;
  // The least literals of an implicant through each of them, summed: a cover
  // of exactly Rows terms has each of its terms through one of the rows, so
  // it has at least this many literals.
  std::int64_t Literals = 0;
};

// The rows are picked greedily, those with fewest neighbours in upper first;
// a row in very many implicants is passed over. Where the limit ends the
// walk, the rows picked so far are still a bound.
TRowBound IndependentRows(const TRowSet& upper, const TRowSet& on, TLimit& limit);

// Rows of on with no neighbour in upper: each is an implicant only by
// itself, so every cover gives it a term of its own. Counted until there are
// more than enough; the count gives up early, and is still a bound, where a
// stretch of the table at its start holds too few such rows to get there.
std::uint64_t IsolatedRows(const TRowSet& upper, const TRowSet& on, std::uint64_t enough,
                           TLimit& limit);

// Whether a cover meets the bound in both terms and literals, and so is minimal.
bool MeetsRowBound(const TCubes& cover, const TRowBound& bound);

} // namespace qd
