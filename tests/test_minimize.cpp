// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ParseValid.h"
#include "RandomFunction.h"
#include "analysis/QdCubeRows.h"
#include "analysis/QdMinimize.h"
#include "analysis/QdRowCover.h"

namespace qd {
namespace {

// a, b, ..., z, aa, bb, ...: names are letters only.
TNames NamesOf(std::int32_t count) {
  TNames names;
  for (std::int32_t i = 0; i < count; ++i)
    names.push_back(
        std::string(static_cast<std::size_t>(i / 26 + 1), static_cast<char>('a' + i % 26)));
  return names;
}

// The table of a text over given columns: its variables are looked up in names.
TTruthVector VectorOver(const std::string& text, const TNames& names) {
  TParsed parsed = Parse(text);
  std::vector<std::int32_t> columns;
  for (const std::string& name : parsed.Names) {
    const auto at = std::find(names.begin(), names.end(), name);
    EXPECT_NE(at, names.end()) << name << " in " << text;
    columns.push_back(static_cast<std::int32_t>(at - names.begin()));
  }
  TBitSlicedProgram program(*parsed.Tree, static_cast<std::int32_t>(names.size()), columns);
  return *ComputeTruthVector(program);
}

TCubes BrutePrimes(const TTruthVector& f) {
  TCubes primes;
  for (const TCube& cube : AllCubes(f.VariableCount)) {
    if (!Implicant(cube, f))
      continue;
    bool prime = true;
    for (std::uint32_t bit = 1; bit <= cube.Care && prime; bit <<= 1)
      if (cube.Care & bit)
        prime = !Implicant({cube.Care & ~bit, cube.Value & ~bit}, f);
    if (prime)
      primes.push_back(cube);
  }
  return primes;
}

// The function whose true rows are those of the cubes (a ДНФ), or, read as
// clauses, whose false rows they are (a КНФ).
TTruthVector CoverFunction(const TCubes& cubes, std::int32_t variables, bool clauses) {
  TTruthVector f(variables);
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    f.SetRow(row, clauses);
  for (const TCube& cube : cubes) {
    const auto free = static_cast<std::uint32_t>(~cube.Care & (f.RowCount() - 1));
    std::uint32_t subset = 0;
    do {
      f.SetRow(cube.Value | subset, !clauses);
      subset = (subset - free) & free;
    } while (subset != 0);
  }
  return f;
}

std::int32_t Literals(const TCubes& cubes) {
  std::int32_t count = 0;
  for (const TCube& cube : cubes)
    count += cube.Literals();
  return count;
}

bool Sorted(const TCubes& cubes) {
  return std::is_sorted(cubes.begin(), cubes.end(), CubeListOrder);
}

class MinimizeRandom : public testing::TestWithParam<TRandomCase> {
protected:
  TTruthVector F = RandomFunction(GetParam().Variables, GetParam().Seed, GetParam().Density);
};

TEST_P(MinimizeRandom, PrimesAreExactlyTheBruteForceOnes) {
  const TCubes primes = PrimeImplicants(F);
  EXPECT_TRUE(Sorted(primes));
  TCubes expected = BrutePrimes(F);
  TCubes found = primes;
  const auto byBits = [](const TCube& a, const TCube& b) {
    return a.Care != b.Care ? a.Care < b.Care : a.Value < b.Value;
  };
  std::sort(expected.begin(), expected.end(), byBits);
  std::sort(found.begin(), found.end(), byBits);
  EXPECT_EQ(found, expected);
}

// A minimal form is made of primes (a wider term would save literals) and its
// text reads back as the same function.
TEST_P(MinimizeRandom, MinimalFormsReparseToTheFunction) {
  const TNames names = NamesOf(F.VariableCount);
  const TCubes primes = PrimeImplicants(F);
  const TMinimalForm dnf = MinimalDnf(F, Unhurried());
  EXPECT_TRUE(dnf.Exact);
  EXPECT_TRUE(Sorted(dnf.Terms));
  for (const TCube& term : dnf.Terms)
    EXPECT_NE(std::find(primes.begin(), primes.end(), term), primes.end())
        << ConjunctionText(term, names);
  EXPECT_EQ(VectorOver(DnfText(dnf.Terms, names), names).Words, F.Words);

  const TMinimalForm cnf = MinimalCnf(F, Unhurried());
  EXPECT_TRUE(cnf.Exact);
  EXPECT_TRUE(Sorted(cnf.Terms));
  EXPECT_EQ(VectorOver(CnfText(cnf.Terms, names), names).Words, F.Words);
}

INSTANTIATE_TEST_SUITE_P(
    Functions, MinimizeRandom,
    testing::Values(TRandomCase{"OneVariable", 1, 1, 0.5}, TRandomCase{"TwoVariables", 2, 2, 0.5},
                    TRandomCase{"ThreeHalf", 3, 3, 0.5}, TRandomCase{"FourHalf", 4, 4, 0.5},
                    TRandomCase{"FiveDense", 5, 5, 0.8}, TRandomCase{"FiveSparse", 5, 6, 0.2},
                    // Six and seven: the first tables of more than one word.
                    TRandomCase{"SixHalf", 6, 7, 0.5}, TRandomCase{"SevenHalf", 7, 8, 0.5},
                    TRandomCase{"SevenDense", 7, 9, 0.9}, TRandomCase{"EightHalf", 8, 10, 0.5},
                    TRandomCase{"EightDense", 8, 11, 0.85}, TRandomCase{"EightSparse", 8, 12, 0.1}),
    [](const testing::TestParamInfo<TRandomCase>& info) { return info.param.Name; });

// The least (terms, literals) of any cover of the rows of on by implicants
// of upper (f for both when no row is undefined), by plain search: the first
// row not yet covered must lie in some chosen implicant.
class TBruteCover {
public:
  explicit TBruteCover(const TTruthVector& f) : TBruteCover(f, f) {}
  TBruteCover(const TTruthVector& upper, const TTruthVector& on) : F(on) {
    for (const TCube& cube : AllCubes(upper.VariableCount))
      if (Implicant(cube, upper))
        FImplicants.push_back(cube);
    std::vector<bool> covered(on.RowCount());
    Search(covered, 0, 0);
  }
  std::int32_t Terms = 1 << 20, LiteralCount = 0;

private:
  void Search(std::vector<bool>& covered, std::int32_t terms, std::int32_t literals) {
    if (terms > Terms || (terms == Terms && literals >= LiteralCount))
      return;
    std::uint64_t row = 0;
    while (row < F.RowCount() && (!F.Row(row) || covered[row]))
      ++row;
    if (row == F.RowCount()) {
      Terms = terms;
      LiteralCount = literals;
      return;
    }
    for (const TCube& cube : FImplicants) {
      if (!cube.Contains(row))
        continue;
      std::vector<bool> next = covered;
      for (std::uint64_t r = 0; r < F.RowCount(); ++r)
        next[r] = next[r] || cube.Contains(r);
      Search(next, terms + 1, literals + cube.Literals());
    }
  }

