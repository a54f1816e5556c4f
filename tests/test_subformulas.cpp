// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The subformula columns of a truth table: their order and texts, and every
// text read back on its own giving the column's values on every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AnalysisSupport.h"
#include "analysis/QdSubformulas.h"
#include "analysis/QdTableWriter.h"
#include "parser/QdPrinter.h"

namespace qd {
namespace {

// Checks that the subformula columns of a formula come in the expected order and that their texts
// mean what their values say. Fixed formulas pin the order; random formulas and trees go through
// CheckColumnsReadBack, which parses a column's text again and compares its value with the
// cursor's on every row. The last two tests cover a very long chain, where the texts must be
// prefixes of one string, and the written table, which is split back into cells and checked
// against its own headers.
std::vector<std::string> Texts(const TSubformulas& columns) {
  std::vector<std::string> texts;
  for (std::size_t c = 0; c < columns.ColumnCount(); ++c)
    texts.emplace_back(columns.ColumnText(c));
  return texts;
}

struct TOrderCase {
  const char* Name;
  std::string Formula;
  TSyntax Syntax;
  std::vector<std::string> Columns;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of its raw contents.
void PrintTo(const TOrderCase& c, std::ostream* os) { *os << c.Name; }

class ColumnOrder : public testing::TestWithParam<TOrderCase> {};

TEST_P(ColumnOrder, OperandsComeBeforeTheirOperatorAndRepeatsOnce) {
  const TOrderCase& c = GetParam();
  const TParseResult parsed = ParseExpression(c.Formula, TWithEcho::No, c.Syntax);
  ASSERT_TRUE(parsed.Ok) << parsed.Error;
  const TSubformulas columns(*parsed.Tree, parsed.Names);
  EXPECT_EQ(Texts(columns), c.Columns);
  EXPECT_EQ(columns.Text(), FormulaText(*parsed.Tree, parsed.Names));
}

// Expected texts are in the printer's spelling, not the input's: true becomes 1, x_1 becomes x1
// and needless brackets go. Variables and constants get no column unless they are the whole
// formula. In RepeatKeepsItsFirstPlace the second a & b adds nothing, so three columns remain.
INSTANTIATE_TEST_SUITE_P(
    Table, ColumnOrder,
    testing::Values(
        TOrderCase{"Textbook", "a & b | !c", TSyntax::Classic, {"a & b", "!c", "a & b | !c"}},
        TOrderCase{"LeftToRight",
                   "!(a | b) & (c | d)",
                   TSyntax::Classic,
                   {"a | b", "!(a | b)", "c | d", "!(a | b) & (c | d)"}},
        TOrderCase{"RepeatKeepsItsFirstPlace",
                   "(a & b -> c) | (a & b)",
                   TSyntax::Classic,
                   {"a & b", "a & b -> c", "(a & b -> c) | a & b"}},
        TOrderCase{
            "RepeatedNegation", "!a & b | !a", TSyntax::Classic, {"!a", "!a & b", "!a & b | !a"}},
        TOrderCase{"NestedNegations",
                   "!!!(a = !b)",
                   TSyntax::Classic,
                   {"!b", "a = !b", "!(a = !b)", "!!(a = !b)", "!!!(a = !b)"}},
        TOrderCase{"ConstantsAreNoColumns",
                   "a & true | !0",
                   TSyntax::Classic,
                   {"a & 1", "!0", "a & 1 | !0"}},
        TOrderCase{"LoneVariable", "a", TSyntax::Classic, {"a"}},
        TOrderCase{"LoneConstant", "(false)", TSyntax::Classic, {"0"}},
        TOrderCase{"SameTextTwiceInTheWhole", "a xor a", TSyntax::Classic, {"a xor a"}},
        TOrderCase{"NandNor",
                   "(x1 ↑ x2) ↓ ¬x1",
                   TSyntax::Extended,
                   {"x1 nand x2", "!x1", "(x1 nand x2) nor !x1"}},
        TOrderCase{"StrokeBindsLooserThanOr",
                   "x_1 nand x2 | !x_1",
                   TSyntax::Extended,
                   {"!x1", "x2 | !x1", "x1 nand x2 | !x1"}}));

// Every column's text, read on its own, is the column: same values on every
// row of the table, its names found among the table's.
void CheckColumnsReadBack(const TExpression& tree, const TNames& names, TSyntax syntax) {
  const TSubformulas columns(tree, names);
  std::set<std::string> seen;
  // One cursor serves all columns, and the rows start again from 0 for each, so it must also give
  // right values after jumping back.
  TSubformulaCursor cursor(columns);
  const std::uint64_t rows = std::uint64_t{1} << names.size();
  for (std::size_t c = 0; c < columns.ColumnCount(); ++c) {
    const std::string text(columns.ColumnText(c));
    ASSERT_TRUE(seen.insert(text).second) << "two columns " << text;
    const TParseResult back = ParseExpression(text, TWithEcho::No, syntax);
    ASSERT_TRUE(back.Ok) << text << ": " << back.Error;
    // Maps the reparsed text's variables to the table's. For names a, b the text !b has the one
    // name b, so place is {1} and own takes the row's second value. An unknown name gives
    // names.size() and fails the check below.
    std::vector<std::size_t> place;
    for (const std::string& name : back.Names) {
      place.push_back(
          static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin()));
      ASSERT_LT(place.back(), names.size()) << text;
    }
    for (std::uint64_t row = 0; row < rows; ++row) {
      const std::vector<bool> values = RowValues(row, names.size());
      std::vector<bool> own;
      for (std::size_t i : place)
        own.push_back(values[i]);
      ASSERT_EQ(cursor.Value(c, row), ReferenceValue(*back.Tree, own)) << text << " on row " << row;
    }
  }
  // The last column is the whole formula. Comparing it with the original tree ties the values to
  // the input, not just to the printed text.
  EXPECT_EQ(columns.ColumnText(columns.ColumnCount() - 1), columns.Text());
  for (std::uint64_t row = 0; row < rows; ++row)
    ASSERT_EQ(cursor.Value(columns.ColumnCount() - 1, row),
              ReferenceValue(tree, RowValues(row, names.size())));
}

TEST(SubformulaColumns, ReadBackInTheClassicNotation) {
  std::mt19937 random(5);
  // The moduli 7 and 23 are coprime and 7 * 23 = 161, so no pair of arguments repeats in 150
  // trials.
  for (int trial = 0; trial < 150; ++trial) {
    SCOPED_TRACE(trial);
    const std::string text = RandomFormula(random, 1 + trial % 7, 1 + trial % 23);
    const TParsed parsed = Parse(text);
    CheckColumnsReadBack(*parsed.Tree, parsed.Names, TSyntax::Classic);
  }
}

// Spends nodes as a budget that shrinks at every level, so the recursion ends: a unary node costs
// one, and a binary node splits the whole budget between its sides.
std::unique_ptr<TExpression> RandomTree(std::mt19937& random, int nodes, int variables) {
  if (nodes <= 1)
    return random() % 9 == 0 ? NewConstant(random() % 2 != 0)
                             : NewVariable(static_cast<std::int32_t>(random() % variables));
  if (random() % 4 == 0)
    return NewUnary(0, RandomTree(random, nodes - 1, variables));
  // Gives 1 to nodes - 1, so neither side is empty: with nodes = 5 and left = 4 the right side
  // gets 1. The modulus is at least 1 because smaller budgets returned above.
  const int left = 1 + static_cast<int>(random() % static_cast<unsigned>(nodes - 1));
  const auto op = static_cast<TBinaryOperator>(random() % (LastBinaryOperator + 1));
  // Built in its own statement because C++ leaves the order of argument evaluation open; both
  // sides draw from the same generator, and the tree for a seed would depend on the compiler.
  auto leftTree = RandomTree(random, left, variables);
  return NewBinary(op, std::move(leftTree), RandomTree(random, nodes - left, variables));
}

// Trees the parser would not build (repeats, every operator, indexed
// names) and a table wider than one 64-row word.
TEST(SubformulaColumns, ReadBackInTheExtendedNotation) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 150; ++trial) {
    SCOPED_TRACE(trial);
    const int n = 1 + trial % 8;
    // The table lists all n names even when the tree uses fewer, so a column's own names can be a
    // small part of them.
    TNames names;
    for (int i = 1; i <= n; ++i)
      names.push_back(i % 3 == 0 ? "y" + std::to_string(i) : "x" + std::to_string(i));
    const auto tree = RandomTree(random, 1 + trial % 29, n);
    CheckColumnsReadBack(*tree, names, TSyntax::Extended);
  }
}

