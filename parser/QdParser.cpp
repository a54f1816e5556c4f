// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "parser/QdParser.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qd {

const std::array<std::string_view, 15> TokenNames = {"знак ИЛИ",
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
                                                     "неизвестный символ",
                                                     "знак штриха Шеффера",
                                                     "знак стрелки Пирса"};

const std::string TooComplexMessage =
    "Выражение слишком сложное: больше " + std::to_string(MaxNestingDepth) + " уровней вложенности";

namespace {

constexpr std::string_view RtfHeader =
    "{\\rtf{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;"
    "\\red150\\green80\\blue228;}{\\plain \\fs20 ";

// What the scanner does with a byte where a token may begin.
enum TByteClass : std::uint8_t {
  bcEnd,    // NUL, also read past the text's end
  bcSpace,  // characters 1 to 32 are skipped
  bcSingle, // a token of one byte, unknown ones included
  bcMinus,  // "->" or a lone "-"
  bcWord,   // a letter or "_"
  bcHigh    // the first byte of a character above 127, or a byte that is not UTF-8
};

// A short piece of echo held in 16 bytes, so it is copied whole, without a
// loop; the echo buffer keeps that much room past its end.
struct TPiece {
  char Text[15] = {};
  std::uint8_t Length = 0;
};
constexpr std::size_t PieceRoom = sizeof(TPiece);

constexpr TPiece Piece(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
  TPiece piece;
  for (std::string_view part : {a, b, c})
    for (char ch : part)
      piece.Text[piece.Length++] = ch;
  return piece;
}

// The echo of one byte of text: RTF's special characters escaped, a carriage
// return as a paragraph mark.
constexpr TPiece Escaped(char c) {
  if (c == '\r')
    return Piece("\\par ");
  TPiece piece;
  if (c == '\\' || c == '{' || c == '}')
    piece.Text[piece.Length++] = '\\';
  piece.Text[piece.Length++] = c;
  return piece;
}

// Per byte: its class; below 128 also its kind as a one-byte token and its
// echo.
struct TByteTable {
  TByteClass Class[256] = {};
  TTokenKind Kind[128] = {};
  TPiece Echo[128] = {};
};

constexpr TByteTable MakeByteTable() {
  TByteTable table;
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<char>(b);
    TByteClass& cls = table.Class[b];
    if (b == 0)
      cls = bcEnd;
    else if (b <= 32)
      cls = bcSpace;
    else if (b >= 128)
      cls = bcHigh;
    else if (c == '-')
      cls = bcMinus;
    else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
      cls = bcWord;
    else
      cls = bcSingle;
  }
  for (int b = 1; b < 128; ++b) {
    table.Echo[b] = Escaped(static_cast<char>(b));
    table.Kind[b] = tkUnknown;
  }
  const std::pair<char, TTokenKind> singles[] = {{'!', tkNot},    {'&', tkAnd},    {'|', tkOr},
                                                 {'(', tkLParen}, {')', tkRParen}, {'=', tkEqu},
                                                 {'~', tkEqu},    {'1', tkTrue},   {'0', tkFalse}};
  for (const auto& [c, kind] : singles)
    table.Kind[static_cast<unsigned char>(c)] = kind;
  return table;
}

constexpr TByteTable Bytes = MakeByteTable();

// The markup around a token. The last space before a token goes out inside
// it, after Before; a word is followed by an empty bold run.
struct TMarkup {
  TPiece Before, After;
};
constexpr TMarkup BoldMarkup{Piece("\\b "), Piece("\\b0 ")};
constexpr TMarkup OperatorMarkup{Piece("\\b "), Piece("\\b0 ", "\\b \\b0 ")};
constexpr TMarkup ConstantMarkup{Piece("\\b \\cf1 "), Piece("\\cf0 \\b0", "\\b \\b0 ")};
constexpr TMarkup NameMarkup{Piece("\\cf2 "), Piece("\\cf0 ", "\\b \\b0 ")};
constexpr TMarkup LoneMinusMarkup{Piece(""), Piece("-", "\\b \\b0 ")}; // the "-" unformatted
constexpr TPiece Arrow = Piece("->");

// The markup of a word by its kind. Only the extended notation has unknown
// words ("y2a"), "nand" and "nor".
constexpr std::array<const TMarkup*, 15> WordMarkup = {
    &OperatorMarkup, &OperatorMarkup, &OperatorMarkup, &OperatorMarkup, &OperatorMarkup,
    &OperatorMarkup, &ConstantMarkup, &ConstantMarkup, &NameMarkup,     nullptr,
    nullptr,         nullptr,         &OperatorMarkup, &OperatorMarkup, &OperatorMarkup};
