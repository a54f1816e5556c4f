// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Syntax diagrams, and the help document's figure list, figures and links.
#include "help/QdHelp.h"
#include "help/QdSyntaxDiagram.h"
#include "parser/QdParser.h"
#include "ui/QdAnalysisFigure.h"
#include "views/QdKarnaughView.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace {

using qd::LayoutSyntaxDiagram;
using qd::RenderSyntaxDiagram;
using qd::TSyntaxBox;
using qd::TSyntaxLayout;

// The weights add up to 100, so black gives 0 and white 255. Pure red gives 255 * 30 / 100 = 76,
// which counts as dark wherever a test compares with 100.
int Luminance(QRgb pixel) {
  return (qRed(pixel) * 30 + qGreen(pixel) * 59 + qBlue(pixel) * 11) / 100;
}

// The darkest pixel of a small column of the image, clipped to it.
int DarkestAround(const QImage& image, int x, int y, int halfHeight = 1) {
  // A column wholly outside the image leaves this at 255, so a wrong coordinate reads as light and
  // fails the checks that expect something dark.
  int darkest = 255;
  for (int dy = -halfHeight; dy <= halfHeight; ++dy) {
    const int py = y + dy;
    // The bounds are tested before the pixel is read, because QImage::pixel gives no usable colour
    // for a position outside the image.
    if (x >= 0 && py >= 0 && x < image.width() && py < image.height())
      darkest = std::min(darkest, Luminance(image.pixel(x, py)));
  }
  return darkest;
}

// Red must exceed 120 while green and blue both stay under 80. Black, white and greys cannot meet
// this, so ordinary text and background do not count, while the placeholder colour (192, 0, 0)
// would.
bool HasReddishPixel(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) > 120 && qGreen(p) < 80 && qBlue(p) < 80)
        return true;
    }
  return false;
}

// Two descriptions of which the second should need more room. A false flag means that dimension is
// not compared; it does not demand that it stays equal.
struct TGrowthCase {
  const char* Name;
  const char* Smaller;
  const char* Larger;
  bool Wider;
  bool Taller;
};

class SyntaxDiagramGrowth : public testing::TestWithParam<TGrowthCase> {};

// Compares layouts instead of fixed pixel sizes, so the cases do not depend on the font's exact
// metrics. The last two checks tie the layout to the renderer, since both must arrive at the same
// size from the same text.
TEST_P(SyntaxDiagramGrowth, ImageGrowsWithTheDescription) {
  const TGrowthCase& c = GetParam();
  const TSyntaxLayout small = LayoutSyntaxDiagram(QString::fromUtf8(c.Smaller));
  const TSyntaxLayout large = LayoutSyntaxDiagram(QString::fromUtf8(c.Larger));
  // Both descriptions must parse first: sizes belonging to an error would make the comparison
  // meaningless.
  ASSERT_TRUE(small.Error.isEmpty()) << small.Error.toStdString();
  ASSERT_TRUE(large.Error.isEmpty()) << large.Error.toStdString();
  if (c.Wider) {
    EXPECT_GT(large.Size.width(), small.Size.width());
  }
  if (c.Taller) {
    EXPECT_GT(large.Size.height(), small.Size.height());
  }
  // The rendered picture has exactly the laid-out size.
  EXPECT_EQ(RenderSyntaxDiagram(QString::fromUtf8(c.Smaller)).size(), small.Size);
  EXPECT_EQ(RenderSyntaxDiagram(QString::fromUtf8(c.Larger)).size(), large.Size);
}

// Each case isolates one construct. Another alternative stacks downwards and adds height only,
// another item in sequence adds width, and a repetition or a nested choice adds both. The name
// generator returns plain letters because GoogleTest builds the test names from it, and these must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyntaxDiagramGrowth,
    testing::Values(TGrowthCase{"ThirdAlternative", R"x([ "a" | "b" ])x",
                                R"x([ "a" | "b" | "c" ])x", false, true},
                    TGrowthCase{
                        "TenAlternatives", R"x([ "a" | "b" | "c" ])x",
                        R"x([ "a" | "b" | "c" | "d" | "e" | "f" | "g" | "h" | "i" | "j" ])x", false,
                        true},
                    TGrowthCase{"ThirdItem", R"x("a" "b")x", R"x("a" "b" "c")x", true, false},
                    TGrowthCase{"LongerRuleName", "x", "очень_длинное_имя_правила", true, false},
                    TGrowthCase{"Repetition", R"x("a")x", R"x({ "a" })x", true, true},
                    TGrowthCase{"NestedChoice", R"x([ "a" | "b" ])x",
                                R"x([ "a" | [ "b" | "c" ] ])x", true, true},
                    TGrowthCase{"Title", R"x("a")x", R"x(правило ::= "a")x", false, true}),
    [](const testing::TestParamInfo<TGrowthCase>& info) { return std::string(info.param.Name); });

