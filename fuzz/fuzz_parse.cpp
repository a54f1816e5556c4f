// Fuzz target: ParseExpression on arbitrary bytes, and the editor's reading of
// its echo.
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
//  5. ReadRtf of the echo gives back the text up to its first NUL, one
//     character for each of the scanner's characters (U+FFFD for each byte
//     that is not well-formed UTF-8, a surrogate pair above U+FFFF), with
//     every carriage return read back as a line feed: the echo writes it as
//     \par, which the reader turns into "\n", while a raw line feed, a tab and
//     the other control characters come back as they are. That equals
//     QString::fromUtf8 of the text up to the NUL with "\r" replaced by "\n"
//     (Qt, too, decodes each ill-formed byte as one U+FFFD), and it is what
//     keeps the scanner's positions and the editor's in step.
//     The runs cover the text in order, neighbours differ in format, and the
//     highlighting is as documented: variable names purple and not bold, true
//     and false bold blue, the other keywords and every symbol bold in the
//     text colour, a lone "-" neither bold nor coloured.
//  6. On success the tree, printed with every binary node in brackets, parses
//     back without error to the same tree and the same names.
#include <QColor>
#include <QString>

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
#include "ui/QdRtf.h"

namespace {

using namespace qd;

// ---- characters, decoded independently of the scanner

struct TChar {
  char32_t Code;  // U+FFFD for a byte that is not well-formed UTF-8
  qsizetype Unit; // UTF-16 index of the character in the read-back text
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
  qsizetype unit = 0;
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
    chars.push_back({code, unit});
    unit += code > 0xFFFF ? 2 : 1;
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
TTreeFacts CheckTree(const TExpression* root, std::size_t nameCount) {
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
      QD_FUZZ_CHECK(binary->Operator <= boImp, "operator code " + std::to_string(binary->Operator));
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

// ---- the echo

// Up to eight UTF-16 units from the given index, in decimal, for a report.
std::string Units(const QString& s, qsizetype from) {
  std::string out;
  for (qsizetype i = from; i < s.size() && i < from + 8; ++i)
    out += " " + std::to_string(s[i].unicode());
  return out;
}

void CheckEcho(const std::string& echo, std::string_view text, const std::vector<TChar>& chars,
               const std::vector<TWord>& words) {
  const TRtfText rich = ReadRtf(echo);

  QString expected;
  for (const TChar& c : chars) {
    if (c.Code == '\r')
      expected += QChar(u'\n');
    else
      expected += QString::fromUcs4(&c.Code, 1);
  }
  const std::size_t nul = text.find('\0');
  const std::string_view prefix = text.substr(0, nul);
  QString fromQt = QString::fromUtf8(prefix.data(), static_cast<qsizetype>(prefix.size()));
  fromQt.replace(QChar(u'\r'), QChar(u'\n'));
  QD_FUZZ_CHECK(expected == fromQt, "Qt decodes the text into other characters");
  if (rich.Text != expected) {
    qsizetype i = 0;
    while (i < rich.Text.size() && i < expected.size() && rich.Text[i] == expected[i])
      ++i;
    QD_FUZZ_CHECK(false, "the echo reads back differently from unit " + std::to_string(i) +
                             ": got" + Units(rich.Text, i) + ", want" + Units(expected, i));
  }

  // Runs: in order, covering the text, neighbours different.
  std::vector<const TRtfRun*> runOf(static_cast<std::size_t>(rich.Text.size()), nullptr);
  qsizetype next = 0;
  for (std::size_t r = 0; r < rich.Runs.size(); ++r) {
    const TRtfRun& run = rich.Runs[r];
    QD_FUZZ_CHECK(run.Start == next && run.Length > 0, "run " + std::to_string(r) + " misplaced");
    if (r > 0) {
      const TRtfRun& previous = rich.Runs[r - 1];
      QD_FUZZ_CHECK(previous.Bold != run.Bold || previous.Underline != run.Underline ||
                        previous.Color != run.Color,
                    "runs " + std::to_string(r - 1) + " and " + std::to_string(r) + " alike");
    }
    QD_FUZZ_CHECK(!run.Underline, "an underlined run");
    for (qsizetype u = run.Start; u < run.Start + run.Length && u < rich.Text.size(); ++u)
      runOf[static_cast<std::size_t>(u)] = &run;
    next = run.Start + run.Length;
  }
  QD_FUZZ_CHECK(next == rich.Text.size(), "the runs do not cover the text");

  // Highlighting, character by character.
  const QColor purple(150, 80, 228), blue(0, 0, 255), black(0, 0, 0);
  std::vector<std::optional<TTokenKind>> wordKind(chars.size());
  for (const TWord& word : words)
    for (std::size_t i = word.First; i < word.Last; ++i)
      wordKind[i] = word.Keyword.value_or(tkIdent);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i].Code;
    if (IsSpace(c))
      continue;
    const TRtfRun& run = *runOf[static_cast<std::size_t>(chars[i].Unit)];
    const bool plainColour = !run.Color.isValid() || run.Color == black;
    const std::string where = "character " + std::to_string(i + 1) + " (" + std::to_string(c) + ")";
    if (wordKind[i] == tkIdent) {
      QD_FUZZ_CHECK(!run.Bold && run.Color == purple, "a name not purple: " + where);
    } else if (wordKind[i] == tkTrue || wordKind[i] == tkFalse) {
      QD_FUZZ_CHECK(run.Bold && run.Color == blue, "a constant word not bold blue: " + where);
    } else if (wordKind[i].has_value()) {
      QD_FUZZ_CHECK(run.Bold && plainColour, "a keyword not bold: " + where);
    } else if (c == '-' && (i + 1 >= chars.size() || chars[i + 1].Code != '>')) {
      QD_FUZZ_CHECK(!run.Bold && plainColour, "a lone minus formatted: " + where);
    } else {
      QD_FUZZ_CHECK(run.Bold && plainColour, "a symbol not bold: " + where);
    }
  }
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

  CheckEcho(echo, text, chars, words);
  if (ok)
    CheckRoundTrip(*tree, names, size % 2 == 1);
  return 0;
}
