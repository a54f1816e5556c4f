// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The branch and bound on the linear relaxation against plain search on
// covering problems small enough to search whole, with and without a count
// of columns; a stop before it starts; and the minimiser handing it a
// ten-variable form whose relaxation leaves a gap of seven literals.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "RandomFunction.h"
#include "analysis/QdLpCover.h"
#include "analysis/QdMinimize.h"

namespace qd {
namespace {

struct TProblem {
  TSparseMatrix Matrix;
  std::vector<std::int64_t> Cost;
};

// Each column covers two to five random rows and costs 1 to maxCost; the
// first columns give every row one of its own.
TProblem RandomProblem(std::size_t rows, std::size_t columns, std::int64_t maxCost,
                       std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<std::size_t> row(0, rows - 1), size(2, 5);
  std::uniform_int_distribution<std::int64_t> cost(1, maxCost);
  TProblem p;
  p.Matrix.RowCount = rows;
  for (std::size_t c = 0; c < columns; ++c) {
    std::vector<std::uint32_t> covered;
    if (c < rows)
      covered.push_back(static_cast<std::uint32_t>(c));
    for (std::size_t k = size(random); k > 0; --k)
      covered.push_back(static_cast<std::uint32_t>(row(random)));
    std::sort(covered.begin(), covered.end());
    covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
    p.Matrix.Rows.insert(p.Matrix.Rows.end(), covered.begin(), covered.end());
    p.Matrix.Start.push_back(p.Matrix.Rows.size());
    p.Cost.push_back(cost(random));
  }
  return p;
}

// The cheapest cover by trying every column on the open row with fewest,
// with at most count columns where given. With count the least number of
// columns, every cover that small is irredundant and so met by this search.
class TPlainCover {
public:
  TPlainCover(const TProblem& p, const std::vector<std::int64_t>& cost,
              std::optional<std::size_t> count)
      : P(p), FCost(cost), FCount(count), FCovered(p.Matrix.RowCount),
        FColumnsOf(p.Matrix.RowCount) {
    for (std::size_t c = 0; c < p.Matrix.ColumnCount(); ++c)
      for (std::size_t k = p.Matrix.Start[c]; k < p.Matrix.Start[c + 1]; ++k)
        FColumnsOf[p.Matrix.Rows[k]].push_back(c);
    Search(0);
  }
  std::int64_t Best = std::int64_t{1} << 40;
  std::vector<std::uint32_t> Cover;

private:
  void Search(std::int64_t cost) {
    if (cost >= Best || (FCount && FPath.size() > *FCount))
      return;
    std::size_t row = FCovered.size();
    for (std::size_t r = 0; r < FCovered.size(); ++r)
      if (FCovered[r] == 0 &&
          (row == FCovered.size() || FColumnsOf[r].size() < FColumnsOf[row].size()))
        row = r;
    if (row == FCovered.size()) {
      Best = cost;
      Cover = FPath;
      return;
    }
    for (const std::size_t c : FColumnsOf[row]) {
      Mark(c, 1);
      FPath.push_back(static_cast<std::uint32_t>(c));
      Search(cost + FCost[c]);
      FPath.pop_back();
      Mark(c, -1);
    }
  }
  void Mark(std::size_t c, int delta) {
    for (std::size_t k = P.Matrix.Start[c]; k < P.Matrix.Start[c + 1]; ++k)
      FCovered[P.Matrix.Rows[k]] += delta;
  }

