// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/QdParser.h"

namespace qd {
namespace {

// Pins down how TScanner turns a text into tokens, names, an RTF echo and spans with looks, and
// how it reports errors. A new scanner already stands on its first token; Expect consumes the
// current one, returns the index of a name and scans the next, so the tests loop over Token and
// Expect until tkEnd. Positions count characters from 1. Two tables feed the parameterized suites,
// one with token lists and one with echo bodies that are wrapped in this common header and closing
// braces.
const std::string Header =
    "{\\rtf{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red150\\green80\\blue228;}"
    "{\\plain \\fs20 ";

// End is the position just past the last character: in "a1" the name is 1..2 and the digit 2..3,
// and tkEnd has equal ends. The defaulted comparison covers all three fields and lets EXPECT_EQ
// compare whole vectors.
struct TToken {
  TTokenKind Kind;
  std::int32_t Start, End;
  bool operator==(const TToken&) const = default;
};

// GoogleTest picks this up to print a token in a failure message by its kind and span.
void PrintTo(const TToken& t, std::ostream* os) {
  *os << TokenNames[t.Kind] << " " << t.Start << ".." << t.End;
}

// Every token of text, the end token included once.
std::vector<TToken> Tokens(const std::string& text, TNames* names = nullptr,
                           std::vector<std::int32_t>* indices = nullptr) {
  // Null as the callback: these tests look only at what was scanned.
  TScanner scanner(text, nullptr);
  std::vector<TToken> out;
  for (;;) {
    // Recorded before the test for the end, so an empty text still yields one entry, tkEnd at
    // 1..1.
    out.push_back({scanner.Token(), scanner.TokenStart(), scanner.Position()});
    if (scanner.Token() == tkEnd)
      break;
    // The kind is noted before Expect, which scans on: afterwards Token() describes the next
    // token. The returned index is kept only for names.
    const bool ident = scanner.Token() == tkIdent;
    const std::int32_t index = scanner.Expect(scanner.Token());
    if (ident && indices)
      indices->push_back(index);
  }
  // Read after the loop, when every name has been met.
  if (names)
    *names = scanner.Names();
  return out;
}

// GoogleTest appends name to the test's own, so it must be unique within the table and made of
// letters and digits. text is a std::string because one case holds a zero byte, which a plain C
// string would end at.
struct TTokenCase {
  const char* name;
  std::string text;
  std::vector<TToken> tokens;
};

class ScannerTokens : public testing::TestWithParam<TTokenCase> {};

TEST_P(ScannerTokens, KindsAndSpans) { EXPECT_EQ(Tokens(GetParam().text), GetParam().tokens); }

// The rows fix the borders between tokens. A minus makes tkImp only with > right after it;
// otherwise it is unknown, as are digits other than 0 and 1. A zero byte ends the scan even inside
// a longer string, which is why that text is built with an explicit length. A broken UTF-8 lead
// byte takes nothing with it: in \xFF\xC3( the bracket is still a token of its own at 3..4.
INSTANTIATE_TEST_SUITE_P(
    Table, ScannerTokens,
    testing::Values(
        TTokenCase{"Empty", "", {{tkEnd, 1, 1}}},
        TTokenCase{"DigitEndsName", "a1", {{tkIdent, 1, 2}, {tkTrue, 2, 3}, {tkEnd, 3, 3}}},
        TTokenCase{"UnderscoreName", "a_b _", {{tkIdent, 1, 4}, {tkIdent, 5, 6}, {tkEnd, 6, 6}}},
        TTokenCase{"KeywordsAnyCase",
                   "AND Not TRUE xOr EQU imp Or FaLsE",
                   {{tkAnd, 1, 4},
                    {tkNot, 5, 8},
                    {tkTrue, 9, 13},
                    {tkXor, 14, 17},
                    {tkEqu, 18, 21},
                    {tkImp, 22, 25},
                    {tkOr, 26, 28},
                    {tkFalse, 29, 34},
                    {tkEnd, 34, 34}}},
        TTokenCase{"Symbols",
                   "!&|()=~10",
                   {{tkNot, 1, 2},
                    {tkAnd, 2, 3},
                    {tkOr, 3, 4},
                    {tkLParen, 4, 5},
                    {tkRParen, 5, 6},
                    {tkEqu, 6, 7},
                    {tkEqu, 7, 8},
                    {tkTrue, 8, 9},
                    {tkFalse, 9, 10},
                    {tkEnd, 10, 10}}},
        TTokenCase{"LoneMinus",
                   "x - y",
                   {{tkIdent, 1, 2}, {tkUnknown, 3, 4}, {tkIdent, 5, 6}, {tkEnd, 6, 6}}},
        TTokenCase{
            "Arrow", "x ->y", {{tkIdent, 1, 2}, {tkImp, 3, 5}, {tkIdent, 5, 6}, {tkEnd, 6, 6}}},
        TTokenCase{"SplitArrow", "- >", {{tkUnknown, 1, 2}, {tkUnknown, 3, 4}, {tkEnd, 4, 4}}},
        TTokenCase{"OtherDigitsAndPunctuation",
                   "2#\x7f",
                   {{tkUnknown, 1, 2}, {tkUnknown, 2, 3}, {tkUnknown, 3, 4}, {tkEnd, 4, 4}}},
        TTokenCase{"NulEndsTheScan", std::string("a\0b", 3), {{tkIdent, 1, 2}, {tkEnd, 2, 2}}},
        TTokenCase{"ControlCharactersAreSpace", "\t\x01\na", {{tkIdent, 4, 5}, {tkEnd, 5, 5}}},
        // Positions count characters, not bytes: each Cyrillic letter is one unknown token.
        TTokenCase{
            "CyrillicCountsCharacters",
            "аб & c",
            {{tkUnknown, 1, 2}, {tkUnknown, 2, 3}, {tkAnd, 4, 5}, {tkIdent, 6, 7}, {tkEnd, 7, 7}}},
        TTokenCase{"OutsideBmpIsOneCharacter",
                   "\xF0\x9F\x98\x80x",
                   {{tkUnknown, 1, 2}, {tkIdent, 2, 3}, {tkEnd, 3, 3}}},
        // Each byte that is not valid UTF-8 is a character of its own.
        TTokenCase{"InvalidBytes",
                   "\xFF\xC3(\xE2\x82",
                   {{tkUnknown, 1, 2},
                    {tkUnknown, 2, 3},
                    {tkLParen, 3, 4},
                    {tkUnknown, 4, 5},
                    {tkUnknown, 5, 6},
                    {tkEnd, 6, 6}}},
        TTokenCase{"OverlongAndSurrogateRejected",
                   "\xC0\xAF\xED\xA0\x80",
                   {{tkUnknown, 1, 2},
                    {tkUnknown, 2, 3},
                    {tkUnknown, 3, 4},
                    {tkUnknown, 4, 5},
                    {tkUnknown, 5, 6},
                    {tkEnd, 6, 6}}}),
    [](const auto& info) { return info.param.name; });

TEST(Scanner, NamesKeepFirstOccurrenceAndLowerCase) {
  TNames names;
  std::vector<std::int32_t> indices;
  // Five names are met: b gets 0, a gets 1, B finds 0 again, Abc is new and gets 2, abc finds 2.
  // The keywords between them leave no index.
  Tokens("b or a or B or Abc and abc", &names, &indices);
  EXPECT_EQ(names, (TNames{"b", "a", "abc"}));
  EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 1, 0, 2, 2}));
}