// A chain as deep as the parser takes: the texts stay spans of one
// formula, though together they are thousands of times its length.
TEST(SubformulaColumns, LongChainIsSpansOfOneText) {
  std::string formula = "a";
  for (int i = 1; i < 9000; ++i)
    formula += (i % 2 ? " & " : " | !") + std::string(1, static_cast<char>('a' + i % 20));
  const TParsed parsed = Parse(formula);
  const TSubformulas columns(*parsed.Tree, parsed.Names);
  EXPECT_EQ(columns.Text(), formula);
  EXPECT_GT(columns.ColumnTextSize(), std::uint64_t{1000} * formula.size());
  // Even i from 2 to 8998 add one "|" each, which makes 4499.
  ASSERT_GT(columns.ColumnCount(), 4499u); // one per "|" at least
  // The chain leans left, so its growing columns are prefixes: a & b, then a & b | !c & d. Letters
  // repeat after 20, so short terms such as !c stop giving new columns early, and the middle and
  // last columns are long prefixes.
  for (std::size_t c : {std::size_t{0}, columns.ColumnCount() / 2, columns.ColumnCount() - 1})
    EXPECT_EQ(formula.compare(0, columns.ColumnText(c).size(), columns.ColumnText(c)), 0)
        << columns.ColumnText(c).substr(0, 40);
}

