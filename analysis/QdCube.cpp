// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdCube.h"

#include <bit>

namespace qd {

namespace {

// Appends the literals of the cube in table order, joined by op.
void AppendLiterals(std::string& out, const TCube& cube, const TNames& names, bool negate,
                    const char* op) {
  const auto n = static_cast<std::int32_t>(names.size());
  bool first = true;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint32_t bit = std::uint32_t{1} << (n - 1 - i);
    if (!(cube.Care & bit))
      continue;
    if (!first)
      out += op;
    first = false;
    if (((cube.Value & bit) != 0) == negate)
      out += '!';
    out += names[static_cast<std::size_t>(i)];
  }
}

// Whether the variables that a brings in come first in table order before
// those that b brings in, read as lists in table order (a list before its
// extensions). Bits are variables, the highest first.
bool BringsInEarlier(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t differ = a ^ b;
  if (differ == 0)
    return false;
  const std::uint32_t first = std::bit_floor(differ);
  const std::uint32_t later = first - 1;
  // The lists agree down to `first`; the one holding it is earlier unless the
  // other ends there.
  return (a & first) ? (b & later) != 0 : (a & later) == 0;
}

} // namespace

// Greedy: all terms with nothing new, then the term whose new variables
// come first. Each pick of the second kind adds a variable, so there are at
// most 32 rounds over the terms.
std::int64_t TotalLiterals(const TCubes& cubes) {
  std::int64_t literals = 0;
  for (const TCube& cube : cubes)
    literals += cube.Literals();
  return literals;
}

TCubes InFirstUseOrder(const TCubes& terms) {
  TCubes ordered;
  ordered.reserve(terms.size());
  std::vector<bool> taken(terms.size());
  std::uint32_t seen = 0;
  while (ordered.size() < terms.size()) {
    std::size_t next = terms.size();
    for (std::size_t i = 0; i < terms.size(); ++i) {
      if (taken[i])
        continue;
      const std::uint32_t fresh = terms[i].Care & ~seen;
      if (fresh == 0) {
        ordered.push_back(terms[i]);
        taken[i] = true;
      } else if (next == terms.size() || BringsInEarlier(fresh, terms[next].Care & ~seen)) {
        next = i;
      }
    }
    if (next == terms.size())
      continue;
    ordered.push_back(terms[next]);
    taken[next] = true;
    seen |= terms[next].Care;
  }
  return ordered;
}

std::string ConjunctionText(const TCube& cube, const TNames& names) {
  if (cube.Care == 0)
    return "1";
  std::string out;
  AppendLiterals(out, cube, names, false, " & ");
  return out;
}

std::string ClauseText(const TCube& cube, const TNames& names) {
  if (cube.Care == 0)
    return "0";
  std::string out;
  AppendLiterals(out, cube, names, true, " | ");
  return out;
}

std::string DnfText(const TCubes& terms, const TNames& names) {
  if (terms.empty())
    return "0";
  std::string out;
  for (const TCube& term : InFirstUseOrder(terms)) {
    if (!out.empty())
      out += " | ";
    out += ConjunctionText(term, names);
  }
  return out;
}

std::string CnfText(const TCubes& clauses, const TNames& names) {
  if (clauses.empty())
    return "1";
  std::string out;
  for (const TCube& clause : InFirstUseOrder(clauses)) {
    if (!out.empty())
      out += " & ";
    const bool bracket = clauses.size() > 1 && clause.Literals() > 1;
    if (bracket)
      out += '(';
    out += ClauseText(clause, names);
    if (bracket)
      out += ')';
  }
  return out;
}

} // namespace qd
