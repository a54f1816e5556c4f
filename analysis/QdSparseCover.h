// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A cover for covering problems too large for the table of bit rows that the
// exact search needs (from about 16 variables on): a Lagrangian relaxation
// of the rows, raised by subgradient steps over a sparse matrix, with a
// greedy cover from its reduced costs every few steps. Its bound on the
// columns holds for every cover.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/QdMinimizeLimit.h"

namespace qd {

// Column c covers the rows Rows[Start[c]] .. Rows[Start[c + 1] - 1], each
// below RowCount; every row has a column.
struct TSparseMatrix {
  std::size_t RowCount = 0;
  std::vector<std::size_t> Start{0};
  std::vector<std::uint32_t> Rows;

  std::size_t ColumnCount() const { return Start.size() - 1; }
};

struct TSparseCover {
  std::vector<std::uint32_t> Columns; // no column of it is redundant; empty when stopped first
  std::size_t ColumnsAtLeast = 0;     // no cover has fewer
};

// Steps until the limit is over, share of its budget is spent, the bound
// meets the cover or the steps stall.
TSparseCover SparseCover(const TSparseMatrix& matrix, TLimit& limit, double share);

} // namespace qd
