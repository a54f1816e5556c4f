// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis written for people: Russian counts and grouped numbers, why a
// form is missing, and the length of a form's whole text.
#include <gtest/gtest.h>

#include <random>

#include "AnalysisSupport.h"
#include "analysis/QdFormLength.h"
#include "analysis/QdMinimize.h"
#include "analysis/QdNormalForms.h"
#include "analysis/QdNumerals.h"
#include "analysis/QdReportWriter.h"
#include "analysis/QdRowCover.h"

namespace qd {
namespace {

const std::string Thin = DigitGroupSeparator;

TEST(Numerals, CountsAgreeAndLongNumbersAreGrouped) {
  const struct {
    std::uint64_t Count;
    std::string Expected;
  } cases[] = {
      {0, "0 членов"},
      {1, "1 член"},
      {2, "2 члена"},
      {4, "4 члена"},
      {5, "5 членов"},
      {11, "11 членов"},
      {12, "12 членов"},
      {14, "14 членов"},
      {21, "21 член"},
      {24, "24 члена"},
      {25, "25 членов"},
      {111, "111 членов"},
      {112, "112 членов"},
      {122, "122 члена"},
      {4096, "4096 членов"}, // four digits stay together
      {16383, "16" + Thin + "383 члена"},
      {1048576, "1" + Thin + "048" + Thin + "576 членов"},
      {989521, "989" + Thin + "521 член"},
      {18446744073709551615ull, "18" + Thin + "446" + Thin + "744" + Thin + "073" + Thin + "709" +
                                    Thin + "551" + Thin + "615 членов"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CountText(c.Count, "член", "члена", "членов"), c.Expected) << c.Count;
  EXPECT_EQ(Grouped(100000), "100" + Thin + "000");
  EXPECT_EQ(Grouped(9999), "9999");
}

// A report whose сокращённая ДНФ ran out of time says how far it got, in
// words that agree with the number; the JSON keeps null and adds the count.
TEST(ReportWriter, MissingReducedDnfSaysHowManyPrimesWereFound) {
  TParsed parsed = Parse("a & b | c");
  auto report = *Analyze(*parsed.Tree, parsed.Names);
  report.ReducedDnf = TCappedForm{};
  report.ReducedDnf.Exists = false;
  const struct {
    std::uint64_t Found;
    const char* Expected;
  } cases[] = {
      {15, "за отведённое время найдено 15 простых импликант, построение прервано"},
      {21, "за отведённое время найдена 21 простая импликанта, построение прервано"},
      {3, "за отведённое время найдены 3 простые импликанты, построение прервано"},
  };
  for (const auto& c : cases) {
    report.ReducedDnfFound = c.Found;
    const std::string text = ReportText(report);
    EXPECT_NE(text.find(std::string("Сокращённая ДНФ: не построена: ") + c.Expected + "\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("слишком много"), std::string::npos) << text;
    const std::string json = ReportJson(report);
    EXPECT_NE(
        json.find("\"reduced_dnf\": null, \"reduced_dnf_found\": " + std::to_string(c.Found) + ","),
        std::string::npos)
        << json;
  }
}

// The number of primes is given beside a list cut short; when there are too
// many to list, the text says so rather than blaming the time.
TEST(ReportWriter, ReducedCountIsGivenWhenKnown) {
  TParsed parsed = Parse("a xor b xor c xor d");
  TReportOptions options;
  options.MaxTerms = 3;
  auto report = *Analyze(*parsed.Tree, parsed.Names, options);
  EXPECT_NE(ReportJson(report).find(", \"reduced_count\": 8,"), std::string::npos);
  report.ReducedDnf.Exists = false;
  report.ReducedDnfFound = 15;
  report.ReducedCount = 15;
  report.ReducedTooMany = true;
  const std::string text = ReportText(report);
  EXPECT_NE(text.find("Сокращённая ДНФ: не построена: найдено 15 простых импликант, больше, чем "
                      "можно выписать\n"),
            std::string::npos)
      << text;
  report.ReducedCount.reset();
  EXPECT_NE(ReportJson(report).find("\"reduced_dnf_found\": 15, \"reduced_count\": null,"),
            std::string::npos);
}

// A minimal form not built says why: its cover, grown past the budget, did
// not cover every row, or more rows than can be written need a term each.
TEST(ReportWriter, MissingMinimalFormSaysWhy) {
  TParsed parsed = Parse("a | b");
  auto report = *Analyze(*parsed.Tree, parsed.Names);
  report.MinExact = false;
  report.MinDnf = TCappedForm{};
  report.MinDnf.Exists = false;
  const struct {
    std::size_t AtLeast;
    std::string Expected;
  } cases[] = {
      {0, "за отведённое время покрыты не все строки"},
      {MaxCoverTerms, "за отведённое время покрыты не все строки"},
      {MaxCoverTerms + 32,
       "членов в ней больше, чем можно выписать: не меньше 1" + Thin + "048" + Thin + "608"},
  };
  for (const auto& c : cases) {
    report.MinDnfTermsAtLeast = c.AtLeast;
    const std::string text = ReportText(report);
    EXPECT_NE(
        text.find("Минимальная ДНФ (наилучшая найденная): не построена: " + c.Expected + "\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("Минимальная КНФ (наилучшая найденная): не построена"), std::string::npos)
        << text;
  }
}

// How few terms any form can have: the count where proved, the bound where
// the search was cut, null where nothing was proved.
TEST(ReportWriter, TermsAtLeastAreGiven) {
  TParsed parsed = Parse("a xor b xor c xor d");
  auto report = *Analyze(*parsed.Tree, parsed.Names);
  EXPECT_NE(ReportJson(report).find("\"min_exact\": true, \"min_dnf_terms_at_least\": 8, "
                                    "\"min_cnf_terms_at_least\": 8,"),
            std::string::npos);
  report.MinExact = false;
  report.MinDnfTermsAtLeast = 5;
  report.MinCnfTermsAtLeast = 0;
  EXPECT_NE(ReportJson(report).find("\"min_dnf_terms_at_least\": 5, "
                                    "\"min_cnf_terms_at_least\": null,"),
            std::string::npos);
}

TEST(ReportWriter, LeftOutTermsAgreeWithTheirCount) {
  TParsed parsed = Parse("a xor b xor c xor d");
  const struct {
    std::uint64_t MaxTerms;
    const char* Expected;
  } cases[] = {{6, "(ещё 2 члена)"}, {7, "(ещё 1 член)"}, {3, "(ещё 5 членов)"}};
  for (const auto& c : cases) {
    TReportOptions options;
    options.MaxTerms = c.MaxTerms;
    const auto report = *Analyze(*parsed.Tree, parsed.Names, options);
    const std::string text = ReportText(report);
    EXPECT_NE(text.find(c.Expected), std::string::npos) << text;
  }
}

// A search stopped before it starts keeps nothing and says it is not whole;
// run to the end it finds what PrimeImplicants finds.
TEST(ReportWriter, PrimeSearchTellsWhetherItIsWhole) {
  TParsed parsed = Parse("a & b | !a & c | b & c & d");
  const auto f = *ComputeTruthVector(*parsed.Tree, 4);
  std::atomic<bool> stop{true};
  const TPrimeSearch stopped = SearchPrimeImplicants(f, {&stop, {}});
  EXPECT_FALSE(stopped.Complete);
  EXPECT_TRUE(PrimeImplicants(f, {&stop, {}}).empty());
  const TPrimeSearch whole = SearchPrimeImplicants(f);
  EXPECT_TRUE(whole.Complete);
  EXPECT_EQ(whole.Primes, PrimeImplicants(f));
}

std::uint64_t CodePoints(const std::string& text) {
  std::uint64_t count = 0;
  for (const char c : text)
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The lengths counted without the texts are the lengths of the texts, for
// random functions of 0 to 9 variables with names of one or more letters,
// some outside ASCII.
TEST(FormLength, AgreesWithTheWrittenTexts) {
  std::mt19937_64 random(5);
  const TNames pool = {"a", "bc", "x₁", "дом", "y", "z2", "ω", "q", "p", "long_name"};
  const auto all = ~std::uint64_t{0};
  for (int trial = 0; trial < 200; ++trial) {
    const auto n = static_cast<std::int32_t>(trial % 10);
    const TNames names(pool.begin(), pool.begin() + n);
    TTruthVector f(n);
    for (std::uint64_t& word : f.Words)
      word = random() & (trial % 7 == 0 ? random() & random() : ~std::uint64_t{0});
    f.Words.back() &= f.ValidBits();
    if (trial % 31 == 0) // constants too
      std::fill(f.Words.begin(), f.Words.end(), trial % 2 ? f.ValidBits() : 0);
    SCOPED_TRACE("trial " + std::to_string(trial));
    for (const bool value : {true, false}) {
      const TCappedForm form = value ? SdnfText(f, names, all) : SknfText(f, names, all);
      EXPECT_EQ(PerfectFormLength(f, names, value), form.Exists ? CodePoints(form.Text) : 0);
    }
    // Any list of cubes reads as a ДНФ or as a КНФ: one clause goes without brackets.
    const TCubes primes = PrimeImplicants(f);
    for (const TCubes& cubes :
         {primes, TCubes(primes.begin(), primes.begin() + (primes.size() > 0))}) {
      EXPECT_EQ(DnfLength(cubes, names), CodePoints(DnfText(cubes, names)));
      EXPECT_EQ(CnfLength(cubes, names), CodePoints(CnfText(cubes, names)));
    }
    const TTruthVector anf = ZhegalkinCoefficients(f);
    EXPECT_EQ(ZhegalkinLength(anf, names), CodePoints(ZhegalkinText(anf, names, all).Text));
  }
}

} // namespace
} // namespace qd
