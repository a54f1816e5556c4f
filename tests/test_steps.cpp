// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shown work: the gluing rounds and the covering table against the
// program's own primes and minimal forms, and the Zhegalkin triangle against
// the Möbius transform, on random functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "RandomFunction.h"
#include "analysis/QdGluingSteps.h"
#include "analysis/QdMinimize.h"
#include "analysis/QdNormalForms.h"
#include "analysis/QdStepsWriter.h"
#include "analysis/QdZhegalkinTriangle.h"

namespace qd {
namespace {

// Builds small and random truth functions, runs the shown minimisation steps and the XOR triangle
// on them, and compares the outcome with the program's other analysis functions. A function goes
// to DnfSteps or CnfSteps; GluingsHold then checks the rounds bit by bit, TCoverReplay plays the
// covering steps from a fresh state, and ChosenCubes takes out the final choice so its size can be
// compared. The helpers share one convention: names run a, b, c, and the last name is the lowest
// bit of a row number.
TNames NamesOf(std::int32_t count) {
  TNames names;
  for (std::int32_t i = 0; i < count; ++i)
    names.push_back(std::string(1, static_cast<char>('a' + i)));
  return names;
}

// Relies on a new vector being false everywhere. With three variables row 5 is 101, that is a = 1,
// b = 0, c = 1. A row number must be below 2^variables; a repeated one changes nothing.
TTruthVector FromRows(std::int32_t variables, const std::vector<std::uint64_t>& rows) {
  TTruthVector f(variables);
  for (const std::uint64_t row : rows)
    f.SetRow(row, true);
  return f;
}

TTruthVector Negation(const TTruthVector& f) {
  TTruthVector g(f.VariableCount);
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    g.SetRow(row, !f.Row(row));
  return g;
}

using TCubeSet = std::set<std::pair<std::uint32_t, std::uint32_t>>;

// Drops order and duplicates, so a caller that cares about duplicates has to compare sizes as
// well.
TCubeSet AsSet(const TCubes& cubes) {
  TCubeSet set;
  for (const TCube& cube : cubes)
    set.insert({cube.Care, cube.Value});
  return set;
}

std::size_t Literals(const TCubes& cubes) {
  std::size_t count = 0;
  for (const TCube& cube : cubes)
    count += static_cast<std::size_t>(cube.Literals());
  return count;
}

TCubes ChosenCubes(const TMinimizationSteps& steps) {
  TCubes cubes;
  for (const std::size_t p : steps.Cover.Chosen)
    cubes.push_back(steps.Cover.Primes[p]);
  return cubes;
}

// Each gluing joins two terms that differ in one variable into the term
// without it; a term is glued exactly when some gluing uses it; round k
// holds terms with k variables glued away.
testing::AssertionResult GluingsHold(const TMinimizationSteps& steps) {
  // One bit per variable: 7 for three, 0 for none. The mask is needed because ~Care also sets the
  // bits above the variables. For 0-1 Care is 5, and 7 & ~5 is 2, a single bit, so that term
  // belongs in round 1.
  const std::uint32_t all = (std::uint32_t{1} << steps.VariableCount) - 1;
  for (std::size_t k = 0; k < steps.Rounds.size(); ++k) {
    const TGluingRound& round = steps.Rounds[k];
    std::vector<bool> used(round.Terms.size());
    for (const TGluingTerm& term : round.Terms)
      if (static_cast<std::size_t>(__builtin_popcount(all & ~term.Cube.Care)) != k)
        return testing::AssertionFailure()
               << "round " << k << " holds " << CubePattern(term.Cube, steps.VariableCount);
    for (const TGluing& g : round.Gluings) {
      // First and Second index this round's terms but Result indexes the next round's, so the last
      // round must have no gluings.
      const TCube a = round.Terms[g.First].Cube, b = round.Terms[g.Second].Cube;
      const TCube result = steps.Rounds[k + 1].Terms[g.Result].Cube;
      // For 001 and 011 the values 1 and 3 differ in 2, so the result has Care 7 & ~2 = 5 and
      // Value 1 & ~2 = 1, which is 0-1. The Care masks must agree too, or one differing bit would
      // not mean one differing variable.
      const std::uint32_t differ = a.Value ^ b.Value;
      if (a.Care != b.Care || __builtin_popcount(differ) != 1 ||
          result.Care != (a.Care & ~differ) || result.Value != (a.Value & ~differ))
        return testing::AssertionFailure()
               << "round " << k << ": " << CubePattern(a, steps.VariableCount) << " + "
               << CubePattern(b, steps.VariableCount) << " -> "
               << CubePattern(result, steps.VariableCount);
      used[g.First] = used[g.Second] = true;
    }
    // Waits until all the round's gluings are read, because a later one may still use a term. A
    // mark without a gluing fails, and so does a gluing without a mark.
    for (std::size_t i = 0; i < round.Terms.size(); ++i)
      if (used[i] != round.Terms[i].Glued)
        return testing::AssertionFailure() << "round " << k << " term " << i << " marked wrongly";
  }
  return testing::AssertionSuccess();
}

// Plays the covering steps again on the table, checking the claim each
// makes, and that nothing stays open at the end.
class TCoverReplay {
public:
  // The table is held by reference and has to outlive the replay.
  explicit TCoverReplay(const TCoverTable& table)
      : T(table), FOpen(table.Rows.size(), true), FStanding(table.Primes.size(), true) {}

