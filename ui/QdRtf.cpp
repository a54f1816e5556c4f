/*
 * Turns RTF bytes into plain text and a list of format runs in one pass. The loop at the end of
 * ReadRtf splits the input into braces, control words and text, while a stack keeps the format to
 * return to when a group closes. Text goes to addText, which gathers bytes as long as the format
 * stays the same; flush then turns the gathered piece into UTF-16 units, counts it, and keeps it
 * if it reaches into the window. Colours are looked up at flush time, so the colour table has to
 * come before the text that uses it.
 */
#include "ui/QdRtf.h"

#include <algorithm>
#include <limits>
#include <string>

namespace qd {

namespace {

struct TFormat {
  bool Bold = false;
  bool Underline = false;
  int Color = -1; // index into the colour table; -1 the default
  // Part of the format so that the closing brace of the table's group ends the table: popping the
  // stack restores the outer value.
  bool InColorTable = false;
  bool operator==(const TFormat&) const = default;
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

TRtfText ReadRtf(std::string_view rtf) {
  return ReadRtf(rtf, 0, std::numeric_limits<qsizetype>::max());
}

TRtfText ReadRtf(std::string_view rtf, qsizetype from, qsizetype to) {
  TRtfText out;
  qsizetype position = 0; // UTF-16 units of the whole text so far
  bool started = false;
  std::vector<QColor> colors;
  int red = 0, green = 0, blue = 0;
  std::vector<TFormat> stack;
  TFormat format;
  std::string pending; // UTF-8 bytes in the current format
  TFormat pendingFormat;

  auto flush = [&] {
    if (pending.empty())
      return;
    // A piece wholly outside the window is only counted. Most pieces are a
    // token or two of ASCII: those are counted and appended without decoding.
    // Any other piece is decoded to count it, since an invalid byte becomes a
    // replacement character of its own.
    const bool ascii =
        std::all_of(pending.begin(), pending.end(), [](char b) { return (b & 0x80) == 0; });
    const QString decoded =
        ascii ? QString()
              : QString::fromUtf8(pending.data(), static_cast<qsizetype>(pending.size()));
    const qsizetype units = ascii ? static_cast<qsizetype>(pending.size()) : decoded.size();
    // The window is half-open: with from = 5, a piece of 3 units at position 2 ends at 5 and is
    // skipped. A piece that reaches in is kept whole, so Text may begin before from and end after
    // to.
    if (position + units <= from || position >= to) {
      position += units;
      pending.clear();
      return;
    }
    if (!started) {
      out.TextStart = position;
      started = true;
    }
    const qsizetype start = out.Text.size();
    if (ascii)
      out.Text.append(QLatin1StringView(pending.data(), static_cast<qsizetype>(pending.size())));
    else
      out.Text += decoded;
    pending.clear();
    // An index outside the table gives an invalid colour, the same as no colour at all.
    const QColor color =
        pendingFormat.Color >= 0 && static_cast<std::size_t>(pendingFormat.Color) < colors.size()
            ? colors[pendingFormat.Color]
            : QColor();
    TRtfRun run{out.TextStart + start, out.Text.size() - start, pendingFormat.Bold,
                pendingFormat.Underline, color};
    position = out.TextStart + out.Text.size();
    // Pieces split by different colour indices may still resolve to the same colour; joining them
    // keeps the rule that neighbouring runs differ.
    if (!out.Runs.empty()) {
      TRtfRun& last = out.Runs.back();
      if (last.Bold == run.Bold && last.Underline == run.Underline && last.Color == run.Color) {
        last.Length += run.Length;
        return;
      }
    }
    out.Runs.push_back(run);
  };
  auto addText = [&](std::string_view bytes) {
    if (format.InColorTable)
      return;
    // Formats are compared when text arrives, not at the control word, so \b\b0 with no text
    // between them splits nothing, and "a\{b" is gathered as one piece.
    if (!pending.empty() && !(pendingFormat == format))
      flush();
    pendingFormat = format;
    pending += bytes;
  };

  for (std::size_t i = 0; i < rtf.size();) {
    const char c = rtf[i];
    if (c == '{') {
      stack.push_back(format);
      ++i;
    } else if (c == '}') {
      // A closing brace without an opening one leaves the format as it is.
      if (!stack.empty()) {
        format = stack.back();
        stack.pop_back();
      }
      ++i;
    } else if (c == '\\') {
      ++i;
      if (i >= rtf.size())
        break;
      if (!IsLetter(rtf[i])) { // a control symbol: the escaped character itself
        addText(rtf.substr(i, 1));
        ++i;
        continue;
      }
      std::size_t start = i;
      while (i < rtf.size() && IsLetter(rtf[i]))
        ++i;
      const std::string_view word = rtf.substr(start, i - start);
      bool hasValue = false;
      long value = 0;
      bool negative = false;
      if (i < rtf.size() && rtf[i] == '-') {
        negative = true;
        ++i;
      }
      while (i < rtf.size() && rtf[i] >= '0' && rtf[i] <= '9') {
        // Digits past the limit are consumed but not added, so 1234567890 reads as 1234567. The
        // value never exceeds 9999999, which keeps the casts to int below in range.
        hasValue = true;
        if (value < 1000000)
          value = value * 10 + (rtf[i] - '0');
        ++i;
      }
      if (negative)
        value = -value;
      // Just one space is swallowed: "\b  x" yields a space and an x.
      if (i < rtf.size() && rtf[i] == ' ')
        ++i; // the delimiting space belongs to the word
      if (word == "colortbl")
        format.InColorTable = true;
      else if (word == "red")
        red = static_cast<int>(value);
      else if (word == "green")
        green = static_cast<int>(value);
      else if (word == "blue")
        blue = static_cast<int>(value);
      else if (word == "b")
        format.Bold = !hasValue || value != 0;
      else if (word == "ul")
        format.Underline = !hasValue || value != 0;
      else if (word == "ulnone")
        format.Underline = false;
      else if (word == "cf")
        format.Color = hasValue ? static_cast<int>(value) : 0;
      else if (word == "plain")
        format = TFormat{false, false, -1, format.InColorTable};
      else if (word == "par" || word == "line")
        addText("\n");
      else if (word == "tab")
        addText("\t");
    } else if (format.InColorTable) {
      if (c == ';') {
        // A component the entry does not name is 0, since the three are reset after each
        // semicolon.
        colors.emplace_back(std::clamp(red, 0, 255), std::clamp(green, 0, 255),
                            std::clamp(blue, 0, 255));
        red = green = blue = 0;
      }
      ++i;
    } else if (c == '\r') {
      ++i; // line breaks come as \par
    } else {
      std::size_t start = i;
      while (i < rtf.size() && rtf[i] != '{' && rtf[i] != '}' && rtf[i] != '\\' && rtf[i] != '\r')
        ++i;
      addText(rtf.substr(start, i - start));
    }
  }
  // The last piece has no later format change to push it out.
  flush();
  return out;
}

} // namespace qd
