// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Railroad (syntax) diagrams for the help document.
//
// A diagram is described in one line of a tiny language, here described in itself:
//
//   description ::= [ | title "::=" ] item { item }
//   item        ::= [ terminal | rule | choice | repetition ]
//   terminal    ::= "\"" characters "\""           a rounded box, e.g. "and"
//   rule        ::= word                           a rectangle, e.g. операнд
//   choice      ::= "[" items { "|" items } "]"    alternatives stacked one under another
//   repetition  ::= "{" items "}"                  the items zero or more times
//
// Items are separated by white space. A word is any run of characters other than white space,
// quotes and the brackets [ ] { } |; an underscore in a word is shown as a space, so
// имя_переменной reads "имя переменной". Inside a terminal, \" stands for a quote and \\ for a
// backslash. An alternative may be empty: [ "not" | ] makes "not" optional with the bypass
// below, [ | "not" ] with the bypass on the main line. The optional title, a word before "::=",
// is written in bold above the diagram.
//
// Example: конъюнкция ::= операнд { [ "and" | "&" ] операнд }
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace qd {

struct TSyntaxBox {
  QRect Rect; // the box's outline, in image pixels
  QString Text;
  bool Terminal = false; // rounded box for a terminal, rectangle for a rule
};

struct TSyntaxLayout {
  QString Error; // empty when the description is well formed
  QSize Size;    // of the finished image
  std::vector<TSyntaxBox> Boxes;
};

// Parses the description and places every box; on a malformed description only Error is set.
TSyntaxLayout LayoutSyntaxDiagram(const QString& description);

// Draws the diagram on a white image sized to fit. A malformed description gives a small
// image carrying a short message instead. At a scale other than 1 the image has that many
// pixels per unit and carries the scale as its ratio.
QImage RenderSyntaxDiagram(const QString& description, double scale = 1.0);

} // namespace qd
