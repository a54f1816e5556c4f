// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The relaxation's cover for covering problems past the exact search's
// table: a cover with no redundant column, whose bound never passes the
// exact optimum, close to it; and the minimiser's forms from it.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "RandomFunction.h"
#include "analysis/QdCoverMatrix.h"
#include "analysis/QdCoverSolver.h"
#include "analysis/QdMinimize.h"
#include "analysis/QdPrimes.h"
#include "analysis/QdSparseCover.h"

namespace qd {
namespace {

TSparseMatrix Sparse(const TCoverMatrix& m) {
  TSparseMatrix sparse;
  sparse.RowCount = m.Rows;
  for (const std::vector<std::int32_t>& rows : m.ColumnRowList) {
    for (const std::int32_t r : rows)
      sparse.Rows.push_back(static_cast<std::uint32_t>(r));
    sparse.Start.push_back(sparse.Rows.size());
  }
  return sparse;
}

// How many of the chosen columns cover each row.
std::vector<int> Counts(const TSparseMatrix& m, const std::vector<std::uint32_t>& columns) {
  std::vector<int> counts(m.RowCount);
  for (const std::uint32_t c : columns)
    for (std::size_t k = m.Start[c]; k < m.Start[c + 1]; ++k)
      ++counts[m.Rows[k]];
  return counts;
}

class SparseCoverExact : public testing::TestWithParam<TRandomCase> {};

// Without a budget the steps run until they stall, so the result does not
// hang on the machine's speed.
TEST_P(SparseCoverExact, CoversWithinAFewColumnsOfTheOptimumAndBoundsBelowIt) {
  const TRandomCase& c = GetParam();
  std::size_t above = 0, optimum = 0;
  for (std::uint64_t seed = c.Seed; seed < c.Seed + 6; ++seed) {
    const TTruthVector f = RandomFunction(c.Variables, seed, c.Density);
    const TCoverMatrix matrix(f, PrimeImplicants(f));
    TWorkControl control;
    TLimit exactLimit(control, std::nullopt);
    const TCoverSolution exact = SolveCover(matrix, exactLimit);
    ASSERT_TRUE(exact.Exact);
    const TSparseMatrix sparse = Sparse(matrix);
    TLimit limit(control, std::nullopt);
    const TSparseCover cover = SparseCover(sparse, limit, 1);
    const std::vector<int> counts = Counts(sparse, cover.Columns);
    for (std::size_t r = 0; r < sparse.RowCount; ++r)
      ASSERT_GT(counts[r], 0) << "seed " << seed << ", row " << r << " is left open";
    for (const std::uint32_t col : cover.Columns) {
      bool needed = false;
      for (std::size_t k = sparse.Start[col]; k < sparse.Start[col + 1]; ++k)
        needed = needed || counts[sparse.Rows[k]] == 1;
      EXPECT_TRUE(needed) << "seed " << seed << ", column " << col << " is redundant";
    }
    EXPECT_LE(cover.ColumnsAtLeast, exact.Columns.size()) << "seed " << seed;
    EXPECT_GE(cover.Columns.size(), exact.Columns.size()) << "seed " << seed;
    above += cover.Columns.size() - exact.Columns.size();
    optimum += exact.Columns.size();
  }
  // A greedy cover by most rows newly covered is 9 to 17 % above the
  // optimum at ten variables; the relaxation's is at it or a column above.
  EXPECT_LE(100 * above, 3 * optimum) << above << " columns above an optimum of " << optimum;
}

INSTANTIATE_TEST_SUITE_P(Functions, SparseCoverExact,
                         testing::Values(TRandomCase{"EightHalf", 8, 1, 0.5},
                                         TRandomCase{"NineSparse", 9, 1, 0.25},
                                         TRandomCase{"TenHalf", 10, 1, 0.5}));

// Sixteen variables, half the rows true: too many primes for the exact
// search's table. The form is the relaxation's cover made cheaper by the
// rounds; the relaxation bounds it within a few percent.
TEST(SparseCover, MinimiserCoversPastTheTableAndBoundsTheTerms) {
  const TTruthVector f = RandomFunction(16, 6, 0.5);
  const TMinimalForm dnf = MinimalDnf(f, Unhurried());
  EXPECT_FALSE(dnf.Exact);
  ASSERT_TRUE(dnf.Whole);
  ExpectCover(dnf.Terms, f, f);
  EXPECT_LE(dnf.TermsAtLeast, dnf.Terms.size());
  // Rows no implicant holds two of prove about a third fewer terms.
  EXPECT_LT(100 * dnf.Terms.size(), 112 * dnf.TermsAtLeast)
      << dnf.Terms.size() << " terms, at least " << dnf.TermsAtLeast;
}

// A stop before the first cover leaves none, which the minimiser reads as
// its cue to grow a cover from the rows.
TEST(SparseCover, StopBeforeAnyCoverGivesNone) {
  const TTruthVector f = RandomFunction(9, 3, 0.5);
  const TCoverMatrix matrix(f, PrimeImplicants(f));
  std::atomic<bool> stop{true};
  TWorkControl control{&stop, {}};
  TLimit limit(control, std::nullopt);
  EXPECT_TRUE(SparseCover(Sparse(matrix), limit, 1).Columns.empty());
}

} // namespace
} // namespace qd
