// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Scanner, token spans, highlighted echo and recursive-descent parser of
// expression texts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/QdCore.h"

namespace qd {

enum TTokenKind : std::uint8_t {
  tkOr,
  tkAnd,
  tkXor,
  tkNot,
  tkEqu,
  tkImp,
  tkTrue,
  tkFalse,
  tkIdent,
  tkLParen,
  tkRParen,
  tkEnd,
  tkUnknown,
  tkNand, // Sheffer's stroke and Peirce's arrow: the extended notation only
  tkNor
};

// Display names of the token kinds, used in error messages.
extern const std::array<std::string_view, 15> TokenNames;

// The notation a text is read in. The classic one is the default; the
// extended one also takes indexed names (x1, x_12), the textbook symbols
// (¬ ∧ · ∨ ⊕ → ↔ ≡), && || ^ => <-> <=>, and the Sheffer stroke (↑, nand)
// and Peirce's arrow (↓, nor).
enum class TSyntax : std::uint8_t { Classic, Extended };

// How a token is shown. The echo's markup says the same, and the editor's
// formats follow it.
enum TTokenLook : std::uint8_t {
  tlPlain,    // a lone "-"
  tlBold,     // operators, brackets, the digits 0 and 1, unknown characters
  tlConstant, // true and false as words: bold blue
  tlName      // variable names: purple
};

// One scanned token: Start counts characters as TokenStart does (1-based),
// Length characters. The end of the text is the last token, once, with
// Length 0; the characters between tokens are spaces and control characters.
struct TTokenSpan {
  std::int32_t Start = 1;
  std::int32_t Length = 0;
  TTokenKind Kind = tkEnd;
  TTokenLook Look = tlPlain;
  bool operator==(const TTokenSpan&) const = default;
};
using TTokenSpans = std::vector<TTokenSpan>;

// Whether a scan writes the RTF echo. Only copies ask for it; the editor's
// highlighting comes from the spans.
enum class TWithEcho : bool { No, Yes };

// Message, then the 1-based start and end (exclusive) character positions.
using TParseErrorEvent =
    std::function<void(const std::string& message, std::int32_t start, std::int32_t end)>;

// Deepest tree, and deepest nesting of brackets and negations, that a parse
// builds. Every walk of the tree recurses, so this keeps all of them far from
// the end of an 8 MB stack, sanitizers included.
inline constexpr std::int32_t MaxNestingDepth = 10000;
extern const std::string TooComplexMessage;

// Cuts a UTF-8 text into tokens, collects the variable names and the token
// spans, and writes the RTF echo when asked. Positions count characters
// (code points); every character above 127 and every byte that is not valid
// UTF-8 is one unknown character.
class TScanner {
public:
  TScanner(std::string text, TParseErrorEvent onError, TWithEcho echo = TWithEcho::Yes,
           TSyntax syntax = TSyntax::Classic);

  TTokenKind Token() const { return FToken; }
  std::int32_t TokenStart() const { return FTokenStart; }
  std::int32_t Position() const { return FPosition; }
  std::int32_t VariableIndex() const { return FVariableIndex; }
  const TNames& Names() const { return FNames; }
  bool HasError() const { return FHasError; }

  // Checks the current token against kind, reports a mismatch, scans on and
  // returns the variable index as it stood before.
  std::int32_t Expect(TTokenKind kind);
  // Reports an error spanning the current token, unless one was reported.
  void ReportError(const std::string& message);
  // The finished echo; the scanner's own text is left as it is. Empty when
  // the scanner writes no echo.
  std::string GetRtf() const&;
  std::string GetRtf() &&; // the same, taken without a copy when the scanner is done
  TNames TakeNames();      // the names, moved out when the scanner is done
  // Every token scanned so far, in order.
  const TTokenSpans& Spans() const { return FSpans; }
  TTokenSpans TakeSpans(); // moved out when the scanner is done
  // Puts indexed names of one stem together, by index, where the first of
  // them stood (x2 before x10); returns each old index's new one.
  std::vector<std::int32_t> OrderNamesNaturally();

private:
  void NextToken();
  void EndToken(std::size_t spaces, std::size_t at, std::size_t end, std::int32_t length,
                TTokenLook look);
  bool NextExtendedToken(std::size_t spaces, std::size_t at);
  // The extended notation's own tokens at byte at: false when the byte
  // starts a token of the classic notation, which scans it as before.
  bool ScanExtended(std::size_t at, std::size_t& end, std::int32_t& length, TTokenLook& look);
  void ScanIndexedWord(std::size_t at, std::size_t& end);
  bool ScanExtendedSymbol(std::size_t at, std::size_t& end, std::int32_t& length);
  // The echo of the spaces from byte spaces on and of the token in [at, end).
  void WriteEcho(std::size_t spaces, std::size_t at, std::size_t end);
  // The word's kind, and its name's index; packed and hash as the index keeps them.
  void ScanWord(std::string_view word, std::uint64_t packed, std::uint64_t hash);
  std::int32_t NameIndex(std::string_view word, std::uint64_t packed, std::uint64_t hash);
  std::int32_t AddName(std::string_view word, std::size_t slot);
  void IndexNames(std::size_t slots);

