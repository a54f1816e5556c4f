// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's highlighting from the scanner's token spans looks exactly as
// the RTF echo of the same scan looks, marks of the error included.
#include <gtest/gtest.h>

#include <QString>
#include <cctype>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "parser/QdParser.h"
#include "ui/QdTokenLooks.h"

namespace qd {
namespace {

// ---- the echo as a word processor reads it: \b and \b0 switch bold, \cfN
// picks colour N of the table, \plain resets, \par breaks the line, a
// backslash escapes the symbol after it, and groups keep their state.

struct TEchoState {
  bool Bold = false;
  int Colour = -1; // into the colour table; -1 the text's own colour
  bool InColourTable = false;
};

class TEchoReader {
public:
  // The look of each UTF-16 unit of the text the echo was written from.
  std::vector<TTextLook> Looks;
  QString Text;

  explicit TEchoReader(const std::string& rtf) {
    for (std::size_t i = 0; i < rtf.size();)
      i = Step(rtf, i);
    Flush();
  }

private:
  std::size_t Step(const std::string& rtf, std::size_t i) {
    const char c = rtf[i];
    if (c == '{') {
      FStack.push_back(FState);
    } else if (c == '}') {
      FState = FStack.back();
      FStack.pop_back();
    } else if (c == '\\') {
      return Control(rtf, i + 1);
    } else if (FState.InColourTable) {
      if (c == ';')
        FColours.push_back(FNext);
    } else {
      Add(std::string(1, c));
    }
    return i + 1;
  }

  std::size_t Control(const std::string& rtf, std::size_t i) {
    if (!std::isalpha(static_cast<unsigned char>(rtf[i]))) {
      Add(rtf.substr(i, 1)); // an escaped symbol
      return i + 1;
    }
    std::size_t end = i;
    while (std::isalpha(static_cast<unsigned char>(rtf[end])))
      ++end;
    const std::string word = rtf.substr(i, end - i);
    std::size_t digits = end;
    while (std::isdigit(static_cast<unsigned char>(rtf[digits])))
      ++digits;
    const int value = digits > end ? std::stoi(rtf.substr(end, digits - end)) : -1;
    if (word == "colortbl")
      FState.InColourTable = true;
    else if (word == "red")
      FNext.setRed(value);
    else if (word == "green")
      FNext.setGreen(value);
    else if (word == "blue")
      FNext.setBlue(value);
    else if (word == "b")
      FState.Bold = value != 0;
    else if (word == "cf")
      FState.Colour = value;
    else if (word == "plain")
      FState = {false, -1, FState.InColourTable};
    else if (word == "par")
      Add("\n");
    return digits < rtf.size() && rtf[digits] == ' ' ? digits + 1 : digits;
  }

  // Bytes in one look are decoded together, as a reader meets them.
  void Add(const std::string& bytes) {
    if (!FPending.empty() &&
        (FPendingState.Bold != FState.Bold || FPendingState.Colour != FState.Colour))
      Flush();
    FPendingState = FState;
    FPending += bytes;
  }

  void Flush() {
    const QString piece =
        QString::fromUtf8(FPending.data(), static_cast<qsizetype>(FPending.size()));
    QColor colour;
    if (FPendingState.Colour >= 0)
      colour = FColours.at(static_cast<std::size_t>(FPendingState.Colour));
    Text += piece;
    Looks.insert(Looks.end(), static_cast<std::size_t>(piece.size()),
                 TTextLook{FPendingState.Bold, false, colour});
    FPending.clear();
  }