static_assert(WordMarkup[tkImp] == &OperatorMarkup && WordMarkup[tkTrue] == &ConstantMarkup &&
              WordMarkup[tkFalse] == &ConstantMarkup && WordMarkup[tkIdent] == &NameMarkup);
// The look of a word by its kind, as its markup shows it.
constexpr std::array<TTokenLook, 15> WordLook = {tlBold, tlBold,     tlBold,     tlBold, tlBold,
                                                 tlBold, tlConstant, tlConstant, tlName, tlBold,
                                                 tlBold, tlBold,     tlBold,     tlBold, tlBold};
static_assert(WordLook[tkImp] == tlBold && WordLook[tkFalse] == tlConstant &&
              WordLook[tkIdent] == tlName);
constexpr TPiece NoPiece;

// The echo is written straight into a buffer grown ahead, in whole pieces,
// since this is the innermost loop of every keystroke. Returns where out is
// once the buffer holds bytes more, and a piece, after it.
// The buffer's memory is reserved at once but zero-filled a step at a time,
// so each step is still in the cache when the echo is written over it.
constexpr std::size_t GrowStep = 1 << 16;

[[gnu::noinline]] char* Grow(std::string& rtf, char* out, std::size_t bytes) {
  const auto length = static_cast<std::size_t>(out - rtf.data());
  rtf.resize(std::max(rtf.size() + GrowStep, length + bytes + PieceRoom));
  return rtf.data() + length;
}

char* Room(std::string& rtf, char* out, std::size_t bytes) {
  if (static_cast<std::size_t>(rtf.data() + rtf.size() - out) >= bytes + PieceRoom) [[likely]]
    return out;
  return Grow(rtf, out, bytes);
}

// Copies a run of text; a short one with a piece's worth of text after it in
// one move.
char* PutRun(char* out, const char* run, std::size_t length, const char* textEnd) {
  if (length <= PieceRoom && static_cast<std::size_t>(textEnd - run) >= PieceRoom)
    std::memcpy(out, run, PieceRoom);
  else
    std::memcpy(out, run, length);
  return out + length;
}

char* Put(char* out, const TPiece& piece) {
  std::memcpy(out, piece.Text, PieceRoom);
  return out + piece.Length;
}

constexpr unsigned char Lower(char c) {
  return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
}

// A word as the scanner matches it: its last eight letters lower-cased and
// packed into one number, which settles a word of up to eight letters, and
// FNV-1a of all its letters lower-cased.
struct TWordKey {
  std::uint64_t Packed = 0;
  std::uint64_t Hash = 14695981039346656037u;
  constexpr void Add(char c) {
    Packed = Packed << 8 | Lower(c);
    Hash = (Hash ^ Lower(c)) * 1099511628211u;
  }
};
constexpr std::size_t PackedLetters = 8;

constexpr TWordKey KeyOf(std::string_view word) {
  TWordKey key;
  for (char c : word)
    key.Add(c);
  return key;
}

// Whether a lower-case name is the word in any case.
constexpr bool SameName(std::string_view name, std::string_view word) {
  if (name.size() != word.size())
    return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (static_cast<unsigned char>(name[i]) != Lower(word[i]))
      return false;
  return true;
}

// The keywords begin with distinct letters, so the first letter picks the one
// keyword a word can be.
struct TKeyword {
  std::uint64_t Packed = 0;
  std::size_t Length = 0;
  TTokenKind Kind = tkIdent;
};

constexpr std::array<TKeyword, 128> MakeKeywords() {
  std::array<TKeyword, 128> table{};
  const std::pair<std::string_view, TTokenKind> keywords[] = {
      {"or", tkOr},   {"and", tkAnd}, {"xor", tkXor},   {"not", tkNot},
      {"equ", tkEqu}, {"imp", tkImp}, {"true", tkTrue}, {"false", tkFalse}};
  for (const auto& [text, kind] : keywords)
    table[static_cast<unsigned char>(text[0])] = {KeyOf(text).Packed, text.size(), kind};
  return table;
}

constexpr std::array<TKeyword, 128> Keywords = MakeKeywords();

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

