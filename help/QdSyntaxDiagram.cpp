// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/QdSyntaxDiagram.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>

#include "surface/QdCanvas.h"

namespace qd {

namespace {

// Turns a one-line description into a railroad diagram in separate passes. TDescriptionParser
// splits the text into tokens and builds a TNode tree, Measure fills in sizes from the leaves up,
// and Place walks the tree again to turn those sizes into lines, arrows and boxes. Build runs the
// passes in this order and both public functions start from it: one returns the layout, the other
// paints the collected drawing. Coordinates are unscaled units until the image's pixel ratio
// applies. A parse error or an oversized result travels in Layout.Error and is painted as a
// message.
constexpr int Margin = 12;
constexpr int BoxHeight = 26;
constexpr int TextPadding = 10;
// Equal to BoxHeight, so the narrowest terminal comes out as a circle.
constexpr int MinBoxWidth = 26;
// Must exceed ArrowLength: the arrowhead of the next box lies in this gap, leaving 13 units of
// plain line.
constexpr int ItemGap = 20;
constexpr int Radius = 10;         // of every bend; a branch needs two bends side by side
constexpr int AlternativeGap = 10; // between stacked alternatives and around loops
constexpr int LeadLength = 20;     // line before the first and after the last item
constexpr int TitleGap = 8;
constexpr int ArrowLength = 7;
constexpr int ArrowHalfWidth = 4;
constexpr int MaxNesting = 40; // keeps the recursion shallow whatever the input
constexpr int MaxSide = 4000;  // a larger picture is surely a mistake in the description

const QColor LineColour(70, 70, 70);
const QColor OutlineColour(40, 40, 40);
const QColor TerminalFill(255, 255, 208); // the editor's background: terminals are typed text
const QColor RuleFill(222, 232, 250);
const QColor TitleColour(0, 0, 128);
const QColor ErrorColour(160, 0, 0);

// Build measures with this font and RenderSyntaxDiagram paints with it, so boxes fit their text
// only while both use the same one. The size is in pixels to keep the layout independent of the
// screen's DPI.
QFont TerminalFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                    QStringLiteral("DejaVu Sans Mono")});
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(14);
  font.setBold(true);
  return font;
}