  TEchoState FState, FPendingState;
  std::vector<TEchoState> FStack;
  std::vector<QColor> FColours;
  QColor FNext{0, 0, 0};
  std::string FPending;
};

// ---- the error's marks as the echo's reader put them: the span red, bold
// and underlined, then 1000 characters grey.

qsizetype UnitOfCharacter(const QString& text, qsizetype character) {
  qsizetype unit = 0;
  for (qsizetype i = 0; i < character && unit < text.size(); ++i)
    unit += text[unit].isHighSurrogate() && unit + 1 < text.size() ? 2 : 1;
  return unit;
}

void MarkError(std::vector<TTextLook>& looks, const QString& text, const TParseResult& parsed) {
  if (parsed.Ok)
    return;
  const qsizetype start = UnitOfCharacter(text, parsed.ErrorStart - 1);
  const qsizetype end = UnitOfCharacter(text, parsed.ErrorEnd - 1);
  const qsizetype greyEnd = UnitOfCharacter(text, parsed.ErrorEnd - 1 + 1000);
  for (qsizetype u = start; u < end; ++u)
    looks[static_cast<std::size_t>(u)] = {true, true, ErrorColor};
  for (qsizetype u = end; u < greyEnd; ++u)
    looks[static_cast<std::size_t>(u)].Color = RestColor;
}

// ---- the looks from the spans, one per unit

std::vector<TTextLook> SpanLooks(const QString& text, const TParseResult& parsed, qsizetype from,
                                 qsizetype to) {
  TErrorMarks marks;
  if (!parsed.Ok)
    marks = {parsed.ErrorStart - 1, parsed.ErrorEnd - 1, -1};
  std::vector<TTextLook> looks(static_cast<std::size_t>(text.size()));
  for (const TLookRange& range : TokenLooks(TUnitMap(text), parsed.Spans, marks, from, to))
    for (qsizetype u = range.Start; u < range.Start + range.Length; ++u)
      looks[static_cast<std::size_t>(u)] = range.Look;
  return looks;
}

// What shows: black is the editor's own text colour, and on a space or a
// control character only a line under it.
bool LookTheSame(const TTextLook& a, const TTextLook& b, QChar c) {
  auto colour = [](const QColor& x) { return x == QColor(0, 0, 0) ? QColor() : x; };
  if (c.unicode() >= 1 && c.unicode() <= 32)
    return a.Underline == b.Underline;
  return a.Bold == b.Bold && a.Underline == b.Underline && colour(a.Color) == colour(b.Color);
}

std::string Describe(const TTextLook& look) {
  return std::string(look.Bold ? "bold " : "") + (look.Underline ? "underlined " : "") +
         look.Color.name().toStdString();
}

// Every unit of the text, whole and through a window of it.
void ExpectSameLooks(const std::string& bytes, std::mt19937& random) {
  const std::string text(bytes.c_str()); // the scanner ends the text at a NUL
  const TParseResult parsed = ParseExpression(bytes);
  const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const TEchoReader echo(parsed.Echo);
  ASSERT_EQ(echo.Text, QString(qtext).replace(QChar('\r'), QChar('\n')));
  std::vector<TTextLook> expected = echo.Looks;
  MarkError(expected, qtext, parsed);

  const std::vector<TTextLook> whole = SpanLooks(qtext, parsed, 0, qtext.size());
  for (qsizetype u = 0; u < qtext.size(); ++u) {
    const auto i = static_cast<std::size_t>(u);
    ASSERT_TRUE(LookTheSame(whole[i], expected[i], qtext[u]))
        << "unit " << u << ": " << Describe(whole[i]) << ", the echo " << Describe(expected[i]);
  }
  const qsizetype from = std::uniform_int_distribution<qsizetype>(0, qtext.size())(random);
  const qsizetype to = std::uniform_int_distribution<qsizetype>(from, qtext.size())(random);
  const std::vector<TTextLook> part = SpanLooks(qtext, parsed, from, to);
  for (qsizetype u = 0; u < qtext.size(); ++u) {
    const auto i = static_cast<std::size_t>(u);
    ASSERT_TRUE(part[i] == (u >= from && u < to ? whole[i] : TTextLook{}))
        << "unit " << u << " in the window " << from << ".." << to;
  }
}

const char* const Pieces[] = {"a",
                              "B",
                              "_x1",
                              "not",
                              "NOT",
                              "and",
                              "or",
                              "xor",
                              "Equ",
                              "imp",
                              "true",
                              "False",
                              "1",
                              "0",
                              "&",
                              "|",
                              "!",
                              "~",
                              "=",
                              "->",
                              "-",
                              ">",
                              "(",
                              ")",
                              " ",
                              "  ",
                              "\t",
                              "\r\n",
                              "\n",
                              "\x01",
                              "\\",
                              "{",
                              "}",
                              "#",
                              "я",
                              "жёлтый",
                              "\xF0\x9F\x98\x80",
                              "€",
                              "\xFF",
                              "\xC0\x80",
                              "\xED\xA0\x80",
                              "\xE2\x82",
                              "\xF4\x90\x80\x80",
                              "\xF0\x9F\x98",
                              "\\par",
                              "\\b0 ",
                              "1a",
                              "=>",
                              "<->",
                              "^",
                              "\xC2\xAC",
                              "\xE2\x88\xA7"};

TEST(TokenLooks, SpansLookAsTheEchoDoes) {
  std::vector<std::string> texts = {"",
                                    " ",
                                    "a & b & c",
                                    "a & (b",
                                    "a = b = c",
                                    "x - y",
                                    "1 = true",
                                    "\xF0\x9F\x98\x80 b",
                                    "not (A -> b) = TRUE",
                                    "a\r\nb",
                                    std::string("a\0 & b", 6),
                                    "\xF0\x9F\x98\x80 & \xD1\x8F & x"};
  // An error early in a long text greys 1000 characters after it, counted
  // past characters of two units.
  std::string tail;
  for (int i = 0; i < 700; ++i)
    tail += i % 3 ? " & c" : " \xF0\x9F\x98\x80";
  texts.push_back("a b" + tail);
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(Pieces) - 1), count(0, 24);
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    for (std::size_t n = count(random); n > 0; --n)
      text += Pieces[piece(random)];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    ExpectSameLooks(text, random);
    if (HasFatalFailure())
      return;
  }
}

} // namespace
} // namespace qd