  const TTruthVector& F;
  TCubes FImplicants;
};

void ExpectNoSmallerCover(const TTruthVector& f) {
  TTruthVector negation(f.VariableCount);
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    negation.SetRow(row, !f.Row(row));
  const struct {
    const char* Form;
    TMinimalForm Found;
    const TTruthVector& Covered;
  } forms[] = {{"ДНФ", MinimalDnf(f, Unhurried()), f},
               {"КНФ", MinimalCnf(f, Unhurried()), negation}};
  for (const auto& form : forms) {
    const TBruteCover best(form.Covered);
    EXPECT_TRUE(form.Found.Exact);
    EXPECT_EQ(CoverFunction(form.Found.Terms, f.VariableCount, false).Words, form.Covered.Words);
    EXPECT_EQ(static_cast<std::int32_t>(form.Found.Terms.size()), best.Terms)
        << form.Form << " of row bits " << f.Words[0];
    EXPECT_EQ(Literals(form.Found.Terms), best.LiteralCount)
        << form.Form << " of row bits " << f.Words[0];
  }
}

TEST(MinimizeExhaustive, EveryFunctionOfUpToThreeVariablesHasNoSmallerCover) {
  for (std::int32_t n = 0; n <= 3; ++n)
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << (1 << n)); ++bits) {
      TTruthVector f(n);
      f.Words[0] = bits;
      ExpectNoSmallerCover(f);
    }
}

