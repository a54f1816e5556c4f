// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdZhegalkinTriangle.h"

namespace qd {

std::optional<TZhegalkinTriangle> ZhegalkinTriangle(const TTruthVector& f) {
  if (f.VariableCount > MaxTriangleVariables)
    return std::nullopt;
  TZhegalkinTriangle triangle;
  triangle.VariableCount = f.VariableCount;
  std::vector<bool> row(f.RowCount());
  for (std::uint64_t r = 0; r < f.RowCount(); ++r)
    row[r] = f.Row(r);
  triangle.Rows.push_back(row);
  // Each pass drops one digit, so 2^n values give 2^n rows. For a | b the rows are 0111, 100, 10
  // and 1; their first digits 0, 1, 1, 1 mean a xor b xor ab.
  while (row.size() > 1) {
    std::vector<bool> next(row.size() - 1);
    for (std::size_t i = 0; i + 1 < row.size(); ++i)
      next[i] = row[i] != row[i + 1];
    triangle.Rows.push_back(next);
    row = std::move(next);
  }
  return triangle;
}

} // namespace qd