// Reads the box rectangles from the layout and uses them as coordinates in the rendered image, so
// it fails if layout and drawing drift apart. The description holds a plain name, a choice and a
// repetition, to cover the three arrangements in one picture.
TEST(SyntaxDiagram, BoxesAreOutlinedFilledAndJoinedByLines) {
  const QString description = QStringLiteral(R"x(операнд [ "and" | "&" ] { имя_переменной })x");
  const TSyntaxLayout layout = LayoutSyntaxDiagram(description);
  ASSERT_TRUE(layout.Error.isEmpty()) << layout.Error.toStdString();
  // Brackets, bars and braces make no boxes of their own. The two names and two quoted terminals
  // give four, in reading order, and the count must hold before the vector is indexed.
  ASSERT_EQ(layout.Boxes.size(), 4u);
  EXPECT_EQ(layout.Boxes[0].Text, QStringLiteral("операнд"));
  EXPECT_FALSE(layout.Boxes[0].Terminal);
  EXPECT_EQ(layout.Boxes[1].Text, QStringLiteral("and"));
  EXPECT_TRUE(layout.Boxes[1].Terminal);
  EXPECT_EQ(layout.Boxes[2].Text, QStringLiteral("&"));
  EXPECT_TRUE(layout.Boxes[2].Terminal);
  EXPECT_EQ(layout.Boxes[3].Text, QStringLiteral("имя переменной")); // underscore shown as space
  EXPECT_FALSE(layout.Boxes[3].Terminal);

  const QImage image = RenderSyntaxDiagram(description);
  // Fatal on a mismatch, because the pixel reads below take their coordinates from the layout.
  ASSERT_EQ(image.size(), layout.Size);
  const QRect all = image.rect();
  // The inner loop starts at i + 1, so each pair of boxes is tested for overlap once and a box is
  // not compared with itself.
  for (std::size_t i = 0; i < layout.Boxes.size(); ++i) {
    const QRect r = layout.Boxes[i].Rect;
    SCOPED_TRACE(layout.Boxes[i].Text.toStdString());
    EXPECT_TRUE(all.contains(r));
    for (std::size_t j = i + 1; j < layout.Boxes.size(); ++j)
      EXPECT_FALSE(r.intersects(layout.Boxes[j].Rect));
    const int cy = r.center().y();
    // Dark outline on the left and right edges, light fill just inside them.
    EXPECT_LT(DarkestAround(image, r.left(), cy), 100);
    // QRect::right() is left + width - 1, the last column that belongs to the box, so the outline
    // is sought there and not one pixel beyond.
    EXPECT_LT(DarkestAround(image, r.right(), cy), 100);
    EXPECT_GT(Luminance(image.pixel(r.left() + 5, cy)), 200);
    // The fill must be light yet not pure white; otherwise a box with no fill at all would pass
    // the luminance check on the white page.
    EXPECT_NE(image.pixel(r.left() + 5, cy), qRgb(255, 255, 255));
    // The text leaves dark pixels in the middle of the box.
    int darkInside = 0;
    // The 8 pixel margins keep the side outlines out of the count. Half height 3 looks at a strip
    // of 7 rows around the middle, so a letter counts even if its strokes miss the exact centre
    // row.
    for (int x = r.left() + 8; x < r.right() - 8; ++x)
      if (DarkestAround(image, x, cy, 3) < 100)
        ++darkInside;
    EXPECT_GT(darkInside, 0);
  }

  // The choice stacks "&" under "and"; the repetition keeps its body on the main line.
  const QRect andBox = layout.Boxes[1].Rect;
  const QRect ampBox = layout.Boxes[2].Rect;
  EXPECT_GT(ampBox.top(), andBox.bottom());
  // One pixel of slack, since boxes of even and odd width round their centres differently.
  EXPECT_NEAR(ampBox.center().x(), andBox.center().x(), 1);
  EXPECT_EQ(layout.Boxes[3].Rect.center().y(), layout.Boxes[0].Rect.center().y());
  EXPECT_EQ(andBox.center().y(), layout.Boxes[0].Rect.center().y());

  // A line joins the first box to the choice: dark pixels on the main line between them.
  const int mainY = layout.Boxes[0].Rect.center().y();
  // Starts just past the first box's outline and stops 10 pixels short of the choice's box. Every
  // column between must have a dark pixel within one row of the main line, so a gap in the line
  // fails at its x.
  for (int x = layout.Boxes[0].Rect.right() + 2; x < andBox.left() - 10; ++x)
    EXPECT_LT(DarkestAround(image, x, mainY), 128) << "x = " << x;
  // Nothing dark far above the main line: the first box has no branch over it.
  EXPECT_EQ(image.pixel(layout.Boxes[0].Rect.center().x(), 2), qRgb(255, 255, 255));
}