  testing::AssertionResult Run() {
    for (std::size_t s = 0; s < T.Steps.size(); ++s)
      if (const std::string fault = Check(T.Steps[s]); !fault.empty())
        return testing::AssertionFailure() << "step " << s + 1 << ": " << fault;
    if (std::find(FOpen.begin(), FOpen.end(), true) != FOpen.end())
      return testing::AssertionFailure() << "rows left open";
    return testing::AssertionSuccess();
  }

private:
  // Lists the primes in ascending order, so comparing with a one-element vector asks for the right
  // prime and for no other. Without standingOnly, primes already chosen or struck count too.
  std::vector<std::size_t> On(std::size_t column, bool standingOnly) const {
    std::vector<std::size_t> primes;
    for (std::size_t p = 0; p < T.Primes.size(); ++p)
      if ((FStanding[p] || !standingOnly) && T.Covers(p, column))
        primes.push_back(p);
    return primes;
  }

  // Strikes the open rows the prime covers and ends its standing, so choosing it twice fails.
  // step.Covered must list just the rows struck now, in ascending order, without those closed
  // earlier. An empty string means no fault, here and in the other checks.
  std::string Choose(const TCoverStep& step) {
    if (!FStanding[step.Prime])
      return "chose a prime no longer standing";
    std::vector<std::size_t> covered;
    for (std::size_t c = 0; c < T.Rows.size(); ++c)
      if (FOpen[c] && T.Covers(step.Prime, c)) {
        covered.push_back(c);
        FOpen[c] = false;
      }
    FStanding[step.Prime] = false;
    return covered == step.Covered ? "" : "struck other rows than its prime covers";
  }

  std::string Check(const TCoverStep& step) {
    switch (step.Reason) {
    case TCoverReason::Essential:
      // Essential is a claim about the whole table, so chosen and struck primes are counted as
      // well.
      return On(step.Row, false) == std::vector{step.Prime} ? Choose(step) : "not essential";
    case TCoverReason::OnlyLeft:
      // Weaker than essential: other primes may have covered this row at the start, but none of
      // them still stands.
      return FOpen[step.Row] && On(step.Row, true) == std::vector{step.Prime} ? Choose(step)
                                                                              : "not alone";
    case TCoverReason::Search:
      return Choose(step);
    case TCoverReason::RowDominated:
      return StrikeRow(step);
    case TCoverReason::PrimeDominated:
    case TCoverReason::PrimeUseless:
      break;
    }
    return StrikePrime(step);
  }

  // A row may go when every standing prime of another open row covers it too: whatever later
  // covers By then covers Row. The two must differ, because a row meets that condition against
  // itself.
  std::string StrikeRow(const TCoverStep& step) {
    if (!FOpen[step.Row] || !FOpen[step.By] || step.Row == step.By)
      return "row or its dominator not open";
    for (const std::size_t p : On(step.By, true))
      if (!T.Covers(p, step.Row))
        return "a prime of the dominating row misses the struck one";
    FOpen[step.Row] = false;
    return "";
  }

