// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A cover made cheaper by rounds of reduce, expand and irredundant: each
// cube shrinks to the rows only it covers, grows again towards the rows
// another cube alone covers, and cubes that others cover are dropped. For
// covers no search could reach: the rows are too many for a list of primes.
#pragma once

#include "analysis/QdCubeRows.h"
#include "analysis/QdMinimizeLimit.h"

namespace qd {

// Up to this many variables a count of covering cubes is kept per row: 4 MB.
inline constexpr std::int32_t MaxImproveVariables = 20;

// Fewer terms, then fewer literals.
bool Cheaper(const TCubes& a, const TCubes& b);

// The cheapest cover met in rounds that start from cover (cubes inside
// upper covering every row of on), until a round saves nothing, then in
// rounds that take the cubes in shuffled orders, until 20 in a row save
// nothing or the limit expires; never dearer than cover. Its cubes are primes of upper when the
// given ones were, and after any round that saved something.
TCubes ImprovedCover(const TRowSet& upper, const TRowSet& on, TCubes cover, TLimit& limit);

} // namespace qd
