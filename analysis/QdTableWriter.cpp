// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdTableWriter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/QdJson.h"
#include "analysis/QdMarkup.h"

namespace qd {

// Streams a truth table to a caller's sink in one of seven formats. The public functions wrap a
// program or a partial function as a source of 64-bit words; WriteTable then puts either the
// result column or the subformula columns behind TValueSource, writes the header and walks the
// rows. Text gathers in one buffer that goes to the sink in large pieces, and a refusal travels
// back up as false. A row's word must be loaded before Cell reads that row. The name lookup leaves
// out Html, so "html" gives an empty result.
std::optional<TTableFormat> TableFormatByName(std::string_view name) {
  static constexpr std::pair<std::string_view, TTableFormat> Formats[] = {
      {"text", TTableFormat::Text},   {"csv", TTableFormat::Csv},
      {"tsv", TTableFormat::Tsv},     {"markdown", TTableFormat::Markdown},
      {"latex", TTableFormat::Latex}, {"json", TTableFormat::Json}};
  for (const auto& [text, format] : Formats)
    if (text == name)
      return format;
  return std::nullopt;
}

namespace {

// How each format frames a row: before, between cells, after.
struct TRowShape {
  std::string_view Open, Separator, Close;
};

// JSON leaves the switch by break. Its brackets frame a single row; the comma between rows and the
// outer list come from JsonHeader and WriteTable.
TRowShape RowShape(TTableFormat format) {
  switch (format) {
  case TTableFormat::Text:
    return {"", " ", "\n"};
  case TTableFormat::Csv:
    return {"", ",", "\n"};
  case TTableFormat::Tsv:
    return {"", "\t", "\n"};
  case TTableFormat::Markdown:
    return {"| ", " | ", " |\n"};
  case TTableFormat::Latex:
    return {"", " & ", " \\\\\n"};
  case TTableFormat::Html:
    return {"<tr><td>", "</td><td>", "</td></tr>\n"};
  case TTableFormat::Json:
    break;
  }
  return {"[", ", ", "]"};
}

// Quotes the field when it holds a comma, a quote or a line feed, doubling the quotes inside:
// a,"b" becomes "a,""b""".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos)
    return text;
  std::string quoted = "\"";
  for (const char c : text)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Names never hold "&", formulas never "_"; a formula also goes in
// typewriter type, where "|", "<" and ">" print as they are.
std::string LatexField(std::string_view text) {
  std::string escaped;
  for (const char c : text)
    escaped += c == '_' ? std::string("\\_") : c == '&' ? std::string("\\&") : std::string(1, c);
  return escaped;
}

// A bare "|" would end the cell, and formulas use it for disjunction, so a | b is written a \| b.
std::string MarkdownField(std::string_view text) {
  std::string escaped;
  for (const char c : text)
    escaped += c == '|' ? std::string("\\|") : std::string(1, c);
  return escaped;
}

// The formula flag matters to LaTeX alone. Text and TSV headers pass unchanged, and JSON ones do
// not come here, since Header hands them to JsonHeader first.
std::string HeaderCell(std::string_view text, TTableFormat format, bool formula) {
  switch (format) {
  case TTableFormat::Csv:
    return CsvField(std::string(text));
  case TTableFormat::Latex:
    return formula ? "\\texttt{" + LatexField(text) + "}" : LatexField(text);
  case TTableFormat::Html:
    return HtmlText(text);
  case TTableFormat::Markdown:
    return MarkdownField(text);
  default:
    return std::string(text);
  }
}

// Output gathered into pieces of FlushBytes; false once the sink refused.
class TBufferedSink {
public:
  explicit TBufferedSink(const TTextSink& sink) : FSink(sink) {}
  std::string Buffer;
  // Does nothing while fewer than 65536 bytes are waiting, so it is cheap to call after each row.
  // With always set, it sends what is left, even an empty piece when the last row has just been
  // flushed.
  bool Flush(bool always = false) {
    constexpr std::size_t FlushBytes = 1 << 16;
    if (!always && Buffer.size() < FlushBytes)
      return true;
    // The sink gets a view of Buffer, which is cleared right after the call, so a sink that keeps
    // text must copy it.
    const bool ok = FSink(Buffer);
    Buffer.clear();
    return ok;
  }

private:
  const TTextSink& FSink;
};

// The columns after the variables, their values read a 64-row word at a time.
class TValueSource {
public:
  virtual ~TValueSource() = default;
  virtual std::size_t Count() const = 0;
  virtual std::string_view Header(std::size_t column) const = 0;
  // Whether the headers are formulas: LaTeX then sets them in typewriter type, and JSON lists them
  // as "columns".
  virtual bool FormulaHeaders() const = 0;
  // Makes the rows of word readable.
  virtual void Load(std::uint64_t word) = 0;
  // 1 or 0, or -1 on a row where the function has no value.
  virtual int Cell(std::size_t column, std::uint64_t row) const = 0;
};

// Writes words [firstWord, firstWord + out.size()) of a column of values.
using TWordSource = std::function<void(std::uint64_t firstWord, std::span<std::uint64_t> out)>;

// The one result column, 4096 rows evaluated at a time.
class TResultSource final : public TValueSource {
public:
  TResultSource(const TWordSource& values, const TWordSource* undefined, std::uint64_t totalWords)
      : FValues(values), FUndefined(undefined), FTotalWords(totalWords) {}
  std::size_t Count() const override { return 1; }
  std::string_view Header(std::size_t) const override { return ResultHeader; }
  bool FormulaHeaders() const override { return false; }
  // Keeps a block of up to 64 words and refills it only when the word asked for lies outside.
  // FCount starts at 0, so the first call always fills.
  void Load(std::uint64_t word) override {
    if (word >= FFirst && word < FFirst + FCount)
      return;
    // Rounds down to the start of the block, which needs BlockWords to be a power of two: word 70
    // loads the block from word 64.
    FFirst = word & ~std::uint64_t{BlockWords - 1};
    // The last block may be short; a table of 16 words asks for 16, not 64, so the source is not
    // read past its end.
    FCount = static_cast<std::size_t>(std::min<std::uint64_t>(BlockWords, FTotalWords - FFirst));
    FValues(FFirst, std::span(FBlock).first(FCount));
    // The gaps are read over the same range as the values, so one index in Cell serves both.
    if (FUndefined != nullptr)
      (*FUndefined)(FFirst, std::span(FGaps).first(FCount));
  }
  int Cell(std::size_t, std::uint64_t row) const override {
    // row >> 6 is the row's word in the table, and FFirst turns it into a place in the block: with
    // FFirst 64, row 4500 is word 70, place 6, bit 20.
    const std::size_t at = static_cast<std::size_t>((row >> 6) - FFirst);
    // The gap is tested first, as the value bit of an undefined row carries no meaning here.
    if (FUndefined != nullptr && ((FGaps[at] >> (row & 63)) & 1))
      return -1;
    return static_cast<int>((FBlock[at] >> (row & 63)) & 1);
  }

private:
  static constexpr std::size_t BlockWords = 64;
  const TWordSource& FValues;
  const TWordSource* FUndefined;
  std::uint64_t FTotalWords, FFirst = 0;
  std::size_t FCount = 0;
  std::vector<std::uint64_t> FBlock = std::vector<std::uint64_t>(BlockWords);
  std::vector<std::uint64_t> FGaps = std::vector<std::uint64_t>(BlockWords);
};

class TSubformulaSource final : public TValueSource {
public:
  explicit TSubformulaSource(const TSubformulas& columns) : FColumns(columns) {}
  std::size_t Count() const override { return FColumns.ColumnCount(); }
  std::string_view Header(std::size_t column) const override { return FColumns.ColumnText(column); }
  bool FormulaHeaders() const override { return true; }
  // Evaluates afresh on each call and keeps a single word, so Cell answers only for rows of the
  // word loaded last; WriteTable calls it once per word.
  void Load(std::uint64_t word) override { FColumns.Evaluate(word, FNodeWords); }
  int Cell(std::size_t column, std::uint64_t row) const override {
    return static_cast<int>((FColumns.ColumnWord(column, FNodeWords) >> (row & 63)) & 1);
  }

private:
  const TSubformulas& FColumns;
  std::vector<std::uint64_t> FNodeWords;
};

// Values in text line up under their headers, a long formula's header
// taking no more than this.
constexpr std::size_t MaxTextWidth = 64;

std::size_t DigitCount(std::uint64_t number) { return std::to_string(number).size(); }

// Leaves the "rows" list open for WriteTable to fill and close. Long formula lists are flushed as
// they grow, so a false here means the sink refused.
bool JsonHeader(const TNames& names, const TValueSource& source, TBufferedSink& out) {
  out.Buffer = "{\"variables\": [";
  for (std::size_t i = 0; i < names.size(); ++i)
    out.Buffer += (i > 0 ? ", " : "") + JsonString(names[i]);
  out.Buffer += "], ";
  if (source.FormulaHeaders()) {
    out.Buffer += "\"columns\": [";
    for (std::size_t c = 0; c < source.Count(); ++c) {
      out.Buffer += (c > 0 ? ", " : "") + JsonString(source.Header(c));
      if (!out.Flush())
        return false;
    }
    out.Buffer += "], ";
  }
  out.Buffer += "\"rows\": [";
  return true;
}

// Writes the header row; widths gets the width of every cell but the last
// in text.
bool Header(const TNames& names, const TValueSource& source, TTableFormat format,
            std::size_t numberWidth, TBufferedSink& out, std::vector<std::size_t>& widths) {
  if (format == TTableFormat::Json)
    return JsonHeader(names, source, out);
  TRowShape shape = RowShape(format);
  const std::size_t cells = names.size() + source.Count() + (numberWidth > 0 ? 1 : 0);
  // The column specification for two variables, row numbers and one result is r|cc|c.
  if (format == TTableFormat::Latex)
    out.Buffer = "\\begin{tabular}{" + std::string(numberWidth > 0 ? "r|" : "") +
                 std::string(names.size(), 'c') + "|" + std::string(source.Count(), 'c') + "}\n";
  if (format == TTableFormat::Html) {
    out.Buffer = "<table>\n";
    shape = {"<tr><th>", "</th><th>", "</th></tr>\n"};
  }
  out.Buffer += shape.Open;
  auto cell = [&](std::string_view text, bool formula, std::size_t width) {
    // widths doubles as the mark of the first cell: it is empty until one is written, so it must
    // be filled for each format, not just for text.
    if (!widths.empty())
      out.Buffer += shape.Separator;
    out.Buffer += HeaderCell(text, format, formula);
    widths.push_back(std::max<std::size_t>(1, width));
    return out.Flush();
  };
  // The number sign is several bytes but one character wide, so the padding is numberWidth - 1
  // spaces rather than a count taken from its size.
  if (numberWidth > 0 &&
      !cell((format == TTableFormat::Text ? std::string(numberWidth - 1, ' ') : std::string()) +
                std::string(RowNumberHeader),
            false, numberWidth))
    return false;
  for (const std::string& name : names)
    if (!cell(name, false, name.size()))
      return false;
  for (std::size_t c = 0; c < source.Count(); ++c)
    if (!cell(source.Header(c), source.FormulaHeaders(),
              std::min(source.Header(c).size(), MaxTextWidth)))
      return false;
  // Empty widths tell WriteTable not to pad, which would put stray spaces into CSV and the other
  // formats.
  if (format != TTableFormat::Text)
    widths.clear();
  out.Buffer += shape.Close;
  // Markdown needs a delimiter row under the header with as many cells as the header has.
  if (format == TTableFormat::Markdown) {
    out.Buffer += "|";
    for (std::size_t i = 0; i < cells; ++i)
      out.Buffer += " --- |";
    out.Buffer += "\n";
  } else if (format == TTableFormat::Latex) {
    out.Buffer += "\\hline\n";
  }
  return true;
}

// The table of n variables with the source's columns after them.
bool WriteTable(std::int32_t n, TValueSource& source, const TNames& names, TTableFormat format,
                const TTextSink& sink, const TWorkControl& control,
                const TTableWriteOptions& options) {
  const TRowShape shape = RowShape(format);
  const bool json = format == TTableFormat::Json;
  const std::string_view trueWord = json ? "1" : options.TrueWord;
  const std::string_view falseWord = json ? "0" : options.FalseWord;
  // n must be below 64 for the shift. The header takes its columns from names and the rows take
  // theirs from n, so names must hold n entries.
  const std::uint64_t rows = std::uint64_t{1} << n;
  const std::uint64_t first = std::min(options.FirstRow, rows);
  // Clipping against rows - first keeps the sum from overflowing: with 8 rows, FirstRow 6 and
  // RowCount 5, rows 6 and 7 are written.
  const std::uint64_t last = first + std::min(options.RowCount.value_or(rows), rows - first);
  // last equals the greatest number printed, since numbers count from 1. A width of 0 means there
  // is no number column.
  const std::size_t numberWidth = options.RowNumbers && !json ? DigitCount(last) : 0;
  constexpr std::uint64_t ProgressRows = 4096;
  TBufferedSink out(sink);
  std::vector<std::size_t> widths;
  if (!Header(names, source, format, numberWidth, out, widths))
    return false;
  auto put = [&](std::string_view word, std::size_t& cell) {
    if (cell > 0)
      out.Buffer += shape.Separator;
    // Pads on the left to align right. The last cell gets no padding, and empty widths give none
    // at all; the min keeps a word longer than its column from wrapping the unsigned subtraction.
    if (cell + 1 < widths.size())
      out.Buffer.append(widths[cell] - std::min(word.size(), widths[cell]), ' ');
    out.Buffer += word;
    ++cell;
  };
  for (std::uint64_t row = first; row < last; ++row) {
    // Loads at the first row, which may lie inside a word, and then at each word boundary:
    // starting from row 100 it loads word 1, then word 2 at row 128.
    if (row == first || (row & 63) == 0) {
      if (control.Stopped())
        return false;
      // ProgressRows must stay a multiple of 64, or this test inside the word check would miss its
      // rows.
      if (control.Progress && row > first && (row & (ProgressRows - 1)) == 0)
        control.Progress(static_cast<double>(row - first) / static_cast<double>(last - first));
      source.Load(row >> 6);
    }
    if (json && row > first)
      out.Buffer += ", ";
    out.Buffer += shape.Open;
    std::size_t cell = 0;
    if (numberWidth > 0)
      put(std::to_string(row + 1), cell);
    // The first variable is the highest bit and changes slowest: for n = 3, row 5 reads 1, 0, 1.
    for (std::int32_t i = 0; i < n; ++i)
      put((row >> (n - 1 - i)) & 1 ? trueWord : falseWord, cell);
    for (std::size_t c = 0; c < source.Count(); ++c) {
      const int value = source.Cell(c, row);
      put(value < 0 ? (json ? "null" : "-") : value ? trueWord : falseWord, cell);
    }
    out.Buffer += shape.Close;
    if (!out.Flush())
      return false;
  }
  if (json)
    out.Buffer += "]}\n";
  else if (format == TTableFormat::Latex)
    out.Buffer += "\\end{tabular}\n";
  else if (format == TTableFormat::Html)
    out.Buffer += "</table>\n";
  // Sends the tail and the footer, which would otherwise stay in the buffer. Earlier returns skip
  // this, so a stopped table has no footer.
  return out.Flush(true);
}

// With Subformulas set, values and undefined are not read at all.
bool WriteTable(std::int32_t n, const TWordSource& values, const TWordSource* undefined,
                const TNames& names, TTableFormat format, const TTextSink& sink,
                const TWorkControl& control, const TTableWriteOptions& options) {
  if (options.Subformulas != nullptr) {
    TSubformulaSource source(*options.Subformulas);
    return WriteTable(n, source, names, format, sink, control, options);
  }
  // Below six variables the division gives 0, yet the rows still need one word: n = 3 has 8 rows
  // in 1 word, n = 10 has 16 words.
  const std::uint64_t totalWords = std::max<std::uint64_t>(1, (std::uint64_t{1} << n) / 64);
  TResultSource source(values, undefined, totalWords);
  return WriteTable(n, source, names, format, sink, control, options);
}

} // namespace

bool WriteTruthTable(const TBitSlicedProgram& program, const TNames& names, TTableFormat format,
                     const TTextSink& sink, const TWorkControl& control,
                     const TTableWriteOptions& options) {
  // The sources hold references to the caller's objects, which is enough because they are used
  // only until WriteTable returns.
  const TWordSource values = [&program](std::uint64_t first, std::span<std::uint64_t> out) {
    program.Evaluate(first, out);
  };
  return WriteTable(program.ColumnCount(), values, nullptr, names, format, sink, control, options);
}

bool WriteTruthTable(const TPartialFunction& f, const TNames& names, TTableFormat format,
                     const TTextSink& sink, const TWorkControl& control,
                     const TTableWriteOptions& options) {
  // Returns a reader over one of f's vectors, holding a reference to it, so that values and gaps
  // are copied by the same code. Each block asked for must lie within Words.
  auto copy = [](const TTruthVector& from) {
    return [&from](std::uint64_t first, std::span<std::uint64_t> out) {
      std::copy_n(from.Words.begin() + static_cast<std::ptrdiff_t>(first), out.size(), out.begin());
    };
  };
  const TWordSource values = copy(f.Values), undefined = copy(f.Undefined);
  return WriteTable(f.VariableCount(), values, &undefined, names, format, sink, control, options);
}

} // namespace qd
