// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The covering solver against plain search on covering problems small enough
// to search whole: its cover has the fewest columns, then the fewest
// literals, whatever the reductions, bounds and fixings did on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "RandomFunction.h"
#include "analysis/QdCoverMatrix.h"
#include "analysis/QdCoverSolver.h"
#include "analysis/QdPrimes.h"

namespace qd {
namespace {

struct TCost {
  std::size_t Columns = 0;
  std::int64_t Literals = 0;
  friend auto operator<=>(const TCost&, const TCost&) = default;
};

// The least cost of a cover, by trying every column on the open row with
// fewest.
class TPlainCover {
public:
  explicit TPlainCover(const TCoverMatrix& m) : M(m) {
    std::vector<std::int32_t> covered(m.Rows);
    Search(covered, {});
  }
  TCost Best{std::size_t{1} << 20, 0};

private:
  void Search(std::vector<std::int32_t>& covered, TCost cost) {
    if (cost >= Best)
      return;
    std::size_t row = M.Rows;
    for (std::size_t r = 0; r < M.Rows; ++r)
      if (covered[r] == 0 && (row == M.Rows || M.RowColumns[r].size() < M.RowColumns[row].size()))
        row = r;
    if (row == M.Rows) {
      Best = cost;
      return;
    }
    for (const std::int32_t c : M.RowColumns[row]) {
      const auto column = static_cast<std::size_t>(c);
      for (const std::int32_t r : M.ColumnRowList[column])
        ++covered[static_cast<std::size_t>(r)];
      Search(covered, {cost.Columns + 1, cost.Literals + M.Literals[column]});
      for (const std::int32_t r : M.ColumnRowList[column])
        --covered[static_cast<std::size_t>(r)];
    }
  }
  const TCoverMatrix& M;
};

// Every implicant of f: the primes and the cubes inside them, so columns
// dominate one another and differ in their literals.
TCubes Implicants(const TTruthVector& f) {
  TCubes cubes;
  for (const TCube& cube : AllCubes(f.VariableCount))
    if (Implicant(cube, f))
      cubes.push_back(cube);
  return cubes;
}

// A covering problem of random rows: each column covers a few of them and
// costs from one to five literals; every row has a column.
TCoverMatrix RandomMatrix(std::size_t rows, std::size_t columns, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  TCoverMatrix m(TTruthVector(0), {});
  m.Rows = rows;
  m.Columns = columns;
  m.ColumnRows.assign(columns, TWords((rows + 63) / 64));
  m.ColumnRowList.assign(columns, {});
  m.RowColumns.assign(rows, {});
  m.Literals.assign(columns, 0);
  std::uniform_int_distribution<std::size_t> row(0, rows - 1), size(2, 5);
  std::uniform_int_distribution<std::int64_t> literals(1, 5);
  for (std::size_t c = 0; c < columns; ++c) {
    m.Literals[c] = literals(random);
    for (std::size_t k = size(random); k > 0; --k)
      Set(m.ColumnRows[c], row(random));
    // Every row gets a column of its own.
    if (c < rows)
      Set(m.ColumnRows[c], c);
    ForBits(m.ColumnRows[c], [&](std::size_t r) {
      m.ColumnRowList[c].push_back(static_cast<std::int32_t>(r));
      m.RowColumns[r].push_back(static_cast<std::int32_t>(c));
    });
  }
  return m;
}

struct TSolverCase {
  const char* Name;
  std::int32_t Variables; // 0: a random covering problem of Rows rows
  double Density;
  bool AllImplicants; // columns are every implicant, not only the primes
  std::int32_t Count;
  std::size_t Rows = 0, Columns = 0;
};

void PrintTo(const TSolverCase& c, std::ostream* os) { *os << c.Name; }

TCoverMatrix Problem(const TSolverCase& c, std::int32_t i) {
  const std::uint64_t seed = 1000 * static_cast<std::uint64_t>(c.Variables + c.Rows) + i;
  if (c.Variables == 0)
    return RandomMatrix(c.Rows, c.Columns, seed);
  const TTruthVector f = RandomFunction(c.Variables, seed, c.Density);
  return TCoverMatrix(f, c.AllImplicants ? Implicants(f) : PrimeImplicants(f));
}

class CoverSolverPlain : public testing::TestWithParam<TSolverCase> {};

TEST_P(CoverSolverPlain, FindsTheLeastColumnsThenLiterals) {
  const TSolverCase& c = GetParam();
  for (std::int32_t i = 0; i < c.Count; ++i) {
    const TCoverMatrix m = Problem(c, i);
    const TWorkControl control;
    TLimit limit(control, std::nullopt);
    const TCoverSolution solution = SolveCover(m, limit);
    ASSERT_TRUE(solution.Exact);
    std::vector<bool> covered(m.Rows);
    TCost cost;
    for (const std::int32_t column : solution.Columns) {
      for (const std::int32_t r : m.ColumnRowList[static_cast<std::size_t>(column)])
        covered[static_cast<std::size_t>(r)] = true;
      ++cost.Columns;
      cost.Literals += m.Literals[static_cast<std::size_t>(column)];
    }
    EXPECT_EQ(std::count(covered.begin(), covered.end(), false), 0) << "function " << i;
    const TCost best = TPlainCover(m).Best;
    EXPECT_EQ(cost.Columns, best.Columns) << "function " << i;
    EXPECT_EQ(cost.Literals, best.Literals) << "function " << i;
    EXPECT_EQ(solution.ColumnsAtLeast, best.Columns) << "function " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Random, CoverSolverPlain,
    testing::Values(TSolverCase{"FiveAllImplicants", 5, 0.5, true, 150},
                    TSolverCase{"FiveDenseImplicants", 5, 0.7, true, 15},
                    TSolverCase{"SixPrimes", 6, 0.5, false, 60},
                    TSolverCase{"SixSparsePrimes", 6, 0.3, false, 60},
                    TSolverCase{"SetsOfThirtyRows", 0, 0, false, 60, 30, 60},
                    TSolverCase{"SetsOfThirtyFiveRows", 0, 0, false, 40, 35, 70}),
    [](const testing::TestParamInfo<TSolverCase>& info) { return info.param.Name; });

} // namespace
} // namespace qd
