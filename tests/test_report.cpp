// The analysis written for people: Russian counts and grouped numbers, and
// why a form is missing.
#include <gtest/gtest.h>

#include "AnalysisSupport.h"
#include "analysis/QdMinimize.h"
#include "analysis/QdNormalForms.h"
#include "analysis/QdNumerals.h"
#include "analysis/QdReportWriter.h"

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

} // namespace
} // namespace qd
