// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdCubeRows.h"

#include <bit>

#include "analysis/QdPopCount.h"

namespace qd {

QD_POPCNT_CLONES std::uint64_t CountRows(const TRowSet& rows) {
  std::uint64_t count = 0;
  for (std::size_t w = 0; w < rows.Words(); ++w)
    count += static_cast<std::uint64_t>(std::popcount(rows.Word(w)));
  return count;
}

TTruthVector Materialized(const TRowSet& rows) {
  TTruthVector out(rows.VariableCount());
  // Word has already applied the negation, so the copy needs no flag of its own.
  for (std::size_t w = 0; w < rows.Words(); ++w)
    out.Words[w] = rows.Word(w);
  return out;
}

std::uint64_t LowMask(const TCube& cube, std::int32_t variables) {
  // Under six variables only the low 2^n bits are rows: n = 2 gives 0xF. Six needs the full mask
  // apart, as a shift by 64 is undefined.
  std::uint64_t mask =
      variables >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1 << variables)) - 1;
  // With n = 2, Care 3 and Value 2, 0xF becomes 0x5, then 0x4: row 2 alone.
  for (std::int32_t bit = 0; bit < 6 && bit < variables; ++bit)
    if (cube.Care >> bit & 1)
      mask &= (cube.Value >> bit & 1) ? ~LowZero[bit] : LowZero[bit];
  return mask;
}

bool Meets(const TCube& cube, const TRowSet& rows) {
  const std::uint64_t mask = LowMask(cube, rows.VariableCount());
  bool meets = false;
  ForCubeWords(cube, rows.VariableCount(), [&](std::size_t w) {
    // The walk stops at the first hit, so the last word's result is the answer.
    meets = (rows.Word(w) & mask) != 0;
    return !meets;
  });
  return meets;
}

bool Inside(const TCube& cube, const TRowSet& rows) {
  const std::uint64_t mask = LowMask(cube, rows.VariableCount());
  bool inside = true;
  ForCubeWords(cube, rows.VariableCount(), [&](std::size_t w) {
    // The complement also sets bits past a small table's rows; mask drops them.
    inside = (~rows.Word(w) & mask) == 0;
    return inside;
  });
  return inside;
}

} // namespace qd