// Gives one piece more than there are separators, so a closing separator leaves an empty last
// piece and an empty line gives one empty cell.
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> cells(1);
  for (const char c : line)
    if (c == separator)
      cells.emplace_back();
    else
      cells.back() += c;
  return cells;
}

// Rows from the middle of a word to past the next, numbered: each header
// read back gives the values written under it.
TEST(SubformulaColumns, WrittenRowsFromAnywhereMatchTheirHeaders) {
  const TParsed parsed = Parse("!(a & b) -> (c xor d) | e & !f = g | (a & b)");
  const TSubformulas columns(*parsed.Tree, parsed.Names);
  const TBitSlicedProgram program(*parsed.Tree, static_cast<std::int32_t>(parsed.Names.size()));
  TTableWriteOptions options;
  // Rows 61 to 120 cross the word boundary at 64 and stay inside the 128 rows of seven variables.
  options.FirstRow = 61;
  options.RowCount = 60;
  options.RowNumbers = true;
  options.Subformulas = &columns;
  std::string text;
  ASSERT_TRUE(WriteTruthTable(
      program, parsed.Names, TTableFormat::Tsv,
      [&text](std::string_view piece) {
        text += piece;
        return true;
      },
      {}, options));
  const std::vector<std::string> lines = Split(text, '\n');
  ASSERT_EQ(lines.size(), 62u); // the header, the rows, an empty last piece
  const std::vector<std::string> header = Split(lines[0], '\t');
  const std::size_t n = parsed.Names.size();
  ASSERT_EQ(header.size(), 1 + n + columns.ColumnCount());
  EXPECT_EQ(header[0], RowNumberHeader);
  // Row 61 stands in lines[1], after the header. Printed numbers count from 1, so its first cell
  // is 62.
  for (std::size_t row = 61; row < 121; ++row) {
    const std::vector<std::string> cells = Split(lines[row - 60], '\t');
    ASSERT_EQ(cells.size(), header.size());
    EXPECT_EQ(cells[0], std::to_string(row + 1));
    const std::vector<bool> values = RowValues(row, n);
    for (std::size_t c = 1 + n; c < header.size(); ++c) {
      const TParsed back = Parse(header[c]);
      std::vector<bool> own;
      for (const std::string& name : back.Names)
        own.push_back(values[static_cast<std::size_t>(
            std::find(parsed.Names.begin(), parsed.Names.end(), name) - parsed.Names.begin())]);
      EXPECT_EQ(cells[c], ReferenceValue(*back.Tree, own) ? "1" : "0")
          << header[c] << " on row " << row;
    }
  }
}

} // namespace
} // namespace qd