TScanner::TScanner(std::string text, TParseErrorEvent onError, TWithEcho echo, TSyntax syntax)
    : FText(std::move(text)), FOnError(std::move(onError)), FWithEcho(echo == TWithEcho::Yes),
      FExtended(syntax == TSyntax::Extended) {
  // A token takes two or three characters with the spaces around it.
  FSpans.reserve(FText.size() / 3 + 2);
  if (FWithEcho) {
    // Marked-up tokens take about six times their text, seven with short names.
    FRtf.reserve(RtfHeader.size() + FText.size() * 7 + 64);
    FRtf.resize(RtfHeader.size() + PieceRoom);
    FRtfLength = std::copy(RtfHeader.begin(), RtfHeader.end(), FRtf.begin()) - FRtf.begin();
  }
  IndexNames(16);
  NextToken();
}

// Tells a keyword from a name.
void TScanner::ScanWord(std::string_view word, std::uint64_t packed, std::uint64_t hash) {
  const TKeyword& keyword = Keywords[Lower(word[0])];
  if (keyword.Packed == packed && keyword.Length == word.size()) {
    FToken = keyword.Kind;
    return;
  }
  FToken = tkIdent;
  FVariableIndex = NameIndex(word, packed, hash);
}

// Names keep the order of first occurrence; an open-addressed hash index
// finds a known one without searching the list.
std::int32_t TScanner::NameIndex(std::string_view word, std::uint64_t packed, std::uint64_t hash) {
  const std::size_t mask = FNameSlots.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const TNameSlot& known = FNameSlots[slot];
    if (known.Index < 0)
      return AddName(word, slot);
    if (known.Packed == packed && known.Length == word.size() &&
        (word.size() <= PackedLetters || SameName(FNames[known.Index], word)))
      return known.Index;
  }
}

std::int32_t TScanner::AddName(std::string_view word, std::size_t slot) {
  const auto added = static_cast<std::int32_t>(FNames.size());
  std::string& name = FNames.emplace_back(word);
  for (char& c : name)
    c = static_cast<char>(Lower(c));
  FNameSlots[slot] = {KeyOf(name).Packed, added, static_cast<std::uint32_t>(word.size())};
  if (2 * FNames.size() > FNameSlots.size())
    IndexNames(2 * FNameSlots.size());
  return added;
}

// Rebuilds the hash index of the names with the given number of slots, a
// power of two.
void TScanner::IndexNames(std::size_t slots) {
  FNameSlots.assign(slots, {});
  for (std::size_t i = 0; i < FNames.size(); ++i) {
    const TWordKey key = KeyOf(FNames[i]);
    std::size_t slot = key.Hash & (slots - 1);
    while (FNameSlots[slot].Index >= 0)
      slot = (slot + 1) & (slots - 1);
    FNameSlots[slot] = {key.Packed, static_cast<std::int32_t>(i),
                        static_cast<std::uint32_t>(FNames[i].size())};
  }
}

// Inlined into Expect: it runs once per token.
[[gnu::always_inline]] inline void TScanner::NextToken() {
  const auto* const text = reinterpret_cast<const unsigned char*>(FText.c_str());
  const std::size_t spaces = FByte;
  std::size_t at = spaces;
  while (Bytes.Class[text[at]] == bcSpace)
    ++at;
  FTokenStart = FPosition + static_cast<std::int32_t>(at - spaces);
  std::size_t end = at + 1; // the token's bytes are [at, end)
  std::int32_t length = 1;  // and its characters
  TTokenLook look = tlBold;
  if (FExtended && NextExtendedToken(spaces, at)) [[unlikely]]
    return;
  switch (Bytes.Class[text[at]]) {
  case bcSpace: // all skipped above
  case bcEnd:   // the end is not stepped over
    FToken = tkEnd;
    end = at;
    length = 0;
    look = tlPlain;
    break;
  case bcSingle:
    FToken = Bytes.Kind[text[at]];
    break;
  case bcMinus:
    if (text[at + 1] == '>') {
      FToken = tkImp;
      end = at + 2;
      length = 2;
    } else {
      FToken = tkUnknown;
      look = tlPlain;
    }
    break;
  case bcWord: {
    TWordKey key;
    end = at;
    do
      key.Add(static_cast<char>(text[end++]));
    while (Bytes.Class[text[end]] == bcWord);
    length = static_cast<std::int32_t>(end - at);
    ScanWord(std::string_view(FText.data() + at, end - at), key.Packed, key.Hash);
    look = WordLook[FToken];
    break;
  }
  case bcHigh: {
    // One unknown character: a whole UTF-8 sequence, or one byte that is not.
    char32_t code = 0;
    end = at + std::max<std::size_t>(Utf8Length(FText, at, code), 1);
    FToken = tkUnknown;
    break;
  }
  }
  EndToken(spaces, at, end, length, look);
}