  const TProblem& P;
  const std::vector<std::int64_t>& FCost;
  std::optional<std::size_t> FCount;
  std::vector<int> FCovered;
  std::vector<std::vector<std::size_t>> FColumnsOf;
  std::vector<std::uint32_t> FPath;
};

struct TLpCase {
  const char* Name;
  std::size_t Rows, Columns;
  std::int64_t MaxCost;
  bool Counted; // exactly the least number of columns, as in the literals stage
  int Count;
};

void PrintTo(const TLpCase& c, std::ostream* os) { *os << c.Name; }

std::int64_t CostOf(const TProblem& p, const std::vector<std::uint32_t>& cover) {
  std::int64_t cost = 0;
  for (const std::uint32_t c : cover)
    cost += p.Cost[c];
  return cost;
}

bool Covers(const TProblem& p, const std::vector<std::uint32_t>& cover) {
  std::vector<bool> covered(p.Matrix.RowCount);
  for (const std::uint32_t c : cover)
    for (std::size_t k = p.Matrix.Start[c]; k < p.Matrix.Start[c + 1]; ++k)
      covered[p.Matrix.Rows[k]] = true;
  return std::find(covered.begin(), covered.end(), false) == covered.end();
}

class LpCoverPlain : public testing::TestWithParam<TLpCase> {};

// The search starts from the least-columns cover where counted, else from
// every column.
TEST_P(LpCoverPlain, FindsAndProvesTheCheapestCover) {
  const TLpCase& c = GetParam();
  int improved = 0;
  for (int i = 0; i < c.Count; ++i) {
    const TProblem p = RandomProblem(c.Rows, c.Columns, c.MaxCost, 7000 + i);
    std::optional<std::size_t> count;
    std::vector<std::uint32_t> incumbent(c.Columns);
    for (std::size_t k = 0; k < c.Columns; ++k)
      incumbent[k] = static_cast<std::uint32_t>(k);
    if (c.Counted) {
      const TPlainCover fewest(p, std::vector<std::int64_t>(c.Columns, 1), std::nullopt);
      count = fewest.Cover.size();
      incumbent = fewest.Cover;
    }
    const TPlainCover best(p, p.Cost, count);
    const TWorkControl control;
    TLimit limit(control, std::nullopt);
    const TLpCover found = LpCover(p.Matrix, p.Cost, count, incumbent, limit);
    ASSERT_TRUE(found.Proved) << "problem " << i;
    EXPECT_TRUE(Covers(p, found.Columns)) << "problem " << i;
    if (count) {
      EXPECT_EQ(found.Columns.size(), *count) << "problem " << i;
    }
    EXPECT_EQ(CostOf(p, found.Columns), best.Best) << "problem " << i;
    EXPECT_EQ(found.CostAtLeast, best.Best) << "problem " << i;
    improved += best.Best < CostOf(p, incumbent) ? 1 : 0;
  }
  // The search had something to improve on, not only its start to prove.
  EXPECT_GT(improved, 0);
}

INSTANTIATE_TEST_SUITE_P(Random, LpCoverPlain,
                         testing::Values(TLpCase{"TwentyRowsOneCost", 20, 40, 1, false, 40},
                                         TLpCase{"ThirtyRowsFiveCosts", 30, 60, 5, false, 40},
                                         TLpCase{"ThirtyRowsCounted", 30, 60, 5, true, 40},
                                         TLpCase{"ThirtyFiveRowsCounted", 35, 70, 4, true, 20}),
                         [](const testing::TestParamInfo<TLpCase>& info) {
                           return info.param.Name;
                         });

// A stop before the first node keeps the start, proves nothing beyond it and
// claims no bound above the optimum.
TEST(LpCover, StopKeepsTheStartAndABoundBelowTheOptimum) {
  const TProblem p = RandomProblem(30, 60, 5, 11);
  std::vector<std::uint32_t> all(60);
  for (std::uint32_t k = 0; k < 60; ++k)
    all[k] = k;
  std::atomic<bool> stop{true};
  TWorkControl control{&stop, {}};
  TLimit limit(control, std::nullopt);
  const TLpCover found = LpCover(p.Matrix, p.Cost, std::nullopt, all, limit);
  EXPECT_FALSE(found.Proved);
  EXPECT_EQ(found.Columns, all);
  EXPECT_LE(found.CostAtLeast, TPlainCover(p, p.Cost, std::nullopt).Best);
}

// The 100th function of the benchmarks' pool of ten variables: the search
// by Lagrangian bounds alone took 13,000 nodes (2.1 s) on its fewest
// literals, the relaxation 1,071 against an optimum of 1,078 on its largest
// block. An integer-programming solver confirms 158 clauses and 1,258
// literals.
TEST(LpCover, MinimiserProvesAFormWithAWideGap) {
  std::mt19937_64 random(20261214 + 10);
  TTruthVector f(10);
  for (int i = 0; i < 100; ++i)
    for (std::uint64_t& word : f.Words)
      word = random() & f.ValidBits();
  const TMinimalForm cnf = MinimalCnf(f, Unhurried());
  ASSERT_TRUE(cnf.Exact);
  TTruthVector negation = f;
  for (std::uint64_t& word : negation.Words)
    word = ~word & f.ValidBits();
  ExpectCover(cnf.Terms, negation, negation);
  EXPECT_EQ(cnf.Terms.size(), 158u);
  EXPECT_EQ(TotalLiterals(cnf.Terms), 1258);
}

} // namespace
} // namespace qd
