#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "parser/QdParser.h"
#include "ui/QdRtf.h"

namespace qd {
namespace {

std::string Echo(const std::string& text) {
  TNames names;
  std::unique_ptr<TExpression> tree;
  std::string echo;
  ParseExpression(text, names, tree, nullptr, echo);
  return echo;
}

// The echo read back gives exactly the text that was scanned.
TEST(RtfReader, ReadsTheEchoBackToTheOriginalText) {
  const char* const texts[] = {"a & b & c",  "",
                               "   ",        "x - y",
                               "\\{}",       "a\nb",
                               "a\tb",       "not (A -> b) = TRUE",
                               "жёлтый & я", "\xF0\x9F\x98\x80 | q",
                               "1 ~ 0 | _",  "a & b & c  "};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ReadRtf(Echo(text)).Text, QString::fromUtf8(text));
  }
}

TEST(RtfReader, CarriageReturnComesBackAsALineBreak) {
  EXPECT_EQ(ReadRtf(Echo("a\rb")).Text, QStringLiteral("a\nb"));
}

// Format of the character at index i.
const TRtfRun& RunAt(const TRtfText& rich, qsizetype i) {
  for (const TRtfRun& run : rich.Runs)
    if (i >= run.Start && i < run.Start + run.Length)
      return run;
  throw std::out_of_range("no run");
}

TEST(RtfReader, ColoursAndBoldFollowTheHighlighting) {
  const TRtfText rich = ReadRtf(Echo("ab & true | 0 # x"));
  ASSERT_EQ(rich.Text, QStringLiteral("ab & true | 0 # x"));
  struct Case {
    qsizetype index;
    bool bold;
    QColor color;
  } cases[] = {
      {0, false, QColor(150, 80, 228)}, // a name
      {3, true, QColor()},              // &
      {5, true, QColor(0, 0, 255)},     // true
      {10, true, QColor()},             // |
      {12, true, QColor()},             // 0: bold, not blue
      {14, true, QColor()},             // # unknown
      {16, false, QColor(150, 80, 228)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const TRtfRun& run = RunAt(rich, c.index);
    EXPECT_EQ(run.Bold, c.bold);
    if (c.color.isValid())
      EXPECT_EQ(run.Color, c.color);
    else
      EXPECT_TRUE(!run.Color.isValid() || run.Color == QColor(0, 0, 0));
  }
  // Neighbouring runs always differ, so the editor applies as few formats as possible.
  for (std::size_t i = 1; i < rich.Runs.size(); ++i) {
    const TRtfRun& a = rich.Runs[i - 1];
    const TRtfRun& b = rich.Runs[i];
    EXPECT_FALSE(a.Bold == b.Bold && a.Color == b.Color && a.Underline == b.Underline);
  }
}

TEST(RtfReader, MalformedInputNeverFails) {
  for (const char* rtf : {"", "{", "}}}}", "\\", "{\\rtf\\b", "{\\colortbl;\\red999;}\\cf5 x",
                          "\\cf-7 y", "\\b99999999999999999 z"}) {
    SCOPED_TRACE(rtf);
    const TRtfText rich = ReadRtf(rtf);
    qsizetype covered = 0;
    for (const TRtfRun& run : rich.Runs)
      covered += run.Length;
    EXPECT_EQ(covered, rich.Text.size());
  }
}

// A window of the text is read with its runs in their places: each run read
// is a run of the whole text, or the part of one that the window cut.
TEST(RtfReader, WindowKeepsTheRunsInTheirPlaces) {
  const std::string text = "alpha & \xF0\x9F\x98\x80 | \xD0\xB6 & not (beta -> TRUE) | gamma";
  const std::string echo = Echo(text);
  const TRtfText whole = ReadRtf(echo);
  for (qsizetype from : {0, 5, 9, 12, 20}) {
    SCOPED_TRACE(from);
    const TRtfText part = ReadRtf(echo, from, from + 8);
    ASSERT_FALSE(part.Runs.empty());
    EXPECT_LE(part.TextStart, from);
    EXPECT_EQ(part.Text, whole.Text.mid(part.TextStart, part.Text.size()));
    for (const TRtfRun& run : part.Runs) {
      const TRtfRun& same = RunAt(whole, run.Start);
      EXPECT_EQ(same.Bold, run.Bold);
      EXPECT_EQ(same.Color, run.Color);
      EXPECT_LE(same.Start + same.Length, whole.Text.size());
      EXPECT_LE(run.Start + run.Length, same.Start + same.Length);
    }
  }
}

} // namespace
} // namespace qd