TEST(Scanner, LongNamesAreComparedWhole) {
  TNames names;
  std::vector<std::int32_t> indices;
  // The same last eight letters, different fronts (these two also meet in the
  // name index); any case of one name.
  Tokens("babcdefgh rabcdefgh Babcdefgh abcdefgh ABCDEFGH Long_Name_Here long_name_herE", &names,
         &indices);
  // abcdefgh is the tail of both longer names and still gets its own index 2, while ABCDEFGH finds
  // it again.
  EXPECT_EQ(names, (TNames{"babcdefgh", "rabcdefgh", "abcdefgh", "long_name_here"}));
  EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 1, 0, 2, 2, 3, 3}));
}

TEST(Scanner, ManyNamesKeepTheirIndices) {
  // Enough names to grow the name index several times, then each met again.
  std::string text;
  TNames expected;
  for (int i = 0; i < 3000; ++i) {
    std::string name;
    // The name is i written in base 26 with the lowest digit first: 0 gives a, 25 gives z, 26
    // gives ab and 27 gives bb. Different numbers give different names, so each is new in the
    // first pass.
    for (int k = i;; k /= 26) {
      name += static_cast<char>('a' + k % 26);
      if (k < 26)
        break;
    }
    // These are the only keywords reached: or is 14 + 17 * 26 = 456 and and is 13 * 26 + 3 * 676 =
    // 2366. Below 3000 a third letter goes no further than e, which rules out not, xor, equ and
    // imp. A larger count may need more exceptions.
    if (name == "or" || name == "and") // the keywords among them
      continue;
    expected.push_back(name);
    text += name + " ";
  }
  std::vector<std::int32_t> again;
  // Backwards, so the order of the second meeting differs from that of the first. The test i-- > 0
  // compares before it decrements, which lets the unsigned index reach 0 and stop.
  for (std::size_t i = expected.size(); i-- > 0;) {
    text += expected[i] + " ";
    again.push_back(static_cast<std::int32_t>(i));
  }
  TNames names;
  std::vector<std::int32_t> indices;
  Tokens(text, &names, &indices);
  EXPECT_EQ(names, expected);
  // Stops the test on a wrong count, because the iterator arithmetic below would otherwise run
  // past the end.
  ASSERT_EQ(indices.size(), 2 * expected.size());
  EXPECT_EQ(std::vector<std::int32_t>(indices.begin() + expected.size(), indices.end()), again);
}

