// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The cheapest cover of a small covering table, by branch and bound: what
// is left of the table once no rule of the hand method applies.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

namespace qd {

// The columns of a covering table of at most 8 variables.
using TCoverColumns = std::bitset<256>;

struct TCoverSearch {
  std::vector<std::size_t> Primes; // indices into the candidates
  bool Complete = true;            // false: stopped at its limit, Primes the best found
};

// Of the candidates (each the columns it covers and its literal count),
// the fewest that cover the open columns, fewest literals among those. A
// start cover, when given, is kept unless a strictly cheaper one is found.
TCoverSearch CheapestCover(const std::vector<TCoverColumns>& columns,
                           const std::vector<std::size_t>& literals, const TCoverColumns& open,
                           const std::vector<std::size_t>& start = {});

} // namespace qd
