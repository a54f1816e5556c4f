// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target, differential: the analysis of a formula against definitions
// checked by brute force inside the target.
//
// The input up to its first NUL is an expression text, the text after it (to
// the next NUL) a second one; inputs whose first text does not parse or has
// more than 8 variables are skipped. For the first: its truth vector against
// the reference evaluator on every row, the classification, every printed
// form (СДНФ, СКНФ, minimal ДНФ and КНФ, Zhegalkin polynomial) read back
// through the parser to the same function, every prime implicant prime, and
// Post's classes against their definitions. With a second text that parses:
// the comparison by table against the solver and against both functions.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "analysis/QdClassify.h"
#include "analysis/QdEquivalence.h"
#include "analysis/QdMinimize.h"
#include "analysis/QdNormalForms.h"
#include "analysis/QdPost.h"
#include "analysis/QdSat.h"

namespace {

using namespace qd;

TTruthVector Reference(const TExpression& tree, std::int32_t n) {
  TTruthVector f(n);
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    f.SetRow(row, fuzz::ReferenceValue(&tree, static_cast<std::uint32_t>(row), n));
  return f;
}

// A printed form, parsed back and evaluated over the original's columns.
void CheckReadsBack(const std::string& text, const TNames& names, const TTruthVector& f,
                    const char* what) {
  TNames formNames;
  std::unique_ptr<TExpression> tree;
  std::string echo;
  QD_FUZZ_CHECK(ParseExpression(text, formNames, tree, nullptr, echo),
                std::string(what) + " does not parse: " + text);
  const TNameUnion columns = UniteNames(names, formNames);
  QD_FUZZ_CHECK(columns.Names.size() == names.size(),
                std::string(what) + " has a name of its own: " + text);
  const TBitSlicedProgram program(*tree, f.VariableCount, columns.SecondColumns);
  QD_FUZZ_CHECK(ComputeTruthVector(program)->Words == f.Words,
                std::string(what) + " is another function: " + text);
}

void CheckPrimes(const TTruthVector& f) {
  for (const TCube& cube : PrimeImplicants(f)) {
    auto implicant = [&](const TCube& c) {
      for (std::uint64_t row = 0; row < f.RowCount(); ++row)
        if (c.Contains(row) && !f.Row(row))
          return false;
      return true;
    };
    QD_FUZZ_CHECK(implicant(cube), "a prime implicant is not an implicant");
    for (std::uint32_t bit = 1; bit != 0 && bit <= cube.Care; bit <<= 1)
      if (cube.Care & bit)
        QD_FUZZ_CHECK(!implicant({cube.Care & ~bit, cube.Value & ~bit}),
                      "a prime implicant has a literal to spare");
  }
}

void CheckPost(const TTruthVector& f, const TNames& names) {
  const auto classes = PostClasses(f, ZhegalkinCoefficients(f), names);
  const std::uint64_t last = f.RowCount() - 1;
  bool selfDual = true, monotone = true;
  for (std::uint64_t x = 0; x <= last; ++x) {
    selfDual &= f.Row(x) != f.Row(last - x);
    for (std::uint64_t y = x; y <= last; ++y)
      if ((x & ~y) == 0)
        monotone &= !f.Row(x) || f.Row(y);
  }
  QD_FUZZ_CHECK(classes[pcT0].Member == !f.Row(0), "T0");
  QD_FUZZ_CHECK(classes[pcT1].Member == f.Row(last), "T1");
  QD_FUZZ_CHECK(classes[pcS].Member == selfDual, "S");
  QD_FUZZ_CHECK(classes[pcM].Member == monotone, "M");
  // Linear: every monomial of the polynomial has at most one variable.
  const TTruthVector anf = ZhegalkinCoefficients(f);
  bool linear = true;
  for (std::uint64_t m = 0; m <= last; ++m)
    linear &= !anf.Row(m) || std::popcount(m) <= 1;
  QD_FUZZ_CHECK(classes[pcL].Member == linear, "L");
}

void CheckComparison(fuzz::TParsedText& first, fuzz::TParsedText& second) {
  const auto table = Compare(*first.Tree, first.Names, *second.Tree, second.Names);
  const auto sat = CompareBySat(*first.Tree, first.Names, *second.Tree, second.Names);
  const auto n = static_cast<std::int32_t>(table->Variables.size());
  const TNameUnion names = UniteNames(first.Names, second.Names);
  const TTruthVector f = *ComputeTruthVector(TBitSlicedProgram(*first.Tree, n));
  const TTruthVector g =
      *ComputeTruthVector(TBitSlicedProgram(*second.Tree, n, names.SecondColumns));
  bool implies = true, implied = true;
  for (std::uint64_t row = 0; row < f.RowCount(); ++row) {
    implies &= !f.Row(row) || g.Row(row);
    implied &= !g.Row(row) || f.Row(row);
  }
  for (const TComparison* c : {&*table, &*sat}) {
    QD_FUZZ_CHECK(c->FirstImpliesSecond == implies, "first implies second");
    QD_FUZZ_CHECK(c->SecondImpliesFirst == implied, "second implies first");
    QD_FUZZ_CHECK(c->Equivalent == (f.Words == g.Words), "equivalence");
    if (c->Counterexample) {
      std::uint64_t row = 0;
      for (const bool value : *c->Counterexample)
        row = row << 1 | value;
      QD_FUZZ_CHECK(f.Row(row) == c->FirstValue && g.Row(row) == c->SecondValue &&
                        c->FirstValue != c->SecondValue,
                    "the counterexample is not one");
    }
  }
  if (table->Row)
    for (std::uint64_t row = 0; row < *table->Row; ++row)
      QD_FUZZ_CHECK(f.Row(row) == g.Row(row), "a difference before the first one");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t end = 0;
  while (end < size && data[end] != 0)
    ++end;
  auto parsed = fuzz::ParseSmall(data, end, 8);
  if (!parsed)
    return 0;
  const TNames& names = parsed->Names;
  const auto n = static_cast<std::int32_t>(names.size());
  const TTruthVector f = *ComputeTruthVector(*parsed->Tree, n);
  QD_FUZZ_CHECK(f.Words == Reference(*parsed->Tree, n).Words, "truth vector");

  const TClassification k = Classify(f);
  QD_FUZZ_CHECK(k.FirstTrue.has_value() == (k.TrueRows > 0) &&
                    k.FirstFalse.has_value() == (k.TrueRows < k.RowCount),
                "classification");
  const auto all = ~std::uint64_t{0};
  for (const TCappedForm& form : {SdnfText(f, names, all), SknfText(f, names, all)})
    if (form.Exists)
      CheckReadsBack(form.Text, names, f, "a perfect form");
  CheckReadsBack(ZhegalkinText(ZhegalkinCoefficients(f), names, all).Text, names, f,
                 "the Zhegalkin polynomial");
  const TMinimalForm dnf = MinimalDnf(f);
  const TMinimalForm cnf = MinimalCnf(f);
  QD_FUZZ_CHECK(dnf.Exact && cnf.Exact, "a small function not minimised exactly");
  CheckReadsBack(DnfText(dnf.Terms, names), names, f, "the minimal ДНФ");
  CheckReadsBack(CnfText(cnf.Terms, names), names, f, "the minimal КНФ");
  QD_FUZZ_CHECK(dnf.Terms.size() <= k.TrueRows + (k.TrueRows == 0), "a ДНФ longer than the СДНФ");
  CheckPrimes(f);
  CheckPost(f, names);

  if (end < size) {
    std::size_t secondEnd = end + 1;
    while (secondEnd < size && data[secondEnd] != 0)
      ++secondEnd;
    auto second = fuzz::ParseSmall(data + end + 1, secondEnd - end - 1, 8);
    if (second)
      CheckComparison(*parsed, *second);
  }
  return 0;
}
