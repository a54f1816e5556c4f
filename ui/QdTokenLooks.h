// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the editor and the formula's copies show a text: the looks of its
// token spans, with the error's marks over them, as stretches of the text's
// UTF-16 units.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "parser/QdParser.h"

namespace qd {

// The scanner's characters and the UTF-16 units of the same text: a
// character above U+FFFF takes two units.
class TUnitMap {
public:
  TUnitMap() = default;
  explicit TUnitMap(const QString& text);

  qsizetype Units() const { return FUnits; }
  qsizetype Characters() const { return FUnits - static_cast<qsizetype>(FPairUnits.size()); }
  // Where a character begins; past the end, the end.
  qsizetype UnitOf(qsizetype character) const;
  // The character a unit belongs to.
  qsizetype CharacterAt(qsizetype unit) const;

private:
  qsizetype FUnits = 0;
  std::vector<qsizetype> FPairUnits;      // where each surrogate pair begins
  std::vector<qsizetype> FPairCharacters; // and which character it is
};

// The error's marks in characters of the parsed text (0-based, end
// exclusive); -1 where there is none.
struct TErrorMarks {
  qsizetype Start = -1, End = -1; // the error's own span
  qsizetype Unclosed = -1;        // the "(" whose ")" the text ended without
};

struct TTextLook {
  bool Bold = false;
  bool Underline = false;
  QColor Color; // invalid: the text's own colour
  bool operator==(const TTextLook&) const = default;
};

struct TLookRange {
  qsizetype Start = 0; // UTF-16 units
  qsizetype Length = 0;
  TTextLook Look;
};

inline const QColor NameColor(150, 80, 228), ConstantColor(0, 0, 255), ErrorColor(255, 0, 0),
    RestColor(192, 192, 128);
// Characters greyed after the error's span.
inline constexpr qsizetype GreyLength = 1000;

TTextLook LookOf(TTokenLook look);

// The formatted stretches of the units [from, to) of the text that units
// maps, in order; alike neighbours are merged, and text between the
// stretches keeps its own format. The error's span and the unclosed "(" are
// bold, underlined and red; the GreyLength characters after the span, spaces
// and all, take RestColor.
std::vector<TLookRange> TokenLooks(const TUnitMap& units, const TTokenSpans& spans,
                                   const TErrorMarks& marks, qsizetype from, qsizetype to);

} // namespace qd
