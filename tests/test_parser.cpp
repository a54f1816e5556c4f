// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/QdParser.h"

namespace qd {
namespace {

// Writes a tree back as a fully bracketed text, iteratively-safe for the depths used here.
class TPrinter final : public TExpressionVisitor {
public:
  std::string Out;
  void VisitBinary(const TBinaryExpression& node) override {
    // node.Operator indexes this array directly, so the words must stand in the order of the
    // operators' numeric values, and an operator beyond the fifth must not reach this printer.
    static const char* const Ops[] = {"or", "and", "xor", "equ", "imp"};
    // Brackets go round each binary node, needed or not, so the grouping the parser chose shows in
    // the text: a & b & c comes out as ((#0 and #1) and #2).
    Out += "(";
    node.Left->Accept(*this);
    Out += std::string(" ") + Ops[node.Operator] + " ";
    node.Right->Accept(*this);
    Out += ")";
  }
  void VisitUnary(const TUnaryExpression& node) override {
    Out += "!";
    node.Operand->Accept(*this);
  }
  void VisitConstant(const TConstantExpression& node) override { Out += node.Value ? "1" : "0"; }
  void VisitVariable(const TVariableExpression& node) override {
    Out += "#" + std::to_string(node.Index);
  }
};

struct TResult {
  bool Ok = false;
  TNames Names;
  std::unique_ptr<TExpression> Tree;
  std::string Echo;
  std::vector<std::string> Errors; // "message start end"
  // Tree must be set: it is dereferenced unchecked, which is why the error tests assert it first.
  std::string Text() const {
    TPrinter printer;
    Tree->Accept(printer);
    return printer.Out;
  }
};

TResult Parse(const std::string& text) {
  TResult r;
  r.Ok = ParseExpression(
      text, r.Names, r.Tree,
      [&](const std::string& m, std::int32_t s, std::int32_t e) {
        // Reports are appended rather than overwritten, so a second one would show up in the
        // comparison. The empty text gives "Ожидается операнд 1 1".
        r.Errors.push_back(m + " " + std::to_string(s) + " " + std::to_string(e));
      },
      r.Echo);
  return r;
}

struct TValidCase {
  const char* name;
  const char* text;
  const char* tree;
  TNames names;
};

class ParserValid : public testing::TestWithParam<TValidCase> {};

TEST_P(ParserValid, BuildsTheTreeAndNames) {
  const TResult r = Parse(GetParam().text);
  EXPECT_TRUE(r.Ok);
  // front() is evaluated only when the check fails, that is when there is at least one error to
  // show.
  EXPECT_TRUE(r.Errors.empty()) << r.Errors.front();
  EXPECT_EQ(r.Text(), GetParam().tree);
  EXPECT_EQ(r.Names, GetParam().names);
}

// The rows pin the rules of grouping and naming. In !A imp (B EQU 1) | false the or binds tighter
// than imp, so it becomes the right side of imp, and the names come back in lower case. Constants
// take no index: true alone leaves the name list empty.
INSTANTIATE_TEST_SUITE_P(
    Table, ParserValid,
    testing::Values(
        TValidCase{"AndGroupsFromTheLeft", "a & b & c", "((#0 and #1) and #2)", {"a", "b", "c"}},
        TValidCase{"AndBindsTighterThanOr", "a and b or c", "((#0 and #1) or #2)", {"a", "b", "c"}},
        TValidCase{"OrThenAnd", "a or b and c", "(#0 or (#1 and #2))", {"a", "b", "c"}},
        TValidCase{"XorSharesTheOrLevel", "a xor b or c", "((#0 xor #1) or #2)", {"a", "b", "c"}},
        TValidCase{"OrThenXor", "a | b xor c", "((#0 or #1) xor #2)", {"a", "b", "c"}},
        TValidCase{"NotBindsTightest", "not a and b", "(!#0 and #1)", {"a", "b"}},
        TValidCase{"DoubleNegation", "not not a", "!!#0", {"a"}},
        TValidCase{
            "ImplicationInsideEquivalence", "a -> b = c", "((#0 imp #1) equ #2)", {"a", "b", "c"}},
        TValidCase{
            "EquivalenceOfImplication", "a = b -> c", "(#0 equ (#1 imp #2))", {"a", "b", "c"}},
        TValidCase{
            "BracketsMakeChainsLegal", "(a = b) ~ c", "((#0 equ #1) equ #2)", {"a", "b", "c"}},
        TValidCase{"WordsAndSymbols",
                   "!A imp (B EQU 1) | false",
                   "(!#0 imp ((#1 equ 1) or 0))",
                   {"a", "b"}},
        TValidCase{"RepeatedNameOneIndex", "a or a", "(#0 or #0)", {"a"}},
        TValidCase{"ConstantAlone", "true", "1", {}},
        TValidCase{"MultiLine", "a\r\n&\r\nb", "(#0 and #1)", {"a", "b"}}),
    [](const auto& info) { return info.param.name; });

// error is an owned string because some rows build it with +, and a pointer into such a temporary
// would dangle.
struct TErrorCase {
  const char* name;
  std::string text;
  std::string error; // message, start, end
  const char* tree;
  TNames names;
};

class ParserErrors : public testing::TestWithParam<TErrorCase> {};

TEST_P(ParserErrors, ReportsTheFirstErrorAndStillCompletes) {
  const TResult r = Parse(GetParam().text);
  EXPECT_FALSE(r.Ok);
  // Comparing the whole list also proves that nothing is reported after the first error.
  EXPECT_EQ(r.Errors, std::vector<std::string>{GetParam().error});
  ASSERT_NE(r.Tree, nullptr);
  // A missing operand is filled with the constant 0 and parsing goes on: a & & b gives ((#0 and 0)
  // and #1).
  EXPECT_EQ(r.Text(), GetParam().tree);
  EXPECT_EQ(r.Names, GetParam().names);
}

// The one-value form yields what the callback form gives: the first error,
// the same tree, names and echo.
TEST_P(ParserErrors, ResultFormCarriesTheFirstErrorAndItsSpan) {
  const TResult expected = Parse(GetParam().text);
  const TParseResult r = ParseExpression(GetParam().text);
  EXPECT_FALSE(r.Ok);
  // The parts are joined in the table's own layout of message, start and end, so one row serves
  // both forms.
  EXPECT_EQ(r.Error + " " + std::to_string(r.ErrorStart) + " " + std::to_string(r.ErrorEnd),
            GetParam().error);
  ASSERT_NE(r.Tree, nullptr);
  TPrinter printer;
  r.Tree->Accept(printer);
  EXPECT_EQ(printer.Out, GetParam().tree);
  EXPECT_EQ(r.Names, GetParam().names);
  EXPECT_EQ(r.Echo, expected.Echo);
}

const std::string EquNonAssoc =
    "знак эквивалентности неассоциативен. Используйте скобки для группировки частей выражения";
const std::string ImpNonAssoc =
    "знак импликации неассоциативен. Используйте скобки для группировки частей выражения";

// Positions count characters from 1 and the end is one past the last: in a -> b -> c the second
// arrow covers 8 and 9, hence 8 10. At the end of the text the span is empty, so not gives 4 4. A
// Cyrillic letter counts as one position whatever its bytes, so in a & б the span is 5 6.
INSTANTIATE_TEST_SUITE_P(
    Table, ParserErrors,
    testing::Values(
        TErrorCase{"Empty", "", "Ожидается операнд 1 1", "0", {}},
        TErrorCase{
            "SecondEquivalence", "a = b = c", EquNonAssoc + " 7 8", "(#0 equ #1)", {"a", "b", "c"}},
        TErrorCase{"SecondImplication",
                   "a -> b -> c",
                   ImpNonAssoc + " 8 10",
                   "(#0 imp #1)",
                   {"a", "b", "c"}},
        TErrorCase{"SecondEquivalenceInBrackets",
                   "(a = b equ c)",
                   EquNonAssoc + " 8 11",
                   "(#0 equ #1)",
                   {"a", "b", "c"}},
        TErrorCase{
            "ClosingBracketAsOperand", "a & )", "Ожидается операнд 5 6", "(#0 and 0)", {"a"}},
        TErrorCase{"NotAtTheEnd", "not", "Ожидается операнд 4 4", "!0", {}},
        TErrorCase{"UnclosedBracket",
                   "(a",
                   "Ожидалось: \"закрывающая скобка\", a найдено: \"конец выражения\" 3 3",
                   "#0",
                   {"a"}},
        TErrorCase{"WrongTokenForBracket",
                   "(a b)",
                   "Ожидалось: \"закрывающая скобка\", a найдено: \"имя переменной\" 4 5",
                   "#0",
                   {"a", "b"}},
        TErrorCase{"LeftOverName",
                   "a b",
                   "Ожидалось: \"конец выражения\", a найдено: \"имя переменной\" 3 4",
                   "#0",
                   {"a", "b"}},
        TErrorCase{"LeftOversAllScanned",
                   "a ) b ( c",
                   "Ожидалось: \"конец выражения\", a найдено: \"закрывающая скобка\" 3 4",
                   "#0",
                   {"a", "b", "c"}},
        TErrorCase{"DoubleOperator",
                   "a & & b",
                   "Ожидается операнд 5 6",
                   "((#0 and 0) and #1)",
                   {"a", "b"}},
        TErrorCase{"UnknownCharacterEndsTheExpression",
                   "a # b",
                   "Ожидалось: \"конец выражения\", a найдено: \"неизвестный символ\" 3 4",
                   "#0",
                   {"a", "b"}},
        TErrorCase{"CyrillicSpanCountsCharacters", "ж & я", "Ожидается операнд 1 2", "0", {}},
        TErrorCase{"AfterCyrillicName", "a & б", "Ожидается операнд 5 6", "(#0 and 0)", {"a"}}),
    [](const auto& info) { return info.param.name; });

TEST(Parser, ResultFormOfAValidTextHasNoError) {
  const TParseResult r = ParseExpression("a & b | c");
  EXPECT_TRUE(r.Ok);
  EXPECT_TRUE(r.Error.empty());
  EXPECT_EQ(r.ErrorStart, 0);
  EXPECT_EQ(r.ErrorEnd, 0);
  EXPECT_EQ(r.Names, (TNames{"a", "b", "c"}));
  EXPECT_EQ(r.Echo, Parse("a & b | c").Echo);
}

// A missing ")" names the "(" it belongs to, the innermost one left open;
// every other error names none.
TEST(Parser, MissingCloseNamesItsBracket) {
  // unclosed is the position of the bracket, or 0 for none. In a & (b | (c) the inner pair closes,
  // which leaves the one at 5. (a b meets a wrong token rather than the end, and a lone ( lacks an
  // operand first, so both give 0.
  const struct {
    const char* text;
    std::int32_t unclosed;
  } cases[] = {{"(a", 1},       {"a & (b | (c)", 5}, {"((a", 2}, {"not (a -> b", 5}, {"(a b", 0},
               {"(a & & b", 0}, {"(a = b = c", 0},   {"(a)", 0}, {"a)", 0},          {"(", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TParseResult r = ParseExpression(c.text);
    // Only one direction is checked: a named bracket means failure, but 0 fits both the valid (a)
    // and the failing a).
    EXPECT_FALSE(c.unclosed != 0 && r.Ok);
    EXPECT_EQ(r.UnclosedStart, c.unclosed);
  }
}

// Without the echo a parse yields the same, and the one-value form still
// writes the echo when asked for nothing else.
TEST(Parser, EchoOnlyWhenAskedFor) {
  for (const char* text : {"a & (b | c", "not A -> b", ""}) {
    SCOPED_TRACE(text);
    const TParseResult with = ParseExpression(text);
    const TParseResult without = ParseExpression(text, TWithEcho::No);
    EXPECT_EQ(with.Echo, Parse(text).Echo);
    EXPECT_TRUE(without.Echo.empty());
    EXPECT_EQ(without.Spans, with.Spans);
    EXPECT_EQ(without.Names, with.Names);
    EXPECT_EQ(without.Error, with.Error);
    EXPECT_EQ(without.UnclosedStart, with.UnclosedStart);
  }
}

TEST(Parser, InitialTextEchoIsExact) {
  const TResult r = Parse("a & b & c");
  // A name is written in colour 2 and followed by an empty bold pair; an operator is bold. The
  // first space after a control word ends it, the second belongs to the text. After c come three
  // empty pairs: one of the name's own and two from the end of the text.
  EXPECT_EQ(r.Echo, "{\\rtf{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;"
                    "\\red150\\green80\\blue228;}{\\plain \\fs20 "
                    "\\cf2 a\\cf0 \\b \\b0 \\b  &\\b0 \\cf2  b\\cf0 \\b \\b0 \\b  &\\b0 "
                    "\\cf2  c\\cf0 \\b \\b0 \\b \\b0 \\b \\b0 }}");
}

TEST(Parser, EmptyTextEchoHasTwoEndEmissions) {
  const TResult r = Parse("");
  // With no name before them, just the two pairs of the end remain.
  EXPECT_EQ(r.Echo, "{\\rtf{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;"
                    "\\red150\\green80\\blue228;}{\\plain \\fs20 \\b \\b0 \\b \\b0 }}");
}

TEST(Parser, FailedParseEchoesEveryLeftOverToken) {
  const TResult r = Parse("a ) b");
  EXPECT_NE(r.Echo.find("\\b  )\\b0 \\cf2  b\\cf0 "), std::string::npos) << r.Echo;
}

TEST(Parser, ManyDistinctNamesKeepTheirOrder) {
  std::string text;
  const int count = 100000;
  // Writes i in base 26, lowest digit first, so that different numbers give different names: 0 is
  // va, 5 is vf and 26 is vab. The do loop is needed for 0, which would otherwise get no letter.
  auto name = [](int i) {
    std::string s = "v"; // no keyword begins with v
    do {
      s += static_cast<char>('a' + i % 26);
      i /= 26;
    } while (i);
    return s;
  };
  // Groups of 100 keep the tree shallow.
  for (int i = 0; i < count; ++i)
    text += (i == 0 ? "(" : i % 100 ? " | " : ") | (") + name(i);
  // Closes the last group and adds vf again as the right operand of the topmost or, where the
  // check below looks for it.
  text += ") | " + name(5);
  const TResult r = Parse(text);
  ASSERT_TRUE(r.Ok);
  ASSERT_EQ(r.Names.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(r.Names[0], "va");
  EXPECT_EQ(r.Names[count - 1], name(count - 1));
  // The repeated name at the end points back to its first occurrence.
  auto& root = dynamic_cast<const TBinaryExpression&>(*r.Tree);
  EXPECT_EQ(dynamic_cast<const TVariableExpression&>(*root.Right).Index, 5);
}

// Depth bound: the tree and the nesting of brackets and negations stop at
// MaxNestingDepth levels; one more is a clear error at the token that crossed.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * n);
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

std::string Chain(int terms) { return "a" + Repeat(" & a", terms - 1); }

TEST(ParserDepth, AtTheBoundEverythingParses) {
  const int n = MaxNestingDepth;
  // Brackets, negations and a left-leaning chain each reach the bound on their own; the last text
  // shares it between negations and brackets. The negations stop at n - 1 because the name under
  // them takes a level too.
  for (const std::string& text :
       {Repeat("(", n) + "a" + Repeat(")", n), Repeat("not ", n - 1) + "a", Chain(n),
        Repeat("!(", n / 2) + "a" + Repeat(")", n / 2)}) {
    const TResult r = Parse(text);
    EXPECT_TRUE(r.Ok) << (r.Errors.empty() ? "" : r.Errors.front());
    EXPECT_EQ(r.Names, TNames{"a"});
  }
}

TEST(ParserDepth, OneLevelMoreIsAnErrorAtTheCrossingToken) {
  const int n = MaxNestingDepth;
  const std::string msg = "Выражение слишком сложное: больше 10000 уровней вложенности";
  // In a chain the k-th & stands at 4k - 1: the first at 3, the second at 7. Chain(n + 1) crosses
  // at its n-th and last one, hence 4n - 1. For brackets the crossing token is number n + 1, for
  // negations already number n, since the operand adds a level.
  struct Case {
    const char* name;
    std::string text;
    std::int32_t start, end;
  } cases[] = {
      {"Brackets", Repeat("(", n + 1) + "a" + Repeat(")", n + 1), n + 1, n + 2},
      {"ChainCrossesAtTheLastAnd", Chain(n + 1), 4 * n - 1, 4 * n},
      {"Negations", Repeat("!", n) + "a", n, n + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TResult r = Parse(c.text + " | zz");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Errors, std::vector<std::string>{msg + " " + std::to_string(c.start) + " " +
                                                 std::to_string(c.end)});
    // The names and echo still cover the whole text.
    EXPECT_EQ(r.Names, (TNames{"a", "zz"}));
    EXPECT_NE(r.Echo.find("\\cf2  zz\\cf0 \\b \\b0 "), std::string::npos);
  }
}

TEST(ParserDepth, HugeInputsNeverOverflowTheStack) {
  for (const std::string& text :
       {Repeat("(", 200000), Repeat("not ", 200000) + "a", Chain(100000),
        Repeat("a & (", 50000) + "b" + Repeat(")", 50000), Repeat("(!", 100000) + Repeat(")", 3)}) {
    // r is destroyed at the end of each pass, so taking the tree down is exercised as well as
    // building it.
    const TResult r = Parse(text);
    EXPECT_FALSE(r.Ok);
    // Backing out of so many open levels must not add a report for each of them.
    ASSERT_EQ(r.Errors.size(), 1u);
    ASSERT_NE(r.Tree, nullptr);
  }
}

} // namespace
} // namespace qd