TEST(Scanner, EndRepeatsAtTheSamePosition) {
  TScanner scanner("a", nullptr);
  scanner.Expect(tkIdent);
  // The end of "a" is at 2, just past its one character. Consuming tkEnd must neither move on nor
  // change the token.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(scanner.Token(), tkEnd);
    EXPECT_EQ(scanner.TokenStart(), 2);
    EXPECT_EQ(scanner.Position(), 2);
    scanner.Expect(tkEnd);
  }
}

struct TEchoCase {
  const char* name;
  std::string text;
  std::string body; // the echo between the header and "}}", after consuming every token
};

class ScannerEcho : public testing::TestWithParam<TEchoCase> {};

TEST_P(ScannerEcho, ByteForByte) {
  TScanner scanner(GetParam().text, nullptr);
  // Leaves tkEnd as the current token without consuming it; the bodies in the table are the echo
  // at that point.
  while (scanner.Token() != tkEnd)
    scanner.Expect(scanner.Token());
  EXPECT_EQ(scanner.GetRtf(), Header + GetParam().body + "}}");
}

// Whitespace before a token is written inside that token's formatting. In \b  &\b0 the first space
// ends the control word and the second is text. Names use colour 2 and the words true and false
// colour 1, while the digit 1 is only bold. A carriage return becomes \par, but a line feed and
// bytes beyond ASCII are copied as they are. The empty \b \b0 pairs belong to the expected bytes
// too.
INSTANTIATE_TEST_SUITE_P(
    Table, ScannerEcho,
    testing::Values(TEchoCase{"Empty", "", "\\b \\b0 "},
                    TEchoCase{"InitialText", "a & b & c",
                              "\\cf2 a\\cf0 \\b \\b0 \\b  &\\b0 \\cf2  b\\cf0 \\b \\b0 \\b  &\\b0 "
                              "\\cf2  c\\cf0 \\b \\b0 \\b \\b0 "},
                    TEchoCase{"ConstantsBlueOnlyAsWords", "1 = true",
                              "\\b 1\\b0 \\b  =\\b0 \\b \\cf1  true\\cf0 \\b0\\b \\b0 \\b \\b0 "},
                    TEchoCase{"LoneMinusUnformatted", "x - y",
                              "\\cf2 x\\cf0 \\b \\b0  -\\b \\b0 \\cf2  y\\cf0 \\b \\b0 \\b \\b0 "},
                    TEchoCase{"Escapes", "\\{}", "\\b \\\\\\b0 \\b \\{\\b0 \\b \\}\\b0 \\b \\b0 "},
                    TEchoCase{"CarriageReturnAndLineFeed", "a\r\nb",
                              "\\cf2 a\\cf0 \\b \\b0 \\par \\cf2 \nb\\cf0 \\b \\b0 \\b \\b0 "},
                    TEchoCase{"TrailingWhitespaceBold", "a  ", "\\cf2 a\\cf0 \\b \\b0  \\b  \\b0 "},
                    TEchoCase{"UnicodeCarriedUnchanged", "я|\xFF",
                              "\\b я\\b0 \\b |\\b0 \\b \xFF\\b0 \\b \\b0 "},
                    TEchoCase{"KeywordKeepsItsCase", "NOT Abc",
                              "\\b NOT\\b0 \\b \\b0 \\cf2  Abc\\cf0 \\b \\b0 \\b \\b0 "},
                    TEchoCase{"NulCutsTheEcho", std::string("a\0 & b", 6),
                              "\\cf2 a\\cf0 \\b \\b0 \\b \\b0 "}),
    [](const auto& info) { return info.param.name; });

