// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdCoverMatrix.h"

#include <algorithm>

#include "analysis/QdPopCount.h"

namespace qd {

// The covering search counts rows here more than anywhere.
QD_POPCNT_CLONES std::size_t CountAnd(const TWords& a, const TWords& b) {
  // The loop is bounded by a alone, so b needs at least as many words.
  std::size_t count = 0;
  for (std::size_t w = 0; w < a.size(); ++w)
    count += static_cast<std::size_t>(std::popcount(a[w] & b[w]));
  return count;
}

bool Any(const TWords& bits) {
  return std::any_of(bits.begin(), bits.end(), [](std::uint64_t w) { return w != 0; });
}

void AndNot(TWords& a, const TWords& b) {
  for (std::size_t w = 0; w < a.size(); ++w)
    a[w] &= ~b[w];
}

TCoverMatrix::TCoverMatrix(const TTruthVector& f, const TCubes& primes) : Columns(primes.size()) {
  // Maps a table row to its index among the true rows, counted in ascending order; -1 marks a row
  // that needs no cover.
  std::vector<std::int32_t> rowOf(f.RowCount(), -1);
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    if (f.Row(row))
      rowOf[row] = static_cast<std::int32_t>(Rows++);
  ColumnRows.assign(Columns, TWords((Rows + 63) / 64));
  RowColumns.resize(Rows);
  ColumnRowList.resize(Columns);
  for (std::size_t c = 0; c < Columns; ++c) {
    const TCube& prime = primes[c];
    Literals.push_back(prime.Literals());
    // RowCount is a power of two, so RowCount - 1 masks all the variables, and free keeps those
    // the prime leaves open.
    const std::uint32_t free = ~prime.Care & static_cast<std::uint32_t>(f.RowCount() - 1);
    std::uint32_t subset = 0;
    do {
      const std::int32_t at = rowOf[prime.Value | subset];
      // Steps to the next larger subset of free, wrapping to 0 after the last: free = 101 gives
      // 000, 001, 100, 101. It must come before the continue, which jumps straight to the loop
      // test.
      subset = (subset - free) & free;
      if (at < 0)
        continue; // an undefined row
      const auto row = static_cast<std::size_t>(at);
      Set(ColumnRows[c], row);
      // Columns are visited in ascending order, and so are the rows within a column, which leaves
      // both index lists sorted.
      RowColumns[row].push_back(static_cast<std::int32_t>(c));
      ColumnRowList[c].push_back(at);
    } while (subset != 0);
  }
}

} // namespace qd
