// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Rows that no implicant holds two of bound every cover from below, in
// terms and, for covers of that many terms, in literals; a cover grown from
// the rows that meets the bound is proved minimal.
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "RandomFunction.h"
#include "analysis/QdMinimize.h"
#include "analysis/QdRowBound.h"

namespace qd {
namespace {

TRowBound BoundOf(const TTruthVector& upper, const TTruthVector& on) {
  const TWorkControl control;
  TLimit limit(control, std::nullopt);
  return IndependentRows({&upper, false}, {&on, false}, limit);
}

TTruthVector ByRows(std::int32_t n, const std::function<bool(std::uint64_t)>& value) {
  TTruthVector f(n);
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    f.SetRow(row, value(row));
  return f;
}

// Against the proved minimal forms: never above them, and met where the
// rows say all (parity, a literal, an or).
TEST(RowBound, NeverAboveTheMinimalForm) {
  for (std::int32_t n = 1; n <= 8; ++n)
    for (const double density : {0.2, 0.5, 0.8})
      for (std::uint64_t seed = 0; seed < 6; ++seed) {
        const TTruthVector f = RandomFunction(n, 100 * n + seed, density);
        TTruthVector undefined = RandomFunction(n, 7000 + 100 * n + seed, 0.15);
        for (std::size_t w = 0; w < f.Words.size(); ++w)
          undefined.Words[w] &= ~f.Words[w] | (seed % 2 ? f.Words[w] : 0);
        for (const bool withUndefined : {false, true}) {
          TMinimizeOptions options = Unhurried();
          options.Undefined = withUndefined ? &undefined : nullptr;
          TTruthVector upper = f, on = f;
          if (withUndefined)
            for (std::size_t w = 0; w < f.Words.size(); ++w) {
              upper.Words[w] |= undefined.Words[w];
              on.Words[w] &= ~undefined.Words[w];
            }
          const TMinimalForm dnf = MinimalDnf(f, options);
          ASSERT_TRUE(dnf.Exact);
          const TRowBound bound = BoundOf(upper, on);
          EXPECT_LE(bound.Rows, dnf.Terms.size()) << n << " variables, seed " << seed;
          EXPECT_EQ(bound.Rows == 0, CountRows({&on, false}) == 0);
          if (bound.Rows == dnf.Terms.size()) {
            EXPECT_LE(bound.Literals, TotalLiterals(dnf.Terms)) << n << " variables, seed " << seed;
          }
        }
      }
}

TEST(RowBound, KnownFunctions) {
  const struct {
    const char* Name;
    TTruthVector F;
    std::uint64_t Rows;
    std::int64_t Literals;
  } cases[] = {
      {"parity of 8", ByRows(8, [](std::uint64_t r) { return std::popcount(r) % 2 == 1; }), 128,
       1024},
      {"one literal of 6", ByRows(6, [](std::uint64_t r) { return (r >> 2 & 1) == 0; }), 1, 1},
      {"or of 5", ByRows(5, [](std::uint64_t r) { return r != 0; }), 5, 5},
      {"nothing true", TTruthVector(4), 0, 0},
  };
  for (const auto& c : cases) {
    const TRowBound bound = BoundOf(c.F, c.F);
    EXPECT_EQ(bound.Rows, c.Rows) << c.Name;
    EXPECT_EQ(bound.Literals, c.Literals) << c.Name;
  }
}

// Rows of on with no neighbour in upper, against a count row by row, on
// sparse and dense functions with undefined rows taken in; past enough the
// count may stop, but never below it.
TEST(RowBound, IsolatedRowsAreCounted) {
  for (const std::int32_t n : {1, 5, 9, 14})
    for (const double density : {0.1, 0.5})
      for (std::uint64_t seed = 0; seed < 3; ++seed) {
        const TTruthVector on = RandomFunction(n, 300 * n + seed, density);
        TTruthVector upper = RandomFunction(n, 9000 + 300 * n + seed, 0.05);
        for (std::size_t w = 0; w < on.Words.size(); ++w)
          upper.Words[w] |= on.Words[w];
        std::uint64_t expected = 0;
        for (std::uint64_t row = 0; row < on.RowCount(); ++row) {
          bool alone = on.Row(row);
          for (std::int32_t v = 0; v < n && alone; ++v)
            alone = !upper.Row(row ^ (std::uint64_t{1} << v));
          expected += alone ? 1 : 0;
        }
        const TWorkControl control;
        TLimit limit(control, std::nullopt);
        const TRowSet upperRows{&upper, false}, onRows{&on, false};
        EXPECT_EQ(IsolatedRows(upperRows, onRows, on.RowCount(), limit), expected)
            << n << " variables, density " << density << ", seed " << seed;
        if (expected > 2) {
          const std::uint64_t part = IsolatedRows(upperRows, onRows, expected / 2, limit);
          EXPECT_GT(part, expected / 2);
          EXPECT_LE(part, expected);
        }
      }
}

// Seventeen variables have too many primes for the covering problem, so the
// cover is grown from the rows, and its 65,536 terms are too many for the
// proof by lone rows: the bound proves it.
TEST(RowBound, ProvesAGrownCoverThatMeetsIt) {
  const TTruthVector parity = ByRows(17, [](std::uint64_t r) { return std::popcount(r) % 2 == 1; });
  for (const bool cnf : {false, true}) {
    const TMinimalForm form =
        cnf ? MinimalCnf(parity, Unhurried()) : MinimalDnf(parity, Unhurried());
    EXPECT_EQ(form.Terms.size(), std::size_t{1} << 16);
    EXPECT_TRUE(form.Exact) << (cnf ? "КНФ" : "ДНФ");
    EXPECT_EQ(form.TermsAtLeast, std::size_t{1} << 16);
  }
}

// A random function of 16 variables gets a grown cover and a bound below it.
TEST(RowBound, BoundsAGrownCoverThatMissesIt) {
  const TTruthVector f = RandomFunction(16, 16, 0.5);
  const TMinimalForm dnf = MinimalDnf(f, Unhurried());
  EXPECT_GT(dnf.TermsAtLeast, dnf.Terms.size() / 2);
  EXPECT_LE(dnf.TermsAtLeast, dnf.Terms.size());
}

} // namespace
} // namespace qd
