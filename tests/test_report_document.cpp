// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis as a document: every section in the window's order, the
// shown work where it applies, and text that each format reads as text.
#include <gtest/gtest.h>

#include <random>

#include "AnalysisSupport.h"
#include "analysis/QdMarkup.h"
#include "analysis/QdReportDocument.h"
#include "analysis/QdStepsWriter.h"
#include "parser/QdPrinter.h"

namespace qd {
namespace {

// Drives formulas through parsing, analysis and ReportDocument and inspects the string that comes
// back, so the tests are tied to exact Russian titles and exact markup. Document() is the usual
// path; the test of undefined rows and comparisons builds its own source, because it starts from a
// row of values or needs a second formula. Fixed expectations mostly use a & b | !c & b, small
// enough for the gluing steps, the triangle and the map to be drawn. Random formulas go to two
// checkers instead, which keep a stack of open environments or elements and test structure rather
// than wording.
constexpr TReportFormat Formats[] = {TReportFormat::Html, TReportFormat::Markdown,
                                     TReportFormat::Latex};

std::string Document(const std::string& formula, TReportFormat format,
                     const TReportSource& extra = {}) {
  const TParsed parsed = Parse(formula);
  // The source is copied, so one extra can serve several calls. Its Formula is replaced by the
  // text parsed here, and a caller sets only the other fields, such as Print.
  TReportSource source = extra;
  source.Formula = formula;
  const auto report = Analyze(*parsed.Tree, parsed.Names);
  return ReportDocument(*report, source, format);
}

// Each title found after the one before it.
void ExpectInOrder(const std::string& document, const std::vector<std::string>& titles) {
  // The search resumes past the end of each match: a title of 5 bytes found at 10 makes the next
  // search start at 15. A title that occurs only earlier therefore counts as missing.
  std::size_t at = 0;
  for (const std::string& title : titles) {
    const std::size_t found = document.find(title, at);
    // Leaves the helper at the first miss, because npos plus a length would wrap round to a
    // meaningless start. The calling test still goes on.
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << title;
    at = found + title.size();
  }
}

// The numbers follow from the ones of the function, rows 010, 110 and 111 of abc. They give the
// values 0010 0011, which is 32 + 2 + 1 = 35, three terms in the perfect DNF and 8 - 3 = 5 in the
// perfect CNF. The polynomial is b + bc + abc modulo 2, again three terms.
TEST(ReportDocument, EverySectionInTheWindowsOrderInEveryFormat) {
  for (const TReportFormat format : Formats) {
    const std::string document = Document("a & b | !c & b", format);
    SCOPED_TRACE(std::string(ReportSuffix(format)));
    ExpectInOrder(document,
                  {"Анализ формулы", "Классификация", "Истинных строк: 3 из 8",
                   "f = (0010 0011), номер 35", "СДНФ — 3 члена", "СКНФ — 5 членов",
                   "Сокращённая ДНФ — 2 члена", "Минимальная ДНФ — 2 члена",
                   "Минимальная КНФ — 2 члена", "Полином Жегалкина — 3 члена", "В базисе",
                   "Классы Поста", "не самодвойственна", DnfStepsTitle, "010 + 110", CnfStepsTitle,
                   TriangleStepsTitle, "Единицы на левой стороне", "Карта Карно"});
  }
}

// Formulas go through the caller's printer: the window's notation, LaTeX's
// own in a LaTeX document.
TEST(ReportDocument, FormulasAreWrittenByTheGivenPrinter) {
  TReportSource source;
  // Print gets a formula in ASCII and returns the text to show. The expected product has b before
  // ¬c, while the input says !c & b, so the match comes from a derived form and not from the
  // formula as typed.
  source.Print = [](std::string_view ascii) { return InNotation(ascii, TNotation::Unicode); };
  const std::string html = Document("a & b | !c & b", TReportFormat::Html, source);
  EXPECT_NE(html.find("<code>a ∧ b ∨ b ∧ ¬c</code>"), std::string::npos) << html;
  source.Print = [](std::string_view ascii) { return InNotation(ascii, TNotation::Latex); };
  const std::string latex = Document("a & b | !c & b", TReportFormat::Latex, source);
  EXPECT_NE(latex.find("\\(a \\land b \\lor b \\land \\neg c\\)"), std::string::npos) << latex;
}

// Text that holds each format's own markup characters stays text.
TEST(ReportDocument, MarkupCharactersInTextAreEscaped) {
  // Zeros 001 and 011 glue to 0-1, which as a clause reads a | !c; ones 010 and 110 glue to -10,
  // which reads b & !c. The two labels bring both | and & into table cells, where Markdown and
  // LaTeX would take them for column separators.
  const struct {
    TReportFormat Format;
    std::string Expected;
  } cases[] = {
      // a prime's label in the covering table holds | and &
      {TReportFormat::Html, "<td class=\"l\">* 0-1 (a | !c)</td>"},
      {TReportFormat::Html, "<td class=\"l\">* -10 (b &amp; !c)</td>"},
      {TReportFormat::Markdown, "| \\* 0-1 (a \\| !c) |"},
      {TReportFormat::Latex, "* 0-1 (a \\textbar{} !c) &"},
      {TReportFormat::Latex, "* -10 (b \\& !c) &"},
      // the arrow and the check mark outside the encoding's reach
      {TReportFormat::Latex, "010 + 110 \\ensuremath{\\to} -10"},
      {TReportFormat::Latex, "T0 & \\ensuremath{\\checkmark} &"},
  };
  for (const auto& c : cases)
    EXPECT_NE(Document("a & b | !c & b", c.Format).find(c.Expected), std::string::npos)
        << c.Expected;
  // \~ and \^ are accents that would settle on the next character, so an empty group follows them.
  // The group after \textbackslash ends the command's name before any letter that comes next.
  EXPECT_EQ(LatexText("x_1 & 50% {$} #~^\\"),
            "x\\_1 \\& 50\\% \\{\\$\\} \\#\\~{}\\^{}\\textbackslash{}");
  // The ampersand of an entity must not be escaped again: < becomes &lt; and not &amp;lt;.
  EXPECT_EQ(HtmlText("<a href=\"x\">&</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;");
}

// LaTeX outside math formulas: braces balance, every environment closes in
// order, and no special character is left bare.
void ExpectWellFormedLatex(const std::string& latex) {
  // One pass over the bytes, in which a backslash also skips the byte after it, so \{ and \% count
  // neither as a brace nor as a bare character. A bare & is not reported, since tables separate
  // their columns with it.
  int depth = 0;
  std::vector<std::string> environments;
  bool math = false;
  for (std::size_t i = 0; i < latex.size(); ++i) {
    const char c = latex[i];
    if (c == '\\') {
      const std::string_view rest(latex.data() + i + 1, latex.size() - i - 1);
      // Between \( and \) the characters _ and ^ are ordinary math, so the check for bare
      // characters is off there. Braces are counted all the same.
      if (rest.starts_with("(") || rest.starts_with(")"))
        math = rest[0] == '(';
      for (const char* word : {"begin{", "end{"})
        if (rest.starts_with(word)) {
          // For \begin{center} at i = 0, open is 1 + 6 = 7 and the name runs up to the } at 13.
          // Only the name is read ahead; i does not jump over it, so these braces still go through
          // the depth count.
          const std::size_t open = i + 1 + std::string_view(word).size();
          const std::string name = latex.substr(open, latex.find('}', open) - open);
          if (word[0] == 'b') {
            environments.push_back(name);
          } else {
            // Emptiness has to be ruled out first, because back() on an empty vector is undefined.
            ASSERT_FALSE(environments.empty()) << "\\end{" << name << "} with nothing open";
            ASSERT_EQ(environments.back(), name);
            environments.pop_back();
          }
        }
      ++i; // the escaped character or the command's first letter
      continue;
    }
    // The depth is checked at every closing brace, since }{ would still end at 0.
    if (c == '{')
      ++depth;
    else if (c == '}')
      ASSERT_GE(--depth, 0) << "unbalanced } at " << i;
    else if (c == '%' && i + 1 < latex.size() && latex[i + 1] == '\n')
      continue; // a comment that only hides the line's end
    else if (!math && (c == '_' || c == '^' || c == '#' || c == '%' || c == '$'))
      ADD_FAILURE() << "bare " << c << " at " << i << ": " << latex.substr(i < 40 ? 0 : i - 40, 80);
  }
  EXPECT_EQ(depth, 0);
  EXPECT_TRUE(environments.empty());
}

// HTML's elements close in order.
void ExpectWellFormedHtml(const std::string& html) {
  std::vector<std::string> open;
  // Every < is taken as the start of a tag. This works only while text writes it as &lt;, so an
  // unescaped one usually shows up as broken nesting.
  for (std::size_t i = html.find('<'); i != std::string::npos; i = html.find('<', i + 1)) {
    const std::size_t end = html.find('>', i);
    ASSERT_NE(end, std::string::npos);
    std::string tag = html.substr(i + 1, end - i - 1);
    // The doctype and meta have no closing tag. Another void element, such as br, would be pushed
    // below and never matched, so a document that starts using one needs it added here.
    if (tag.starts_with("!") || tag.starts_with("meta"))
      continue;
    const bool closing = tag.starts_with("/");
    // Drops the slash and the attributes: td class="l" becomes td. Without a space find gives
    // npos, and substr takes all that is left.
    tag = tag.substr(closing ? 1 : 0, tag.find(' '));
    if (!closing) {
      open.push_back(tag);
      continue;
    }
    ASSERT_FALSE(open.empty()) << "</" << tag << "> with nothing open";
    ASSERT_EQ(open.back(), tag);
    open.pop_back();
  }
  EXPECT_TRUE(open.empty());
}

TEST(ReportDocument, RandomFormulasMakeWellFormedDocuments) {
  // The fixed seed repeats the same formulas from run to run, and the trace below names the one
  // that failed.
  std::mt19937 random(17);
  for (int round = 0; round < 40; ++round) {
    // n goes through 1 to 8 five times in the 40 rounds.
    const std::int32_t n = 1 + round % 8;
    const std::string formula = RandomFormula(random, n, n + 3);
    SCOPED_TRACE(formula);
    TReportSource source;
    source.Print = [](std::string_view ascii) { return InNotation(ascii, TNotation::Latex); };
    ExpectWellFormedLatex(Document(formula, TReportFormat::Latex, source));
    ExpectWellFormedHtml(Document(formula, TReportFormat::Html));
  }
}

// Where the window says why a section is missing, so does the document.
TEST(ReportDocument, SectionsPastTheirLimitsSayWhy) {
  std::string nine;
  for (char v = 'a'; v < 'a' + 9; ++v)
    nine += std::string(nine.empty() ? "" : " | ") + v;
  const std::string document = Document(nine, TReportFormat::Markdown);
  EXPECT_NE(document.find(GluingNotShown(9)), std::string::npos);
  EXPECT_NE(document.find(TriangleNotShown(9)), std::string::npos);
  EXPECT_EQ(document.find("Карта Карно"), std::string::npos); // drawn for 2–6 only

  // A conjunction of 31 different names: a to z, then for i from 26 to 30 the doubled letters aa
  // to ee. Numbered names would not do, because a digit ends a name.
  std::string wide;
  for (int i = 0; i < 31; ++i)
    wide += (i > 0 ? " & " : "") + std::string(1, static_cast<char>('a' + i % 26)) +
            (i >= 26 ? std::string(1, static_cast<char>('a' + i - 26)) : "");
  const std::string sat = Document(wide, TReportFormat::Html);
  EXPECT_NE(sat.find("ответ получен решателем SAT"), std::string::npos) << sat;
  EXPECT_EQ(sat.find("СДНФ"), std::string::npos);
  EXPECT_EQ(sat.find("Классы Поста"), std::string::npos);
}

TEST(ReportDocument, UndefinedRowsAndTheComparisonAreCarried) {
  // One character for each row, starting from a = 0, b = 0, with - for an undefined one. Here a =
  // 1, b = 0 is undefined and a = 1, b = 1 gives 1, which is the map row expected below.
  TValuesParse values = ParseFunctionValues("01-1");
  ASSERT_TRUE(values.Ok);
  const auto report = AnalyzeValues(values.Function, DefaultNames(2));
  TReportSource source;
  source.Values = "01-1";
  const std::string markdown = ReportDocument(*report, source, TReportFormat::Markdown);
  EXPECT_NE(markdown.find("Функция задана значениями: 01-1"), std::string::npos);
  EXPECT_NE(markdown.find("| 1 | – | 1 |"), std::string::npos) << markdown; // the map's row a = 1

  // The formulas differ at a = 1, b = 1, c = 0, where the first is 1 and the second 0. Only the
  // second mentions c, so the comparison has to cover the names of both.
  const TParsed a = Parse("a -> b"), b = Parse("!a | b & c");
  const auto comparison = Compare(*a.Tree, a.Names, *b.Tree, b.Names);
  // Cleared so that the values of the first half do not reach this document. Comparison is a plain
  // pointer, so the object it points to has to live until ReportDocument returns.
  source = {};
  source.Formula = "a -> b";
  source.Comparison = &*comparison;
  source.Comparand = "!a | b & c";
  const std::string html = ReportDocument(*Analyze(*a.Tree, a.Names), source, TReportFormat::Html);
  ExpectInOrder(html, {"Сравнение с формулой", "!a | b &amp; c", "Формулы не равносильны"});
}

} // namespace
} // namespace qd
