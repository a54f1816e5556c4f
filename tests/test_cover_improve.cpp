// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Rounds of reduce, expand and irredundant over a cover: what comes back is
// still a cover, of primes, never dearer, and the minimiser uses them where
// no list of primes can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "RandomFunction.h"
#include "analysis/QdCoverImprove.h"
#include "analysis/QdMinimize.h"
#include "analysis/QdRowBound.h"
#include "analysis/QdRowCover.h"

namespace qd {
namespace {

// Every row of the set as a cube of its own: the dearest cover there is.
TCubes RowCubes(const TTruthVector& f) {
  const std::uint32_t all = static_cast<std::uint32_t>(f.RowCount() - 1);
  TCubes cubes;
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    if (f.Row(row))
      cubes.push_back({all, static_cast<std::uint32_t>(row)});
  return cubes;
}

bool Prime(const TCube& cube, const TRowSet& upper) {
  for (std::uint32_t care = cube.Care; care != 0; care &= care - 1) {
    const std::uint32_t bit = care & (~care + 1);
    if (Inside(TCube{cube.Care & ~bit, cube.Value & ~bit}, upper))
      return false;
  }
  return true;
}

TCubes Improved(const TTruthVector& upper, const TTruthVector& on, TCubes cover) {
  TWorkControl control;
  TLimit limit(control, std::chrono::minutes(10));
  return ImprovedCover({&upper, false}, {&on, false}, std::move(cover), limit);
}

struct TSmallCase {
  const char* Name;
  std::int32_t Variables;
  std::uint64_t Rows; // the function's rows, bit r for row r
  std::size_t Terms;  // of its minimal ДНФ, which the rounds reach from the rows
};

void PrintTo(const TSmallCase& c, std::ostream* os) { *os << c.Name; }

class CoverImproveSmall : public testing::TestWithParam<TSmallCase> {};

TEST_P(CoverImproveSmall, RowsBecomeTheFewPrimes) {
  const TSmallCase& c = GetParam();
  TTruthVector f(c.Variables);
  f.Words[0] = c.Rows;
  const TCubes cover = Improved(f, f, RowCubes(f));
  ExpectCover(cover, f, f);
  EXPECT_EQ(cover.size(), c.Terms);
  for (const TCube& cube : cover)
    EXPECT_TRUE(Prime(cube, {&f, false}));
}

INSTANTIATE_TEST_SUITE_P(Cases, CoverImproveSmall,
                         testing::Values(TSmallCase{"OneVariable", 3, 0xF0, 1},    // a
                                         TSmallCase{"OrOfTwo", 3, 0xFC, 2},        // a | b
                                         TSmallCase{"OrOfThree", 3, 0xFE, 3},      // a | b | c
                                         TSmallCase{"TwoPairs", 3, 0b11100100, 2}, // b & !c | a & c
                                         TSmallCase{"Everything", 4, 0xFFFF, 1},   // 1
                                         TSmallCase{"ParityOfThree", 3, 0b10010110,
                                                    4})); // no two rows merge

class CoverImproveRandom : public testing::TestWithParam<TRandomCase> {};

// From the cover grown from the rows, with undefined rows that terms may
// take in: still a cover, of primes, never dearer.
TEST_P(CoverImproveRandom, NeverDearerAndStillACoverOfPrimes) {
  const TRandomCase& c = GetParam();
  const TTruthVector f = RandomFunction(c.Variables, c.Seed, c.Density);
  const TTruthVector undefined = RandomFunction(c.Variables, c.Seed + 1, 0.1);
  TTruthVector upper(c.Variables), on(c.Variables);
  for (std::size_t w = 0; w < f.Words.size(); ++w) {
    upper.Words[w] = f.Words[w] | undefined.Words[w];
    on.Words[w] = f.Words[w] & ~undefined.Words[w];
  }
  TWorkControl control;
  TLimit limit(control, std::chrono::minutes(10));
  const TRowCover grown =
      CoverFromRows({{&upper, false}, {&on, false}, CountRows({&on, false}), true}, limit, false);
  ASSERT_TRUE(grown.Whole);
  const TCubes better = Improved(upper, on, grown.Cubes);
  ExpectCover(better, upper, on);
  EXPECT_FALSE(Cheaper(grown.Cubes, better));
  for (const TCube& cube : better)
    EXPECT_TRUE(Prime(cube, {&upper, false}));
}

INSTANTIATE_TEST_SUITE_P(Cases, CoverImproveRandom,
                         testing::Values(TRandomCase{"Sparse8", 8, 1, 0.2},
                                         TRandomCase{"Half10", 10, 2, 0.5},
                                         TRandomCase{"Dense10", 10, 3, 0.8},
                                         TRandomCase{"Half13", 13, 4, 0.5}));

// An expired limit leaves the cover as it was given.
TEST(CoverImprove, ExpiredLimitChangesNothing) {
  const TTruthVector f = RandomFunction(8, 5, 0.5);
  const TCubes rows = RowCubes(f);
  TWorkControl control;
  TLimit limit(control, std::chrono::milliseconds(0));
  EXPECT_EQ(ImprovedCover({&f, false}, {&f, false}, rows, limit), rows);
}

// Sixteen variables, half the rows true, the cover grown from the rows (as
// for functions whose primes are too many to list): the rounds make it
// cheaper, and the shaken ones go on well past the first fixed point.
TEST(CoverImprove, RoundsGoPastTheirFixedPoint) {
  const TTruthVector f = RandomFunction(16, 6, 0.5);
  TWorkControl control;
  TLimit limit(control, std::chrono::minutes(10));
  const TRowCover grown =
      CoverFromRows({{&f, false}, {&f, false}, CountRows({&f, false}), true}, limit, false);
  const TCubes better = Improved(f, f, grown.Cubes);
  EXPECT_TRUE(Cheaper(better, grown.Cubes));
  ExpectCover(better, f, f);
  // Rounds that stop at their first fixed point leave about 58 % more terms
  // than the rows prove necessary; shaken rounds go on to about 45 %.
  const TRowBound bound = IndependentRows({&f, false}, {&f, false}, limit);
  EXPECT_LT(2 * better.size(), 3 * bound.Rows)
      << better.size() << " terms, at least " << bound.Rows;
}

// Within a budget each step of a cover without primes reports the share of
// the budget spent, as the searches before it do: the cover from the rows
// had reported the rows it covered, at 1 in a moment, while the bound and
// the rounds after it took the rest of the budget without a report, and the
// bar stood still. Past the budget the rows covered take the rest; without
// a budget, all of it.
TEST(CoverProgress, FollowsTheBudgetWhileItLasts) {
  const TTruthVector f = RandomFunction(13, 8, 0.5);
  const TRowSet rows{&f, false};
  struct TCase {
    const char* Name;
    std::optional<std::chrono::milliseconds> Budget;
    double AtLeast, AtMost;
  };
  const TCase cases[] = {{"long budget", std::chrono::minutes(10), 0, 0.1},
                         {"budget out", std::chrono::milliseconds(0), BudgetShare, 1},
                         {"no budget", std::nullopt, 0, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<double> reported;
    const TWorkControl control{{}, [&](double fraction) { reported.push_back(fraction); }};
    TLimit limit(control, c.Budget);
    const TRowCover cover = CoverFromRows({rows, rows, CountRows(rows), true}, limit, false);
    ASSERT_TRUE(cover.Whole);
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_GE(reported.front(), c.AtLeast);
    EXPECT_LE(reported.back(), c.AtMost);
    if (!c.Budget || *c.Budget == std::chrono::milliseconds(0)) {
      EXPECT_EQ(reported.back(), 1.0) << "every row covered";
    }
    if (!c.Budget)
      continue;
    // The bound and the rounds report as they go.
    for (const auto& step : std::initializer_list<std::function<void()>>{
             [&] { IndependentRows(rows, rows, limit); },
             [&] { ImprovedCover(rows, rows, cover.Cubes, limit); }}) {
      reported.clear();
      step();
      if (*c.Budget > std::chrono::milliseconds(0)) {
        EXPECT_FALSE(reported.empty());
        for (const double fraction : reported)
          EXPECT_LT(fraction, c.AtMost);
      }
    }
  }
}

} // namespace
} // namespace qd
