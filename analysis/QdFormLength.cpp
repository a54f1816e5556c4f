// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdFormLength.h"

#include <bit>

namespace qd {

namespace {

std::uint64_t CodePoints(const std::string& text) {
  std::uint64_t count = 0;
  for (const char c : text)
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Rows where f has the value and bit p of the row number is set.
std::uint64_t RowsWithBit(const TTruthVector& f, bool value, std::int32_t p) {
  std::uint64_t count = 0;
  const std::uint64_t valid = f.ValidBits();
  for (std::size_t w = 0; w < f.Words.size(); ++w) {
    const std::uint64_t rows = (value ? f.Words[w] : ~f.Words[w]) & valid;
    if (p < 6)
      count += static_cast<std::uint64_t>(std::popcount(rows & ColumnPatterns[p]));
    else if (w >> (p - 6) & 1)
      count += static_cast<std::uint64_t>(std::popcount(rows));
  }
  return count;
}

std::uint64_t RowsWithValue(const TTruthVector& f, bool value) {
  std::uint64_t count = 0;
  for (const std::uint64_t word : f.Words)
    count += static_cast<std::uint64_t>(std::popcount((value ? word : ~word) & f.ValidBits()));
  return count;
}

// One cube's literals joined by a three-character operator; "1" or "0" when empty.
std::uint64_t LiteralsLength(const TCube& cube, const TNames& names, bool negate) {
  if (cube.Care == 0)
    return 1;
  const auto n = static_cast<std::int32_t>(names.size());
  std::uint64_t length = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint32_t bit = std::uint32_t{1} << (n - 1 - i);
    if (cube.Care & bit)
      length += CodePoints(names[static_cast<std::size_t>(i)]) + 3 +
                (((cube.Value & bit) != 0) == negate);
  }
  return length - 3;
}

} // namespace

std::uint64_t PerfectFormLength(const TTruthVector& f, const TNames& names, bool value) {
  const std::uint64_t terms = RowsWithValue(f, value);
  const auto n = static_cast<std::int32_t>(names.size());
  if (terms == 0)
    return 0;
  if (n == 0)
    return 1;
  // Every term names each variable once, with " & " or " | " between them;
  // the СДНФ negates a variable where its bit is 0, the СКНФ where it is 1.
  std::uint64_t length = 3 * (terms - 1);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint64_t set = RowsWithBit(f, value, n - 1 - i);
    length +=
        terms * (CodePoints(names[static_cast<std::size_t>(i)]) + 3) + (value ? terms - set : set);
  }
  length -= 3 * terms;
  const bool bracket = !value && terms > 1 && n > 1;
  return length + (bracket ? 2 * terms : 0);
}

std::uint64_t DnfLength(const TCubes& terms, const TNames& names) {
  if (terms.empty())
    return 1;
  std::uint64_t length = 3 * (terms.size() - 1);
  for (const TCube& term : terms)
    length += LiteralsLength(term, names, false);
  return length;
}

std::uint64_t CnfLength(const TCubes& clauses, const TNames& names) {
  if (clauses.empty())
    return 1;
  std::uint64_t length = 3 * (clauses.size() - 1);
  for (const TCube& clause : clauses)
    length +=
        LiteralsLength(clause, names, true) + (clauses.size() > 1 && clause.Literals() > 1 ? 2 : 0);
  return length;
}

std::uint64_t ZhegalkinLength(const TTruthVector& coefficients, const TNames& names) {
  const std::uint64_t monomials = RowsWithValue(coefficients, true);
  if (monomials == 0)
    return 1;
  // The constant monomial is "1"; the others join their names with " & ".
  const auto n = static_cast<std::int32_t>(names.size());
  const bool constant = coefficients.Row(0);
  std::uint64_t length = 5 * (monomials - 1) + (constant ? 1 : 0);
  for (std::int32_t i = 0; i < n; ++i)
    length += RowsWithBit(coefficients, true, n - 1 - i) *
              (CodePoints(names[static_cast<std::size_t>(i)]) + 3);
  return length - 3 * (monomials - (constant ? 1 : 0));
}

} // namespace qd