// Records the token scanned in [at, end) and steps past it.
[[gnu::always_inline]] inline void TScanner::EndToken(std::size_t spaces, std::size_t at,
                                                      std::size_t end, std::int32_t length,
                                                      TTokenLook look) {
  // The end is scanned again by every Expect past it, but is one token.
  if (FToken != tkEnd || FSpans.empty() || FSpans.back().Kind != tkEnd) [[likely]]
    FSpans.push_back({FTokenStart, length, FToken, look});
  if (FWithEcho)
    WriteEcho(spaces, at, end);
  FByte = end;
  FPosition = FTokenStart + length;
}

// Out of line, so the classic notation's scanning loop stays as tight as it was.
[[gnu::noinline]] bool TScanner::NextExtendedToken(std::size_t spaces, std::size_t at) {
  std::size_t end = at + 1;
  std::int32_t length = 1;
  TTokenLook look = tlBold;
  if (!ScanExtended(at, end, length, look))
    return false;
  EndToken(spaces, at, end, length, look);
  if (!FPendingError.empty()) {
    ReportError(FPendingError);
    FPendingError.clear();
  }
  return true;
}

namespace {

const std::string PlusMessage =
    "Знак + не используется: он означает то ИЛИ, то сложение по модулю 2. Пишите ∨ (или) "
    "либо ⊕ (xor)";

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The extended notation's symbols above 127.
TTokenKind SymbolKind(char32_t code) {
  switch (code) {
  case U'¬':
    return tkNot;
  case U'∧':
  case U'·':
    return tkAnd;
  case U'∨':
    return tkOr;
  case U'⊕':
    return tkXor;
  case U'→':
    return tkImp;
  case U'↔':
  case U'≡':
    return tkEqu;
  case U'↑':
    return tkNand;
  case U'↓':
    return tkNor;
  default:
    return tkUnknown;
  }
}

// A stem's trailing "_" goes: x_3 is x3. A stem of underscores alone stays.
std::string IndexedName(std::string_view stem, std::string_view digits) {
  while (stem.size() > 1 && stem.back() == '_' && stem.find_first_not_of('_') != stem.npos)
    stem.remove_suffix(1);
  std::string name(stem);
  for (char& c : name)
    c = static_cast<char>(Lower(c));
  return name.append(digits);
}

} // namespace

bool TScanner::ScanExtended(std::size_t at, std::size_t& end, std::int32_t& length,
                            TTokenLook& look) {
  if (Bytes.Class[static_cast<unsigned char>(FText[at])] == bcWord) {
    ScanIndexedWord(at, end);
    length = static_cast<std::int32_t>(end - at);
    look = WordLook[FToken];
    return true;
  }
  return ScanExtendedSymbol(at, end, length);
}

// name ::= letters [ digits ]; letters run on into "_", so x_3 is a name.
void TScanner::ScanIndexedWord(std::size_t at, std::size_t& end) {
  const auto* const text = reinterpret_cast<const unsigned char*>(FText.c_str());
  std::size_t stemEnd = at;
  while (Bytes.Class[text[stemEnd]] == bcWord)
    ++stemEnd;
  end = stemEnd;
  while (IsDigit(text[end]))
    ++end;
  const std::string_view stem(FText.data() + at, stemEnd - at);
  if (end == stemEnd) {
    const TWordKey key = KeyOf(stem);
    if (SameName("nand", stem) || SameName("nor", stem))
      FToken = SameName("nand", stem) ? tkNand : tkNor;
    else
      ScanWord(stem, key.Packed, key.Hash);
    return;
  }
  if (Bytes.Class[text[end]] == bcWord) {
    while (Bytes.Class[text[end]] == bcWord || IsDigit(text[end]))
      ++end;
    FToken = tkUnknown;
    FPendingError = "Имя " + std::string(FText, at, end - at) +
                    " не годится: после индекса не может быть букв. Индекс — цифры в конце "
                    "имени: x1, x_12";
    return;
  }
  const std::string name =
      IndexedName(stem, std::string_view(FText.data() + stemEnd, end - stemEnd));
  const TWordKey key = KeyOf(name);
  FToken = tkIdent;
  FVariableIndex = NameIndex(name, key.Packed, key.Hash);
}

