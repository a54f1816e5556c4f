// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a system of functions is complete, by Post's criterion: it is
// unless all its functions lie in one of the classes T0, T1, S, M, L; and
// its minimal complete subsystems (bases).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/QdPost.h"

namespace qd {

// One function of the system with the names its witnesses use.
struct TSystemFunction {
  TTruthVector Values;
  TNames Names;
};

// Bases listed at most; the rest are counted.
inline constexpr std::size_t MaxListedBases = 1000;

struct TCompleteness {
  std::vector<std::array<TPostMembership, 5>> Classes; // per function
  bool Complete = false;
  std::vector<TPostClass> ClosedIn; // every class that holds all the functions
  // The minimal complete subsystems as indices into the system, fewest
  // functions first, then in the order of their indices.
  std::vector<std::vector<std::size_t>> Bases;
  std::uint64_t BasisCount = 0; // all of them, Bases holding the first MaxListedBases
};

TCompleteness CheckCompleteness(const std::vector<TSystemFunction>& system);

// "система полна", "не полна: все функции лежат в классе M", "… в классах T0, M".
std::string CompletenessVerdict(const TCompleteness& completeness);

} // namespace qd
