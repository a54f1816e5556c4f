// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing two expressions: equivalence, following in each direction, and
// the first row on which they differ.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/QdTruthVector.h"

namespace qd {

enum class TCompareMethod : std::uint8_t { Table, Sat };

// The union of two expressions' names: the first's in its order, then the
// second's new ones. This is the column order of the comparison.
struct TNameUnion {
  TNames Names;
  std::vector<std::int32_t> SecondColumns; // column of each of the second's variables
};
TNameUnion UniteNames(const TNames& first, const TNames& second);

struct TComparison {
  TNames Variables;
  bool Equivalent = true;
  bool FirstImpliesSecond = true;
  bool SecondImpliesFirst = true;
  // When not equivalent: an assignment on which they differ (the first such
  // row in table order when compared by table, the solver's model otherwise)
  // and the two values there.
  std::optional<std::vector<bool>> Counterexample;
  std::optional<std::uint64_t> Row; // its row number, by table only
  bool FirstValue = false, SecondValue = false;
  TCompareMethod Method = TCompareMethod::Table;
};

// By the truth table up to MaxTableVariables columns, by the solver past it.
// Empty when stopped.
std::optional<TComparison> Compare(const TExpression& first, const TNames& firstNames,
                                   const TExpression& second, const TNames& secondNames,
                                   const TWorkControl& control = {});

// The same by the solver, whatever the number of variables.
std::optional<TComparison> CompareBySat(const TExpression& first, const TNames& firstNames,
                                        const TExpression& second, const TNames& secondNames,
                                        const TWorkControl& control = {});

} // namespace qd
