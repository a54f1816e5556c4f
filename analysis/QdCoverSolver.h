// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The cheapest cover of a covering problem: fewest columns, then fewest
// literals, by reductions and branch and bound.
#pragma once

#include "analysis/QdCoverMatrix.h"
#include "analysis/QdMinimizeLimit.h"

namespace qd {

// The chosen columns; exact when the limit did not cut the search short.
std::vector<std::int32_t> SolveCover(const TCoverMatrix& matrix, TLimit& limit, bool& exact);

} // namespace qd