  struct TNameSlot {
    std::uint64_t Packed = 0; // the name's last eight letters
    std::int32_t Index = -1;  // into FNames; -1 is a free slot
    std::uint32_t Length = 0; // positions are 32-bit, so no name is longer
  };

  std::string FText;     // the text; the end mark is its end or a NUL
  std::size_t FByte = 0; // byte offset of the next character to scan
  std::int32_t FPosition = 1;
  std::int32_t FTokenStart = 1;
  TTokenKind FToken = tkEnd;
  TNames FNames;
  std::vector<TNameSlot> FNameSlots; // open-addressed hash index of FNames
  std::int32_t FVariableIndex = 0;
  bool FHasError = false;
  TParseErrorEvent FOnError;
  TTokenSpans FSpans;
  bool FWithEcho;
  std::string FRtf; // the echo so far is its first FRtfLength bytes
  std::size_t FRtfLength = 0;
  bool FExtended = false;
  std::string FPendingError; // the extended scanner's message for the token it scans
};

class TParser {
public:
  TParser(std::string text, TParseErrorEvent onError, TWithEcho echo = TWithEcho::Yes,
          TSyntax syntax = TSyntax::Classic);
  std::unique_ptr<TExpression> Parse();
  TScanner& Scanner() { return *FScanner; }
  // Where the "(" begins whose ")" the text ended without, when that is the
  // error; 0 otherwise.
  std::int32_t UnclosedStart() const { return FUnclosedStart; }

private:
  struct TParsed {
    std::unique_ptr<TExpression> Tree;
    std::int32_t Depth; // levels of Tree
  };
  TParsed ParseEquivalence();
  TParsed ParseImplication();
  TParsed ParseStroke();
  TParsed ParseDisjunction();
  TParsed ParseConjunction();
  TParsed ParseOperand();
  void Combine(TBinaryOperator op, TParsed& left, TParsed&& right); // into left
  TParsed SkipOperand();
  std::unique_ptr<TExpression> NewName();
  void OrderNames(TExpression* tree);

  std::unique_ptr<TScanner> FScanner;
  bool FExtended = false;
  std::int32_t FNesting = 0;   // brackets and negations open around the current token
  std::int32_t FNegations = 0; // negations among them
  std::int32_t FUnclosedStart = 0;
};

// Parses text into a tree, its names and echo; reports the first error
// through onError. The caller owns the tree, which is never empty.
bool ParseExpression(const std::string& text, TNames& names, std::unique_ptr<TExpression>& tree,
                     const TParseErrorEvent& onError, std::string& echo,
                     TSyntax syntax = TSyntax::Classic);

} // namespace qd

namespace qd {

// Everything one parse yields, as one value. Error is empty and its span
// 0, 0 when the text is well formed; the span is 1-based, end exclusive.
// When the error is a missing ")", UnclosedStart is where its "(" begins.
// Echo is empty when the parse was asked for none.
struct TParseResult {
  bool Ok = false;
  std::unique_ptr<TExpression> Tree;
  TNames Names;
  std::string Echo;
  TTokenSpans Spans;
  std::string Error;
  std::int32_t ErrorStart = 0;
  std::int32_t ErrorEnd = 0;
  std::int32_t UnclosedStart = 0;
};

TParseResult ParseExpression(const std::string& text, TWithEcho echo = TWithEcho::Yes,
                             TSyntax syntax = TSyntax::Classic);

} // namespace qd
