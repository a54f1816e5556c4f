// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the scanner's token spans on an editor as formats of its text
// layout, with the error's marks over them. The text itself is never
// touched, so the editor's undo history stays whole.
#pragma once

#include <QObject>
#include <QTextCharFormat>
#include <memory>
#include <vector>

#include "ui/QdTokenLooks.h"

class QTextEdit;

namespace qd {

class TTokenHighlighter : public QObject {
public:
  explicit TTokenHighlighter(QTextEdit& editor);

  // Past this length only a window of text around the caret or the view is
  // formatted: Qt lays out a line with many formats slowly.
  static constexpr qsizetype WholeTextLimit = 4000;
  static constexpr qsizetype WindowReach = 600; // characters on each side

  // text is the editor's text as it was parsed, spans the tokens its scan
  // found; the marks count the same characters.
  void Apply(const QString& text, std::shared_ptr<const TTokenSpans> spans,
             const TErrorMarks& marks = {});

private:
  const QTextCharFormat& FormatOf(const TTextLook& look);
  void Format(qsizetype centre);
  void FollowView();

  QTextEdit& FEditor;
  std::shared_ptr<const TTokenSpans> FSpans;
  TUnitMap FUnits;
  TErrorMarks FMarks;
  qsizetype FSize = 0;           // the text's length in editor units
  qsizetype FLow = 0, FHigh = 0; // the formatted window
  std::vector<int> FFormatted;   // blocks that carry formats
  std::vector<std::pair<TTextLook, QTextCharFormat>> FFormats;
  bool FFollowPending = false;
};

} // namespace qd
