#include "ui/QdHighlighter.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>

namespace qd {

namespace {

const QColor ErrorColor(255, 0, 0), RestColor(192, 192, 128);
constexpr qsizetype GreyLength = 1000;

} // namespace

TEchoHighlighter::TEchoHighlighter(QTextEdit& editor) : QObject(&editor), FEditor(editor) {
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

const QTextCharFormat& TEchoHighlighter::FormatOf(const TKey& key) {
  for (const auto& [k, format] : FFormats)
    if (k == key)
      return format;
  QTextCharFormat format;
  if (key.Bold)
    format.setFontWeight(QFont::Bold);
  if (key.Underline)
    format.setFontUnderline(true);
  if (key.HasColor)
    format.setForeground(QColor(key.Color));
  return FFormats.emplace_back(key, format).second;
}

void TEchoHighlighter::Apply(const std::string& echo, qsizetype errorStart, qsizetype errorEnd) {
  FEcho = echo;
  QTextDocument* document = FEditor.document();
  FSize = document->characterCount() - 1;
  FErrorStart = errorStart;
  FErrorEnd = errorStart >= 0 ? errorEnd : -1;
  FGreyEnd = -1;
  if (errorStart >= 0) {
    // 1000 characters, not editor units, are greyed after the span.
    qsizetype unit = errorEnd;
    for (qsizetype i = 0; i < GreyLength && unit < FSize; ++i)
      unit += QChar(document->characterAt(static_cast<int>(unit))).isHighSurrogate() ? 2 : 1;
    FGreyEnd = std::min(unit, FSize);
  }
  Format(FEditor.textCursor().position());
}

void TEchoHighlighter::FollowView() {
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

void TEchoHighlighter::Format(qsizetype centre) {
  const qsizetype size = FSize;
  FLow = size <= WholeTextLimit ? 0 : std::max<qsizetype>(centre - WindowReach, 0);
  FHigh = size <= WholeTextLimit ? size : std::min(centre + WindowReach, size);
  FRich = ReadRtf(FEcho, FLow, FHigh);

  // The pieces of the runs inside the window, cut where the error's marks begin and end.
  std::vector<QTextLayout::FormatRange> ranges;
  auto first = std::upper_bound(FRich.Runs.begin(), FRich.Runs.end(), FLow,
                                [](qsizetype at, const TRtfRun& run) { return at < run.Start; });
  if (first != FRich.Runs.begin())
    --first;
  const qsizetype cuts[] = {FErrorStart, FErrorEnd, FGreyEnd};
  for (auto run = first; run != FRich.Runs.end() && run->Start < FHigh; ++run) {
    qsizetype from = std::max(run->Start, FLow);
    const qsizetype end = std::min(run->Start + run->Length, FHigh);
    while (from < end) {
      qsizetype to = end;
      for (qsizetype cut : cuts)
        if (cut > from && cut < to)
          to = cut;
      TKey key{run->Bold, run->Underline, run->Color.rgb(), run->Color.isValid()};
      if (from >= FErrorStart && from < FErrorEnd && FErrorStart >= 0) {
        key = {true, true, ErrorColor.rgb(), true};
      } else if (from >= FErrorEnd && from < FGreyEnd) {
        key.Color = RestColor.rgb();
        key.HasColor = true;
      }
      if (key.Bold || key.Underline || key.HasColor) {
        if (!ranges.empty() && ranges.back().start + ranges.back().length == from &&
            ranges.back().format == FormatOf(key))
          ranges.back().length += static_cast<int>(to - from);
        else
          ranges.push_back({static_cast<int>(from), static_cast<int>(to - from), FormatOf(key)});
      }
      from = to;
    }
  }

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
