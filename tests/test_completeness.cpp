// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Completeness of systems of functions and their bases, against Post's
// criterion worked out from the definitions of the five classes.
#include <gtest/gtest.h>

#include <random>

#include "analysis/QdCompleteness.h"
#include "analysis/QdFunctionValues.h"
#include "analysis/QdReportWriter.h"

namespace qd {
namespace {

// Membership in each class straight from its definition.
std::array<bool, 5> ClassesByDefinition(const TTruthVector& f) {
  const std::uint64_t rows = f.RowCount(), last = rows - 1;
  bool selfDual = true, monotone = true, linear = false;
  for (std::uint64_t x = 0; x < rows; ++x)
    for (std::uint64_t y = 0; y < rows; ++y)
      if ((x & y) == x && f.Row(x) && !f.Row(y))
        monotone = false;
  for (std::uint64_t x = 0; x < rows; ++x)
    selfDual = selfDual && f.Row(x) != f.Row(last - x);
  // Linear: equal to c0 xor (the xor of some variables) for some choice.
  for (std::uint64_t choice = 0; choice < 2 * rows && !linear; ++choice) {
    bool same = true;
    for (std::uint64_t x = 0; x < rows && same; ++x)
      same = f.Row(x) == (((choice & 1) ^ (std::popcount((choice >> 1) & x) & 1)) != 0);
    linear = same;
  }
  return {!f.Row(0), f.Row(last), selfDual, monotone, linear};
}

bool CompleteByDefinition(const std::vector<std::array<bool, 5>>& classes, std::uint32_t subset) {
  for (std::size_t c = 0; c < 5; ++c) {
    bool allIn = true;
    for (std::size_t i = 0; i < classes.size(); ++i)
      if (subset & (1u << i))
        allIn = allIn && classes[i][c];
    if (allIn)
      return false;
  }
  return true;
}

TTruthVector RandomVector(std::mt19937& random, std::int32_t n) {
  TTruthVector f(n);
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    f.SetRow(row, random() % 2);
  return f;
}

// Random systems of up to eight functions of up to three variables: the
// classes, the verdict and every basis, each subsystem checked by
// definition (complete, and no function of it spare).
TEST(Completeness, AgreesWithPostsCriterionByDefinition) {
  std::mt19937 random(31);
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<TSystemFunction> system;
    std::vector<std::array<bool, 5>> classes;
    const int size = 1 + trial % 8;
    for (int i = 0; i < size; ++i) {
      const auto n = static_cast<std::int32_t>(random() % 4);
      system.push_back({RandomVector(random, n), DefaultNames(n)});
      classes.push_back(ClassesByDefinition(system.back().Values));
    }
    const TCompleteness result = CheckCompleteness(system);
    for (int i = 0; i < size; ++i)
      for (std::size_t c = 0; c < 5; ++c)
        ASSERT_EQ(result.Classes[i][c].Member, classes[i][c]) << trial << " f" << i << " " << c;
    const std::uint32_t all = (1u << size) - 1;
    ASSERT_EQ(result.Complete, CompleteByDefinition(classes, all)) << trial;
    std::vector<std::vector<std::size_t>> bases;
    for (std::uint32_t subset = 1; subset <= all && result.Complete; ++subset) {
      bool minimal = CompleteByDefinition(classes, subset);
      for (int i = 0; i < size && minimal; ++i)
        if (subset & (1u << i))
          minimal = !CompleteByDefinition(classes, subset & ~(1u << i));
      if (!minimal)
        continue;
      bases.emplace_back();
      for (int i = 0; i < size; ++i)
        if (subset & (1u << i))
          bases.back().push_back(static_cast<std::size_t>(i));
    }
    std::sort(bases.begin(), bases.end(), [](const auto& a, const auto& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    ASSERT_EQ(result.Bases, bases) << trial;
    EXPECT_EQ(result.BasisCount, bases.size());
    for (std::size_t c = 0; c < 5; ++c) {
      const bool closed = std::all_of(classes.begin(), classes.end(),
                                      [c](const std::array<bool, 5>& m) { return m[c]; });
      EXPECT_EQ(std::count(result.ClosedIn.begin(), result.ClosedIn.end(), c), closed ? 1 : 0);
    }
  }
}

TTruthVector Vector(const char* text) { return ParseFunctionValues(text).Function.Values; }

TEST(Completeness, VerdictAndWriters) {
  // and, or, 0, 1: all monotone; with not, the classic bases appear.
  std::vector<TSystemFunction> system = {{Vector("0001"), DefaultNames(2)},
                                         {Vector("0111"), DefaultNames(2)},
                                         {Vector("0"), {}},
                                         {Vector("1"), {}}};
  const TCompleteness monotone = CheckCompleteness(system);
  EXPECT_FALSE(monotone.Complete);
  EXPECT_EQ(CompletenessVerdict(monotone), "не полна: все функции лежат в классе M");
  EXPECT_EQ(CompletenessJson(monotone),
            "{\"functions\": [{\"T0\": true, \"T1\": true, \"S\": false, \"M\": true, \"L\": "
            "false}, {\"T0\": true, \"T1\": true, \"S\": false, \"M\": true, \"L\": false}, "
            "{\"T0\": true, \"T1\": false, \"S\": false, \"M\": true, \"L\": true}, {\"T0\": "
            "false, \"T1\": true, \"S\": false, \"M\": true, \"L\": true}], \"complete\": false, "
            "\"closed_in\": [\"M\"], \"bases\": []}\n");
  system.push_back({Vector("10"), DefaultNames(1)});
  const TCompleteness complete = CheckCompleteness(system);
  EXPECT_EQ(CompletenessVerdict(complete), "система полна");
  // not with and, not with or: the constants break T0 and T1 but not L or M.
  const std::vector<std::vector<std::size_t>> expected = {{0, 4}, {1, 4}};
  EXPECT_EQ(complete.Bases, expected);
  const std::string text = CompletenessText(complete, {"a & b", "a | b", "0", "1", "!a"});
  EXPECT_NE(text.find("f5 = !a:  T0 ✗  T1 ✗  S ✓  M ✗  L ✓\nСистема полна\nБазисы: {f1, f5} "
                      "{f2, f5}\n"),
            std::string::npos)
      << text;
  const TCompleteness linear =
      CheckCompleteness({{Vector("0110"), DefaultNames(2)}, {Vector("1"), {}}});
  EXPECT_EQ(CompletenessVerdict(linear), "не полна: все функции лежат в классе L");
  const TCompleteness two = CheckCompleteness({{Vector("0110"), DefaultNames(2)}});
  EXPECT_EQ(CompletenessVerdict(two), "не полна: все функции лежат в классах T0, L");
}

// Many copies of one Sheffer function: each is a basis alone; past the
// listed number they are counted.
TEST(Completeness, ManyBasesAreCountedPastTheList) {
  std::vector<TSystemFunction> system(MaxListedBases + 5, {Vector("1110"), DefaultNames(2)});
  const TCompleteness result = CheckCompleteness(system);
  EXPECT_TRUE(result.Complete);
  EXPECT_EQ(result.Bases.size(), MaxListedBases);
  EXPECT_EQ(result.BasisCount, MaxListedBases + 5);
  EXPECT_EQ(result.Bases[3], std::vector<std::size_t>{3});
  EXPECT_NE(CompletenessJson(result).find("\"bases_total\": 1005}"), std::string::npos);
}

} // namespace
} // namespace qd
