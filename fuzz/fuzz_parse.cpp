// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: ParseExpression on arbitrary bytes, with its token spans,
// which the editor's highlighting comes from.
//
// Characters are counted the scanner's way: the text ends at its first NUL
// byte (or at its end); a well-formed UTF-8 sequence is one character, and
// every byte that is not part of one is a character of its own. "length"
// below is the number of characters.
//
// For every input:
//  1. The result is true exactly when the error callback was not called, and
//     the callback is called at most once.
//  2. The tree is complete: no empty operand; binary codes boOr to boImp,
//     unary code 0; layout fields still 0; at most MaxNestingDepth levels.
//     Accept calls the visit of the node's own class, once, with the node.
//  3. The names are distinct, non-empty, lower-case ASCII letters and
//     underscores, and they are exactly the words of the text that are not
//     keywords, in order of first occurrence. Every variable index points
//     into them; on success every name occurs in the tree and the names are
//     first met left to right in index order.
//  4. The error message is one that the parser makes; 1 <= start <= end <=
//     length + 1, and the span is exactly one token, of a kind the message
//     allows (an empty span only at the end of the text). "Too complex" only
//     for texts of at least MaxNestingDepth characters.
//  5. The token spans cover the text in order: each is exactly one token of
//     its kind, only spaces and control characters lie between them, and the
//     last is the end of the text, once, at length + 1. Each is shown as
//     documented: variable names purple and not bold, true and false as words
//     bold blue, the other keywords and every symbol bold (the digits 0 and 1
//     too), a lone "-" plain. The error's span is one of them. A missing ")"
//     names its "(", which no ")" after it closes.
//  6. A parse without the echo yields the same result, tree, names, spans
//     and error, and no echo; with it, the one-value form writes the echo of
//     the callback form.
//  7. On success the tree, printed with every binary node in brackets, parses
//     back without error to the same tree and the same names.
//  8. Read in the extended notation, the text gives the same guarantees
//     where they are not the classic notation's own: one error at most and
//     on a token's span, a complete tree (Sheffer's and Peirce's codes
//     included), distinct names, every one in the tree on success, spans
//     covering the text in order, the same result without the echo, and a
//     tree printed in the extended symbols that parses back to itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "core/QdCore.h"
#include "parser/QdParser.h"

namespace {

using namespace qd;

// ---- characters, decoded independently of the scanner

struct TChar {
  char32_t Code; // U+FFFD for a byte that is not well-formed UTF-8
};

bool InRange(std::string_view s, std::size_t i, unsigned char low, unsigned char high) {
  if (i >= s.size())
    return false;
  const auto b = static_cast<unsigned char>(s[i]);
  return b >= low && b <= high;
}

// Length of the well-formed UTF-8 sequence at s[0], after the table of
// well-formed byte sequences in the Unicode standard; 0 when ill-formed.
std::size_t WellFormedLength(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  auto tail = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i <= to; ++i)
      if (!InRange(s, i, 0x80, 0xBF))
        return false;
    return true;
  };
  if (b0 <= 0x7F)
    return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF)
    return tail(1, 1) ? 2 : 0;
  if (b0 == 0xE0)
    return InRange(s, 1, 0xA0, 0xBF) && tail(2, 2) ? 3 : 0;
  if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF)
    return tail(1, 2) ? 3 : 0;
  if (b0 == 0xED)
    return InRange(s, 1, 0x80, 0x9F) && tail(2, 2) ? 3 : 0;
  if (b0 == 0xF0)
    return InRange(s, 1, 0x90, 0xBF) && tail(2, 3) ? 4 : 0;
  if (b0 >= 0xF1 && b0 <= 0xF3)
    return tail(1, 3) ? 4 : 0;
  if (b0 == 0xF4)
    return InRange(s, 1, 0x80, 0x8F) && tail(2, 3) ? 4 : 0;
  return 0;
}