TEST(MinimizeExhaustive, FourVariableFunctionsHaveNoSmallerCover) {
  std::mt19937_64 random(4);
  // Parity needs all eight minterms; the rest are random.
  std::vector<std::uint64_t> tables = {0x6996, 0x9669, 0x0001, 0xFFFE, 0x8421};
  for (std::int32_t i = 0; i < 1000; ++i)
    tables.push_back(random() & 0xFFFF);
  for (const std::uint64_t bits : tables) {
    TTruthVector f(4);
    f.Words[0] = bits;
    ExpectNoSmallerCover(f);
  }
}

// f and undefined rows u of up to four variables: the forms are as small as
// any cover of the defined rows by implicants of f | u, and right on them.
TEST(MinimizeExhaustive, UndefinedRowsAreTakenInButNotCovered) {
  std::mt19937_64 random(44);
  std::vector<std::pair<TTruthVector, TTruthVector>> cases;
  for (std::int32_t n = 0; n <= 3; ++n)
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << (1 << n)); ++bits)
      for (std::uint64_t undefined = 0; undefined < (std::uint64_t{1} << (1 << n)); ++undefined) {
        cases.emplace_back(TTruthVector(n), TTruthVector(n));
        cases.back().first.Words[0] = bits & ~undefined;
        cases.back().second.Words[0] = undefined;
      }
  for (std::int32_t i = 0; i < 400; ++i) {
    cases.emplace_back(TTruthVector(4), TTruthVector(4));
    const std::uint64_t undefined = random() & random() & 0xFFFF;
    cases.back().first.Words[0] = random() & 0xFFFF & ~undefined;
    cases.back().second.Words[0] = undefined;
  }
  for (const auto& [f, u] : cases) {
    TMinimizeOptions options = Unhurried();
    options.Undefined = &u;
    const std::uint64_t rows = f.ValidBits();
    TTruthVector dnfUpper(f.VariableCount), cnfUpper(f.VariableCount), falseRows(f.VariableCount);
    dnfUpper.Words[0] = f.Words[0] | u.Words[0];
    cnfUpper.Words[0] = (~f.Words[0] & rows) | u.Words[0];
    falseRows.Words[0] = ~f.Words[0] & ~u.Words[0] & rows;
    const struct {
      const char* Form;
      TMinimalForm Found;
      const TTruthVector& Upper;
      const TTruthVector& On;
    } forms[] = {{"ДНФ", MinimalDnf(f, options), dnfUpper, f},
                 {"КНФ", MinimalCnf(f, options), cnfUpper, falseRows}};
    for (const auto& form : forms) {
      const TBruteCover best(form.Upper, form.On);
      const std::uint64_t covered =
          CoverFunction(form.Found.Terms, f.VariableCount, false).Words[0];
      const std::string name = std::string(form.Form) + " of " + std::to_string(f.Words[0]) +
                               " undefined " + std::to_string(u.Words[0]);
      EXPECT_TRUE(form.Found.Exact) << name;
      EXPECT_EQ(covered & ~u.Words[0], form.On.Words[0]) << name;
      EXPECT_EQ(static_cast<std::int32_t>(form.Found.Terms.size()), best.Terms) << name;
      EXPECT_EQ(Literals(form.Found.Terms), best.LiteralCount) << name;
    }
  }
}

