// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "parser/QdPrinter.h"

#include <algorithm>
#include <array>

#include "core/QdBinding.h"
#include "parser/QdParser.h"

namespace qd {

namespace {

// The binary operators' tokens, as each notation writes them between spaces.
struct TSpelling {
  std::string_view Unicode, Latex;
};

// Kinds without a binary spelling give nullopt, which InNotation takes as the sign to write the
// token as an operand, without forced spaces.
std::optional<TSpelling> OperatorSpelling(TTokenKind kind) {
  switch (kind) {
  case tkOr:
    return TSpelling{"∨", "\\lor"};
  case tkAnd:
    return TSpelling{"∧", "\\land"};
  case tkXor:
    return TSpelling{"⊕", "\\oplus"};
  case tkEqu:
    return TSpelling{"↔", "\\leftrightarrow"};
  case tkImp:
    return TSpelling{"→", "\\to"};
  case tkNand:
    return TSpelling{"↑", "\\uparrow"};
  case tkNor:
    return TSpelling{"↓", "\\downarrow"};
  default:
    return std::nullopt;
  }
}

// x_12 and x12 alike: the stem without its "_", and the index.
std::pair<std::string_view, std::string_view> SplitIndex(std::string_view name) {
  // For an all-digit name the search gives npos, and adding 1 wraps to 0, leaving the stem empty.
  // For x_12 the result is 2: stem "x_", index "12".
  const std::size_t digits = name.find_last_not_of("0123456789") + 1;
  std::string_view stem = name.substr(0, digits);
  // Underscores go only when an index follows, so "x_" keeps its own. A stem made of nothing but
  // underscores is kept whole, as it would otherwise vanish.
  if (digits < name.size())
    while (stem.size() > 1 && stem.back() == '_' && stem.find_first_not_of('_') != stem.npos)
      stem.remove_suffix(1);
  return {stem, name.substr(digits)};
}

// Each subscript takes several UTF-8 bytes, hence strings rather than chars. SplitIndex leaves
// only digits in the index, which keeps the lookup within the ten entries.
std::string UnicodeName(std::string_view name) {
  static constexpr std::array<std::string_view, 10> Subscripts = {"₀", "₁", "₂", "₃", "₄",
                                                                  "₅", "₆", "₇", "₈", "₉"};
  const auto [stem, index] = SplitIndex(name);
  std::string out(stem);
  for (char digit : index)
    out += Subscripts[static_cast<std::size_t>(digit - '0')];
  return out;
}

std::string LatexName(std::string_view name) {
  const auto [stem, index] = SplitIndex(name);
  std::string letters;
  for (char c : stem)
    letters += c == '_' ? std::string("\\_") : std::string(1, c);
  // The stem's length is tested, not that of the escaped letters: "_" is one character but becomes
  // two. So x_1 gives x_1, and ab1 gives \mathit{ab}_1.
  std::string out = stem.size() == 1 ? letters : "\\mathit{" + letters + "}";
  // LaTeX lowers only the next character unless braces group them, so x12 has to become x_{12}.
  if (index.size() == 1)
    out += "_" + std::string(index);
  else if (!index.empty())
    out += "_{" + std::string(index) + "}";
  return out;
}

std::string TokenText(TTokenKind kind, std::string_view token, TNotation notation) {
  const bool unicode = notation == TNotation::Unicode;
  switch (kind) {
  case tkNot:
    // The space after \neg ends the command; without it a following name would be read as part of
    // it.
    return unicode ? "¬" : "\\neg ";
  case tkTrue:
    return "1";
  case tkFalse:
    return "0";
  case tkIdent:
    return unicode ? UnicodeName(token) : LatexName(token);
  default:
    return std::string(token);
  }
}

// The cast matters where char is signed: bytes above 127 would be negative there and pass the
// test.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 128; });
}

} // namespace

std::optional<TNotation> NotationByName(std::string_view name) {
  if (name == "ascii")
    return TNotation::Ascii;
  if (name == "unicode")
    return TNotation::Unicode;
  if (name == "latex")
    return TNotation::Latex;
  return std::nullopt;
}