// False, FToken as it was, when no symbol of the extended notation is at at.
bool TScanner::ScanExtendedSymbol(std::size_t at, std::size_t& end, std::int32_t& length) {
  const auto* const text = reinterpret_cast<const unsigned char*>(FText.c_str());
  const auto take = [&](TTokenKind kind, std::int32_t characters) {
    FToken = kind;
    end = at + static_cast<std::size_t>(characters);
    length = characters;
    return true;
  };
  switch (text[at]) {
  case '&':
    return text[at + 1] == '&' && take(tkAnd, 2);
  case '|':
    return text[at + 1] == '|' && take(tkOr, 2);
  case '^':
    return take(tkXor, 1);
  case '=':
    return text[at + 1] == '>' && take(tkImp, 2);
  case '<':
    return (text[at + 1] == '-' || text[at + 1] == '=') && text[at + 2] == '>' && take(tkEqu, 3);
  case '+':
    FPendingError = PlusMessage;
    return take(tkUnknown, 1);
  default:
    break;
  }
  char32_t code = 0;
  const std::size_t bytes = text[at] >= 128 ? Utf8Length(FText, at, code) : 0;
  if (bytes == 0 || SymbolKind(code) == tkUnknown)
    return false;
  FToken = SymbolKind(code);
  end = at + bytes;
  length = 1;
  return true;
}

void TScanner::WriteEcho(std::size_t spaces, std::size_t at, std::size_t end) {
  const auto* const text = reinterpret_cast<const unsigned char*>(FText.c_str());
  // Spaces and control characters go out as they are, but the last one goes
  // inside the markup of the token after it.
  char* out = Room(FRtf, FRtf.data() + FRtfLength, 5 * (at - spaces) + 4 * PieceRoom);
  for (std::size_t i = spaces; i + 1 < at; ++i)
    out = Put(out, Bytes.Echo[text[i]]);
  const TPiece& space = at > spaces ? Bytes.Echo[text[at - 1]] : NoPiece;
  const unsigned char first = text[at];
  switch (Bytes.Class[first]) {
  case bcSpace:
  case bcEnd:
    out = Put(Put(Put(out, BoldMarkup.Before), space), BoldMarkup.After);
    break;
  case bcSingle:
    if (end - at == 1) {
      out = Put(Put(Put(Put(out, BoldMarkup.Before), space), Bytes.Echo[first]), BoldMarkup.After);
      break;
    }
    // "&&", "<->" and the like: the extended notation's longer symbols.
    out = Put(Put(out, BoldMarkup.Before), space);
    for (std::size_t i = at; i < end; ++i)
      out = Put(out, Bytes.Echo[text[i]]);
    out = Put(out, BoldMarkup.After);
    break;
  case bcMinus:
    if (FToken == tkImp)
      out = Put(Put(Put(Put(out, BoldMarkup.Before), space), Arrow), BoldMarkup.After);
    else
      out = Put(Put(out, space), LoneMinusMarkup.After);
    break;
  case bcWord: {
    const TMarkup& markup = *WordMarkup[FToken];
    const std::size_t length = end - at;
    if (length > PieceRoom)
      out = Room(FRtf, out, length + 4 * PieceRoom);
    out = Put(Put(out, markup.Before), space);
    out = PutRun(out, FText.data() + at, length, FText.data() + FText.size());
    out = Put(out, markup.After);
    break;
  }
  case bcHigh:
    out = Put(Put(out, BoldMarkup.Before), space);
    std::memcpy(out, text + at, end - at);
    out = Put(out + (end - at), BoldMarkup.After);
    break;
  }
  FRtfLength = static_cast<std::size_t>(out - FRtf.data());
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
    if ((kind == tkRParen || kind == tkEnd) &&
        (FToken == tkEqu || FToken == tkImp || FToken == tkNand || FToken == tkNor)) {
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
  if (!FWithEcho)
    return {};
  std::string rtf;
  rtf.reserve(FRtfLength + 2);
  rtf.append(FRtf, 0, FRtfLength);
  return rtf + "}}";
}

std::string TScanner::GetRtf() && {
  if (!FWithEcho)
    return {};
  FRtf.resize(FRtfLength);
  FRtf += "}}";
  return std::move(FRtf);
}

TNames TScanner::TakeNames() {
  FNameSlots.clear();
  return std::move(FNames);
}

TTokenSpans TScanner::TakeSpans() { return std::move(FSpans); }

namespace {

// Where a name sorts among the names of an extended text: its stem's first
// occurrence, then its index as a number (none first), then its spelling.
struct TNaturalKey {
  std::size_t StemRank = 0;
  std::string_view Index; // digits without leading zeros
  bool Indexed = false;
  std::string_view Name;

  bool operator<(const TNaturalKey& other) const {
    if (StemRank != other.StemRank)
      return StemRank < other.StemRank;
    if (Indexed != other.Indexed)
      return !Indexed;
    if (Index.size() != other.Index.size())
      return Index.size() < other.Index.size();
    return Index != other.Index ? Index < other.Index : Name < other.Name;
  }
};

std::vector<TNaturalKey> NaturalKeys(const TNames& names) {
  std::vector<std::string_view> stems;
  std::vector<TNaturalKey> keys;
  for (const std::string& name : names) {
    const std::string_view whole(name);
    const std::size_t digits = whole.find_last_not_of("0123456789") + 1;
    const std::string_view stem = whole.substr(0, digits);
    std::string_view index = whole.substr(digits);
    const bool indexed = !index.empty();
    while (index.size() > 1 && index.front() == '0')
      index.remove_prefix(1);
    const auto rank = std::find(stems.begin(), stems.end(), stem) - stems.begin();
    if (static_cast<std::size_t>(rank) == stems.size())
      stems.push_back(stem);
    keys.push_back({static_cast<std::size_t>(rank), index, indexed, whole});
  }
  return keys;
}

} // namespace

std::vector<std::int32_t> TScanner::OrderNamesNaturally() {
  const std::vector<TNaturalKey> keys = NaturalKeys(FNames);
  std::vector<std::int32_t> order(FNames.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = static_cast<std::int32_t>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::int32_t a, std::int32_t b) { return keys[a] < keys[b]; });
  std::vector<std::int32_t> newIndex(FNames.size());
  TNames sorted;
  sorted.reserve(FNames.size());
  for (std::int32_t old : order) {
    newIndex[static_cast<std::size_t>(old)] = static_cast<std::int32_t>(sorted.size());
    sorted.push_back(FNames[static_cast<std::size_t>(old)]);
  }
  FNames = std::move(sorted);
  IndexNames(FNameSlots.size());
  return newIndex;
}

