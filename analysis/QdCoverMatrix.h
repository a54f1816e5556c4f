// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The covering problem of a minimal form: the rows to cover against the
// primes that cover them, as bit sets both ways, and bit-set helpers.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "analysis/QdCube.h"
#include "analysis/QdCubeRows.h"

namespace qd {

inline bool Test(const TWords& bits, std::size_t i) { return bits[i >> 6] >> (i & 63) & 1; }
inline void Clear(TWords& bits, std::size_t i) { bits[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
inline void Set(TWords& bits, std::size_t i) { bits[i >> 6] |= std::uint64_t{1} << (i & 63); }

template <class TVisit> void ForBits(const TWords& bits, TVisit&& visit) {
  for (std::size_t w = 0; w < bits.size(); ++w)
    for (std::uint64_t word = bits[w]; word != 0; word &= word - 1)
      visit((w << 6) | static_cast<std::size_t>(std::countr_zero(word)));
}

std::size_t CountAnd(const TWords& a, const TWords& b);
bool Any(const TWords& bits);
void AndNot(TWords& a, const TWords& b);

struct TCoverMatrix {
  std::size_t Rows = 0;
  std::size_t Columns = 0;
  std::vector<TWords> ColumnRows;
  std::vector<std::vector<std::int32_t>> RowColumns;
  std::vector<std::vector<std::int32_t>> ColumnRowList;
  std::vector<std::int64_t> Literals;

  // The rows of f against the primes; rows of a prime outside f are left out.
  TCoverMatrix(const TTruthVector& f, const TCubes& primes);
};

} // namespace qd