std::string InNotation(std::string_view formula, TNotation notation) {
  // Spans count characters while substr counts bytes; the two agree only for ASCII text, so
  // anything else is returned before the parse.
  if (notation == TNotation::Ascii || !IsAscii(formula))
    return std::string(formula);
  // Only the token spans are used. The extended syntax is needed for nand, nor and indexed names
  // to come out as single tokens.
  const TParseResult parsed =
      ParseExpression(std::string(formula), TWithEcho::No, TSyntax::Extended);
  std::string out;
  out.reserve(formula.size() * 2);
  std::int32_t previousEnd = 1;
  // Starting as if after an operator drops leading spaces.
  bool afterOperator = true;
  for (const TTokenSpan& span : parsed.Spans) {
    if (span.Kind == tkEnd)
      break;
    const std::string_view token = formula.substr(static_cast<std::size_t>(span.Start - 1),
                                                  static_cast<std::size_t>(span.Length));
    if (const auto spelling = OperatorSpelling(span.Kind)) {
      out += ' ';
      out += notation == TNotation::Unicode ? spelling->Unicode : spelling->Latex;
      out += ' ';
      afterOperator = true;
    } else {
      // Spaces elsewhere only where the text had them, between operands.
      if (span.Start > previousEnd && !afterOperator)
        out += ' ';
      out += TokenText(span.Kind, token, notation);
      // Spaces after a negation or an opening bracket are dropped, so "! ( a" becomes "¬(a", while
      // "a b" keeps its gap.
      afterOperator = span.Kind == tkNot || span.Kind == tkLParen;
    }
    previousEnd = span.Start + span.Length;
  }
  return out;
}

namespace {

// A node's own level, read without walking below it.
class TLevelProbe final : public TExpressionVisitor {
public:
  TBindingLevel Level = lvNot;
  void VisitBinary(const TBinaryExpression& node) override { Level = BindingLevel(node.Operator); }
  void VisitUnary(const TUnaryExpression&) override { Level = lvNot; }
  void VisitConstant(const TConstantExpression&) override { Level = lvNot; }
  void VisitVariable(const TVariableExpression&) override { Level = lvNot; }
};

// Walks the tree in order, appending to Text. Each operand passes through Operand, which decides
// on brackets before descending.
class TAsciiWriter final : public TExpressionVisitor {
public:
  explicit TAsciiWriter(const TNames& names) : FNames(names) {}
  std::string Text;

  QD_DEEP_RECURSION void VisitBinary(const TBinaryExpression& node) override {
    // Indexed by the operator's value, so the order must follow TBinaryOperator.
    static constexpr std::array<std::string_view, 7> Symbols = {" | ",  " & ",    " xor ", " = ",
                                                                " -> ", " nand ", " nor "};
    const TBindingLevel level = BindingLevel(node.Operator);
    // And, or and xor chain to the left; the other levels do not chain.
    const bool chains = level == lvOr || level == lvAnd;
    // A left-nested a & b & c needs no brackets, while a & (b & c) keeps them because the right
    // side must bind tighter. For implication both sides must: (a -> b) -> c.
    Operand(node.Left.get(), chains ? level : static_cast<TBindingLevel>(level + 1));
    Text += node.Operator <= LastBinaryOperator ? Symbols[node.Operator] : " | ";
    Operand(node.Right.get(), static_cast<TBindingLevel>(level + 1));
  }
  QD_DEEP_RECURSION void VisitUnary(const TUnaryExpression& node) override {
    Text += '!';
    Operand(node.Operand.get(), lvNot);
  }
  void VisitConstant(const TConstantExpression& node) override { Text += node.Value ? '1' : '0'; }
  void VisitVariable(const TVariableExpression& node) override {
    const auto i = static_cast<std::size_t>(node.Index);
    // An index outside the names is written as 0, the constant false.
    Text += node.Index >= 0 && i < FNames.size() ? FNames[i] : std::string("0");
  }

private:
  // An operand binding looser than least goes in brackets; none is false.
  QD_DEEP_RECURSION void Operand(const TExpression* node, TBindingLevel least) {
    if (node == nullptr) {
      Text += '0';
      return;
    }
    // The level must be known first, since "(" precedes the operand's text.
    TLevelProbe probe;
    node->Accept(probe);
    const bool bracketed = probe.Level < least;
    if (bracketed)
      Text += '(';
    node->Accept(*this);
    if (bracketed)
      Text += ')';
  }

  // Held by reference, so the names must outlive the writer.
  const TNames& FNames;
};

} // namespace

// For not x1 and x2, the writer makes "!x1 & x2", which InNotation turns into "\neg x_1 \land x_2"
// for LaTeX.
std::string FormulaText(const TExpression& tree, const TNames& names, TNotation notation) {
  TAsciiWriter writer(names);
  tree.Accept(writer);
  return InNotation(writer.Text, notation);
}

} // namespace qd