struct TFormCase {
  const char* Name;
  const char* Text;
  const char* Dnf;
  const char* Cnf;
};

void PrintTo(const TFormCase& c, std::ostream* os) { *os << c.Name; }

class MinimizeKnown : public testing::TestWithParam<TFormCase> {};

TEST_P(MinimizeKnown, PrintsTheExpectedForms) {
  const TFormCase& c = GetParam();
  TParsed parsed = Parse(c.Text);
  const TTruthVector f =
      *ComputeTruthVector(*parsed.Tree, static_cast<std::int32_t>(parsed.Names.size()));
  const TMinimalForm dnf = MinimalDnf(f, Unhurried());
  const TMinimalForm cnf = MinimalCnf(f, Unhurried());
  EXPECT_EQ(DnfText(dnf.Terms, parsed.Names), c.Dnf);
  EXPECT_EQ(CnfText(cnf.Terms, parsed.Names), c.Cnf);
  EXPECT_TRUE(dnf.Exact);
  EXPECT_TRUE(cnf.Exact);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MinimizeKnown,
    testing::Values(TFormCase{"Absorption", "a & b | a & !b", "a", "a"},
                    TFormCase{"Xor", "a xor b", "!a & b | a & !b", "(a | b) & (!a | !b)"},
                    TFormCase{"Implication", "a imp b", "!a | b", "!a | b"},
                    // Fewer literals first, then by the first row the term contains.
                    TFormCase{"Distribution", "(a | b) & (a | c)", "a | b & c",
                              "(a | b) & (a | c)"},
                    // Clauses are the cubes of the negation: all three contain row 0, so
                    // the cube over earlier variables (!a & !b, the clause a | b) leads.
                    // The terms are printed so that a, b, c come in table order; in list
                    // order, "b & c | a & c | a & b", they read back as b, c, a.
                    TFormCase{"Majority", "a & b | b & c | a & c", "a & b | b & c | a & c",
                              "(a | b) & (a | c) & (b | c)"},
                    TFormCase{"Tautology", "a | !a", "1", "1"},
                    TFormCase{"Contradiction", "a & !a", "0", "0"},
                    TFormCase{"TrueWithoutVariables", "1", "1", "1"},
                    TFormCase{"FalseWithoutVariables", "0", "0", "0"}),
    [](const testing::TestParamInfo<TFormCase>& info) { return info.param.Name; });

TEST(MinimizeConstants, PrimesAndFormsOfConstants) {
  for (const std::int32_t n : {0, 3, 7}) {
    TTruthVector zero(n);
    TTruthVector one(n);
    for (std::uint64_t row = 0; row < one.RowCount(); ++row)
      one.SetRow(row, true);
    EXPECT_TRUE(PrimeImplicants(zero).empty()) << n;
    EXPECT_EQ(PrimeImplicants(one), TCubes{TCube{}}) << n;
    EXPECT_TRUE(MinimalDnf(zero).Terms.empty()) << n;
    EXPECT_EQ(MinimalDnf(one).Terms, TCubes{TCube{}}) << n;
    EXPECT_EQ(MinimalCnf(zero).Terms, TCubes{TCube{}}) << n;
    EXPECT_TRUE(MinimalCnf(one).Terms.empty()) << n;
  }
}

// Random formulas over up to eight names: the forms of the parsed function
// read back as that function over the formula's own names.
TEST(MinimizeFormulas, RandomFormulasRoundTrip) {
  std::mt19937 random(8);
  const char* operators[] = {" & ", " | ", " xor ", " -> ", " = "};
  const std::string names = "abcdefgh";
  for (std::int32_t i = 0; i < 60; ++i) {
    std::string text = "a";
    const std::int32_t width = 1 + static_cast<std::int32_t>(random() % 8);
    for (std::int32_t k = 0; k < 4 + static_cast<std::int32_t>(random() % 8); ++k) {
      std::string operand(1, names[random() % static_cast<unsigned>(width)]);
      if (random() % 3 == 0)
        operand = "!" + operand;
      // Bracketed, since chained implications and equivalences do not parse.
      text = "(" + text + ")" + operators[random() % 5] + operand;
    }
    TParsed parsed = Parse(text);
    const TTruthVector f =
        *ComputeTruthVector(*parsed.Tree, static_cast<std::int32_t>(parsed.Names.size()));
    EXPECT_EQ(VectorOver(DnfText(MinimalDnf(f).Terms, parsed.Names), parsed.Names).Words, f.Words)
        << text;
    EXPECT_EQ(VectorOver(CnfText(MinimalCnf(f).Terms, parsed.Names), parsed.Names).Words, f.Words)
        << text;
  }
}

