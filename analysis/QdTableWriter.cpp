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

std::string Header(const TNames& names, TTableFormat format, std::vector<std::size_t>& widths) {
  const TRowShape shape = RowShape(format);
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
  default:
    break;
  }
  out += shape.Open;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0)
      out += shape.Separator;
    std::string cell = format == TTableFormat::Csv     ? CsvField(cells[i])
                       : format == TTableFormat::Latex ? LatexField(cells[i])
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

} // namespace

bool WriteTruthTable(const TBitSlicedProgram& program, const TNames& names, TTableFormat format,
                     const TTextSink& sink, const TWorkControl& control) {
  std::vector<std::size_t> widths;
  std::string buffer = Header(names, format, widths);
  const TRowShape shape = RowShape(format);
  const std::int32_t n = program.ColumnCount();
  const std::uint64_t rows = std::uint64_t{1} << n;
  constexpr std::size_t FlushBytes = 1 << 16;
  constexpr std::size_t BlockWords = 64; // 4096 rows evaluated at a time
  std::vector<std::uint64_t> values(BlockWords);
  for (std::uint64_t row = 0; row < rows; ++row) {
    if ((row & (BlockWords * 64 - 1)) == 0) {
      if (control.Stopped())
        return false;
      const std::uint64_t word = row >> 6;
      const std::size_t count = static_cast<std::size_t>(
          std::min<std::uint64_t>(BlockWords, std::max<std::uint64_t>(1, rows / 64) - word));
      program.Evaluate(word, std::span(values).first(count));
    }
    if (format == TTableFormat::Json && row > 0)
      buffer += ", ";
    buffer += shape.Open;
    for (std::int32_t i = 0; i <= n; ++i) {
      if (i > 0)
        buffer += shape.Separator;
      const bool value = i < n ? (row >> (n - 1 - i)) & 1
                               : (values[(row >> 6) & (BlockWords - 1)] >> (row & 63)) & 1;
      if (format == TTableFormat::Text && i < n)
        buffer.append(widths[static_cast<std::size_t>(i)] - 1, ' ');
      buffer += value ? '1' : '0';
    }
    buffer += shape.Close;
    if (buffer.size() >= FlushBytes) {
      if (!sink(buffer))
        return false;
      buffer.clear();
    }
  }
  if (format == TTableFormat::Json)
    buffer += "]}\n";
  else if (format == TTableFormat::Latex)
    buffer += "\\end{tabular}\n";
  return sink(buffer);
}

} // namespace qd
