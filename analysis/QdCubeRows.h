// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of a cube in a truth vector, read a 64-row word at a time, and
// sets of rows that may stand for a vector's negation without a copy of it.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "analysis/QdCube.h"
#include "analysis/QdTruthVector.h"

namespace qd {

using TWords = std::vector<std::uint64_t>;

// Rows of a 64-row word whose row-number bit p is 0.
inline constexpr std::uint64_t LowZero[6] = {0x5555555555555555ull, 0x3333333333333333ull,
                                             0x0F0F0F0F0F0F0F0Full, 0x00FF00FF00FF00FFull,
                                             0x0000FFFF0000FFFFull, 0x00000000FFFFFFFFull};

// Words between two looks at the limit in a pass over a table.
inline constexpr std::size_t CheckWords = std::size_t{1} << 16;

constexpr std::size_t WordCount(std::int32_t variables) {
  return variables > 6 ? std::size_t{1} << (variables - 6) : 1;
}

// The rows of a truth vector, or of its negation.
struct TRowSet {
  const TTruthVector* F = nullptr;
  bool Negated = false;

  std::int32_t VariableCount() const { return F->VariableCount; }
  std::size_t Words() const { return F->Words.size(); }
  std::uint64_t Word(std::size_t w) const {
    return Negated ? ~F->Words[w] & F->ValidBits() : F->Words[w];
  }
  bool Row(std::uint64_t row) const { return F->Row(row) != Negated; }
};

std::uint64_t CountRows(const TRowSet& rows);
// The set as a vector of its own (a copy, or the negation).
TTruthVector Materialized(const TRowSet& rows);

// The rows of one 64-row word that agree with the cube on its first six bits.
std::uint64_t LowMask(const TCube& cube, std::int32_t variables);

// Calls visit(word) for every word the cube meets among the count words
// from first, where count is a power of two and first a multiple of it,
// until it returns false.
template <class TVisit>
void ForCubeWordsIn(const TCube& cube, std::int32_t n, std::size_t first, std::size_t count,
                    TVisit&& visit) {
  if (n <= 6) {
    visit(std::size_t{0});
    return;
  }
  const std::size_t words = std::size_t{1} << (n - 6);
  const std::size_t inside = count - 1;
  const std::size_t free = ~static_cast<std::size_t>(cube.Care >> 6) & (words - 1);
  const std::size_t value = cube.Value >> 6;
  if (((value ^ first) & ~free & ~inside & (words - 1)) != 0)
    return; // the cube misses these words
  const std::size_t base = first | (value & inside & ~free);
  const std::size_t freeInside = free & inside;
  std::size_t subset = 0;
  do {
    if (!visit(base | subset))
      return;
    subset = (subset - freeInside) & freeInside;
  } while (subset != 0);
}

// Calls visit(word) for every word the cube meets, until it returns false.
template <class TVisit> void ForCubeWords(const TCube& cube, std::int32_t n, TVisit&& visit) {
  ForCubeWordsIn(cube, n, 0, WordCount(n), visit);
}

// Calls visit(row) for every row of the set in the cube.
template <class TVisit> void ForCubeRows(const TCube& cube, const TRowSet& rows, TVisit&& visit) {
  const std::uint64_t mask = LowMask(cube, rows.VariableCount());
  ForCubeWords(cube, rows.VariableCount(), [&](std::size_t w) {
    for (std::uint64_t bits = mask & rows.Word(w); bits != 0; bits &= bits - 1)
      visit((w << 6) | static_cast<std::size_t>(std::countr_zero(bits)));
    return true;
  });
}

// Whether the cube takes in a row of the set.
bool Meets(const TCube& cube, const TRowSet& rows);
// Whether all rows of the cube are in the set.
bool Inside(const TCube& cube, const TRowSet& rows);

} // namespace qd
