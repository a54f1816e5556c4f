// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The forms of monotone functions read straight off the table: the same
// primes and minimal forms the general search finds, and the analysis of
// large monotone formulas proved in one walk.
#include <gtest/gtest.h>

#include <random>

#include "AnalysisSupport.h"
#include "RandomFunction.h"
#include "analysis/QdMinimize.h"
#include "analysis/QdMonotone.h"
#include "analysis/QdReport.h"

namespace qd {
namespace {

// The OR of random positive terms over n variables, row by row.
TTruthVector RandomMonotone(std::mt19937& random, std::int32_t n) {
  TTruthVector f(n);
  const std::uint32_t all = (std::uint32_t{1} << n) - 1;
  const int terms = static_cast<int>(random() % 6);
  std::vector<std::uint32_t> masks;
  for (int t = 0; t < terms; ++t)
    masks.push_back(static_cast<std::uint32_t>(random()) & all &
                    static_cast<std::uint32_t>(random()));
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    f.SetRow(row, std::any_of(masks.begin(), masks.end(),
                              [&](std::uint32_t m) { return (row & m) == m; }));
  return f;
}

constexpr std::size_t ManyPrimes = std::size_t{1} << 20;
constexpr std::uint64_t ManySteps = std::uint64_t{1} << 24;

TEST(Monotone, SameFormsAsTheGeneralSearch) {
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    const auto n = static_cast<std::int32_t>(round % 11);
    const TTruthVector f = RandomMonotone(random, n);
    const auto forms = MonotoneForms(f, ManyPrimes, ManySteps);
    ASSERT_TRUE(forms) << n;
    EXPECT_EQ(forms->Implicants, PrimeImplicants(f)) << VectorString(f);
    const TMinimalForm dnf = MinimalDnf(f, Unhurried()), cnf = MinimalCnf(f, Unhurried());
    ASSERT_TRUE(dnf.Exact && cnf.Exact);
    // Every prime of a monotone function is essential: the minimal forms are unique.
    EXPECT_EQ(forms->Implicants, dnf.Terms) << VectorString(f);
    EXPECT_EQ(forms->Implicates, cnf.Terms) << VectorString(f);
  }
}

TEST(Monotone, GivesUpPastItsLimits) {
  TTruthVector majority(12);
  for (std::uint64_t row = 0; row < majority.RowCount(); ++row)
    majority.SetRow(row, std::popcount(row) >= 6); // C(12, 6) = 924 primes
  EXPECT_TRUE(MonotoneForms(majority, ManyPrimes, ManySteps));
  EXPECT_FALSE(MonotoneForms(majority, 900, ManySteps));
  EXPECT_FALSE(MonotoneForms(majority, ManyPrimes, 10));
  std::atomic<bool> stop{true};
  EXPECT_FALSE(MonotoneForms(majority, ManyPrimes, ManySteps, {&stop, {}}));
}

// Pairs joined by or: its ДНФ is the pairs, its КНФ one clause per choice of
// a variable from each pair; both proved, the сокращённая ДНФ listed.
TEST(Monotone, AnalysisOfPairsIsProvedAndListed) {
  std::string text;
  for (int i = 0; i < 22; ++i)
    text += (i == 0 ? "" : i % 2 ? " & " : " | ") + std::string("x") + static_cast<char>('a' + i);
  const TParsed parsed = Parse(text);
  const auto report = Analyze(*parsed.Tree, parsed.Names);
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->MinExact);
  EXPECT_TRUE(report->ReducedDnf.Exists);
  EXPECT_EQ(report->ReducedCount, 11u);
  EXPECT_EQ(report->MinDnfTerms.size(), 11u);
  EXPECT_EQ(report->MinCnfTerms.size(), 2048u);
  EXPECT_EQ(report->MinDnf.Text, text);
}

} // namespace
} // namespace qd