TParser::TParser(std::string text, TParseErrorEvent onError, TWithEcho echo, TSyntax syntax)
    : FScanner(std::make_unique<TScanner>(std::move(text), std::move(onError), echo, syntax)),
      FExtended(syntax == TSyntax::Extended) {}

std::unique_ptr<TExpression> TParser::Parse() {
  TParsed tree = ParseEquivalence();
  // Whatever is left over is consumed one token at a time, so the echo and
  // the names always cover the whole text.
  do {
    FScanner->Expect(tkEnd);
  } while (FScanner->Token() != tkEnd);
  if (FExtended)
    OrderNames(tree.Tree.get());
  return std::move(tree.Tree);
}

// The tree is not shared yet, so its variables are renumbered in place. The
// finished tree itself is walked: a subtree dropped on the way (past the
// depth bound) is gone with its variables.
void TParser::OrderNames(TExpression* tree) {
  const std::vector<std::int32_t> newIndex = FScanner->OrderNamesNaturally();
  struct TCollect final : TExpressionVisitor {
    std::vector<const TExpression*> Pending;
    std::vector<const TVariableExpression*> Variables;
    void VisitBinary(const TBinaryExpression& node) override {
      Pending.push_back(node.Left.get());
      Pending.push_back(node.Right.get());
    }
    void VisitUnary(const TUnaryExpression& node) override {
      Pending.push_back(node.Operand.get());
    }
    void VisitConstant(const TConstantExpression&) override {}
    void VisitVariable(const TVariableExpression& node) override { Variables.push_back(&node); }
  } collect;
  // A stack of its own: the tree may be as deep as the depth bound allows.
  collect.Pending.push_back(tree);
  while (!collect.Pending.empty()) {
    const TExpression* node = collect.Pending.back();
    collect.Pending.pop_back();
    if (node)
      node->Accept(collect);
  }
  for (const TVariableExpression* variable : collect.Variables)
    const_cast<TVariableExpression*>(variable)->Index =
        newIndex[static_cast<std::size_t>(variable->Index)];
}

