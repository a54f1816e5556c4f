// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The cheapest cover of a covering problem of a few hundred rows, by branch
// and bound on its linear relaxation: a dual simplex over an explicit basis
// inverse, warm-started from node to node, branching on a fractional column.
// It closes the problems whose relaxation leaves a gap of several units,
// where the Lagrangian search of the cover solver needs ten to a hundred
// times more nodes. Every bound it prunes by is recomputed from the rows'
// prices alone, so rounding in the simplex can weaken a bound, never make it
// wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/QdMinimizeLimit.h"
#include "analysis/QdSparseCover.h"

namespace qd {

struct TLpCover {
  std::vector<std::uint32_t> Columns; // the cheapest cover found
  bool Proved = false;                // no cover costs less
  std::int64_t CostAtLeast = 0;       // what the bounds proved where the limit cut the search
};

// Cost holds a positive cost per column; with Count, covers take exactly that
// many columns. Incumbent is a cover (of Count columns where given); the
// result is it or a cheaper one.
TLpCover LpCover(const TSparseMatrix& matrix, const std::vector<std::int64_t>& cost,
                 std::optional<std::size_t> count, std::vector<std::uint32_t> incumbent,
                 TLimit& limit);

} // namespace qd