struct TLimitCase {
  const char* Name;
  std::int32_t Variables;
  double Density;
  std::int32_t BudgetMs;
  bool Stop;
};

void PrintTo(const TLimitCase& c, std::ostream* os) { *os << c.Name; }

class MinimizeLimited : public testing::TestWithParam<TLimitCase> {};

// Out of time or stopped, the form is still a correct one, marked not proved.
TEST_P(MinimizeLimited, GivesACorrectFormNotMarkedExact) {
  const TLimitCase& c = GetParam();
  const TTruthVector f = RandomFunction(c.Variables, 77, c.Density);
  std::atomic<bool> stop{c.Stop};
  TMinimizeOptions options;
  options.Budget = std::chrono::milliseconds(c.BudgetMs);
  options.Control.Stop = &stop;
  const TMinimalForm dnf = MinimalDnf(f, options);
  EXPECT_FALSE(dnf.Exact);
  // Equal tables also mean every term is an implicant.
  EXPECT_EQ(CoverFunction(dnf.Terms, c.Variables, false).Words, f.Words);
  const TMinimalForm cnf = MinimalCnf(f, options);
  EXPECT_FALSE(cnf.Exact);
  EXPECT_EQ(CoverFunction(cnf.Terms, c.Variables, true).Words, f.Words);
}

INSTANTIATE_TEST_SUITE_P(Limits, MinimizeLimited,
                         testing::Values(TLimitCase{"NoBudgetPastTen", 14, 0.5, 0, false},
                                         TLimitCase{"NoBudgetTooManyForPrimes", 21, 0.5, 0, false},
                                         TLimitCase{"StoppedSmall", 9, 0.5, 2000, true},
                                         TLimitCase{"StoppedLarge", 16, 0.7, 2000, true}),
                         [](const testing::TestParamInfo<TLimitCase>& info) {
                           return info.param.Name;
                         });

// A stop ends a search whose budget would let it run for an hour; the
// answer is still a form of the function, not marked exact.
TEST(MinimizeLimits, StopEndsASearchWithinItsBudget) {
  const TTruthVector f = RandomFunction(14, 5, 0.5);
  std::atomic<bool> stop{false};
  std::atomic<bool> running{false};
  TMinimizeOptions options;
  options.Budget = std::chrono::hours(1);
  options.Control = {&stop, [&](double) { running = true; }};
  TMinimalForm dnf;
  std::thread worker([&] { dnf = MinimalDnf(f, options); });
  while (!running)
    std::this_thread::yield();
  stop = true;
  worker.join();
  EXPECT_FALSE(dnf.Exact);
  EXPECT_EQ(CoverFunction(dnf.Terms, 14, false).Words, f.Words);
}

TEST(MinimizeLimits, StoppedPrimeListIsEmpty) {
  std::atomic<bool> stop{true};
  TWorkControl control;
  control.Stop = &stop;
  EXPECT_TRUE(PrimeImplicants(RandomFunction(8, 3, 0.5), control).empty());
}