struct TMalformedCase {
  const char* Name;
  const char* Description;
  const char* Fragment; // expected inside the message
};

class SyntaxDiagramMalformed : public testing::TestWithParam<TMalformedCase> {};

// Checks both entry points on the same bad text. The layout must return a message and no boxes,
// and the renderer must still return a picture: a small one with reddish pixels, even for the
// descriptions that are too deep or too wide.
TEST_P(SyntaxDiagramMalformed, GivesASmallMessageImage) {
  const TMalformedCase& c = GetParam();
  const QString description = QString::fromUtf8(c.Description);
  const TSyntaxLayout layout = LayoutSyntaxDiagram(description);
  EXPECT_TRUE(layout.Boxes.empty());
  EXPECT_TRUE(layout.Error.contains(QString::fromUtf8(c.Fragment))) << layout.Error.toStdString();
  const QImage image = RenderSyntaxDiagram(description);
  ASSERT_FALSE(image.isNull());
  EXPECT_LT(image.height(), 40);
  EXPECT_LT(image.width(), 800);
  EXPECT_TRUE(HasReddishPixel(image));
}

std::string Repeated(const std::string& part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += part;
  return text;
}

// These two strings are namespace constants because the cases below keep only the c_str()
// pointers, which must stay valid until the tests run. The brackets balance, 60 opened and 60
// closed, so depth is the one thing wrong with this text.
const std::string DeepNesting = Repeated("[ ", 60) + "\"a\"" + Repeated(" ]", 60);
// Each of the 300 items is a valid terminal, so the description is refused for its size and not
// for its syntax.
const std::string ManyItems = Repeated("\"and\" ", 300);

// Positions in the messages count characters from 1. In "a" "and the quote left open is the fifth
// character, and in { "a" ] the wrong bracket is the seventh. The fragments are searched for
// inside the message, so its other wording may change freely.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyntaxDiagramMalformed,
    testing::Values(
        TMalformedCase{"Empty", "", "нет ни одного элемента"},
        TMalformedCase{"OnlySpaces", "   ", "нет ни одного элемента"},
        TMalformedCase{"UnclosedQuote", R"x("a" "and)x", "позиция 5): не закрыта кавычка"},
        TMalformedCase{"EmptyTerminal", R"x("a" "")x", "позиция 5): пустой терминал"},
        TMalformedCase{"UnclosedBracket", R"x([ "a" | "b")x", "не закрыта скобка «[»"},
        TMalformedCase{"StrayBracket", R"x("a" ])x", "позиция 5): неуместное «]»"},
        TMalformedCase{"UnclosedBrace", R"x({ "a")x", "не закрыта скобка «{»"},
        TMalformedCase{"BraceClosedByBracket", R"x({ "a" ])x", "позиция 7): неуместное «]»"},
        TMalformedCase{"EmptyRepetition", R"x("a" { })x", "позиция 5): пустое повторение"},
        TMalformedCase{"EmptyChoice", "[ | ]", "пустой выбор"},
        TMalformedCase{"BarOutsideChoice", R"x("a" | "b")x", "позиция 5): неуместное «|»"},
        TMalformedCase{"DefineAlone", "::=", "неуместное «::=»"},
        TMalformedCase{"TitleWithoutBody", "правило ::=", "нет ни одного элемента"},
        TMalformedCase{"DefineInTheMiddle", R"x("a" ::= "b")x", "позиция 5): неуместное «::=»"},
        TMalformedCase{"TooDeep", DeepNesting.c_str(), "слишком глубокая вложенность"},
        TMalformedCase{"TooWide", ManyItems.c_str(), "слишком велика"}),
    [](const testing::TestParamInfo<TMalformedCase>& info) {
      return std::string(info.param.Name);
    });

