// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the rows of the truth table sit on a Karnaugh map: the first half of
// the variables (rounded down) runs down the side, the rest along the top,
// each in Gray-code order, so that neighbouring cells differ in one variable.
#pragma once

#include <cstdint>

namespace qd {

inline std::uint32_t Gray(std::uint32_t i) { return i ^ (i >> 1); }

inline std::uint32_t FromGray(std::uint32_t g) {
  std::uint32_t i = 0;
  for (; g != 0; g >>= 1)
    i ^= g;
  return i;
}

struct TKarnaughShape {
  std::int32_t RowBits = 0, ColumnBits = 0;
  explicit TKarnaughShape(std::int32_t variables)
      : RowBits(variables / 2), ColumnBits(variables - variables / 2) {}
  std::int32_t Rows() const { return std::int32_t{1} << RowBits; }
  std::int32_t Columns() const { return std::int32_t{1} << ColumnBits; }
  // The table row in map row r, column c.
  std::uint64_t Row(std::int32_t r, std::int32_t c) const {
    return (std::uint64_t{Gray(static_cast<std::uint32_t>(r))} << ColumnBits) |
           Gray(static_cast<std::uint32_t>(c));
  }
};

} // namespace qd
