// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdHighlighter.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>

namespace qd {

TTokenHighlighter::TTokenHighlighter(QTextEdit& editor) : QObject(&editor), FEditor(editor) {
  // A long text is formatted where it is looked at.
  auto follow = [this] {
    if (FFollowPending || FSize <= WholeTextLimit)
      return;
    FFollowPending = true;
    QTimer::singleShot(0, this, [this] {
      FFollowPending = false;
      FollowView();
    });
  };
  connect(&editor, &QTextEdit::cursorPositionChanged, this, follow);
  connect(editor.verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
  connect(editor.horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
}

const QTextCharFormat& TTokenHighlighter::FormatOf(const TTextLook& look) {
  for (const auto& [known, format] : FFormats)
    if (known == look)
      return format;
  QTextCharFormat format;
  if (look.Bold)
    format.setFontWeight(QFont::Bold);
  if (look.Underline)
    format.setFontUnderline(true);
  if (look.Color.isValid())
    format.setForeground(look.Color);
  return FFormats.emplace_back(look, format).second;
}

void TTokenHighlighter::Apply(const QString& text, std::shared_ptr<const TTokenSpans> spans,
                              const TErrorMarks& marks) {
  FSpans = std::move(spans);
  FUnits = TUnitMap(text);
  FMarks = marks;
  FSize = FEditor.document()->characterCount() - 1;
  Format(FEditor.textCursor().position());
}

void TTokenHighlighter::FollowView() {
  const qsizetype caret = FEditor.textCursor().position();
  const qsizetype seen = FEditor.cursorForPosition(QPoint(0, 0)).position();
  const qsizetype margin = WindowReach / 3, size = FSize;
  // Inside the window, not too near an edge of it that is not the text's own.
  auto inside = [&](qsizetype from, qsizetype to) {
    return (from >= FLow + margin || (FLow == 0 && from >= 0)) &&
           (to <= FHigh - margin || (FHigh == size && to <= size));
  };
  const bool caretIn = inside(caret, caret);
  const bool viewIn = inside(seen, seen + margin);
  if (!viewIn)
    Format(seen + margin);
  else if (!caretIn && caret >= seen && caret <= seen + 2 * margin)
    Format(caret);
}

void TTokenHighlighter::Format(qsizetype centre) {
  const qsizetype size = FSize;
  FLow = size <= WholeTextLimit ? 0 : std::max<qsizetype>(centre - WindowReach, 0);
  FHigh = size <= WholeTextLimit ? size : std::min(centre + WindowReach, size);
  std::vector<QTextLayout::FormatRange> ranges;
  if (FSpans)
    for (const TLookRange& range : TokenLooks(FUnits, *FSpans, FMarks, FLow, FHigh))
      ranges.push_back(
          {static_cast<int>(range.Start), static_cast<int>(range.Length), FormatOf(range.Look)});

  // Each block takes its share, relative to its start; blocks left out of the window lose theirs.
  QTextDocument* document = FEditor.document();
  std::vector<int> formatted;
  std::size_t next = 0;
  for (QTextBlock block = document->findBlock(static_cast<int>(FLow)); block.isValid();
       block = block.next()) {
    const int start = block.position(), end = start + block.length();
    if (start > FHigh)
      break;
    QList<QTextLayout::FormatRange> own;
    while (next < ranges.size() && ranges[next].start < end) {
      QTextLayout::FormatRange r = ranges[next];
      const int rangeEnd = std::min(r.start + r.length, end);
      r.start = std::max(r.start, start);
      r.length = rangeEnd - r.start;
      r.start -= start;
      if (r.length > 0)
        own.push_back(r);
      if (ranges[next].start + ranges[next].length > end)
        break; // the rest belongs to the next block
      ++next;
    }
    // Kept after the layout, the block's shaping serves the caret and the
    // paint that follow; otherwise each redoes it for the whole text.
    block.layout()->setCacheEnabled(true);
    block.layout()->setFormats(own);
    document->markContentsDirty(start, block.length());
    formatted.push_back(block.blockNumber());
  }
  for (int number : FFormatted) {
    if (std::find(formatted.begin(), formatted.end(), number) != formatted.end())
      continue;
    QTextBlock block = document->findBlockByNumber(number);
    if (block.isValid() && !block.layout()->formats().isEmpty()) {
      block.layout()->clearFormats();
      document->markContentsDirty(block.position(), block.length());
    }
  }
  FFormatted = std::move(formatted);
}

} // namespace qd
