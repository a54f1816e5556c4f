// Reads the small RTF subset of the scanner's echo: groups, a colour table,
// \plain, \fsN, \b, \b0, \ul, \ul0, \cfN, \par and the escaped backslash and
// braces. Text is UTF-8. A raw line feed is kept as a line break, so the
// plain text read back equals the text that was scanned.
#pragma once

#include <QColor>
#include <QString>
#include <string_view>
#include <vector>

namespace qd {

struct TRtfRun {
  qsizetype Start = 0; // in UTF-16 units of TRtfText::Text
  qsizetype Length = 0;
  bool Bold = false;
  bool Underline = false;
  QColor Color; // invalid: the editor's own text colour
};

struct TRtfText {
  QString Text;
  std::vector<TRtfRun> Runs; // cover Text in order; neighbours differ in format
  qsizetype TextStart = 0;   // where Text begins in the whole text
};

TRtfText ReadRtf(std::string_view rtf);

// Reads only the pieces of text that reach into [from, to) (UTF-16 units of
// the whole text), counting the others: the runs keep their places in the
// whole text, and Text holds the pieces read, from TextStart.
TRtfText ReadRtf(std::string_view rtf, qsizetype from, qsizetype to);

} // namespace qd
