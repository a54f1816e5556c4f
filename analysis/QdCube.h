// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Product terms and clauses over the columns of a truth table, and their text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/QdCore.h"

namespace qd {

// A cube is a conjunction of literals (or, read as a clause, the disjunction of
// the opposite literals). Bits are numbered as in a row number: variable i of
// n is bit (n - 1 - i). A bit set in Care means the variable occurs; its bit
// in Value is 1 for the plain variable, 0 for its negation. Row r lies in the
// cube when (r & Care) == Value.
struct TCube {
  std::uint32_t Care = 0;
  std::uint32_t Value = 0;

  bool Contains(std::uint64_t row) const { return (row & Care) == Value; }
  std::int32_t Literals() const { return __builtin_popcount(Care); }
  friend bool operator==(const TCube&, const TCube&) = default;
};
using TCubes = std::vector<TCube>;

// The literals of all the cubes: the second cost of a minimal form.
std::int64_t TotalLiterals(const TCubes& cubes);

// "a & !b & c"; the empty cube is "1".
std::string ConjunctionText(const TCube& cube, const TNames& names);
// The clause that is false exactly on the cube's rows: "!a | b | !c"; the empty cube is "0".
std::string ClauseText(const TCube& cube, const TNames& names);
// The terms in the order a reader of the table expects: where some order of
// them lets the variables first appear in table order, one such order, so
// that the text parses back with the table's columns as they are. Terms
// that bring in no new variable keep their given order; so does the rest,
// where it can.
TCubes InFirstUseOrder(const TCubes& terms);

// Terms joined by " | " in InFirstUseOrder, each as ConjunctionText; no terms is "0".
std::string DnfText(const TCubes& terms, const TNames& names);
// Clauses joined by " & " in InFirstUseOrder, each bracketed when it has more
// than one literal; no clauses is "1".
std::string CnfText(const TCubes& clauses, const TNames& names);

} // namespace qd