// Thirty variables: no list of primes, but a small structured function
// still gets its few prime terms, proved minimal by a lone row in each. The
// budget is out of the way: on a busy machine 2 s can pass before the terms
// are grown, and the cover is then grown inside 64-row words.
TEST(MinimizeLimits, ThirtyVariablesGetAPrimeCover) {
  const TNames names = NamesOf(30);
  TTruthVector f = VectorOver("a & b | g & h & !i | !c & dd", names);
  TMinimizeOptions options;
  options.Budget = std::chrono::minutes(10);
  const TMinimalForm dnf = MinimalDnf(f, options);
  // Listed !c & dd first (its first row, 1, comes before that of a & b),
  // printed a & b first, as the table has them.
  EXPECT_EQ(ConjunctionText(dnf.Terms.front(), names), "!c & dd");
  EXPECT_EQ(DnfText(dnf.Terms, names), "a & b | !c & dd | g & h & !i");
  EXPECT_TRUE(dnf.Exact);
}

// A search stopped part way still proves a bound on the terms, at or below
// the minimum; an exact form's bound is its own size. The stop comes after a
// fixed number of looks at the limit, not after some time.
TEST(MinimizeLimits, CutSearchBoundsTheTermsFromBelow) {
  const TTruthVector f = RandomFunction(10, 7, 0.5);
  TMinimizeOptions whole;
  whole.Budget = std::chrono::minutes(10);
  const TMinimalForm exact = MinimalDnf(f, whole);
  ASSERT_TRUE(exact.Exact);
  EXPECT_EQ(exact.TermsAtLeast, exact.Terms.size());

  std::atomic<bool> stop{false};
  int looks = 0;
  TMinimizeOptions cut = whole;
  cut.Control.Stop = &stop;
  // In the search for the fewest terms, past its root.
  cut.Control.Progress = [&](double) { stop = stop || ++looks == 700; };
  const TMinimalForm found = MinimalDnf(f, cut);
  ASSERT_FALSE(found.Exact);
  EXPECT_GT(found.TermsAtLeast, 0u);
  EXPECT_LE(found.TermsAtLeast, exact.Terms.size());
  EXPECT_GE(found.Terms.size(), exact.Terms.size());
}

TTruthVector OrOfThirty() {
  TTruthVector f(30);
  std::fill(f.Words.begin(), f.Words.end(), ~std::uint64_t{0});
  f.Words[0] &= ~std::uint64_t{1};
  return f;
}

TTruthVector ParityOfThirty() {
  TTruthVector f(30);
  constexpr std::uint64_t odd = 0x6996966996696996ull; // rows of a word with odd bit counts
  for (std::size_t w = 0; w < f.Words.size(); ++w)
    f.Words[w] = std::popcount(w) % 2 ? ~odd : odd;
  return f;
}

// Its thirty one-literal terms each hold a row no other term holds and no
// wider cube could: proved at once, as is the one clause of the КНФ.
TEST(MinimizeLargest, OrOfThirtyVariablesIsProved) {
  const TTruthVector f = OrOfThirty();
  // Time enough on a loaded machine: what is checked is the proof, not the speed.
  TMinimizeOptions options;
  options.Budget = std::chrono::minutes(10);
  const TMinimalForm dnf = MinimalDnf(f, options);
  EXPECT_TRUE(dnf.Exact);
  ASSERT_EQ(dnf.Terms.size(), 30u);
  for (const TCube& term : dnf.Terms) {
    EXPECT_EQ(term.Literals(), 1);
    EXPECT_EQ(term.Value, term.Care);
  }
  const TMinimalForm cnf = MinimalCnf(f, options);
  EXPECT_TRUE(cnf.Exact);
  EXPECT_EQ(cnf.Terms, (TCubes{TCube{(std::uint32_t{1} << 30) - 1, 0}}));
}

