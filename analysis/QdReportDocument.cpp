// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdReportDocument.h"

#include "analysis/QdBasis.h"
#include "analysis/QdDocumentBlocks.h"
#include "analysis/QdGluingSteps.h"
#include "analysis/QdKarnaughLayout.h"
#include "analysis/QdMarkup.h"
#include "analysis/QdNumerals.h"
#include "analysis/QdReportWriter.h"
#include "analysis/QdStepsWriter.h"
#include "analysis/QdZhegalkinTriangle.h"

namespace qd {

namespace {

// Turns a finished analysis into a flat list of blocks (headings, paragraphs, formulas, tables,
// listings) and renders that list as HTML, Markdown or LaTeX. ReportDocument has Blocks collect
// the sections in reading order, each helper appending to the same list, and the format matters
// only when the list is handed to its writer. Formulas pass through the caller's Print on the way,
// so Print has to suit the format asked for. A report made without a truth table gets only the
// heading, the classification and the comparison.
void Add(TBlocks& blocks, TBlock::TKind kind, std::string text) {
  blocks.push_back({kind, std::move(text), {}, {}});
}

// A paragraph per line of a text the program writes for its console.
void AddLines(TBlocks& blocks, const std::string& text) {
  // Empty lines are dropped: "a\n\nb\n" gives a at 0..1, skips the empty piece at 2, takes b at
  // 3..4, and stops with start at 5, the size.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without its newline runs to the end of the text; start then lands one past the
    // size and ends the loop.
    if (end == std::string::npos)
      end = text.size();
    if (end > start)
      Add(blocks, TBlock::TKind::Paragraph, text.substr(start, end - start));
    start = end + 1;
  }
}

// An empty std::function throws when called, so a source without Print falls back to the ASCII
// text unchanged.
std::string Printed(const TReportSource& source, std::string_view ascii) {
  return source.Print ? source.Print(ascii) : std::string(ascii);
}

void AddHeader(TBlocks& blocks, const TAnalysisReport& report, const TReportSource& source) {
  Add(blocks, TBlock::TKind::Title, "Анализ формулы");
  // A formula wins over a list of values when both are given; with neither, the title is followed
  // straight by the classification.
  if (!source.Formula.empty())
    Add(blocks, TBlock::TKind::Formula, Printed(source, source.Formula));
  else if (!source.Values.empty())
    Add(blocks, TBlock::TKind::Paragraph, "Функция задана значениями: " + source.Values);
  Add(blocks, TBlock::TKind::Section, "Классификация");
  AddLines(blocks, ClassificationText(report));
}

void AddForms(TBlocks& blocks, const TAnalysisReport& report, const TReportSource& source) {
  // Each entry points at a form inside the report, so nothing is copied here and the report must
  // outlive the loop.
  for (const TReportForm& form : ReportForms(report)) {
    const TCappedForm& f = *form.Form;
    Add(blocks, TBlock::TKind::Section,
        f.Exists ? form.Title + " — " + TermCount(f.Terms) : form.Title);
    // A missing form keeps its heading, without a term count, and states the reason; its text is
    // skipped because it holds nothing to print.
    if (!f.Exists) {
      Add(blocks, TBlock::TKind::Paragraph, form.Missing);
      continue;
    }
    Add(blocks, TBlock::TKind::Formula, Printed(source, f.Text));
    if (f.Omitted > 0)
      Add(blocks, TBlock::TKind::Paragraph,
          "… ещё " + TermCount(f.Omitted) + ": здесь показаны первые " + TermCount(f.Terms));
  }
}

void AddBases(TBlocks& blocks, const TAnalysisReport& report, const TReportSource& source) {
  // Without this check a report with no bases would show a heading with nothing under it.
  if (report.Bases.empty())
    return;
  Add(blocks, TBlock::TKind::Section, "В базисе");
  for (const TBasisForm& basis : report.Bases) {
    Add(blocks, TBlock::TKind::Paragraph, BasisHeading(basis) + ":");
    // The sentence for a basis that cannot write the function is prose: it goes in as a paragraph
    // and must not pass through Print, which expects a formula.
    Add(blocks, basis.Form.Exists ? TBlock::TKind::Formula : TBlock::TKind::Paragraph,
        basis.Form.Exists ? Printed(source, basis.Form.Text) : std::string(BasisCannotWrite));
    if (basis.Form.Omitted > 0)
      Add(blocks, TBlock::TKind::Paragraph, "… ещё " + TermCount(basis.Form.Omitted));
  }
}

void AddPost(TBlocks& blocks, const TAnalysisReport& report, const TReportSource& source) {
  // The first row of Cells is the heading, and Align holds one letter per column, so the two have
  // to change together.
  TBlock table{TBlock::TKind::Table, {}, {{"Класс", "", "Почему нет"}}, "lcl"};
  for (std::size_t i = 0; i < report.Post.size(); ++i) {
    const TPostMembership& m = report.Post[i];
    // Only a class the function is outside of has a witness to show. Formulas within the witness
    // go through Printed, so they match the notation of the rest of the document.
    table.Cells.push_back({std::string(PostClassNames[i]), m.Member ? "✓" : "✗",
                           m.Member ? "" : WitnessPrinted(m, [&](std::string_view f) {
                             return Printed(source, f);
                           })});
  }
  Add(blocks, TBlock::TKind::Section, "Классы Поста");
  blocks.push_back(std::move(table));
}

// "a b \ c d" in the corner, the Gray codes along the edges, the values in
// the cells ("–" for a row with no value).
void AddKarnaugh(TBlocks& blocks, const TAnalysisReport& report) {
  const auto n = static_cast<std::int32_t>(report.Variables.size());
  // The map is left out without a note when there is no table to read or when the number of
  // variables is outside 2 to 6.
  if (!report.Function || n < 2 || n > 6)
    return;
  const TKarnaughShape shape(n);
  std::string corner;
  // Variables before RowBits label the rows and the rest label the columns. The backslash case is
  // tested first, so at that position it replaces the plain space.
  for (std::int32_t i = 0; i < n; ++i)
    corner += (i == shape.RowBits ? " \\ "
               : i > 0            ? " "
                                  : "") +
              report.Variables[static_cast<std::size_t>(i)];
  // Writes the highest bit first and keeps leading zeros, so labels along one edge have equal
  // width: value 1 at width 3 gives "001".
  const auto bits = [](std::uint32_t value, std::int32_t width) {
    std::string text;
    for (std::int32_t b = width - 1; b >= 0; --b)
      text += (value >> b) & 1 ? '1' : '0';
    return text;
  };
  TBlock table{TBlock::TKind::Table, {}, {{corner}}, "l"};
  // Each column adds its heading and its alignment letter together, which keeps Align as long as
  // the heading row.
  for (std::int32_t c = 0; c < shape.Columns(); ++c) {
    table.Cells[0].push_back(bits(Gray(static_cast<std::uint32_t>(c)), shape.ColumnBits));
    table.Align += 'c';
  }
  for (std::int32_t r = 0; r < shape.Rows(); ++r) {
    std::vector<std::string> line{bits(Gray(static_cast<std::uint32_t>(r)), shape.RowBits)};
    for (std::int32_t c = 0; c < shape.Columns(); ++c) {
      // Cells follow the order of the map, not of the truth table, so the shape translates the
      // position into a table row number.
      const std::uint64_t row = shape.Row(r, c);
      // Undefined rows are tested first: the function's own table reads them as 0, and they would
      // otherwise show as false.
      line.push_back(report.Undefined && report.Undefined->Row(row) ? "–"
                     : report.Function->Row(row)                    ? "1"
                                                                    : "0");
    }
    table.Cells.push_back(std::move(line));
  }
  Add(blocks, TBlock::TKind::Section, "Карта Карно");
  blocks.push_back(std::move(table));
}

void AddCoverTable(TBlocks& blocks, const TMinimizationSteps& steps, const TNames& names) {
  if (steps.Cover.Rows.empty())
    return;
  Add(blocks, TBlock::TKind::Paragraph, CoverTableIntro(steps));
  // The grid's columns sit between two extra ones, the implicant on the left and its fate on the
  // right, both with blank headings. Every row built below must fill both.
  const TCoverGrid grid = CoverGrid(steps, names);
  TBlock table{TBlock::TKind::Table, {}, {{""}}, "l"};
  for (const std::string& column : grid.Columns) {
    table.Cells[0].push_back(column);
    table.Align += 'c';
  }
  table.Cells[0].push_back("");
  table.Align += 'l';
  for (const TCoverGrid::TLine& line : grid.Lines) {
    std::vector<std::string> cells{(line.Essential ? "* " : "") + line.Prime};
    for (const bool covers : line.Covers)
      cells.push_back(covers ? "×" : "");
    cells.push_back(line.Fate);
    table.Cells.push_back(std::move(cells));
  }
  // The closing row tells under each column where it was struck out; the empty cell at its end
  // stands under the fate column and keeps the row as wide as the others.
  std::vector<std::string> struck{CoverStruckTitle};
  struck.insert(struck.end(), grid.StruckAt.begin(), grid.StruckAt.end());
  struck.emplace_back();
  table.Cells.push_back(std::move(struck));
  blocks.push_back(std::move(table));
}

void AddMinimization(TBlocks& blocks, const TMinimizationSteps& steps, const TNames& names) {
  Add(blocks, TBlock::TKind::Section, steps.Clauses ? CnfStepsTitle : DnfStepsTitle);
  // When the steps are not shown, the section holds just the reason, and neither the cover table
  // nor the choice of cover follows.
  if (!steps.Shown) {
    Add(blocks, TBlock::TKind::Paragraph, GluingNotShown(steps.VariableCount));
    return;
  }
  // The rounds' explanation reads as a sentence, the rounds as a listing.
  const std::string rounds = GluingRoundsText(steps, names);
  // Splits at the first newline: "intro\nround 1\nround 2" becomes the paragraph "intro" and a
  // listing of the two rounds. With no newline, substr takes the whole text as the paragraph and
  // no listing is added.
  const std::size_t intro = rounds.find('\n');
  Add(blocks, TBlock::TKind::Paragraph, rounds.substr(0, intro));
  if (intro != std::string::npos)
    Add(blocks, TBlock::TKind::Code, rounds.substr(intro + 1));
  AddCoverTable(blocks, steps, names);
  Add(blocks, TBlock::TKind::Code, CoverChoiceText(steps, names));
}

void AddTriangle(TBlocks& blocks, const std::optional<TZhegalkinTriangle>& triangle,
                 const TNames& names, const TReportSource& source) {
  Add(blocks, TBlock::TKind::Section, TriangleStepsTitle);
  // The heading is already in place, so a triangle that was not built still leaves its section,
  // with the reason in it.
  if (!triangle) {
    Add(blocks, TBlock::TKind::Paragraph,
        TriangleNotShown(static_cast<std::int32_t>(names.size())));
    return;
  }
  Add(blocks, TBlock::TKind::Paragraph, TriangleIntro(names));
  TBlock table{TBlock::TKind::Table, {}, {{"Набор"}}, "l"};
  // One cell for the label and one per triangle row, the length of the longest row: four rows give
  // five cells and the alignment "lcccc". Headings past the first stay blank.
  table.Cells[0].resize(triangle->Rows.size() + 1);
  table.Align.resize(table.Cells[0].size(), 'c');
  for (std::size_t k = 0; k < triangle->Rows.size(); ++k) {
    std::vector<std::string> line{TriangleRowLabel(*triangle, k)};
    // The first entry of each row is bracketed: the left edge of the triangle holds the
    // coefficients of the polynomial.
    for (std::size_t i = 0; i < triangle->Rows[k].size(); ++i)
      line.push_back(i == 0 ? std::string(triangle->Rows[k][0] ? "[1]" : "[0]")
                            : std::string(triangle->Rows[k][i] ? "1" : "0"));
    // Later rows of the triangle are shorter and are padded with blanks to the full width. resize
    // would also cut a longer row, so none may exceed the heading.
    line.resize(table.Cells[0].size());
    table.Cells.push_back(std::move(line));
  }
  blocks.push_back(std::move(table));
  Add(blocks, TBlock::TKind::Paragraph, TriangleOnes(*triangle, names));
  Add(blocks, TBlock::TKind::Formula, Printed(source, TrianglePolynomial(*triangle, names)));
}

void AddSteps(TBlocks& blocks, const TAnalysisReport& report, const TReportSource& source) {
  const TNames& names = report.Variables;
  // Without a table the same three headings appear, each with the reason its work is not shown.
  if (!report.Function) {
    const auto n = static_cast<std::int32_t>(names.size());
    for (const char* title : {DnfStepsTitle, CnfStepsTitle}) {
      Add(blocks, TBlock::TKind::Section, title);
      Add(blocks, TBlock::TKind::Paragraph, GluingNotShown(n));
    }
    Add(blocks, TBlock::TKind::Section, TriangleStepsTitle);
    Add(blocks, TBlock::TKind::Paragraph, TriangleNotShown(n));
    return;
  }
  const TTruthVector& f = *report.Function;
  // The steps are worked out again from the table, but are given the minimal terms already found.
  // These are the whole lists, not the texts capped at MaxTerms, so the work leads to the same
  // answer as the forms section.
  AddMinimization(blocks, DnfSteps(f, report.MinDnfTerms), names);
  AddMinimization(blocks, CnfSteps(f, report.MinCnfTerms), names);
  AddTriangle(blocks, ZhegalkinTriangle(f), names, source);
}

void AddComparison(TBlocks& blocks, const TReportSource& source) {
  if (!source.Comparison)
    return;
  Add(blocks, TBlock::TKind::Section, "Сравнение с формулой");
  Add(blocks, TBlock::TKind::Formula, Printed(source, source.Comparand));
  AddLines(blocks, ComparisonText(*source.Comparison));
}

// Fixes the order of the sections. Those read from the truth table are guarded by ByTable; the
// comparison stands outside the guard because it carries its own result and may come from the
// solver.
TBlocks Blocks(const TAnalysisReport& report, const TReportSource& source) {
  TBlocks blocks;
  AddHeader(blocks, report, source);
  if (report.ByTable) {
    AddForms(blocks, report, source);
    AddBases(blocks, report, source);
    AddPost(blocks, report, source);
    AddSteps(blocks, report, source);
    AddKarnaugh(blocks, report);
  }
  AddComparison(blocks, source);
  return blocks;
}

} // namespace

// The match is exact and case-sensitive: "HTML" or "md" gives an empty result.
std::optional<TReportFormat> ReportFormatByName(std::string_view name) {
  if (name == "html")
    return TReportFormat::Html;
  if (name == "markdown")
    return TReportFormat::Markdown;
  if (name == "latex")
    return TReportFormat::Latex;
  return std::nullopt;
}

std::string_view ReportSuffix(TReportFormat format) {
  switch (format) {
  case TReportFormat::Html:
    return "html";
  case TReportFormat::Markdown:
    return "md";
  case TReportFormat::Latex:
    break;
  }
  // LaTeX leaves the switch to reach this line, so every path returns a value; a format added to
  // the enum but not to the switch would also end up as "tex".
  return "tex";
}

std::string ReportDocument(const TAnalysisReport& report, const TReportSource& source,
                           TReportFormat format) {
  // The blocks are built once and are the same for each format; only the writer chosen below
  // differs.
  const TBlocks blocks = Blocks(report, source);
  switch (format) {
  case TReportFormat::Html:
    return HtmlDocument(blocks);
  case TReportFormat::Markdown:
    return MarkdownDocument(blocks);
  case TReportFormat::Latex:
    break;
  }
  return LatexDocument(blocks);
}

} // namespace qd
