// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Zhegalkin polynomial by the triangle, as a student writes it: the
// function's values on top, each next row the xors of neighbours, the left
// side the coefficients.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/QdTruthVector.h"

namespace qd {

// 64 values: the widest triangle that can still be read.
inline constexpr std::int32_t MaxTriangleVariables = 6;

struct TZhegalkinTriangle {
  std::int32_t VariableCount = 0;
  // Row 0 is the function's values in table order; row k has 2^n - k digits,
  // digit i the xor of digits i and i + 1 of row k - 1.
  std::vector<std::vector<bool>> Rows;

  // The left side: the digit starting row k is the coefficient of the
  // monomial of the variables whose bits are set in k (bits as in a row
  // number), k = 0 being the constant 1.
  bool Coefficient(std::size_t k) const { return Rows[k].front(); }
};

// Empty past MaxTriangleVariables.
std::optional<TZhegalkinTriangle> ZhegalkinTriangle(const TTruthVector& f);

} // namespace qd