// Inside quotes a backslash lets a quote or a backslash stand for itself, and a bar is plain text.
// Outside quotes the same bar would separate alternatives, or be refused when no choice is open.
TEST(SyntaxDiagram, EscapesInsideTerminals) {
  const TSyntaxLayout layout = LayoutSyntaxDiagram(QStringLiteral(R"x("\"" "\\" "a|b")x"));
  ASSERT_TRUE(layout.Error.isEmpty()) << layout.Error.toStdString();
  ASSERT_EQ(layout.Boxes.size(), 3u);
  EXPECT_EQ(layout.Boxes[0].Text, QStringLiteral("\""));
  EXPECT_EQ(layout.Boxes[1].Text, QStringLiteral("\\"));
  EXPECT_EQ(layout.Boxes[2].Text, QStringLiteral("a|b"));
}

// ---- The help document's figures and links ----

struct TFigure {
  // Counted from 1, for the messages that point into figures.txt.
  int Line = 0;
  // The payload's format depends on the kind; EveryFigureLineIsWellFormed takes it apart for each
  // one.
  QString Name, Kind, Payload;
  int Width = 0, Height = 0;
};

// QD_SOURCE_DIR must be a string literal, as it is joined to the slash at compile time. A file
// that cannot be opened gives an empty string, which the callers report as missing or empty.
QString ReadSourceFile(const char* relative) {
  QFile file(QStringLiteral(QD_SOURCE_DIR "/") + QString::fromUtf8(relative));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll());
}

// Faults go into the list instead of failing at once, so one run reports them all. A line with too
// few fields is dropped, but one with a bad size or name is still stored, so later checks can look
// at its payload.
std::map<QString, TFigure> ReadFigures(std::vector<std::string>& problems) {
  std::map<QString, TFigure> figures;
  const QStringList lines = ReadSourceFile("resources/help/figures.txt").split(u'\n');
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith(u'#'))
      continue;
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    // The payload is the rest of the line after the fourth bar: it may hold bars of its own.
    QStringList fields;
    // Cuts at the first four bars only. For "n | analysis | 600 | 300 | S | a" the fields are n,
    // analysis, 600 and 300, and from then points just after the fourth bar, leaving "S | a" as
    // the payload.
    int from = 0;
    for (int f = 0; f < 4; ++f) {
      const int bar = line.indexOf(u'|', from);
      if (bar < 0)
        break;
      fields << line.mid(from, bar - from).trimmed();
      from = bar + 1;
    }
    if (fields.size() < 4) {
      problems.push_back(where + "fewer than five fields");
      continue;
    }
    TFigure figure;
    figure.Line = i + 1;
    figure.Name = fields[0];
    figure.Kind = fields[1];
    // toInt returns 0 both for "0" and for text that is no number; the flags tell the two apart.
    bool widthOk = false, heightOk = false;
    figure.Width = fields[2].toInt(&widthOk);
    figure.Height = fields[3].toInt(&heightOk);
    figure.Payload = line.mid(from).trimmed();
    if (!widthOk || !heightOk || figure.Width <= 0 || figure.Height <= 0)
      problems.push_back(where + "bad size");
    if (!QRegularExpression(QStringLiteral("^[A-Za-z0-9_]+$")).match(figure.Name).hasMatch())
      problems.push_back(where + "bad name");
    // Must come before the assignment below, which overwrites an earlier figure of the same name
    // and would make this test true for all.
    if (figures.count(figure.Name))
      problems.push_back(where + "name used twice");
    figures[figure.Name] = figure;
  }
  return figures;
}

// Parses an expression as the program does; returns the number of variables or -1.
int ParsedVariableCount(const QString& text, std::string& message) {
  // The names, the tree and the echo are needed by the parser but dropped here. Only the count of
  // names and the last error message reach the caller.
  qd::TNames names;
  std::unique_ptr<qd::TExpression> tree;
  std::string echo;
  const bool ok = qd::ParseExpression(
      text.toStdString(), names, tree,
      [&](const std::string& m, std::int32_t, std::int32_t) { message = m; }, echo);
  return ok ? static_cast<int>(names.size()) : -1;
}

