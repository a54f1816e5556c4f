// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A function written in each basis: read back by the extended notation, it is
// the same function, written with its basis's operators only, and no longer
// than the same rewriting of the СДНФ.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <set>

#include "analysis/QdBasis.h"
#include "analysis/QdEquivalence.h"
#include "analysis/QdFunctionValues.h"
#include "analysis/QdReport.h"
#include "analysis/QdTruthVector.h"
#include "parser/QdParser.h"

namespace qd {
namespace {

// The operator tokens each basis may use; names and brackets go everywhere.
std::set<TTokenKind> BasisTokens(TBasis basis) {
  switch (basis) {
  case TBasis::Nand:
    return {tkNand};
  case TBasis::Nor:
    return {tkNor};
  case TBasis::AndNot:
    return {tkNot, tkAnd};
  case TBasis::OrNot:
    return {tkNot, tkOr};
  case TBasis::Zhegalkin:
    return {tkXor, tkAnd, tkTrue};
  case TBasis::ImpNot:
    return {tkImp, tkNot};
  }
  return {};
}

bool IsOperator(TTokenKind kind) {
  return kind != tkIdent && kind != tkLParen && kind != tkRParen && kind != tkEnd &&
         kind != tkTrue && kind != tkFalse;
}

// Checks the text in the extended notation: well formed, only the basis's
// tokens, size operator signs; returns its truth vector over the columns.
TTruthVector CheckedVector(const TBasisForm& form, const TNames& columns) {
  const std::string& text = form.Form.Text;
  const TParseResult parsed = ParseExpression(text, TWithEcho::No, TSyntax::Extended);
  EXPECT_TRUE(parsed.Ok) << text << ": " << parsed.Error;
  const std::set<TTokenKind> allowed = BasisTokens(form.Basis);
  std::uint64_t operators = 0;
  for (const TTokenSpan& span : parsed.Spans) {
    const bool neutral = span.Kind == tkIdent || span.Kind == tkLParen || span.Kind == tkRParen ||
                         span.Kind == tkEnd;
    EXPECT_TRUE(neutral || allowed.count(span.Kind))
        << BasisKey(form.Basis) << ": " << TokenNames[span.Kind] << " in " << text;
    operators += IsOperator(span.Kind) ? 1 : 0;
  }
  EXPECT_EQ(form.Size, operators) << text;
  const TNameUnion names = UniteNames(columns, parsed.Names);
  EXPECT_EQ(names.Names.size(), columns.size()) << text << " uses a name outside the table";
  if (!parsed.Ok)
    return TTruthVector(static_cast<std::int32_t>(columns.size()));
  const TBitSlicedProgram program(*parsed.Tree, static_cast<std::int32_t>(columns.size()),
                                  names.SecondColumns);
  return *ComputeTruthVector(program);
}

TTruthVector RandomVector(std::mt19937& random, std::int32_t n) {
  TTruthVector f(n);
  // Sparse, dense and even tables alike, so the ДНФ and the КНФ both win.
  const std::uint32_t density = random() % 5;
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    f.SetRow(row, random() % 4 < density);
  return f;
}

TAnalysisReport ReportOf(const TTruthVector& f, std::uint64_t maxTerms = 1000) {
  TPartialFunction values(f.VariableCount);
  values.Values = f;
  TReportOptions options;
  options.MaxTerms = maxTerms;
  return *AnalyzeValues(values, DefaultNames(f.VariableCount), options);
}

TEST(BasisForms, EveryBasisReadsBackAsTheFunction) {
  std::mt19937 random(20261215);
  for (int round = 0; round < 300; ++round) {
    const auto n = static_cast<std::int32_t>(round % 7);
    const TTruthVector f = RandomVector(random, n);
    const TAnalysisReport report = ReportOf(f);
    ASSERT_EQ(report.Bases.size(), AllBases.size());
    for (std::size_t b = 0; b < AllBases.size(); ++b) {
      const TBasisForm& form = report.Bases[b];
      SCOPED_TRACE(std::string(BasisKey(AllBases[b])) + " of " + VectorString(f));
      EXPECT_EQ(form.Basis, AllBases[b]);
      if (n == 0 && form.Basis != TBasis::Zhegalkin) {
        EXPECT_FALSE(form.Form.Exists); // a constant of no variables, and no constants
        continue;
      }
      ASSERT_TRUE(form.Form.Exists);
      EXPECT_EQ(form.Form.Omitted, 0u);
      EXPECT_EQ(CheckedVector(form, report.Variables).Words, f.Words) << form.Form.Text;
    }
  }
}

// The full cubes of the true rows.
TCubes PerfectTerms(const TTruthVector& f) {
  TCubes terms;
  ForEachPerfectTerm(f, true, [&](std::uint64_t row) {
    terms.push_back(RowCube(row, f.VariableCount));
    return true;
  });
  return terms;
}

TEST(BasisForms, WrittenFromTheMinimalFormNotThePerfectOne) {
  std::mt19937 random(7);
  int shorter = 0;
  for (int round = 0; round < 200; ++round) {
    const auto n = static_cast<std::int32_t>(2 + round % 5);
    const TTruthVector f = RandomVector(random, n);
    const TAnalysisReport report = ReportOf(f);
    const TCubes perfect = PerfectTerms(f);
    if (perfect.empty() || report.MinDnfTerms.size() >= perfect.size())
      continue;
    for (const TBasisForm& form : report.Bases) {
      if (form.Basis == TBasis::Zhegalkin)
        continue;
      EXPECT_TRUE(form.Source == TBasisSource::MinDnf || form.Source == TBasisSource::MinCnf);
      const TBasisForm fromPerfect = DnfInBasis(form.Basis, perfect, report.Variables, 1000);
      EXPECT_EQ(CheckedVector(fromPerfect, report.Variables).Words, f.Words);
      EXPECT_LE(form.Size, fromPerfect.Size)
          << form.Form.Text << " against " << fromPerfect.Form.Text;
      shorter += form.Size < fromPerfect.Size ? 1 : 0;
    }
  }
  EXPECT_GT(shorter, 100);
}

// Textbook answers: the sensible rewriting, and the smaller normal form.
TEST(BasisForms, KnownFunctions) {
  const struct {
    const char* Name;
    const char* Vector;
    TBasis Basis;
    const char* Text;
    std::uint64_t Size;
  } cases[] = {
      {"implication by the stroke", "1101", TBasis::Nand, "a nand (b nand b)", 2},
      {"implication by the arrow", "1101", TBasis::Nor, "((a nor a) nor b) nor ((a nor a) nor b)",
       5},
      {"implication by and-not", "1101", TBasis::AndNot, "!(a & !b)", 3},
      {"implication by or-not", "1101", TBasis::OrNot, "!a | b", 2},
      {"implication is itself", "1101", TBasis::ImpNot, "a -> b", 1},
      {"implication's polynomial", "1101", TBasis::Zhegalkin, "1 xor a xor a & b", 3},
      {"two products by the stroke", "0001 0001 0001 1111", TBasis::Nand,
       "(a nand b) nand (c nand d)", 3},
      {"two products by and-not", "0001 0001 0001 1111", TBasis::AndNot, "!(!(a & b) & !(c & d))",
       6},
      {"two products by implication", "0001 0001 0001 1111", TBasis::ImpNot,
       "(a -> !b) -> !(c -> !d)", 6},
      {"two sums from the КНФ", "0000 0111 0111 0111", TBasis::OrNot, "!(!(a | b) | !(c | d))", 6},
      {"two sums by the arrow", "0000 0111 0111 0111", TBasis::Nor, "(a nor b) nor (c nor d)", 3},
      {"a long operand is negated by the stroke with 1", "0111 1111", TBasis::Nand,
       "(a nand a) nand (((b nand b) nand (c nand c)) nand (a nand (a nand a)))", 8},
      {"one variable stays bare", "0011", TBasis::Nand, "a", 0},
      {"negation by the stroke", "10", TBasis::Nand, "a nand a", 1},
      {"0 by the stroke", "0000", TBasis::Nand, "(a nand (a nand a)) nand (a nand (a nand a))", 5},
      {"1 by the stroke", "1111", TBasis::Nand, "a nand (a nand a)", 2},
      {"0 by the arrow", "00", TBasis::Nor, "a nor (a nor a)", 2},
      {"1 by or-not", "11", TBasis::OrNot, "a | !a", 2},
      {"0 by and-not", "00", TBasis::AndNot, "a & !a", 2},
      {"1 by and-not", "11", TBasis::AndNot, "!(a & !a)", 3},
      {"0 by implication", "00", TBasis::ImpNot, "!(a -> a)", 2},
      {"0 in Zhegalkin's basis", "00", TBasis::Zhegalkin, "1 xor 1", 1},
      {"1 of no variables", "1", TBasis::Zhegalkin, "1", 0},
  };
  for (const auto& c : cases) {
    const TValuesParse values = ParseFunctionValues(c.Vector, std::nullopt);
    ASSERT_TRUE(values.Ok) << c.Name;
    const TAnalysisReport report = ReportOf(values.Function.Values);
    const TBasisForm& form = report.Bases[static_cast<std::size_t>(c.Basis)];
    EXPECT_EQ(form.Form.Text, c.Text) << c.Name;
    EXPECT_EQ(form.Size, c.Size) << c.Name;
  }
  // Zhegalkin's basis is written from the polynomial, never from cubes.
  EXPECT_FALSE(DnfInBasis(TBasis::Zhegalkin, {TCube{1, 1}}, {"a"}, 10).Form.Exists);
}

} // namespace
} // namespace qd

