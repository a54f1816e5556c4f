// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdTableWriter.h"

#include <algorithm>
#include <vector>

#include "analysis/QdJson.h"

namespace qd {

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

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos)
    return text;
  std::string quoted = "\"";
  for (const char c : text)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string LatexField(const std::string& text) {
  std::string escaped;
  for (const char c : text)
    escaped += c == '_' ? std::string("\\_") : std::string(1, c);
  return escaped;
}

std::string HtmlField(const std::string& text) {
  std::string escaped;
  for (const char c : text)
    escaped += c == '&'   ? std::string("&amp;")
               : c == '<' ? std::string("&lt;")
               : c == '>' ? std::string("&gt;")
                          : std::string(1, c);
  return escaped;
}

std::string Header(const TNames& names, TTableFormat format, std::vector<std::size_t>& widths) {
  TRowShape shape = RowShape(format);
  std::vector<std::string> cells(names.begin(), names.end());
  cells.emplace_back(ResultHeader);
  std::string out;
  switch (format) {
  case TTableFormat::Json: {
    out = "{\"variables\": [";
    for (std::size_t i = 0; i < names.size(); ++i)
      out += (i > 0 ? ", " : "") + JsonString(names[i]);
    return out + "], \"rows\": [";
  }
  case TTableFormat::Latex:
    out = "\\begin{tabular}{" + std::string(names.size(), 'c') + "|c}\n";
    break;
  case TTableFormat::Html:
    out = "<table>\n";
    shape = {"<tr><th>", "</th><th>", "</th></tr>\n"};
    break;
  default:
    break;
  }
  out += shape.Open;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0)
      out += shape.Separator;
    std::string cell = format == TTableFormat::Csv     ? CsvField(cells[i])
                       : format == TTableFormat::Latex ? LatexField(cells[i])
                       : format == TTableFormat::Html  ? HtmlField(cells[i])
                                                       : cells[i];
    if (format == TTableFormat::Text) {
      // Values line up under the names: a cell is as wide as its header.
      widths.push_back(std::max<std::size_t>(1, i + 1 == cells.size() ? 1 : cell.size()));
    }
    out += cell;
  }
  out += shape.Close;
  if (format == TTableFormat::Markdown) {
    out += "|";
    for (std::size_t i = 0; i < cells.size(); ++i)
      out += " --- |";
    out += "\n";
  } else if (format == TTableFormat::Latex) {
    out += "\\hline\n";
  }
  return out;
}

// Writes words [firstWord, firstWord + out.size()) of a column of values.
using TWordSource = std::function<void(std::uint64_t firstWord, std::span<std::uint64_t> out)>;

// The table of n variables whose values come from values; the rows set in
// undefined, when given, have no value ("-", null in JSON).
bool WriteTable(std::int32_t n, const TWordSource& values, const TWordSource* undefined,
                const TNames& names, TTableFormat format, const TTextSink& sink,
                const TWorkControl& control, const TTableWriteOptions& options) {
  std::vector<std::size_t> widths;
  std::string buffer = Header(names, format, widths);
  const TRowShape shape = RowShape(format);
  const bool json = format == TTableFormat::Json;
  const std::string_view trueWord = json ? "1" : options.TrueWord;
  const std::string_view falseWord = json ? "0" : options.FalseWord;
  const std::uint64_t rows = std::uint64_t{1} << n;
  const std::uint64_t first = std::min(options.FirstRow, rows);
  const std::uint64_t last = first + std::min(options.RowCount.value_or(rows), rows - first);
  const std::uint64_t totalWords = std::max<std::uint64_t>(1, rows / 64);
  constexpr std::size_t FlushBytes = 1 << 16;
  constexpr std::size_t BlockWords = 64; // 4096 rows evaluated at a time
  constexpr std::uint64_t BlockRows = BlockWords * 64;
  std::vector<std::uint64_t> block(BlockWords), gaps(BlockWords);
  for (std::uint64_t row = first; row < last; ++row) {
    if (row == first || (row & (BlockRows - 1)) == 0) {
      if (control.Stopped())
        return false;
      if (control.Progress && row > first)
        control.Progress(static_cast<double>(row - first) / static_cast<double>(last - first));
      const std::uint64_t word = (row & ~(BlockRows - 1)) >> 6;
      const std::size_t count =
          static_cast<std::size_t>(std::min<std::uint64_t>(BlockWords, totalWords - word));
      values(word, std::span(block).first(count));
      if (undefined != nullptr)
        (*undefined)(word, std::span(gaps).first(count));
    }
    if (json && row > first)
      buffer += ", ";
    buffer += shape.Open;
    for (std::int32_t i = 0; i <= n; ++i) {
      if (i > 0)
        buffer += shape.Separator;
      const std::size_t at = (row >> 6) & (BlockWords - 1);
      const bool value = i < n ? (row >> (n - 1 - i)) & 1 : (block[at] >> (row & 63)) & 1;
      const bool gap = i == n && undefined != nullptr && ((gaps[at] >> (row & 63)) & 1);
      const std::string_view word = gap ? (json ? "null" : "-") : value ? trueWord : falseWord;
      if (format == TTableFormat::Text && i < n)
        buffer.append(widths[static_cast<std::size_t>(i)] -
                          std::min(word.size(), widths[static_cast<std::size_t>(i)]),
                      ' ');
      buffer += word;
    }
    buffer += shape.Close;
    if (buffer.size() >= FlushBytes) {
      if (!sink(buffer))
        return false;
      buffer.clear();
    }
  }
  if (json)
    buffer += "]}\n";
  else if (format == TTableFormat::Latex)
    buffer += "\\end{tabular}\n";
  else if (format == TTableFormat::Html)
    buffer += "</table>\n";
  return sink(buffer);
}

} // namespace

bool WriteTruthTable(const TBitSlicedProgram& program, const TNames& names, TTableFormat format,
                     const TTextSink& sink, const TWorkControl& control,
                     const TTableWriteOptions& options) {
  const TWordSource values = [&program](std::uint64_t first, std::span<std::uint64_t> out) {
    program.Evaluate(first, out);
  };
  return WriteTable(program.ColumnCount(), values, nullptr, names, format, sink, control, options);
}

bool WriteTruthTable(const TPartialFunction& f, const TNames& names, TTableFormat format,
                     const TTextSink& sink, const TWorkControl& control,
                     const TTableWriteOptions& options) {
  auto copy = [](const TTruthVector& from) {
    return [&from](std::uint64_t first, std::span<std::uint64_t> out) {
      std::copy_n(from.Words.begin() + static_cast<std::ptrdiff_t>(first), out.size(), out.begin());
    };
  };
  const TWordSource values = copy(f.Values), undefined = copy(f.Undefined);
  return WriteTable(f.VariableCount(), values, &undefined, names, format, sink, control, options);
}

} // namespace qd