TEST(Scanner, GetRtfLeavesTheEchoAsItIs) {
  TScanner scanner("", nullptr);
  // The closing braces must go into the returned text and not into the echo itself, or the second
  // call would end with them twice.
  EXPECT_EQ(scanner.GetRtf(), scanner.GetRtf());
  EXPECT_EQ(scanner.GetRtf(), Header + "\\b \\b0 }}");
}

} // namespace

// Found by argument-dependent lookup, so beside the span's own type.
void PrintTo(const TTokenSpan& s, std::ostream* os) {
  *os << TokenNames[s.Kind] << " " << s.Start << "+" << s.Length << " look " << int(s.Look);
}

namespace {

// Every token once, in order, with its look; the end once however often it
// is scanned. A scan without the echo finds the same and writes nothing.
TEST(Scanner, SpansRecordEveryTokenAndItsLook) {
  const std::string text = "not A1 -> x - y\r\nTRUE 0 \xD1\x8F \xF0\x9F\x98\x80)";
  // Each entry holds start, length, kind and look. The line break takes 16 and 17, so TRUE starts
  // at 18; the Cyrillic letter and the emoji take one position each, 25 and 27. A lone minus is
  // plain, while the other unknown tokens are bold.
  const TTokenSpans expected = {
      {1, 3, tkNot, tlBold},      {5, 1, tkIdent, tlName},     {6, 1, tkTrue, tlBold},
      {8, 2, tkImp, tlBold},      {11, 1, tkIdent, tlName},    {13, 1, tkUnknown, tlPlain},
      {15, 1, tkIdent, tlName},   {18, 4, tkTrue, tlConstant}, {23, 1, tkFalse, tlBold},
      {25, 1, tkUnknown, tlBold}, {27, 1, tkUnknown, tlBold},  {28, 1, tkRParen, tlBold},
      {29, 0, tkEnd, tlPlain}};
  for (TWithEcho echo : {TWithEcho::Yes, TWithEcho::No}) {
    TScanner scanner(text, nullptr, echo);
    while (scanner.Token() != tkEnd)
      scanner.Expect(scanner.Token());
    scanner.Expect(tkEnd);
    scanner.Expect(tkEnd);
    EXPECT_EQ(scanner.Spans(), expected);
    // Without the echo even the header is left out, so the text is empty and not just without a
    // body.
    EXPECT_EQ(scanner.GetRtf().empty(), echo == TWithEcho::No);
  }
}

TEST(Scanner, OnlyTheFirstErrorIsReported) {
  std::vector<std::string> messages;
  TScanner scanner("x y", [&](const std::string& m, std::int32_t s, std::int32_t e) {
    messages.push_back(m + " " + std::to_string(s) + " " + std::to_string(e));
  });
  // Reported at the current token x, hence 1 and 2. Expect(tkEnd) then fails on the same x, and
  // neither that error nor the third may reach the callback.
  scanner.ReportError("first");
  scanner.Expect(tkEnd);
  scanner.ReportError("third");
  EXPECT_EQ(messages, (std::vector<std::string>{"first 1 2"}));
  EXPECT_TRUE(scanner.HasError());
}

TEST(Scanner, EmptyCallbackStillRecordsTheError) {
  TScanner scanner("x", nullptr);
  EXPECT_FALSE(scanner.HasError());
  scanner.ReportError("boom");
  EXPECT_TRUE(scanner.HasError());
}

TEST(Scanner, ExpectReturnsTheIndexBeforeScanningOn) {
  TScanner scanner("b a b", nullptr);
  // The index belongs to the token just consumed, although the next is already scanned. Read after
  // the scan, it would be 1 here, the index of a.
  EXPECT_EQ(scanner.Expect(tkIdent), 0);
  EXPECT_EQ(scanner.Expect(tkIdent), 1);
  EXPECT_EQ(scanner.Expect(tkIdent), 0);
}

} // namespace
} // namespace qd