std::unique_ptr<TExpression> TParser::NewName() {
  const std::int32_t index = FScanner->Expect(tkIdent);
  if (!FExtended)
    return NewVariable(index);
  // Made writable: the names are ordered, and the tree renumbered, at the end.
  return std::make_unique<TVariableExpression>(index);
}

// A node deeper than the bound is not built: its left operand stands in.
void TParser::Combine(TBinaryOperator op, TParsed& left, TParsed&& right) {
  const std::int32_t depth = std::max(left.Depth, right.Depth) + 1;
  if (depth > MaxNestingDepth) {
    FScanner->ReportError(TooComplexMessage);
    return;
  }
  left.Tree = NewBinary(op, std::move(left.Tree), std::move(right.Tree));
  left.Depth = depth;
}

// equivalence ::= implication [ "=" implication ]
QD_DEEP_RECURSION TParser::TParsed TParser::ParseEquivalence() {
  TParsed left = ParseImplication();
  if (FScanner->Token() == tkEqu) {
    if (left.Depth >= MaxNestingDepth)
      FScanner->ReportError(TooComplexMessage);
    FScanner->Expect(tkEqu);
    TParsed right = ParseImplication();
    Combine(boEqu, left, std::move(right));
  }
  return left;
}

// stroke ::= disjunction [ ("nand" | "nor") disjunction ]
// Inlined, so a bracket costs the stack no more than in the classic notation.
[[gnu::always_inline]] QD_DEEP_RECURSION inline TParser::TParsed TParser::ParseStroke() {
  TParsed left = ParseDisjunction();
  const TTokenKind kind = FScanner->Token();
  if (kind == tkNand || kind == tkNor) [[unlikely]] {
    if (left.Depth >= MaxNestingDepth)
      FScanner->ReportError(TooComplexMessage);
    FScanner->Expect(kind);
    TParsed right = ParseDisjunction();
    Combine(kind == tkNand ? boNand : boNor, left, std::move(right));
  }
  return left;
}

// implication ::= stroke [ "->" stroke ]
QD_DEEP_RECURSION TParser::TParsed TParser::ParseImplication() {
  TParsed left = ParseStroke();
  if (FScanner->Token() == tkImp) {
    if (left.Depth >= MaxNestingDepth)
      FScanner->ReportError(TooComplexMessage);
    FScanner->Expect(tkImp);
    TParsed right = ParseStroke();
    Combine(boImp, left, std::move(right));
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
    Combine(kind == tkOr ? boOr : boXor, left, std::move(right));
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
    Combine(boAnd, left, std::move(right));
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
    return {NewName(), 1};
  case tkLParen: {
    if (FNesting >= MaxNestingDepth)
      return SkipOperand();
    const std::int32_t open = FScanner->TokenStart();
    FScanner->Expect(tkLParen);
    ++FNesting;
    TParsed inner = ParseEquivalence();
    --FNesting;
    // The text ended before this bracket's partner: that is the error.
    if (FScanner->Token() == tkEnd && !FScanner->HasError())
      FUnclosedStart = open;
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
                     const TParseErrorEvent& onError, std::string& echo, TSyntax syntax) {
  names.clear();
  echo.clear();
  TParser parser(text, onError, TWithEcho::Yes, syntax);
  tree = parser.Parse();
  names = parser.Scanner().TakeNames();
  const bool ok = !parser.Scanner().HasError();
  echo = std::move(parser.Scanner()).GetRtf();
  return ok;
}

} // namespace qd

namespace qd {

TParseResult ParseExpression(const std::string& text, TWithEcho echo, TSyntax syntax) {
  TParseResult result;
  // The scanner reports only the first error.
  TParser parser(
      text,
      [&result](const std::string& message, std::int32_t start, std::int32_t end) {
        result.Error = message;
        result.ErrorStart = start;
        result.ErrorEnd = end;
      },
      echo, syntax);
  result.Tree = parser.Parse();
  TScanner& scanner = parser.Scanner();
  result.Ok = !scanner.HasError();
  result.Names = scanner.TakeNames();
  result.Spans = scanner.TakeSpans();
  result.UnclosedStart = parser.UnclosedStart();
  result.Echo = std::move(scanner).GetRtf();
  return result;
}

} // namespace qd
