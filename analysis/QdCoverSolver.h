// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The cheapest cover of a covering problem: fewest columns, then fewest
// literals, by reductions and branch and bound.
#pragma once

#include "analysis/QdCoverMatrix.h"
#include "analysis/QdMinimizeLimit.h"

namespace qd {

struct TCoverSolution {
  std::vector<std::int32_t> Columns;
  bool Exact = false; // the limit did not cut the search short
  // No cover has fewer columns: the search's own count where it ended, the
  // bounds at the root of each block where it was cut.
  std::size_t ColumnsAtLeast = 0;
};

TCoverSolution SolveCover(const TCoverMatrix& matrix, TLimit& limit);

} // namespace qd