// 2^29 primes: counted, a part of them listed. Every row is a term of its
// own in both forms, so neither is grown: more than MaxCoverTerms terms are
// proved at once.
TEST(MinimizeLargest, ParityOfThirtyVariablesIsCountedNotListed) {
  const TTruthVector f = ParityOfThirty();
  const TPrimeSearch search = SearchPrimeImplicants(f);
  EXPECT_TRUE(search.Counted);
  EXPECT_FALSE(search.Complete);
  EXPECT_EQ(search.Count, std::uint64_t{1} << 29);
  ASSERT_EQ(search.Primes.size(), MaxKeptPrimes);
  for (const TCube& prime : search.Primes)
    ASSERT_TRUE(prime.Literals() == 30 && f.Row(prime.Value)) << prime.Value;

  TMinimizeOptions options;
  options.Budget = std::chrono::minutes(10);
  for (const bool cnf : {false, true}) {
    const TMinimalForm form = cnf ? MinimalCnf(f, options) : MinimalDnf(f, options);
    EXPECT_FALSE(form.Whole) << cnf;
    EXPECT_FALSE(form.Exact) << cnf;
    EXPECT_TRUE(form.Terms.empty()) << cnf;
    EXPECT_GT(form.TermsAtLeast, MaxCoverTerms) << cnf;
  }
}

// The parity of 29 or 28 variables, the others of the thirty left out:
// every prime is free in those only, so the search finds all of them one or
// two depths down. At 30 variables those depths are not held but computed
// from the table as it is read: along an in-word variable, one a word apart,
// the last, and two at once.
TEST(MinimizeLargest, PrimesOfComputedDepthsAreCountedAtThirtyVariables) {
  const TTruthVector parity = ParityOfThirty();
  const std::vector<std::vector<std::int32_t>> cases = {{0}, {6}, {29}, {2, 29}, {7, 21}};
  for (const std::vector<std::int32_t>& free : cases) {
    SCOPED_TRACE(::testing::PrintToString(free));
    std::uint32_t bits = 0;
    for (const std::int32_t v : free)
      bits |= std::uint32_t{1} << v;
    // f(r) = parity(r without the free bits), a word at a time.
    TTruthVector f(30);
    const std::size_t wordBits = bits >> 6;
    for (std::size_t w = 0; w < f.Words.size(); ++w) {
      std::uint64_t x = parity.Words[w & ~wordBits];
      for (std::int32_t b = 0; b < 6; ++b)
        if ((bits >> b & 1) != 0) {
          x &= LowZero[b];
          x |= x << (1 << b);
        }
      f.Words[w] = x;
    }
    const TPrimeSearch search = SearchPrimeImplicants(f, {}, std::chrono::minutes(10));
    EXPECT_TRUE(search.Counted);
    EXPECT_EQ(search.Count, std::uint64_t{1} << (29 - free.size()));
    ASSERT_EQ(search.Primes.size(), MaxKeptPrimes);
    const std::uint32_t all = (std::uint32_t{1} << 30) - 1;
    for (const TCube& prime : search.Primes)
      ASSERT_TRUE(prime.Care == (all & ~bits) && f.Row(prime.Value)) << prime.Value;
  }
}

// The parity of 29 variables, the thirtieth free: no row is a term of its
// own, but every term holds two rows, so the cover grown past the budget
// stops at MaxCoverTerms terms and says it is not whole. The budget is
// long, so that each term is grown as wide as it goes.
TEST(MinimizeLargest, CoverTooLongToWriteStopsAtItsLimit) {
  TTruthVector f = ParityOfThirty();
  const std::size_t lastVariable = std::size_t{1} << 23; // row bit 29, in the word's number
  for (std::size_t w = lastVariable; w < f.Words.size(); ++w)
    f.Words[w] = f.Words[w - lastVariable];
  TMinimizeOptions options;
  options.Budget = std::chrono::minutes(10);
  const TMinimalForm dnf = MinimalDnf(f, options);
  EXPECT_FALSE(dnf.Whole);
  EXPECT_FALSE(dnf.Exact);
  ASSERT_EQ(dnf.Terms.size(), MaxCoverTerms);
  for (const TCube& term : dnf.Terms)
    ASSERT_TRUE(term.Literals() == 29 && Inside(term, {&f, false})) << term.Value;
}

} // namespace
} // namespace qd