TEST(HelpFigures, EveryFigureLineIsWellFormed) {
  std::vector<std::string> problems;
  const std::map<QString, TFigure> figures = ReadFigures(problems);
  ASSERT_FALSE(figures.empty()) << "resources/help/figures.txt is missing or empty";
  // One drag is "circle: dx, dy", for example "2: -15, 40". The offsets may be negative, the
  // circle number may not.
  const QRegularExpression offset(QStringLiteral(R"x(^\s*(\d+)\s*:\s*(-?\d+)\s*,\s*(-?\d+)\s*$)x"));
  for (const auto& [name, figure] : figures) {
    const std::string where =
        "line " + std::to_string(figure.Line) + " (" + name.toStdString() + "): ";
    std::string message;
    if (figure.Kind == QStringLiteral("syntax")) {
      const TSyntaxLayout layout = LayoutSyntaxDiagram(figure.Payload);
      if (!layout.Error.isEmpty())
        problems.push_back(where + layout.Error.toStdString());
    } else if (figure.Kind == QStringLiteral("tree") || figure.Kind == QStringLiteral("table")) {
      if (ParsedVariableCount(figure.Payload, message) < 0)
        problems.push_back(where + message);
    } else if (figure.Kind == QStringLiteral("diagram")) {
      // The formula comes first, then an optional @ and the drags. split returns at least one
      // part, so parts[0] exists even without an @.
      const QStringList parts = figure.Payload.split(u'@');
      const int variables = ParsedVariableCount(parts[0].trimmed(), message);
      if (variables < 0)
        problems.push_back(where + message);
      if (parts.size() > 2)
        problems.push_back(where + "more than one @");
      if (parts.size() == 2) {
        // Circles are numbered from 0, so three variables allow 0 to 2. An empty piece, such as
        // one left by a trailing semicolon, does not match the pattern and is reported.
        for (const QString& drag : parts[1].split(u';')) {
          const QRegularExpressionMatch m = offset.match(drag);
          if (!m.hasMatch())
            problems.push_back(where + "bad drag offset '" + drag.toStdString() + "'");
          else if (m.captured(1).toInt() >= variables)
            problems.push_back(where + "drag offset of a circle that does not exist");
        }
      }
    } else if (figure.Kind == QStringLiteral("karnaugh")) {
      const int variables = ParsedVariableCount(figure.Payload, message);
      if (variables < 0)
        problems.push_back(where + message);
      else if (!qd::TKarnaughView::Supports(variables))
        problems.push_back(where + "a Karnaugh map has 2 to 6 variables");
    } else if (figure.Kind == QStringLiteral("analysis")) {
      // Here bars separate the section from its formulas, so a formula in this kind cannot use a
      // bar as an operator. Part 0 is the section's title and is not parsed, which is why the loop
      // starts at 1.
      const QStringList parts = figure.Payload.split(u'|');
      if (parts.size() < 2 || parts.size() > 3)
        problems.push_back(where + "not SECTION | formula [| second formula]");
      for (int i = 1; i < parts.size(); ++i)
        if (ParsedVariableCount(parts[i].trimmed(), message) < 0)
          problems.push_back(where + message);
    } else if (figure.Kind == QStringLiteral("window")) {
      // Only the first bar separates the tab number from the formula, so the formula may contain
      // bars itself.
      const int bar = figure.Payload.indexOf(u'|');
      bool tabOk = false;
      const int tab = figure.Payload.left(bar).trimmed().toInt(&tabOk);
      if (bar < 0 || !tabOk || tab < 0 || tab > 3)
        problems.push_back(where + "bad tab");
      if (ParsedVariableCount(figure.Payload.mid(bar + 1).trimmed(), message) < 0)
        problems.push_back(where + message);
      if (figure.Width != 648 || figure.Height != 537)
        problems.push_back(where + "a window figure is 648 by 537");
    } else {
      problems.push_back(where + "unknown kind " + figure.Kind.toStdString());
    }
  }
  for (const std::string& problem : problems)
    ADD_FAILURE() << problem;
}

