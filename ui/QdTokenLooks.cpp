// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdTokenLooks.h"

#include <algorithm>

namespace qd {

// Walks the UTF-16 units once and records where each surrogate pair starts, both as a unit and as
// a character. A lone surrogate is not recorded, so it counts as one character. For "a", one
// paired character and "b", the four units give FPairUnits {1} and FPairCharacters {1}.
TUnitMap::TUnitMap(const QString& text) : FUnits(text.size()) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
      // The character index is the unit index less the pairs already found, so this must come
      // before FPairUnits grows.
      FPairCharacters.push_back(i - static_cast<qsizetype>(FPairUnits.size()));
      FPairUnits.push_back(i++);
    }
  }
}

// Each pair that starts before the character shifts it one unit further. With a pair at character
// 1, character 2 begins at unit 3.
qsizetype TUnitMap::UnitOf(qsizetype character) const {
  const auto pairsBefore =
      std::lower_bound(FPairCharacters.begin(), FPairCharacters.end(), character) -
      FPairCharacters.begin();
  return std::min(character + pairsBefore, FUnits);
}

qsizetype TUnitMap::CharacterAt(qsizetype unit) const {
  // lower_bound counts pairs that begin strictly before the unit, so with a pair at unit 1 both
  // unit 1 and unit 2 give character 1.
  const auto pairsBefore =
      std::lower_bound(FPairUnits.begin(), FPairUnits.end(), unit) - FPairUnits.begin();
  return unit - pairsBefore;
}

TTextLook LookOf(TTokenLook look) {
  switch (look) {
  case tlBold:
    return {true, false, QColor()};
  case tlConstant:
    return {true, false, ConstantColor};
  case tlName:
    return {false, false, NameColor};
  case tlPlain:
    // Plain tokens get the default look, which Append drops.
    break;
  }
  return {};
}

namespace {

// The marks in units; each stretch is empty where there is no mark.
struct TMarkUnits {
  qsizetype ErrorStart = -1, ErrorEnd = -1, GreyEnd = -1, OpenStart = -1, OpenEnd = -1;

  // A missing mark keeps its -1 bounds, an empty range that no unit from 0 up falls into. UnitOf
  // clamps GreyEnd to the end of the text.
  TMarkUnits(const TUnitMap& units, const TErrorMarks& marks) {
    if (marks.Start >= 0) {
      ErrorStart = units.UnitOf(marks.Start);
      ErrorEnd = units.UnitOf(marks.End);
      GreyEnd = units.UnitOf(marks.End + GreyLength);
    }
    if (marks.Unclosed >= 0) {
      OpenStart = units.UnitOf(marks.Unclosed);
      OpenEnd = units.UnitOf(marks.Unclosed + 1);
    }
  }
  // The next unit after at where a mark begins or ends, or end.
  qsizetype NextCut(qsizetype at, qsizetype end) const {
    for (qsizetype cut : {ErrorStart, ErrorEnd, GreyEnd, OpenStart, OpenEnd})
      if (cut > at && cut < end)
        end = cut;
    return end;
  }
  TTextLook Over(qsizetype at, TTextLook look) const {
    // The error look replaces the token's look whole and is tested before the grey, which changes
    // only the colour and leaves bold as it was.
    if ((at >= ErrorStart && at < ErrorEnd) || (at >= OpenStart && at < OpenEnd))
      return {true, true, ErrorColor};
    if (at >= ErrorEnd && at < GreyEnd)
      look.Color = RestColor;
    return look;
  }
};

void Append(std::vector<TLookRange>& ranges, qsizetype from, qsizetype to, const TTextLook& look) {
  if (look == TTextLook{})
    return;
  // Touching is tested as well as the look, because unformatted text is skipped and may lie
  // between two ranges.
  if (!ranges.empty() && ranges.back().Start + ranges.back().Length == from &&
      ranges.back().Look == look)
    ranges.back().Length += to - from;
  else
    ranges.push_back({from, to - from, look});
}

} // namespace

std::vector<TLookRange> TokenLooks(const TUnitMap& units, const TTokenSpans& spans,
                                   const TErrorMarks& marks, qsizetype from, qsizetype to) {
  const TMarkUnits cuts(units, marks);
  std::vector<TLookRange> ranges;
  // Each piece in turn, cut where a mark begins or ends.
  auto put = [&](qsizetype start, qsizetype end, const TTextLook& look) {
    // NextCut returns a unit past at, so the loop advances; a piece wholly outside [from, to) runs
    // no turn.
    for (qsizetype at = std::max(start, from); at < std::min(end, to);) {
      const qsizetype next = cuts.NextCut(at, std::min(end, to));
      Append(ranges, at, next, cuts.Over(at, look));
      at = next;
    }
  };
  // The first span that ends past from, and the spaces before each span,
  // which take only the grey after the error.
  const qsizetype first = units.CharacterAt(from);
  // The search needs the spans in text order. Start is 1-based, so a span with Start 1 and Length
  // 2 ends at character 2 and is skipped when first is 2.
  auto span = std::partition_point(spans.begin(), spans.end(), [first](const TTokenSpan& s) {
    return s.Start - 1 + s.Length <= first;
  });
  for (qsizetype spaces = from; span != spans.end() && spaces < to; ++span) {
    const qsizetype start = units.UnitOf(span->Start - 1);
    const qsizetype end = units.UnitOf(span->Start - 1 + span->Length);
    put(spaces, start, TTextLook{});
    put(start, end, LookOf(span->Look));
    spaces = end;
  }
  return ranges;
}

} // namespace qd