  std::string StrikePrime(const TCoverStep& step) {
    const bool useless = step.Reason == TCoverReason::PrimeUseless;
    // By is read just for a dominated prime; a useless one has no dominator, and the short circuit
    // skips it.
    if (!FStanding[step.Prime] || (!useless && (!FStanding[step.By] || step.By == step.Prime)))
      return "prime or its dominator not standing";
    // Equal length is allowed, since taking the dominator instead must not lengthen the form. Two
    // equal primes cannot strike each other, because the dominator has to be standing.
    if (!useless && T.Primes[step.By].Literals() > T.Primes[step.Prime].Literals())
      return "dominator is longer";
    // Rows already closed do not count, so a dominator may miss them. A useless prime must cover
    // no open row at all.
    for (std::size_t c = 0; c < T.Rows.size(); ++c)
      if (FOpen[c] && T.Covers(step.Prime, c) && (useless || !T.Covers(step.By, c)))
        return "struck prime covers an open row its dominator misses";
    FStanding[step.Prime] = false;
    return "";
  }

  const TCoverTable& T;
  std::vector<bool> FOpen, FStanding;
};

class StepsRandom : public testing::TestWithParam<TRandomCase> {
protected:
  TTruthVector F = RandomFunction(GetParam().Variables, GetParam().Seed, GetParam().Density);
};

TEST_P(StepsRandom, GluingFindsTheProgramsPrimes) {
  for (const bool dnf : {true, false}) {
    SCOPED_TRACE(dnf ? "ДНФ" : "КНФ");
    const TMinimizationSteps steps = dnf ? DnfSteps(F) : CnfSteps(F);
    ASSERT_TRUE(steps.Shown);
    EXPECT_TRUE(GluingsHold(steps));
    TCubes unglued;
    // A term can stay unglued in any round, so primes are gathered from all of them, not just the
    // last.
    for (const TGluingRound& round : steps.Rounds)
      for (const TGluingTerm& term : round.Terms)
        if (!term.Glued)
          unglued.push_back(term.Cube);
    const TCubeSet expected = AsSet(PrimeImplicants(dnf ? F : Negation(F)));
    EXPECT_EQ(AsSet(unglued), expected);
    EXPECT_EQ(unglued.size(), expected.size()) << "a prime listed twice";
    EXPECT_EQ(AsSet(steps.Cover.Primes), expected);
  }
}

// Every step's reason holds, the choice covers every row, and it is as small
// as the program's minimal form: always with the program's form as a hint,
// and without it wherever the search alone ends within its limit.
TEST_P(StepsRandom, CoverStepsHoldAndEndOnAMinimalForm) {
  for (const bool dnf : {true, false}) {
    const TMinimalForm engine = dnf ? MinimalDnf(F, Unhurried()) : MinimalCnf(F, Unhurried());
    ASSERT_TRUE(engine.Exact);
    for (const bool hinted : {false, true}) {
      SCOPED_TRACE(std::string(dnf ? "ДНФ" : "КНФ") + (hinted ? ", hinted" : ""));
      const TCubes hint = hinted ? engine.Terms : TCubes{};
      const TMinimizationSteps steps = dnf ? DnfSteps(F, hint) : CnfSteps(F, hint);
      EXPECT_TRUE(TCoverReplay(steps.Cover).Run());
      const TCubes chosen = ChosenCubes(steps);
      for (std::uint64_t row = 0; row < F.RowCount(); ++row) {
        const bool covered = std::any_of(chosen.begin(), chosen.end(),
                                         [row](const TCube& c) { return c.Contains(row); });
        // A row needs cover when its value equals dnf: true rows for the DNF, false rows for the
        // CNF. A cube reaching into wrong rows would not fail here; the test above compares the
        // primes themselves.
        EXPECT_TRUE(covered || F.Row(row) != dnf) << "row " << row << " uncovered";
      }
      if (!hinted && !steps.Cover.SearchComplete)
        continue;
      // Sizes are compared rather than cubes, because a function can have several minimal forms.
      EXPECT_EQ(chosen.size(), engine.Terms.size());
      EXPECT_EQ(Literals(chosen), Literals(engine.Terms));
    }
  }
}

// Sizes run up to eight variables, the most the steps are shown for. The lambda puts the case's
// Name into the test name in place of an index.
INSTANTIATE_TEST_SUITE_P(
    Functions, StepsRandom,
    testing::Values(TRandomCase{"OneVariable", 1, 11, 0.5}, TRandomCase{"TwoVariables", 2, 12, 0.5},
                    TRandomCase{"ThreeHalf", 3, 13, 0.5}, TRandomCase{"FourSparse", 4, 14, 0.3},
                    TRandomCase{"FourHalf", 4, 15, 0.5}, TRandomCase{"FiveHalf", 5, 16, 0.5},
                    TRandomCase{"FiveDense", 5, 17, 0.8}, TRandomCase{"SixHalf", 6, 18, 0.5},
                    TRandomCase{"SixSparse", 6, 19, 0.25}, TRandomCase{"SevenHalf", 7, 20, 0.5},
                    TRandomCase{"SevenDense", 7, 21, 0.7}, TRandomCase{"EightHalf", 8, 22, 0.5},
                    TRandomCase{"EightHalfAgain", 8, 23, 0.5},
                    TRandomCase{"EightSparse", 8, 24, 0.3}, TRandomCase{"EightDense", 8, 25, 0.75}),
    [](const testing::TestParamInfo<TRandomCase>& info) { return info.param.Name; });

// m(0, 1, 2, 5, 6, 7): every row lies in two primes and no rule applies, so
// the whole table is searched; of its two covers of three, the one the
// program shows is taken.
TEST(StepsCyclic, NoRuleAppliesAndTheSearchTakesTheProgramsCover) {
  const TTruthVector f = FromRows(3, {0, 1, 2, 5, 6, 7});
  // The pairs are Care and Value. In first, 00- covers rows 0 and 1, -10 covers 2 and 6, 1-1
  // covers 5 and 7; in second, 0-0 covers 0 and 2, -01 covers 1 and 5, 11- covers 6 and 7.
  const TCubes first = {{6, 0}, {3, 2}, {5, 5}}, second = {{5, 0}, {3, 1}, {6, 6}};
  for (const TCubes& engine : {first, second}) {
    const TMinimizationSteps steps = DnfSteps(f, engine);
    EXPECT_EQ(steps.Cover.Primes.size(), 6u);
    EXPECT_EQ(steps.Cover.SearchRows.size(), 6u);
    EXPECT_EQ(steps.Cover.SearchPrimes.size(), 6u);
    ASSERT_EQ(steps.Cover.Steps.size(), 3u);
    for (const TCoverStep& step : steps.Cover.Steps)
      EXPECT_EQ(step.Reason, TCoverReason::Search);
    EXPECT_EQ(AsSet(ChosenCubes(steps)), AsSet(engine));
  }
}

// Row 7 of a & b | c: a & b and c both stand on rows 6 and 7 and 3, 5 are
// c's alone, so c is essential; with it 7 goes, a & b is left alone on 6.
TEST(StepsKnown, EssentialPrimesAndTheirRows) {
  const TTruthVector f = FromRows(3, {1, 3, 5, 6, 7});
  const TMinimizationSteps steps = DnfSteps(f);
  const TNames names = NamesOf(3);
  // Round 0 has the five rows, round 1 has 0-1, -01, -11, 1-1 and 11-, and round 2 has --1.
  ASSERT_EQ(steps.Rounds.size(), 3u);
  EXPECT_EQ(StepsFormText(steps, names), "a & b | c");
  ASSERT_EQ(steps.Cover.Steps.size(), 2u);
  EXPECT_EQ(steps.Cover.Steps[0].Reason, TCoverReason::Essential);
  EXPECT_EQ(steps.Cover.Primes[steps.Cover.Steps[0].Prime], (TCube{1, 1}));
  EXPECT_EQ(steps.Cover.Steps[1].Reason, TCoverReason::Essential);
  const std::string text =
      GluingRoundsText(steps, names) + CoverTableText(steps, names) + CoverChoiceText(steps, names);
  // Lines are looked for anywhere in the joined text, so their order is not checked. The table's
  // columns are rows 1, 3, 5, 6, 7, with the dot under 6, which c misses.
  for (const char* line :
       {"  1 единица: 001\n", "    001 + 011 → 0-1\n", "    0-1 + 1-1 → --1\n",
        "  Не склеились — простые импликанты: 11- (a & b)\n",
        "* --1 (c)         × × × . ×  шаг 1: выбрана\n",
        "  1. Существенная импликанта --1 (c): только она покрывает набор 1. Вычеркнуты наборы "
        "1, 3, 5, 7.\n",
        "Минимальная ДНФ: a & b | c\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

TEST(StepsConstants, EmptyAndWholeTables) {
  const TNames names = NamesOf(3);
  const TTruthVector zero(3), one = Negation(zero);
  const TMinimizationSteps none = DnfSteps(zero);
  EXPECT_TRUE(none.Shown);
  EXPECT_TRUE(none.Rounds.empty());
  EXPECT_TRUE(none.Cover.Chosen.empty());
  EXPECT_EQ(StepsFormText(none, names), "0");
  EXPECT_NE(CoverChoiceText(none, names).find("истинных наборов нет"), std::string::npos);
  const TMinimizationSteps all = DnfSteps(one);
  ASSERT_EQ(all.Rounds.size(), 4u);
  EXPECT_EQ(all.Rounds.back().Terms.size(), 1u);
  EXPECT_EQ(StepsFormText(all, names), "1");
  // The roles swap for the CNF: zero has all rows to glue and ends on a clause without literals,
  // which is 0, while one has nothing to glue.
  EXPECT_EQ(StepsFormText(CnfSteps(zero), names), "0");
  EXPECT_EQ(StepsFormText(CnfSteps(one), names), "1");
  // No variables still leave one row, 2^0, so this is the constant true.
  const TTruthVector constant = FromRows(0, {0});
  EXPECT_EQ(StepsFormText(DnfSteps(constant), {}), "1");
  EXPECT_EQ(StepsFormText(CnfSteps(constant), {}), "1");
}

TEST(StepsLimits, PastEightVariablesTheStepsSayWhy) {
  const TMinimizationSteps steps = DnfSteps(RandomFunction(9, 1, 0.5));
  EXPECT_FALSE(steps.Shown);
  EXPECT_TRUE(steps.Rounds.empty());
  EXPECT_EQ(GluingNotShown(9), "Шаги показываются для формул не более чем с 8 переменными, а "
                               "здесь их 9: в импликантной таблице было бы до 512 столбцов и "
                               "сотни строк.");
  // The triangle has a lower limit of its own: seven variables are too many for it, though the
  // gluing steps take eight.
  EXPECT_FALSE(ZhegalkinTriangle(RandomFunction(7, 1, 0.5)));
}

TEST(ZhegalkinTriangleTest, LeftSideIsTheMoebiusTransform) {
  for (std::int32_t n = 0; n <= MaxTriangleVariables; ++n)
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::to_string(n) + " variables, seed " + std::to_string(seed));
      const TTruthVector f = RandomFunction(n, seed * 100 + static_cast<std::uint64_t>(n), 0.5);
      const auto triangle = ZhegalkinTriangle(f);
      ASSERT_TRUE(triangle);
      ASSERT_EQ(triangle->Rows.size(), f.RowCount());
      const TTruthVector coefficients = ZhegalkinCoefficients(f);
      for (std::uint64_t k = 0; k < f.RowCount(); ++k) {
        // A row is one shorter than the row above it: with two variables the lengths are 4, 3, 2,
        // 1.
        EXPECT_EQ(triangle->Rows[k].size(), f.RowCount() - k);
        EXPECT_EQ(triangle->Coefficient(k), coefficients.Row(k)) << "monomial " << k;
      }
      EXPECT_EQ(TrianglePolynomial(*triangle, NamesOf(n)),
                ZhegalkinText(coefficients, NamesOf(n), ~std::uint64_t{0}).Text);
    }
}

TEST(ZhegalkinTriangleTest, TextMarksTheLeftSideAndItsMonomials) {
  // The values are 0 1 1 0; adding neighbours modulo 2 gives 1 0 1, then 1 1, then 0. The left
  // ends read 0, 1, 1, 0, which leaves the monomials of rows 01 and 10.
  const auto triangle = ZhegalkinTriangle(FromRows(2, {1, 2})); // a xor b
  ASSERT_TRUE(triangle);
  const std::string text = TriangleText(*triangle, NamesOf(2));
  for (const char* line :
       {"00 │ [0] 1 1 0\n", "01 │ [1] 0 1\n", "10 │ [1] 1\n", "11 │ [0]\n",
        "Единицы на левой стороне: 01 → b, 10 → a.\n", "Полином Жегалкина: a xor b\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

} // namespace
} // namespace qd
