// Puts the scanner's echo on the expression editor as formats of its text
// layout, with the error's marks over them. The text itself is never
// touched, so the editor's undo history stays whole.
#pragma once

#include <QColor>
#include <QObject>
#include <QTextCharFormat>
#include <string>
#include <vector>

#include "ui/QdRtf.h"

class QTextEdit;

namespace qd {

class TEchoHighlighter : public QObject {
public:
  explicit TEchoHighlighter(QTextEdit& editor);

  // Past this length only a window of text around the caret or the view is
  // formatted: Qt lays out a line with many formats slowly.
  static constexpr qsizetype WholeTextLimit = 4000;
  static constexpr qsizetype WindowReach = 600; // characters on each side

  // echo is the scanner's echo of the editor's text. With errorStart >= 0
  // the span [errorStart, errorEnd) is marked red and the 1000 characters
  // after it greyed (editor indices).
  void Apply(const std::string& echo, qsizetype errorStart, qsizetype errorEnd);

private:
  struct TKey {
    bool Bold, Underline;
    QRgb Color;
    bool HasColor;
    bool operator==(const TKey&) const = default;
  };
  const QTextCharFormat& FormatOf(const TKey& key);
  void Format(qsizetype centre);
  void FollowView();

  QTextEdit& FEditor;
  std::string FEcho;
  qsizetype FSize = 0; // the text's length in editor units
  TRtfText FRich;      // the echo's runs inside the window
  qsizetype FErrorStart = -1, FErrorEnd = -1, FGreyEnd = -1;
  qsizetype FLow = 0, FHigh = 0; // the formatted window
  std::vector<int> FFormatted;   // blocks that carry formats
  std::vector<std::pair<TKey, QTextCharFormat>> FFormats;
  bool FFollowPending = false;
};

} // namespace qd
