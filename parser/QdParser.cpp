#include "parser/QdParser.h"

#include <algorithm>
#include <utility>

namespace qd {

const std::array<std::string_view, 13> TokenNames = {"знак ИЛИ",
                                                     "знак И",
                                                     "знак сложения по модулю 2",
                                                     "знак отрицания",
                                                     "знак эквивалентности",
                                                     "знак импликации",
                                                     "Истина",
                                                     "Ложь",
                                                     "имя переменной",
                                                     "открывающая скобка",
                                                     "закрывающая скобка",
                                                     "конец выражения",
                                                     "неизвестный символ"};

const std::string TooComplexMessage =
    "Выражение слишком сложное: больше " + std::to_string(MaxNestingDepth) + " уровней вложенности";

namespace {

constexpr std::string_view RtfHeader =
    "{\\rtf{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;"
    "\\red150\\green80\\blue228;}{\\plain \\fs20 ";

bool IsWordChar(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are
// not one (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t Utf8Length(const std::string& s, std::size_t i, char32_t& code) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t len;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    code = b0 & 0x1F;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    code = b0 & 0x0F;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    code = b0 & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() - i < len)
    return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80)
      return 0;
    code = (code << 6) | (b & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  return len;
}

} // namespace

TScanner::TScanner(std::string text, TParseErrorEvent onError)
    : FText(std::move(text)), FOnError(std::move(onError)) {
  // Marked-up tokens take about five times their text.
  FRtf.resize(RtfHeader.size() + FText.size() * 5 + 64);
  FRtfLength = std::copy(RtfHeader.begin(), RtfHeader.end(), FRtf.begin()) - FRtf.begin();
  DecodeCurrent();
  NextToken();
}

void TScanner::DecodeCurrent() {
  if (FByte >= FText.size() || FText[FByte] == '\0') {
    FCurrentChar = 0;
    FCharBytes = 0;
    return;
  }
  const auto b = static_cast<unsigned char>(FText[FByte]);
  if (b < 0x80) {
    FCurrentChar = b;
    FCharBytes = 1;
    return;
  }
  char32_t code = 0;
  const std::size_t len = Utf8Length(FText, FByte, code);
  FCurrentChar = len ? code : 0xFFFD;
  FCharBytes = len ? len : 1;
}

void TScanner::Advance() {
  if (FCharBytes == 0)
    return; // never step past the end
  ++FPosition;
  FByte += FCharBytes;
  DecodeCurrent();
}

// The characters stepped over since the last emission are always the bytes
// from FPendingStart to the current character; they are escaped on the way out.
// The echo is written straight into a buffer grown ahead, since this is the
// innermost loop of every keystroke.
void TScanner::Emit(std::string_view prefix, std::string_view suffix) {
  const std::size_t pending = FByte - FPendingStart;
  const std::size_t worst = prefix.size() + 5 * pending + suffix.size();
  if (FRtfLength + worst > FRtf.size())
    FRtf.resize(std::max(2 * FRtf.size(), FRtfLength + worst));
  char* out = FRtf.data() + FRtfLength;
  // Pieces are a few bytes long: plain loops beat library calls here.
  for (char c : prefix)
    *out++ = c;
  const char* in = FText.data() + FPendingStart;
  for (const char* end = in + pending; in != end; ++in) {
    switch (*in) {
    case '\r':
      for (char c : std::string_view("\\par "))
        *out++ = c;
      break;
    case '\\':
    case '{':
    case '}':
      *out++ = '\\';
      *out++ = *in;
      break;
    default:
      *out++ = *in;
    }
  }
  for (char c : suffix)
    *out++ = c;
  FRtfLength = static_cast<std::size_t>(out - FRtf.data());
  FPendingStart = FByte;
}

void TScanner::SetTokenAndAdvance(TTokenKind kind) {
  FToken = kind;
  Advance();
}

void TScanner::WrapWord(TTokenKind kind) {
  FToken = kind;
  switch (kind) {
  case tkOr:
  case tkAnd:
  case tkXor:
  case tkNot:
  case tkEqu:
  case tkImp:
    Emit("\\b ", "\\b0 ");
    break;
  case tkTrue:
  case tkFalse:
    Emit("\\b \\cf1 ", "\\cf0 \\b0");
    break;
  case tkIdent:
    Emit("\\cf2 ", "\\cf0 ");
    break;
  default:
    Emit("", "");
  }
}

void TScanner::ScanWord() {
  std::string& word = FWord;
  word.clear();
  do {
    const char c = static_cast<char>(FCurrentChar);
    word += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    Advance();
  } while (IsWordChar(FCurrentChar));

  if (word.size() <= 5) {
    static constexpr std::pair<std::string_view, TTokenKind> Keywords[] = {
        {"or", tkOr},   {"and", tkAnd}, {"xor", tkXor},   {"not", tkNot},
        {"equ", tkEqu}, {"imp", tkImp}, {"true", tkTrue}, {"false", tkFalse}};
    for (const auto& [text, kind] : Keywords) {
      if (word == text) {
        WrapWord(kind);
        return;
      }
    }
  }
  WrapWord(tkIdent);
  // Names keep the order of first occurrence; the hash index finds a known
  // name without searching the list.
  const auto [it, added] = FNameIndex.try_emplace(word, static_cast<std::int32_t>(FNames.size()));
  if (added)
    FNames.push_back(word);
  FVariableIndex = it->second;
}

void TScanner::NextToken() {
  while (FCurrentChar >= 1 && FCurrentChar <= 32) {
    Emit("", "");
    Advance();
  }
  FTokenStart = FPosition;
  switch (FCurrentChar) {
  case 0:
    SetTokenAndAdvance(tkEnd);
    break;
  case '!':
    SetTokenAndAdvance(tkNot);
    break;
  case '&':
    SetTokenAndAdvance(tkAnd);
    break;
  case '|':
    SetTokenAndAdvance(tkOr);
    break;
  case '(':
    SetTokenAndAdvance(tkLParen);
    break;
  case ')':
    SetTokenAndAdvance(tkRParen);
    break;
  case '=':
  case '~':
    SetTokenAndAdvance(tkEqu);
    break;
  case '1':
    SetTokenAndAdvance(tkTrue);
    break;
  case '0':
    SetTokenAndAdvance(tkFalse);
    break;
  case '-':
    Advance();
    if (FCurrentChar == '>')
      SetTokenAndAdvance(tkImp);
    else
      WrapWord(tkUnknown); // the lone "-" goes out unformatted
    break;
  default:
    if (IsWordChar(FCurrentChar))
      ScanWord();
    else
      SetTokenAndAdvance(tkUnknown);
  }
  Emit("\\b ", "\\b0 ");
}

void TScanner::ReportError(const std::string& message) {
  if (FHasError)
    return;
  FHasError = true;
  if (FOnError)
    FOnError(message, FTokenStart, FPosition);
}

std::int32_t TScanner::Expect(TTokenKind kind) {
  if (FToken != kind) {
    if ((kind == tkRParen || kind == tkEnd) && (FToken == tkEqu || FToken == tkImp)) {
      ReportError(std::string(TokenNames[FToken]) +
                  " неассоциативен. Используйте скобки для группировки частей выражения");
    } else {
      ReportError("Ожидалось: \"" + std::string(TokenNames[kind]) + "\", a найдено: \"" +
                  std::string(TokenNames[FToken]) + "\"");
    }
  }
  const std::int32_t kept = FVariableIndex;
  NextToken();
  return kept;
}

std::string TScanner::GetRtf() const& {
  std::string rtf;
  rtf.reserve(FRtfLength + 2);
  rtf.append(FRtf, 0, FRtfLength);
  return rtf + "}}";
}

std::string TScanner::GetRtf() && {
  FRtf.resize(FRtfLength);
  FRtf += "}}";
  return std::move(FRtf);
}

TNames TScanner::TakeNames() {
  FNameIndex.clear();
  return std::move(FNames);
}

TParser::TParser(std::string text, TParseErrorEvent onError)
    : FScanner(std::make_unique<TScanner>(std::move(text), std::move(onError))) {}

std::unique_ptr<TExpression> TParser::Parse() {
  TParsed tree = ParseEquivalence();
  // Whatever is left over is consumed one token at a time, so the echo and
  // the names always cover the whole text.
  do {
    FScanner->Expect(tkEnd);
  } while (FScanner->Token() != tkEnd);
  return std::move(tree.Tree);
}

// A node deeper than the bound is not built: its left operand stands in.
TParser::TParsed TParser::Combine(TBinaryOperator op, TParsed left, TParsed right) {
  const std::int32_t depth = std::max(left.Depth, right.Depth) + 1;
  if (depth > MaxNestingDepth) {
    FScanner->ReportError(TooComplexMessage);
    return left;
  }
  return {NewBinary(op, std::move(left.Tree), std::move(right.Tree)), depth};
}

// equivalence ::= implication [ "=" implication ]
QD_DEEP_RECURSION TParser::TParsed TParser::ParseEquivalence() {
  TParsed left = ParseImplication();
  if (FScanner->Token() == tkEqu) {
    if (left.Depth >= MaxNestingDepth)
      FScanner->ReportError(TooComplexMessage);
    FScanner->Expect(tkEqu);
    TParsed right = ParseImplication();
    left = Combine(boEqu, std::move(left), std::move(right));
  }
  return left;
}

// implication ::= disjunction [ "->" disjunction ]
QD_DEEP_RECURSION TParser::TParsed TParser::ParseImplication() {
  TParsed left = ParseDisjunction();
  if (FScanner->Token() == tkImp) {
    if (left.Depth >= MaxNestingDepth)
      FScanner->ReportError(TooComplexMessage);
    FScanner->Expect(tkImp);
    TParsed right = ParseDisjunction();
    left = Combine(boImp, std::move(left), std::move(right));
  }
  return left;
}

// disjunction ::= conjunction { ("or" | "xor") conjunction }
QD_DEEP_RECURSION TParser::TParsed TParser::ParseDisjunction() {
  TParsed left = ParseConjunction();
  while (FScanner->Token() == tkOr || FScanner->Token() == tkXor) {
    const TTokenKind kind = FScanner->Token();
    if (left.Depth >= MaxNestingDepth)
      FScanner->ReportError(TooComplexMessage);
    FScanner->Expect(kind);
    TParsed right = ParseConjunction();
    left = Combine(kind == tkOr ? boOr : boXor, std::move(left), std::move(right));
  }
  return left;
}

// conjunction ::= operand { "&" operand }
QD_DEEP_RECURSION TParser::TParsed TParser::ParseConjunction() {
  TParsed left = ParseOperand();
  while (FScanner->Token() == tkAnd) {
    if (left.Depth >= MaxNestingDepth)
      FScanner->ReportError(TooComplexMessage);
    FScanner->Expect(tkAnd);
    TParsed right = ParseOperand();
    left = Combine(boAnd, std::move(left), std::move(right));
  }
  return left;
}

// operand ::= "not" operand | "true" | "false" | name | "(" equivalence ")"
QD_DEEP_RECURSION TParser::TParsed TParser::ParseOperand() {
  switch (FScanner->Token()) {
  case tkNot: {
    // Each negation is a tree level of its own above at least one more.
    if (FNesting >= MaxNestingDepth || FNegations + 2 > MaxNestingDepth)
      return SkipOperand();
    FScanner->Expect(tkNot);
    ++FNesting;
    ++FNegations;
    TParsed operand = ParseOperand();
    --FNegations;
    --FNesting;
    if (operand.Depth >= MaxNestingDepth) {
      FScanner->ReportError(TooComplexMessage);
      return operand;
    }
    return {NewUnary(0, std::move(operand.Tree)), operand.Depth + 1};
  }
  case tkTrue:
    FScanner->Expect(tkTrue);
    return {NewConstant(true), 1};
  case tkFalse:
    FScanner->Expect(tkFalse);
    return {NewConstant(false), 1};
  case tkIdent:
    return {NewVariable(FScanner->Expect(tkIdent)), 1};
  case tkLParen: {
    if (FNesting >= MaxNestingDepth)
      return SkipOperand();
    FScanner->Expect(tkLParen);
    ++FNesting;
    TParsed inner = ParseEquivalence();
    --FNesting;
    FScanner->Expect(tkRParen);
    return inner;
  }
  default:
    FScanner->ReportError("Ожидается операнд");
    return {NewConstant(false), 1};
  }
}

// Past the nesting bound: report it at the token that crossed it and consume
// the operand without recursing, so the echo and names still cover the text.
TParser::TParsed TParser::SkipOperand() {
  FScanner->ReportError(TooComplexMessage);
  while (FScanner->Token() == tkNot)
    FScanner->Expect(tkNot);
  switch (FScanner->Token()) {
  case tkLParen: {
    std::int64_t open = 0;
    do {
      if (FScanner->Token() == tkLParen)
        ++open;
      if (FScanner->Token() == tkRParen)
        --open;
      FScanner->Expect(FScanner->Token());
    } while (open > 0 && FScanner->Token() != tkEnd);
    break;
  }
  case tkTrue:
  case tkFalse:
  case tkIdent:
    FScanner->Expect(FScanner->Token());
    break;
  default:
    break;
  }
  return {NewConstant(false), 1};
}

bool ParseExpression(const std::string& text, TNames& names, std::unique_ptr<TExpression>& tree,
                     const TParseErrorEvent& onError, std::string& echo) {
  names.clear();
  echo.clear();
  TParser parser(text, onError);
  tree = parser.Parse();
  names = parser.Scanner().TakeNames();
  const bool ok = !parser.Scanner().HasError();
  echo = std::move(parser.Scanner()).GetRtf();
  return ok;
}

} // namespace qd

namespace qd {

TParseResult ParseExpression(const std::string& text) {
  TParseResult result;
  // The callback form reports only the first error.
  result.Ok = ParseExpression(
      text, result.Names, result.Tree,
      [&result](const std::string& message, std::int32_t start, std::int32_t end) {
        result.Error = message;
        result.ErrorStart = start;
        result.ErrorEnd = end;
      },
      result.Echo);
  return result;
}

} // namespace qd