// The characters of the text up to its first NUL.
std::vector<TChar> DecodeText(std::string_view text) {
  std::vector<TChar> chars;
  for (std::size_t i = 0; i < text.size() && text[i] != '\0';) {
    const std::size_t length = WellFormedLength(text.substr(i));
    char32_t code = 0xFFFD;
    if (length == 1) {
      code = static_cast<unsigned char>(text[i]);
    } else if (length > 1) {
      static constexpr unsigned char LeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
      code = static_cast<unsigned char>(text[i]) & LeadBits[length];
      for (std::size_t k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    chars.push_back({code});
    i += length == 0 ? 1 : length;
  }
  return chars;
}

bool IsWordChar(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsSpace(char32_t c) { return c >= 1 && c <= 32; }

std::optional<TTokenKind> KeywordKind(const std::string& lowerWord) {
  static const std::pair<std::string_view, TTokenKind> Keywords[] = {
      {"or", tkOr},   {"and", tkAnd}, {"xor", tkXor},   {"not", tkNot},
      {"equ", tkEqu}, {"imp", tkImp}, {"true", tkTrue}, {"false", tkFalse}};
  for (const auto& [word, kind] : Keywords)
    if (lowerWord == word)
      return kind;
  return std::nullopt;
}

// Maximal runs of letters and underscores; digits and everything else end one.
struct TWord {
  std::size_t First, Last; // character indices, Last excluded
  std::string Lower;
  std::optional<TTokenKind> Keyword;
};

std::vector<TWord> WordsOf(const std::vector<TChar>& chars) {
  std::vector<TWord> words;
  for (std::size_t i = 0; i < chars.size();) {
    if (!IsWordChar(chars[i].Code)) {
      ++i;
      continue;
    }
    TWord word{i, i, {}, {}};
    for (; i < chars.size() && IsWordChar(chars[i].Code); ++i) {
      const char32_t c = chars[i].Code;
      word.Lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    word.Last = i;
    word.Keyword = KeywordKind(word.Lower);
    words.push_back(std::move(word));
  }
  return words;
}

// The kind of the one token that the 1-based characters [start, end) form,
// or nothing when they are not exactly one token.
std::optional<TTokenKind> TokenOfSpan(const std::vector<TChar>& chars, std::int32_t start,
                                      std::int32_t end) {
  const auto length = static_cast<std::int32_t>(chars.size());
  if (start == end)
    return start == length + 1 ? std::optional(tkEnd) : std::nullopt;
  auto at = [&](std::int32_t position) -> char32_t { // 1-based; 0 outside
    return position >= 1 && position <= length ? chars[position - 1].Code : 0;
  };
  const char32_t first = at(start);
  if (IsWordChar(first)) {
    if (IsWordChar(at(start - 1)) || IsWordChar(at(end)))
      return std::nullopt;
    std::string lower;
    for (std::int32_t p = start; p < end; ++p) {
      if (!IsWordChar(at(p)))
        return std::nullopt;
      const char32_t c = at(p);
      lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return KeywordKind(lower).value_or(tkIdent);
  }
  if (first == '-') {
    if (end - start == 2 && at(start + 1) == '>')
      return tkImp;
    if (end - start == 1 && at(end) != '>')
      return tkUnknown;
    return std::nullopt;
  }
  if (end - start != 1 || IsSpace(first))
    return std::nullopt;
  if (first == '>' && at(start - 1) == '-')
    return std::nullopt; // the end of an "->"
  switch (first) {
  case '!':
    return tkNot;
  case '&':
    return tkAnd;
  case '|':
    return tkOr;
  case '(':
    return tkLParen;
  case ')':
    return tkRParen;
  case '=':
  case '~':
    return tkEqu;
  case '1':
    return tkTrue;
  case '0':
    return tkFalse;
  default:
    return tkUnknown;
  }
}

// ---- the error

struct TReportedError {
  std::string Message;
  std::int32_t Start, End;
};

// Every message the parser makes, each with the token kinds its span may have.
struct TMessageRule {
  std::string Message;
  std::vector<TTokenKind> Kinds; // empty: any single token
};

const std::vector<TMessageRule>& MessageRules() {
  static const std::vector<TMessageRule> rules = [] {
    std::vector<TMessageRule> r;
    r.push_back(
        {"Ожидается операнд", {tkOr, tkAnd, tkXor, tkEqu, tkImp, tkRParen, tkEnd, tkUnknown}});
    r.push_back({TooComplexMessage, {}});
    for (TTokenKind kind : {tkEqu, tkImp})
      r.push_back({std::string(TokenNames[kind]) +
                       " неассоциативен. Используйте скобки для группировки частей выражения",
                   {kind}});
    for (TTokenKind expected : {tkRParen, tkEnd}) {
      for (int k = tkOr; k <= tkUnknown; ++k) {
        const auto found = static_cast<TTokenKind>(k);
        if (found == expected || found == tkEqu || found == tkImp)
          continue;
        r.push_back({"Ожидалось: \"" + std::string(TokenNames[expected]) + "\", a найдено: \"" +
                         std::string(TokenNames[found]) + "\"",
                     {found}});
      }
    }
    return r;
  }();
  return rules;
}

void CheckError(const TReportedError& error, const std::vector<TChar>& chars) {
  const auto length = static_cast<std::int32_t>(chars.size());
  const std::string where = "\"" + error.Message + "\" at " + std::to_string(error.Start) + ".." +
                            std::to_string(error.End) + ", length " + std::to_string(length);
  QD_FUZZ_CHECK(1 <= error.Start && error.Start <= error.End && error.End <= length + 1, where);
  const TMessageRule* rule = nullptr;
  for (const TMessageRule& r : MessageRules())
    if (r.Message == error.Message)
      rule = &r;
  QD_FUZZ_CHECK(rule != nullptr, "unknown message " + where);
  const std::optional<TTokenKind> kind = TokenOfSpan(chars, error.Start, error.End);
  QD_FUZZ_CHECK(kind.has_value(), "the span is not one token: " + where);
  bool allowed = rule->Kinds.empty();
  for (TTokenKind k : rule->Kinds)
    allowed = allowed || k == *kind;
  QD_FUZZ_CHECK(allowed, "the span holds a " + std::string(TokenNames[*kind]) + ": " + where);
  if (error.Message == TooComplexMessage)
    QD_FUZZ_CHECK(length >= MaxNestingDepth, "too complex for a short text: " + where);
}

// ---- the tree

// Records which visit Accept called, and with what.
class TProbe final : public TExpressionVisitor {
public:
  enum TKind { kNone, kBinary, kUnary, kConstant, kVariable };
  TKind Kind = kNone;
  int Calls = 0;
  const TExpression* Node = nullptr;

  void VisitBinary(const TBinaryExpression& node) override { Record(kBinary, node); }
  void VisitUnary(const TUnaryExpression& node) override { Record(kUnary, node); }
  void VisitConstant(const TConstantExpression& node) override { Record(kConstant, node); }
  void VisitVariable(const TVariableExpression& node) override { Record(kVariable, node); }

private:
  void Record(TKind kind, const TExpression& node) {
    Kind = kind;
    Node = &node;
    ++Calls;
  }
};

struct TTreeFacts {
  std::vector<std::int32_t> Indices; // of the variable leaves, left to right
  std::int32_t Levels = 0;
};

// Walks with an explicit stack, so that even a tree past the bound is
// measured rather than overflowing this walk.
TTreeFacts CheckTree(const TExpression* root, std::size_t nameCount,
                     TBinaryOperator lastOperator = boImp) {
  TTreeFacts facts;
  QD_FUZZ_CHECK(root != nullptr, "no tree");
  std::vector<std::pair<const TExpression*, std::int32_t>> stack{{root, 1}};
  while (!stack.empty()) {
    const auto [node, level] = stack.back();
    stack.pop_back();
    facts.Levels = std::max(facts.Levels, level);
    QD_FUZZ_CHECK(level <= MaxNestingDepth,
                  "a tree deeper than " + std::to_string(MaxNestingDepth));
    TProbe probe;
    node->Accept(probe);
    QD_FUZZ_CHECK(probe.Calls == 1 && probe.Node == node,
                  "Accept made " + std::to_string(probe.Calls) + " calls");
    if (auto* binary = dynamic_cast<const TBinaryExpression*>(node)) {
      QD_FUZZ_CHECK(probe.Kind == TProbe::kBinary, "a binary node dispatched elsewhere");
      QD_FUZZ_CHECK(binary->Left && binary->Right, "an empty operand");
      QD_FUZZ_CHECK(binary->Operator <= lastOperator,
                    "operator code " + std::to_string(binary->Operator));
      stack.emplace_back(binary->Right.get(), level + 1);
      stack.emplace_back(binary->Left.get(), level + 1);
    } else if (auto* unary = dynamic_cast<const TUnaryExpression*>(node)) {
      QD_FUZZ_CHECK(probe.Kind == TProbe::kUnary, "a unary node dispatched elsewhere");
      QD_FUZZ_CHECK(unary->Operand != nullptr, "an empty negation");
      QD_FUZZ_CHECK(unary->Operator == 0, "unary code " + std::to_string(unary->Operator));
      stack.emplace_back(unary->Operand.get(), level + 1);
    } else if (dynamic_cast<const TConstantExpression*>(node) != nullptr) {
      QD_FUZZ_CHECK(probe.Kind == TProbe::kConstant, "a constant dispatched elsewhere");
    } else if (auto* variable = dynamic_cast<const TVariableExpression*>(node)) {
      QD_FUZZ_CHECK(probe.Kind == TProbe::kVariable, "a variable dispatched elsewhere");
      QD_FUZZ_CHECK(variable->Index >= 0 && static_cast<std::size_t>(variable->Index) < nameCount,
                    "index " + std::to_string(variable->Index) + " of " +
                        std::to_string(nameCount) + " names");
      facts.Indices.push_back(variable->Index);
    } else {
      QD_FUZZ_CHECK(false, "a node of an unknown class");
    }
  }
  return facts;
}

void CheckNames(const TNames& names, const std::vector<TWord>& words) {
  TNames expected;
  std::set<std::string> seen;
  for (const TWord& word : words) {
    if (!word.Keyword && seen.insert(word.Lower).second)
      expected.push_back(word.Lower);
  }
  for (const std::string& name : names) {
    QD_FUZZ_CHECK(!name.empty(), "an empty name");
    for (char c : name)
      QD_FUZZ_CHECK((c >= 'a' && c <= 'z') || c == '_', "name \"" + name + "\"");
  }
  QD_FUZZ_CHECK(names == expected,
                "names differ from the words of the text: " + std::to_string(names.size()) +
                    " against " + std::to_string(expected.size()));
}

void Print(const TExpression& node, const TNames& names, bool words, std::string& out) {
  static constexpr std::string_view Symbols[] = {" | ", " & ", " xor ", " = ", " -> "};
  static constexpr std::string_view Words[] = {" OR ", " and ", " Xor ", " equ ", " imp "};
  if (const auto* binary = dynamic_cast<const TBinaryExpression*>(&node)) {
    out += '(';
    Print(*binary->Left, names, words, out);
    out += (words ? Words : Symbols)[binary->Operator];
    Print(*binary->Right, names, words, out);
    out += ')';
  } else if (const auto* unary = dynamic_cast<const TUnaryExpression*>(&node)) {
    out += words ? "not " : "!";
    Print(*unary->Operand, names, words, out);
  } else if (const auto* constant = dynamic_cast<const TConstantExpression*>(&node)) {
    out += constant->Value ? (words ? "TRUE" : "1") : (words ? "false" : "0");
  } else {
    out += names[static_cast<std::size_t>(dynamic_cast<const TVariableExpression&>(node).Index)];
  }
}

bool SameTree(const TExpression* a, const TExpression* b) {
  std::vector<std::pair<const TExpression*, const TExpression*>> stack{{a, b}};
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    if (const auto* bx = dynamic_cast<const TBinaryExpression*>(x)) {
      const auto* by = dynamic_cast<const TBinaryExpression*>(y);
      if (by == nullptr || bx->Operator != by->Operator)
        return false;
      stack.emplace_back(bx->Left.get(), by->Left.get());
      stack.emplace_back(bx->Right.get(), by->Right.get());
    } else if (const auto* ux = dynamic_cast<const TUnaryExpression*>(x)) {
      const auto* uy = dynamic_cast<const TUnaryExpression*>(y);
      if (uy == nullptr)
        return false;
      stack.emplace_back(ux->Operand.get(), uy->Operand.get());
    } else if (const auto* cx = dynamic_cast<const TConstantExpression*>(x)) {
      const auto* cy = dynamic_cast<const TConstantExpression*>(y);
      if (cy == nullptr || cx->Value != cy->Value)
        return false;
    } else {
      const auto* vx = dynamic_cast<const TVariableExpression*>(x);
      const auto* vy = dynamic_cast<const TVariableExpression*>(y);
      if (vx == nullptr || vy == nullptr || vx->Index != vy->Index)
        return false;
    }
  }
  return true;
}

void CheckRoundTrip(const TExpression& tree, const TNames& names, bool words) {
  std::string printed;
  Print(tree, names, words, printed);
  TNames again;
  std::unique_ptr<TExpression> reparsed;
  std::string echo;
  int errors = 0;
  const bool ok = ParseExpression(
      printed, again, reparsed, [&](const std::string&, std::int32_t, std::int32_t) { ++errors; },
      echo);
  QD_FUZZ_CHECK(ok && errors == 0, "the printed tree does not parse: " + printed.substr(0, 200));
  QD_FUZZ_CHECK(again == names, "the printed tree has other names: " + printed.substr(0, 200));
  QD_FUZZ_CHECK(SameTree(&tree, reparsed.get()),
                "the printed tree parses differently: " + printed.substr(0, 200));
}

void PrintExtended(const TExpression& node, const TNames& names, bool words, std::string& out) {
  static constexpr std::string_view Symbols[] = {" ∨ ", " ∧ ", " ⊕ ", " ↔ ", " → ", " ↑ ", " ↓ "};
  static constexpr std::string_view Words[] = {" || ", " && ",   " ^ ",  " <=> ",
                                               " => ", " NAND ", " nor "};
  if (const auto* binary = dynamic_cast<const TBinaryExpression*>(&node)) {
    out += '(';
    PrintExtended(*binary->Left, names, words, out);
    out += (words ? Words : Symbols)[binary->Operator];
    PrintExtended(*binary->Right, names, words, out);
    out += ')';
  } else if (const auto* unary = dynamic_cast<const TUnaryExpression*>(&node)) {
    out += words ? "not " : "¬";
    PrintExtended(*unary->Operand, names, words, out);
  } else if (const auto* constant = dynamic_cast<const TConstantExpression*>(&node)) {
    out += constant->Value ? "1" : "0";
  } else {
    out += names[static_cast<std::size_t>(dynamic_cast<const TVariableExpression&>(node).Index)];
  }
}

// ---- the token spans

// How the editor shows a token: by its kind and, for the constants and the
// unknown characters, by how it is written.
TTokenLook ExpectedLook(const std::vector<TChar>& chars, const TTokenSpan& span) {
  const char32_t first = chars[static_cast<std::size_t>(span.Start - 1)].Code;
  if (span.Kind == tkIdent)
    return tlName;
  if ((span.Kind == tkTrue || span.Kind == tkFalse) && IsWordChar(first))
    return tlConstant;
  if (span.Kind == tkUnknown && first == '-')
    return tlPlain;
  return tlBold;
}

void CheckSpans(const TTokenSpans& spans, const std::vector<TChar>& chars) {
  const auto length = static_cast<std::int32_t>(chars.size());
  QD_FUZZ_CHECK(!spans.empty() && spans.back().Kind == tkEnd && spans.back().Start == length + 1 &&
                    spans.back().Length == 0,
                "the spans do not end at the end of the text");
  std::int32_t next = 1; // the first character no span has covered
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const TTokenSpan& span = spans[i];
    const std::string where = "span " + std::to_string(i) + " at " + std::to_string(span.Start);
    QD_FUZZ_CHECK(span.Start >= next, "the spans overlap or go back: " + where);
    for (std::int32_t p = next; p < span.Start; ++p)
      QD_FUZZ_CHECK(IsSpace(chars[static_cast<std::size_t>(p - 1)].Code),
                    "a character outside every span before " + where);
    QD_FUZZ_CHECK(span.Kind == tkEnd ? i + 1 == spans.size() : span.Length > 0,
                  "an end inside the text or an empty token: " + where);
    QD_FUZZ_CHECK(TokenOfSpan(chars, span.Start, span.Start + span.Length) == span.Kind,
                  "the span is not one token of its kind: " + where);
    if (span.Kind != tkEnd)
      QD_FUZZ_CHECK(span.Look == ExpectedLook(chars, span), "a token shown wrongly: " + where);
    next = span.Start + span.Length;
  }
}

const std::string UnclosedMessage = "Ожидалось: \"" + std::string(TokenNames[tkRParen]) +
                                    "\", a найдено: \"" + std::string(TokenNames[tkEnd]) + "\"";

void CheckErrorMarks(const TParseResult& result) {
  const TTokenSpans& spans = result.Spans;
  if (!result.Ok)
    QD_FUZZ_CHECK(std::any_of(spans.begin(), spans.end(),
                              [&](const TTokenSpan& s) {
                                return s.Start == result.ErrorStart &&
                                       s.Start + s.Length == result.ErrorEnd;
                              }),
                  "the error's span is no token's");
  QD_FUZZ_CHECK((result.UnclosedStart != 0) == (!result.Ok && result.Error == UnclosedMessage),
                "an unclosed bracket named " + std::to_string(result.UnclosedStart) +
                    " for the error \"" + result.Error + "\"");
  if (result.UnclosedStart == 0)
    return;
  auto open = std::find_if(spans.begin(), spans.end(),
                           [&](const TTokenSpan& s) { return s.Start == result.UnclosedStart; });
  QD_FUZZ_CHECK(open != spans.end() && open->Kind == tkLParen,
                "the unclosed bracket is not a \"(\": " + std::to_string(result.UnclosedStart));
  std::int64_t depth = 0;
  for (auto s = open; s != spans.end(); ++s) {
    depth += s->Kind == tkLParen ? 1 : (s->Kind == tkRParen ? -1 : 0);
    QD_FUZZ_CHECK(depth > 0, "the unclosed bracket is closed at " + std::to_string(s->Start));
  }
}

// The parse without the echo against the one with it, and the one-value
// form's echo against the callback form's.
void CheckWithoutEcho(const TParseResult& with, const TParseResult& without,
                      const std::string& callbackEcho) {
  QD_FUZZ_CHECK(with.Echo == callbackEcho, "the one-value form writes another echo");
  QD_FUZZ_CHECK(without.Echo.empty(), "an echo nobody asked for");
  QD_FUZZ_CHECK(with.Ok == without.Ok && with.Error == without.Error &&
                    with.ErrorStart == without.ErrorStart && with.ErrorEnd == without.ErrorEnd &&
                    with.UnclosedStart == without.UnclosedStart,
                "the parse without the echo reports otherwise");
  QD_FUZZ_CHECK(with.Names == without.Names && with.Spans == without.Spans,
                "the parse without the echo scans otherwise");
  QD_FUZZ_CHECK(SameTree(with.Tree.get(), without.Tree.get()),
                "the parse without the echo builds another tree");
}

// ---- the extended notation

void CheckExtendedSpans(const TTokenSpans& spans, const std::vector<TChar>& chars) {
  const auto length = static_cast<std::int32_t>(chars.size());
  QD_FUZZ_CHECK(!spans.empty() && spans.back().Kind == tkEnd && spans.back().Start == length + 1,
                "the extended spans do not end at the end of the text");
  std::int32_t next = 1;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const TTokenSpan& span = spans[i];
    const std::string where = "extended span " + std::to_string(i);
    QD_FUZZ_CHECK(span.Start >= next, "the spans overlap or go back: " + where);
    for (std::int32_t p = next; p < span.Start; ++p)
      QD_FUZZ_CHECK(IsSpace(chars[static_cast<std::size_t>(p - 1)].Code),
                    "a character outside every span before " + where);
    QD_FUZZ_CHECK(span.Kind == tkEnd ? i + 1 == spans.size() : span.Length > 0,
                  "an end inside the text or an empty token: " + where);
    QD_FUZZ_CHECK((span.Kind == tkIdent) == (span.Look == tlName),
                  "a name shown wrongly: " + where);
    next = span.Start + span.Length;
  }
}

void CheckExtendedRoundTrip(const TParseResult& parsed, bool words) {
  std::string printed;
  PrintExtended(*parsed.Tree, parsed.Names, words, printed);
  const TParseResult again = ParseExpression(printed, TWithEcho::No, TSyntax::Extended);
  QD_FUZZ_CHECK(again.Ok, "the printed tree does not parse: " + printed.substr(0, 200));
  QD_FUZZ_CHECK(again.Names == parsed.Names,
                "the printed tree has other names: " + printed.substr(0, 200));
  QD_FUZZ_CHECK(SameTree(parsed.Tree.get(), again.Tree.get()),
                "the printed tree parses differently: " + printed.substr(0, 200));
}

void CheckExtended(const std::string& text, const std::vector<TChar>& chars, bool words) {
  TNames names;
  std::unique_ptr<TExpression> tree;
  std::string echo;
  int errors = 0;
  const bool ok = ParseExpression(
      text, names, tree, [&](const std::string&, std::int32_t, std::int32_t) { ++errors; }, echo,
      TSyntax::Extended);
  QD_FUZZ_CHECK(errors <= 1, std::to_string(errors) + " error calls in the extended notation");
  QD_FUZZ_CHECK(ok == (errors == 0), "the extended parse's result and its errors disagree");
  const TTreeFacts facts = CheckTree(tree.get(), names.size(), boNor);
  const std::set<std::string> distinct(names.begin(), names.end());
  QD_FUZZ_CHECK(distinct.size() == names.size() && !distinct.contains(""),
                "extended names repeat or are empty");
  if (ok)
    QD_FUZZ_CHECK(std::set<std::int32_t>(facts.Indices.begin(), facts.Indices.end()).size() ==
                      names.size(),
                  "an extended name that is not in the tree");
  const TParseResult withEcho = ParseExpression(text, TWithEcho::Yes, TSyntax::Extended);
  const TParseResult withoutEcho = ParseExpression(text, TWithEcho::No, TSyntax::Extended);
  CheckExtendedSpans(withEcho.Spans, chars);
  CheckErrorMarks(withEcho);
  CheckWithoutEcho(withEcho, withoutEcho, echo);
  if (ok)
    CheckExtendedRoundTrip(withEcho, words);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<TChar> chars = DecodeText(text);
  const std::vector<TWord> words = WordsOf(chars);

  TNames names{"stale"};
  std::unique_ptr<TExpression> tree = NewConstant(true);
  std::string echo = "stale";
  std::vector<TReportedError> errors;
  const bool ok = ParseExpression(
      text, names, tree,
      [&](const std::string& message, std::int32_t start, std::int32_t end) {
        errors.push_back({message, start, end});
      },
      echo);

  QD_FUZZ_CHECK(errors.size() <= 1, std::to_string(errors.size()) + " error calls");
  QD_FUZZ_CHECK(ok == errors.empty(),
                ok ? "true with an error reported" : "false without an error");
  if (!errors.empty())
    CheckError(errors.front(), chars);

  CheckNames(names, words);
  const TTreeFacts facts = CheckTree(tree.get(), names.size());
  if (ok) {
    std::size_t firstUnseen = 0;
    for (std::int32_t index : facts.Indices) {
      const auto i = static_cast<std::size_t>(index);
      QD_FUZZ_CHECK(i <= firstUnseen, "name " + std::to_string(i) + " met before name " +
                                          std::to_string(firstUnseen));
      if (i == firstUnseen)
        ++firstUnseen;
    }
    QD_FUZZ_CHECK(firstUnseen == names.size(), "a name that is not in the tree");
  }

  const TParseResult withEcho = ParseExpression(text);
  const TParseResult withoutEcho = ParseExpression(text, TWithEcho::No);
  CheckSpans(withEcho.Spans, chars);
  CheckErrorMarks(withEcho);
  CheckWithoutEcho(withEcho, withoutEcho, echo);
  if (ok)
    CheckRoundTrip(*tree, names, size % 2 == 1);
  CheckExtended(text, chars, size % 2 == 1);
  return 0;
}