namespace qd {
namespace {

TTruthVector Parity(std::int32_t n) {
  TTruthVector f(n);
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    f.SetRow(row, std::popcount(row) % 2 == 1);
  return f;
}

// Without minimal forms the сокращённая ДНФ is rewritten, and without it the
// shorter perfect form, cut at the term limit like the other forms.
TEST(BasisForms, FallBackWhenTheMinimalFormsAreMissing) {
  const TValuesParse values = ParseFunctionValues("0001 1101", std::nullopt);
  ASSERT_TRUE(values.Ok);
  const TTruthVector& f = values.Function.Values;
  TAnalysisReport report = ReportOf(f);
  report.MinDnf.Exists = report.MinCnf.Exists = false;
  for (const TBasisForm& form : WriteInBases(report, 1000)) {
    if (form.Basis == TBasis::Zhegalkin)
      continue;
    EXPECT_EQ(form.Source, TBasisSource::ReducedDnf);
    EXPECT_EQ(CheckedVector(form, report.Variables).Words, f.Words) << form.Form.Text;
  }
  report.ReducedDnf.Exists = false;
  for (const TBasisForm& form : WriteInBases(report, 1000)) {
    if (form.Basis == TBasis::Zhegalkin)
      continue;
    EXPECT_EQ(form.Source, TBasisSource::Sdnf); // 4 true rows against 4 false: the СДНФ
    EXPECT_EQ(form.Form.Terms, 4u);
    EXPECT_EQ(CheckedVector(form, report.Variables).Words, f.Words) << form.Form.Text;
  }
  report.Classification.TrueRows = 5; // the СКНФ is the shorter now
  for (const TBasisForm& form : WriteInBases(report, 2)) {
    if (form.Basis == TBasis::Zhegalkin)
      continue;
    EXPECT_EQ(form.Source, TBasisSource::Sknf);
    EXPECT_EQ(form.Form.Terms, 3u);
    EXPECT_EQ(form.Form.Omitted, 1u);
    CheckedVector(form, report.Variables);
  }
}

// The parity of 12 has 2048 terms: the text keeps the first ones, within the
// parser's nesting bound, however many are asked for.
TEST(BasisForms, LongFormsAreCappedAndStillParse) {
  const TTruthVector f = Parity(12);
  for (const std::uint64_t maxTerms : {std::uint64_t{5}, std::uint64_t{1} << 40}) {
    const TAnalysisReport report = ReportOf(f, maxTerms);
    for (const TBasisForm& form : report.Bases) {
      SCOPED_TRACE(BasisKey(form.Basis));
      if (form.Basis == TBasis::Zhegalkin) { // the 12 variables, whole when 12 are asked for
        EXPECT_EQ(form.Form.Omitted, maxTerms < 12 ? 7u : 0u);
        if (form.Form.Omitted == 0) {
          EXPECT_EQ(CheckedVector(form, report.Variables).Words, f.Words);
        }
        continue;
      }
      EXPECT_EQ(form.Form.Terms, 2048u);
      EXPECT_EQ(form.Form.Omitted, 2048 - std::min<std::uint64_t>(maxTerms, MaxBasisTerms));
      CheckedVector(form, report.Variables);
    }
  }
}

} // namespace
} // namespace qd