// The plain face serves rule boxes and error messages, the bold one the title.
QFont RuleFont(bool bold = false) {
  QFont font;
  font.setFamilies(
      {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(13);
  font.setBold(bold);
  return font;
}

enum class TKind { Terminal, Rule, Sequence, Choice, Loop };

// A node of the parsed tree. The parser fills Kind, Text and Items; the sizes and Offsets mean
// nothing until Measure has run. A choice has at least one item and a loop exactly one, which lets
// later passes call Items.front() unchecked.
struct TNode {
  TKind Kind = TKind::Sequence;
  QString Text;
  std::vector<TNode> Items; // a sequence's items, a choice's alternatives, a loop's body
  // Measured: the main line enters at the left edge, Up pixels below the top, and leaves at
  // the right edge at the same height.
  int Width = 0;
  // Up and Down together make the height; a single box has 13 and 13.
  int Up = 0;
  int Down = 0;
  std::vector<int> Offsets; // a choice's alternatives: main-line drop below the first one
};

enum class TTokenKind { End, Word, Terminal, LBracket, RBracket, Bar, LBrace, RBrace, Define };

struct TToken {
  TTokenKind Kind = TTokenKind::End;
  QString Value;
  int Start = 0; // 0-based character index in the description
};

// A recursive-descent parser for one description. Parse does not reset FTokens or FIndex, so each
// text needs a new object.
class TDescriptionParser {
public:
  explicit TDescriptionParser(const QString& text) : FText(text) {}

  bool Parse(QString& title, TNode& root) {
    if (!Tokenize())
      return false;
    // The End token counts as the third, so "x ::=" is taken as a title and then fails for having
    // no items. A "::=" anywhere else stays in the stream and is reported as misplaced.
    if (FTokens.size() >= 3 && FTokens[0].Kind == TTokenKind::Word &&
        FTokens[1].Kind == TTokenKind::Define) {
      title = DisplayName(FTokens[0].Value);
      FIndex = 2;
    }
    root.Kind = TKind::Sequence;
    if (!ParseSequence(root, 0))
      return false;
    // ParseSequence also stops at a stray closing bracket, bar or "::=", so at the top level
    // anything but End is an error.
    if (Current().Kind != TTokenKind::End)
      return Fail(Unexpected(Current()));
    if (root.Items.empty())
      return Fail(QStringLiteral("нет ни одного элемента"));
    return true;
  }

  QString Error;

private:
  static bool IsSpecial(QChar c) {
    return c == u'"' || c == u'[' || c == u']' || c == u'{' || c == u'}' || c == u'|';
  }

  // Takes the word by value, as replace() changes it in place. Terminals do not pass through here
  // and keep their underscores.
  static QString DisplayName(QString word) { return word.replace(u'_', u' '); }

  // On success the list ends with an End token whose Start is the text's length, so an error about
  // a truncated description points just past the last character.
  bool Tokenize() {
    int i = 0;
    const int n = static_cast<int>(FText.size());
    while (true) {
      while (i < n && FText[i].isSpace())
        ++i;
      TToken token;
      token.Start = i;
      if (i >= n) {
        FTokens.push_back(token);
        return true;
      }
      const QChar c = FText[i];
      if (c == u'"') {
        ++i;
        bool closed = false;
        while (i < n) {
          // A backslash takes the next character literally, whatever it is. As the very last
          // character it is ordinary text, and the quote is then reported as unclosed.
          if (FText[i] == u'\\' && i + 1 < n) {
            token.Value += FText[i + 1];
            i += 2;
          } else if (FText[i] == u'"') {
            ++i;
            closed = true;
            break;
          } else {
            token.Value += FText[i++];
          }
        }
        if (!closed)
          return FailAt(token.Start, QStringLiteral("не закрыта кавычка"));
        if (token.Value.isEmpty())
          return FailAt(token.Start, QStringLiteral("пустой терминал"));
        token.Kind = TTokenKind::Terminal;
      } else if (IsSpecial(c)) {
        // The quote was handled above, so a bar is the only special character left for the last
        // branch.
        token.Kind = c == u'['   ? TTokenKind::LBracket
                     : c == u']' ? TTokenKind::RBracket
                     : c == u'{' ? TTokenKind::LBrace
                     : c == u'}' ? TTokenKind::RBrace
                                 : TTokenKind::Bar;
        token.Value = c;
        ++i;
      } else {
        // Takes at least one character, since c is neither a space nor special, so the outer loop
        // moves on. A quote or bracket ends a word without a space: a"b" is a word and a terminal.
        // But "::=" needs spaces around it, as x::=y is one word.
        while (i < n && !FText[i].isSpace() && !IsSpecial(FText[i]))
          token.Value += FText[i++];
        token.Kind = token.Value == QStringLiteral("::=") ? TTokenKind::Define : TTokenKind::Word;
      }
      FTokens.push_back(token);
    }
  }

  const TToken& Current() const { return FTokens[FIndex]; }
  // Stays on the End token, so Current() remains valid however often this is called.
  void Advance() {
    if (FIndex + 1 < FTokens.size())
      ++FIndex;
  }

  static QString Unexpected(const TToken& token) {
    if (token.Kind == TTokenKind::End)
      return QStringLiteral("описание оборвано");
    return QStringLiteral("неуместное «%1»").arg(token.Value);
  }

  // Returns false so that callers can fail in one statement. The position is shown counting from
  // 1, and the message is inserted last, so a percent sign in quoted input is not taken for a
  // placeholder.
  bool FailAt(int start, const QString& message) {
    Error =
        QStringLiteral("Ошибка в описании диаграммы (позиция %1): %2").arg(start + 1).arg(message);
    return false;
  }
  bool Fail(const QString& message) { return FailAt(Current().Start, message); }

  // Reads items up to a token that cannot begin one; the caller decides whether it may end here.
  bool ParseSequence(TNode& sequence, int depth) {
    // The top level has depth 0 and each bracket adds 1, so 40 nested brackets pass and the 41st
    // fails. This also bounds the recursion of Measure and Place, which follow the same tree.
    if (depth > MaxNesting)
      return Fail(QStringLiteral("слишком глубокая вложенность скобок"));
    while (true) {
      const TToken token = Current();
      TNode item;
      switch (token.Kind) {
      case TTokenKind::Word:
        item.Kind = TKind::Rule;
        item.Text = DisplayName(token.Value);
        Advance();
        break;
      case TTokenKind::Terminal:
        item.Kind = TKind::Terminal;
        item.Text = token.Value;
        Advance();
        break;
      case TTokenKind::LBracket:
        if (!ParseChoice(item, depth))
          return false;
        break;
      case TTokenKind::LBrace:
        if (!ParseLoop(item, depth))
          return false;
        break;
      // The token is left unread for the caller, which knows whether it closes the sequence.
      default:
        return true;
      }
      sequence.Items.push_back(std::move(item));
    }
  }

  // Called on "[" and returns past the matching "]". Each alternative is a sequence and may be
  // empty.
  bool ParseChoice(TNode& choice, int depth) {
    Advance();
    choice.Kind = TKind::Choice;
    bool anyItem = false;
    while (true) {
      TNode alternative;
      if (!ParseSequence(alternative, depth + 1))
        return false;
      // One empty alternative is a bypass, but all of them empty is an error: [ a | ] passes, [ |
      // ] does not.
      anyItem = anyItem || !alternative.Items.empty();
      choice.Items.push_back(std::move(alternative));
      if (Current().Kind == TTokenKind::Bar) {
        Advance();
      } else if (Current().Kind == TTokenKind::RBracket) {
        Advance();
        break;
      } else if (Current().Kind == TTokenKind::End) {
        return Fail(QStringLiteral("не закрыта скобка «[»"));
      } else {
        return Fail(Unexpected(Current()));
      }
    }
    if (!anyItem)
      return Fail(QStringLiteral("пустой выбор"));
    return true;
  }

  bool ParseLoop(TNode& loop, int depth) {
    // Kept because an empty loop is noticed only after "}" is consumed, yet the error should point
    // at "{".
    const int start = Current().Start;
    Advance();
    loop.Kind = TKind::Loop;
    TNode body;
    if (!ParseSequence(body, depth + 1))
      return false;
    if (Current().Kind == TTokenKind::End)
      return Fail(QStringLiteral("не закрыта скобка «{»"));
    if (Current().Kind != TTokenKind::RBrace)
      return Fail(Unexpected(Current()));
    Advance();
    if (body.Items.empty())
      return FailAt(start, QStringLiteral("пустое повторение"));
    loop.Items.push_back(std::move(body));
    return true;
  }

  QString FText;
  std::vector<TToken> FTokens;
  std::size_t FIndex = 0;
};

// Computes sizes bottom-up: each child is measured before its parent reads it. Place relies on
// these numbers and repeats some of the same arithmetic, so spacing must change in both.
void Measure(TNode& node, const QFontMetrics& terminalMetrics, const QFontMetrics& ruleMetrics) {
  switch (node.Kind) {
  case TKind::Terminal:
  case TKind::Rule: {
    const QFontMetrics& metrics = node.Kind == TKind::Terminal ? terminalMetrics : ruleMetrics;
    // Text 30 wide gives a box of 50; text 4 wide would give 24 and is raised to 26.
    node.Width = std::max(MinBoxWidth, metrics.horizontalAdvance(node.Text) + 2 * TextPadding);
    node.Up = BoxHeight / 2;
    node.Down = BoxHeight - node.Up;
    break;
  }
  case TKind::Sequence:
    // An empty sequence keeps zero size and so becomes a bare line. Otherwise the items share one
    // main line: widths add up, while Up and Down take the largest. Three boxes of 50 give 150 + 2
    // * 20 = 190.
    node.Width = node.Up = node.Down = 0;
    for (TNode& item : node.Items) {
      Measure(item, terminalMetrics, ruleMetrics);
      node.Width += item.Width;
      node.Up = std::max(node.Up, item.Up);
      node.Down = std::max(node.Down, item.Down);
    }
    // size() is unsigned, so subtracting 1 from an empty list would wrap around.
    if (!node.Items.empty())
      node.Width += ItemGap * static_cast<int>(node.Items.size() - 1);
    break;
  case TKind::Choice: {
    int inner = 0;
    node.Offsets.clear();
    for (std::size_t i = 0; i < node.Items.size(); ++i) {
      TNode& alternative = node.Items[i];
      Measure(alternative, terminalMetrics, ruleMetrics);
      inner = std::max(inner, alternative.Width);
      if (i == 0) {
        node.Offsets.push_back(0);
      } else {
        const TNode& previous = node.Items[i - 1];
        // For two plain boxes the second drops 0 + 13 + 10 + 13 = 36. With both alternatives empty
        // the sum is only 10, so the 20 needed by the bends wins.
        const int y = node.Offsets.back();
        // Two bends lead down to an alternative, so it lies at least 2 radii lower.
        node.Offsets.push_back(
            std::max(y + previous.Down + AlternativeGap + alternative.Up, y + 2 * Radius));
      }
    }
    // Two bends side by side on the left and two on the right.
    node.Width = inner + 4 * Radius;
    // The first alternative lies on the main line and the others hang below it, so it alone sets
    // the height above.
    node.Up = node.Items.front().Up;
    node.Down = node.Offsets.back() + node.Items.back().Down;
    break;
  }
  case TKind::Loop: {
    TNode& body = node.Items.front();
    Measure(body, terminalMetrics, ruleMetrics);
    node.Width = body.Width + 4 * Radius;
    // The bypass runs above the body and the return below it. Around a single box both are 13 + 10
    // = 23 from the main line.
    node.Up = std::max(body.Up + AlternativeGap, 2 * Radius);
    node.Down = std::max(body.Down + AlternativeGap, 2 * Radius);
    break;
  }
  }
}

struct TArrow {
  QPointF Tip;
  bool Rightward = true;
};

// What Place collects for the painter; nothing is drawn while the tree is walked.
struct TDrawing {
  QPainterPath Lines;
  std::vector<TArrow> Arrows;
  std::vector<TSyntaxBox> Boxes;
};

// A quarter circle of the bend radius around (cx, cy), continuing the current path.
void Bend(QPainterPath& path, double cx, double cy, double startDegrees, double sweepDegrees) {
  // Angles are counted counter-clockwise from three o'clock, and a negative sweep turns clockwise.
  // arcTo first draws a straight line to the arc's start, so the path must already be there or be
  // meant to run there. In Place, centre (x, y + 10) with 90 and -90 leads from (x, y) to (x + 10,
  // y + 10).
  path.arcTo(QRectF(cx - Radius, cy - Radius, 2 * Radius, 2 * Radius), startDegrees, sweepDegrees);
}

void Line(QPainterPath& path, double x1, double y1, double x2, double y2) {
  path.moveTo(x1, y1);
  path.lineTo(x2, y2);
}

// Draws the node with its main line entering at (x, y).
void Place(const TNode& node, int x, int y, TDrawing& drawing) {
  QPainterPath& path = drawing.Lines;
  switch (node.Kind) {
  case TKind::Terminal:
  case TKind::Rule:
    drawing.Boxes.push_back(
        {QRect(x, y - node.Up, node.Width, BoxHeight), node.Text, node.Kind == TKind::Terminal});
    drawing.Arrows.push_back({QPointF(x, y), true});
    break;
  case TKind::Sequence: {
    int cx = x;
    for (std::size_t i = 0; i < node.Items.size(); ++i) {
      Place(node.Items[i], cx, y, drawing);
      cx += node.Items[i].Width;
      if (i + 1 < node.Items.size()) {
        Line(path, cx, y, cx + ItemGap, y);
        cx += ItemGap;
      }
    }
    break;
  }
  case TKind::Choice: {
    // Recovers the widest alternative by undoing the addition in Measure.
    const int inner = node.Width - 4 * Radius;
    const int right = x + node.Width;
    for (std::size_t i = 0; i < node.Items.size(); ++i) {
      const TNode& alternative = node.Items[i];
      const int ay = y + node.Offsets[i];
      // Centres a narrower alternative: 60 wide within 100 starts 20 further right.
      const int ax = x + 2 * Radius + (inner - alternative.Width) / 2;
      if (i == 0) {
        Line(path, x, y, ax, y);
        Line(path, ax + alternative.Width, y, right, y);
      } else {
        // The branch goes down at x + Radius and comes back up at right - Radius. With a drop of
        // 36 the vertical part is 16 long; at the minimum of 20 it vanishes and the two bends
        // meet.
        path.moveTo(x, y);
        Bend(path, x, y + Radius, 90, -90);
        path.lineTo(x + Radius, ay - Radius);
        Bend(path, x + 2 * Radius, ay - Radius, 180, 90);
        path.lineTo(ax, ay);
        // An empty alternative has width 0, so the path resumes where it stopped and reads as one
        // line.
        path.moveTo(ax + alternative.Width, ay);
        path.lineTo(right - 2 * Radius, ay);
        Bend(path, right - 2 * Radius, ay - Radius, 270, 90);
        path.lineTo(right - Radius, y + Radius);
        Bend(path, right, y + Radius, 180, -90);
      }
      Place(alternative, ax, ay, drawing);
    }
    break;
  }
  case TKind::Loop: {
    const TNode& body = node.Items.front();
    const int right = x + node.Width;
    const int bodyLeft = x + 2 * Radius;
    const int bodyRight = bodyLeft + body.Width;
    Line(path, x, y, bodyLeft, y);
    Line(path, bodyRight, y, right, y);
    Place(body, bodyLeft, y, drawing);

    // The bypass above: no repetition at all.
    const int top = y - node.Up;
    path.moveTo(x, y);
    Bend(path, x, y - Radius, 270, 90);
    path.lineTo(x + Radius, top + Radius);
    Bend(path, x + 2 * Radius, top + Radius, 180, -90);
    path.lineTo(right - 2 * Radius, top);
    Bend(path, right - 2 * Radius, top + Radius, 90, -90);
    path.lineTo(right - Radius, y - Radius);
    Bend(path, right, y - Radius, 180, 90);
    // The integer half is 3, so the 7-unit head spans from 4 before the middle to 3 after it.
    drawing.Arrows.push_back({QPointF(x + node.Width / 2 + ArrowLength / 2, top), true});

    // The way back below: once more.
    const int bottom = y + node.Down;
    // Traced in the direction of travel, from the body's right end back to its left one, hence the
    // leftward arrow.
    path.moveTo(bodyRight, y);
    Bend(path, bodyRight, y + Radius, 90, -90);
    path.lineTo(bodyRight + Radius, bottom - Radius);
    Bend(path, bodyRight, bottom - Radius, 0, -90);
    path.lineTo(bodyLeft, bottom);
    Bend(path, bodyLeft, bottom - Radius, 270, -90);
    path.lineTo(bodyLeft - Radius, y + Radius);
    Bend(path, bodyLeft, y + Radius, 180, -90);
    drawing.Arrows.push_back({QPointF(x + node.Width / 2 - ArrowLength / 2, bottom), false});
    break;
  }
  }
}

struct TDiagram {
  TSyntaxLayout Layout;
  TDrawing Drawing;
  QString Title;
  QPoint TitleAt; // baseline start
  QPoint Start;   // the dot the diagram begins with
  QPoint End;     // the bar it ends with
};

// On failure only Layout.Error is meaningful to callers; Size and Boxes stay empty.
TDiagram Build(const QString& description) {
  TDiagram diagram;
  TDescriptionParser parser(description);
  TNode root;
  if (!parser.Parse(diagram.Title, root)) {
    diagram.Layout.Error = parser.Error;
    return diagram;
  }
  Measure(root, QFontMetrics(TerminalFont()), QFontMetrics(RuleFont()));

  const QFontMetrics titleMetrics(RuleFont(true));
  const int titleHeight = diagram.Title.isEmpty() ? 0 : titleMetrics.height() + TitleGap;
  const int titleWidth =
      diagram.Title.isEmpty() ? 0 : titleMetrics.horizontalAdvance(diagram.Title);
  // A title may be wider than the diagram: a root of 200 needs 264, but a title of 300 makes it
  // 324. The diagram then stays at the left.
  const int width = std::max(2 * Margin + 2 * LeadLength + root.Width, 2 * Margin + titleWidth);
  const int height = 2 * Margin + titleHeight + root.Up + root.Down;
  // Tested before Place runs, in unscaled units, so the limit does not depend on the screen.
  if (width > MaxSide || height > MaxSide) {
    diagram.Layout.Error =
        QStringLiteral("Диаграмма слишком велика: %1 на %2 точек").arg(width).arg(height);
    return diagram;
  }

  // The main line lies root.Up below the title area, which puts the highest part of the tree
  // exactly there.
  const int y = Margin + titleHeight + root.Up;
  const int x = Margin + LeadLength;
  diagram.TitleAt = QPoint(Margin, Margin + titleMetrics.ascent());
  diagram.Start = QPoint(Margin + 3, y);
  diagram.End = QPoint(x + root.Width + LeadLength - 2, y);
  Line(diagram.Drawing.Lines, diagram.Start.x(), y, x, y);
  Line(diagram.Drawing.Lines, x + root.Width, y, diagram.End.x(), y);
  diagram.Drawing.Arrows.push_back({QPointF(diagram.End.x() - 2, y), true});
  Place(root, x, y, diagram.Drawing);

  diagram.Layout.Size = QSize(width, height);
  diagram.Layout.Boxes = diagram.Drawing.Boxes;
  return diagram;
}

// The caller sets brush and pen. A rightward arrow with its tip at (50, 25) has its back corners
// at (43, 21) and (43, 29).
void DrawArrow(QPainter& painter, const TArrow& arrow) {
  const double back = arrow.Rightward ? -ArrowLength : ArrowLength;
  const QPointF tip = arrow.Tip;
  const QPolygonF head({tip, QPointF(tip.x() + back, tip.y() - ArrowHalfWidth),
                        QPointF(tip.x() + back, tip.y() + ArrowHalfWidth)});
  painter.drawPolygon(head);
}

QImage MessageImage(const QString& message) {
  const QFont font = RuleFont();
  const QFontMetrics metrics(font);
  // Sized to the text, with 8 units at each side and 6 above and below.
  QImage image(metrics.horizontalAdvance(message) + 16, metrics.height() + 12,
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(ErrorColour);
  painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
  painter.setFont(font);
  painter.drawText(image.rect(), Qt::AlignCenter, message);
  return image;
}

} // namespace

TSyntaxLayout LayoutSyntaxDiagram(const QString& description) { return Build(description).Layout; }

QImage RenderSyntaxDiagram(const QString& description, double scale) {
  const TDiagram diagram = Build(description);
  if (!diagram.Layout.Error.isEmpty())
    return MessageImage(diagram.Layout.Error);

  // The painter draws in units; the image's ratio gives it the pixels.
  QImage image(DeviceSize(diagram.Layout.Size, scale), QImage::Format_RGB32);
  // Must be set before the painter opens, since the painter takes its scaling from the image then.
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  if (!diagram.Title.isEmpty()) {
    painter.setFont(RuleFont(true));
    painter.setPen(TitleColour);
    painter.drawText(diagram.TitleAt, diagram.Title);
  }

  painter.setPen(QPen(LineColour, 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  // Without this the open curves would be filled as areas.
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(diagram.Drawing.Lines);
  painter.setBrush(LineColour);
  painter.drawEllipse(QPointF(diagram.Start), 3.5, 3.5);
  painter.drawLine(QPointF(diagram.End.x(), diagram.End.y() - 8),
                   QPointF(diagram.End.x(), diagram.End.y() + 8));

  // Boxes go over the lines; a 2-pixel pen drawn inside the box's edge keeps it crisp.
  painter.setPen(QPen(OutlineColour, 2));
  for (const TSyntaxBox& box : diagram.Drawing.Boxes) {
    const QRectF outline = QRectF(box.Rect).adjusted(1, 1, -1, -1);
    if (box.Terminal) {
      painter.setBrush(TerminalFill);
      // Half the outline's height, 12, makes the ends semicircles.
      const double round = outline.height() / 2;
      painter.drawRoundedRect(outline, round, round);
    } else {
      painter.setBrush(RuleFill);
      painter.drawRect(outline);
    }
  }
  for (const TSyntaxBox& box : diagram.Drawing.Boxes) {
    painter.setFont(box.Terminal ? TerminalFont() : RuleFont());
    painter.setPen(Qt::black);
    painter.drawText(box.Rect, Qt::AlignCenter, box.Text);
  }

  // Arrowheads come last, so their tips stay visible against the box edges; without a pen they
  // keep their exact size.
  painter.setPen(Qt::NoPen);
  painter.setBrush(LineColour);
  for (const TArrow& arrow : diagram.Drawing.Arrows)
    DrawArrow(painter, arrow);
  return image;
}

} // namespace qd