// Checks the manual against figures.txt in both directions: each picture must name a defined
// figure, and each defined figure must be shown. Then it checks that links have targets and that
// the contents list the headings.
TEST(HelpFigures, ManualUsesDefinedFiguresAndValidLinks) {
  std::vector<std::string> problems;
  const std::map<QString, TFigure> figures = ReadFigures(problems);
  const QString html = ReadSourceFile("resources/help/manual.html");
  ASSERT_FALSE(html.isEmpty()) << "resources/help/manual.html is missing or empty";

  QSet<QString> used;
  const QRegularExpression image(QStringLiteral(R"x(<img\s[^>]*>)x"));
  const QRegularExpression source(QStringLiteral(R"x(src="fig:([^"]*)")x"));
  const QRegularExpression width(QStringLiteral(R"x(\swidth="(\d+)")x"));
  const QRegularExpression height(QStringLiteral(R"x(\sheight="(\d+)")x"));
  for (auto it = image.globalMatch(html); it.hasNext();) {
    const QString tag = it.next().captured(0);
    const QRegularExpressionMatch src = source.match(tag);
    if (!src.hasMatch()) {
      problems.push_back("image without a fig: source: " + tag.toStdString());
      continue;
    }
    const QString name = src.captured(1);
    const auto figure = figures.find(name);
    if (figure == figures.end()) {
      problems.push_back("undefined figure " + name.toStdString());
      continue;
    }
    used.insert(name);
    const QRegularExpressionMatch w = width.match(tag);
    const QRegularExpressionMatch h = height.match(tag);
    // The attribute is optional, but where it is given it must repeat the size in figures.txt.
    if (w.hasMatch() && w.captured(1).toInt() != figure->second.Width)
      problems.push_back("width of " + name.toStdString() + " differs from figures.txt");
    if (h.hasMatch() && h.captured(1).toInt() != figure->second.Height)
      problems.push_back("height of " + name.toStdString() + " differs from figures.txt");
  }
  // The set counts a figure once however often it is shown. The lower bound also catches an image
  // pattern that has stopped matching the manual's markup.
  EXPECT_GE(used.size(), 24);
  for (const auto& [name, figure] : figures)
    if (!used.contains(name))
      problems.push_back("figure " + name.toStdString() + " is never shown");

  // All anchors are gathered before any link is checked, so a link may point forward in the text.
  QSet<QString> anchors;
  const QRegularExpression anchor(QStringLiteral(R"x(<a\s+name="([^"]+)")x"));
  for (auto it = anchor.globalMatch(html); it.hasNext();)
    anchors.insert(it.next().captured(1));
  const QRegularExpression link(QStringLiteral(R"x(<a\s+href="([^"]*)")x"));
  int tabLinks = 0;
  for (auto it = link.globalMatch(html); it.hasNext();) {
    const QString target = it.next().captured(1);
    // These three targets are not anchors and are counted apart. Other targets need a # followed
    // by a known anchor name.
    if (target == QStringLiteral("a") || target == QStringLiteral("b") ||
        target == QStringLiteral("c")) {
      ++tabLinks;
    } else if (!target.startsWith(u'#') || !anchors.contains(target.mid(1))) {
      problems.push_back("link to nowhere: " + target.toStdString());
    }
  }
  EXPECT_GT(tabLinks, 0);

  // Every chapter and section is reachable from the contents.
  const qsizetype contentsStart = html.indexOf(QStringLiteral("Содержание</h2>"));
  // The search starts at the heading's own text, past its opening tag, so it finds the next
  // chapter's h2. The contents are what lies between the two.
  const qsizetype contentsEnd = html.indexOf(QStringLiteral("<h2"), contentsStart);
  ASSERT_GT(contentsStart, 0);
  const QString contents = html.mid(contentsStart, contentsEnd - contentsStart);
  // Takes only anchors placed directly before an h2 or h3; other anchors need no entry in the
  // contents.
  const QRegularExpression heading(QStringLiteral(R"x(<a\s+name="([^"]+)"></a>\s*<h[23])x"));
  int sections = 0;
  for (auto it = heading.globalMatch(html); it.hasNext(); ++sections) {
    const QString name = it.next().captured(1);
    // The closing quote is part of the text sought, so a link to "s12" does not pass for a section
    // named "s1".
    if (!contents.contains(QStringLiteral("href=\"#") + name + QStringLiteral("\"")))
      problems.push_back("section " + name.toStdString() + " is not in the contents");
  }
  EXPECT_GE(sections, 40);
  for (const std::string& problem : problems)
    ADD_FAILURE() << problem;
}

// A figure that could not be drawn is a framed message in this colour.
bool IsPlaceholder(const QImage& image) { return image.pixel(0, 0) == qRgb(192, 0, 0); }

// Draws a figure through the help renderer with a default font. The callback supplies the analysis
// sections, so those figures go through RenderAnalysisSection.
QImage RenderFigure(const TFigure& figure) {
  return qd::RenderHelpFigure(
      {figure.Name, figure.Kind, figure.Payload, figure.Width, figure.Height}, QFont(), {},
      [](const QString& section, const QString& formula, const QString& comparand, int w, int h) {
        return qd::RenderAnalysisSection(section, formula, comparand, w, h);
      });
}

// The match is exact, so a blended edge pixel does not count; the colour must appear unmixed
// somewhere.
bool HasColour(const QImage& image, QColor colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour)
        return true;
  return false;
}

// Counts rows y0 up to but not including y1. Unlike DarkestAround it does not clip, so both must
// lie within the image.
int DarkPixels(const QImage& image, int y0, int y1) {
  int dark = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < image.width(); ++x)
      dark += Luminance(image.pixel(x, y)) < 100;
  return dark;
}

TEST(HelpFigures, KarnaughAndAnalysisFiguresAreDrawnWholeAtTheirSize) {
  std::vector<std::string> problems;
  const std::map<QString, TFigure> figures = ReadFigures(problems);
  int drawn = 0;
  for (const auto& [name, figure] : figures) {
    if (figure.Kind != QStringLiteral("karnaugh") && figure.Kind != QStringLiteral("analysis"))
      continue;
    SCOPED_TRACE(name.toStdString());
    // One fixed opaque format, so that pixel values can be compared directly with qRgb and QColor
    // values.
    const QImage image = RenderFigure(figure).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(figure.Width, figure.Height));
    EXPECT_FALSE(IsPlaceholder(image));
    if (figure.Kind == QStringLiteral("karnaugh")) {
      // At least one loop of the minimal ДНФ is drawn.
      EXPECT_TRUE(HasColour(image, qd::TKarnaughView::LoopColour(0)));
    } else {
      // Text in the upper part, and the section ends above the figure's bottom: not cut.
      EXPECT_GT(DarkPixels(image, 0, image.height() / 2), 100);
      // Text running past the end would leave dark pixels in the last six rows; a section that
      // fits leaves them clear.
      EXPECT_EQ(DarkPixels(image, image.height() - 6, image.height()), 0);
    }
    ++drawn;
  }
  // Keeps the test from passing on an empty loop if the kinds in figures.txt are renamed or
  // removed.
  EXPECT_GE(drawn, 4);
}

struct TBadFigureCase {
  const char* Name;
  const char* Kind;
  const char* Payload;
};

class HelpFigureBad : public testing::TestWithParam<TBadFigureCase> {};

// The figure is built by hand and not read from figures.txt, since that file must stay valid. A
// bad payload must still give an image of the requested size.
TEST_P(HelpFigureBad, GivesAPlaceholderAtItsSize) {
  const TBadFigureCase& c = GetParam();
  TFigure figure;
  figure.Name = QString::fromUtf8(c.Name);
  figure.Kind = QString::fromUtf8(c.Kind);
  figure.Payload = QString::fromUtf8(c.Payload);
  figure.Width = 300;
  figure.Height = 120;
  const QImage image = RenderFigure(figure).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(image.size(), QSize(300, 120));
  EXPECT_TRUE(IsPlaceholder(image));
}

// One and seven variables lie just outside the 2 to 6 that a Karnaugh map takes. The rest cover
// formulas that do not parse, including the second one of a comparison, a section title that does
// not exist, and a payload with no bar and so no formula.
INSTANTIATE_TEST_SUITE_P(
    Figures, HelpFigureBad,
    testing::Values(
        TBadFigureCase{"KarnaughOfOneVariable", "karnaugh", "a or not a"},
        TBadFigureCase{"KarnaughOfSevenVariables", "karnaugh", "a & b & c & d & e & f & g"},
        TBadFigureCase{"KarnaughOfAnError", "karnaugh", "a &"},
        TBadFigureCase{"AnalysisOfAnUnknownSection", "analysis", "Нет такого | a"},
        TBadFigureCase{"AnalysisOfAnError", "analysis", "Классификация | a ->"},
        TBadFigureCase{"ComparisonWithAnError", "analysis", "Сравнение с формулой | a | (b"},
        TBadFigureCase{"AnalysisWithoutAFormula", "analysis", "Классификация"}),
    [](const testing::TestParamInfo<TBadFigureCase>& info) { return info.param.Name; });

} // namespace
