// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdDocumentBlocks.h"

#include "analysis/QdMarkup.h"

namespace qd {

namespace {

using TKind = TBlock::TKind;

// Columns past the end of Align are centred, so a table with an empty Align comes out centred
// throughout.
char AlignOf(const TBlock& table, std::size_t column) {
  return column < table.Align.size() ? table.Align[column] : 'c';
}

// The first Title block wins and later ones are ignored here. With none the result is empty, and
// the page still gets its title element, with no text.
std::string TitleOf(const TBlocks& blocks) {
  for (const TBlock& block : blocks)
    if (block.Kind == TKind::Title)
      return block.Text;
  return {};
}

// Each row is written at its own width, and a table without rows still gives an empty table
// element, where the Markdown and LaTeX writers give nothing.
std::string HtmlTable(const TBlock& table) {
  std::string out = "<table>\n";
  for (std::size_t r = 0; r < table.Cells.size(); ++r) {
    // Row 0 is the header, as in the other two writers.
    const char* cell = r == 0 ? "th" : "td";
    out += "<tr>";
    for (std::size_t c = 0; c < table.Cells[r].size(); ++c)
      out += std::string("<") + cell + (AlignOf(table, c) == 'l' ? " class=\"l\">" : ">") +
             HtmlText(table.Cells[r][c]) + "</" + cell + ">";
    out += "</tr>\n";
  }
  return out + "</table>\n";
}

// Text is escaped in each case, the formula's too, so that "<" and "&" can't be read as tags or
// entities. Only the table leaves the switch, and so the function returns on every path.
std::string HtmlBlock(const TBlock& block) {
  switch (block.Kind) {
  case TKind::Title:
    return "<h1>" + HtmlText(block.Text) + "</h1>\n";
  case TKind::Section:
    return "<h2>" + HtmlText(block.Text) + "</h2>\n";
  case TKind::Paragraph:
    return "<p>" + HtmlText(block.Text) + "</p>\n";
  case TKind::Formula:
    return "<p class=\"formula\"><code>" + HtmlText(block.Text) + "</code></p>\n";
  case TKind::Code:
    return "<pre>" + HtmlText(block.Text) + "</pre>\n";
  case TKind::Table:
    break;
  }
  return HtmlTable(block);
}

// Each cell brings its own closing bar after the one that opens the row, so {a, b} gives "| a | b
// |".
std::string MarkdownRow(const std::vector<std::string>& cells) {
  std::string out = "|";
  for (const std::string& cell : cells)
    out += " " + MarkdownText(cell) + " |";
  return out + "\n";
}

std::string MarkdownTable(const TBlock& table) {
  if (table.Cells.empty())
    return {};
  // The header row already ends in a line break, so the added bar opens the delimiter row on the
  // next line. A pipe table is recognised only with that row right under its header.
  std::string out = MarkdownRow(table.Cells[0]) + "|";
  // The delimiter row takes its width from the header, since the two must have the same number of
  // columns.
  for (std::size_t c = 0; c < table.Cells[0].size(); ++c)
    out += AlignOf(table, c) == 'l' ? " :-- |" : " :-: |";
  out += "\n";
  for (std::size_t r = 1; r < table.Cells.size(); ++r)
    out += MarkdownRow(table.Cells[r]);
  return out + "\n";
}

// A code span that no backtick in the text can close early.
std::string MarkdownCode(const std::string& text) {
  // The longer fence carries a space inside, so that text which begins or ends with a backtick
  // doesn't run into it. CommonMark strips one such space from each side when it renders the span.
  const std::string fence = text.find('`') == std::string::npos ? "`" : "`` ";
  const std::string close = fence == "`" ? "`" : " ``";
  return fence + text + close;
}

// The closing fence of a code block must start a line of its own. Empty text gets no line break,
// so its two fences follow each other directly.
std::string WithNewline(const std::string& text) {
  return text.empty() || text.back() == '\n' ? text : text + "\n";
}

// Each block ends in a blank line, without which two paragraphs in a row would be read as one.
std::string MarkdownBlock(const TBlock& block) {
  switch (block.Kind) {
  case TKind::Title:
    return "# " + MarkdownText(block.Text) + "\n\n";
  case TKind::Section:
    return "## " + MarkdownText(block.Text) + "\n\n";
  case TKind::Paragraph:
    return MarkdownText(block.Text) + "\n\n";
  case TKind::Formula:
    return MarkdownCode(block.Text) + "\n\n";
  case TKind::Code:
    // Code goes in unescaped, because Markdown shows the inside of a fence literally.
    return "```\n" + WithNewline(block.Text) + "```\n\n";
  case TKind::Table:
    break;
  }
  return MarkdownTable(block);
}

// A line break (\\) reads a following "[" as its optional argument.
std::string LatexCell(const std::string& text) {
  // The empty group stands between the line break and the bracket. The test is on the raw text,
  // and the group is added after escaping so that its braces stay LaTeX.
  return (!text.empty() && text.front() == '[' ? "{}" : "") + LatexText(text);
}

std::string LatexTable(const TBlock& table) {
  if (table.Cells.empty())
    return {};
  // The header row sets the columns: two cells with Align "lc" give "|l|c|". A later row may have
  // fewer cells but not more, or LaTeX stops at an extra alignment tab.
  std::string columns = "|";
  for (std::size_t c = 0; c < table.Cells[0].size(); ++c)
    columns += std::string(1, AlignOf(table, c)) + "|";
  // Narrowed to the line when wider, never widened.
  std::string out = "\\begin{center}\n\\resizebox{\\ifdim\\width>\\linewidth\\linewidth\\else"
                    "\\width\\fi}{!}{%\n\\begin{tabular}{" +
                    columns + "}\n\\hline\n";
  for (std::size_t r = 0; r < table.Cells.size(); ++r) {
    for (std::size_t c = 0; c < table.Cells[r].size(); ++c)
      out += (c > 0 ? " & " : "") + LatexCell(table.Cells[r][c]);
    // The header gets a rule under it at once, and the other rows share the one written after the
    // loop.
    out += r == 0 ? " \\\\\n\\hline\n" : " \\\\\n";
  }
  // The second brace after the tabular closes the last argument of the resizebox opened above.
  return out + "\\hline\n\\end{tabular}}\n\\end{center}\n\n";
}

// Each line in typewriter type, its indent kept, long lines broken at spaces.
std::string LatexCode(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  // A final line break adds no line: for "a\n" the start moves to 2, the size of the text, and the
  // loop ends.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(start, end - start);
    // Leading spaces are counted and replaced by a starred hspace, since TeX drops spaces at the
    // start of a line; four spaces become 4ex. A line of nothing but spaces, or an empty one,
    // becomes a small vertical gap. Only spaces count as indent, not tabs.
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos)
      out += "\\medskip\n";
    else
      out += "\\noindent" +
             (indent > 0 ? "\\hspace*{" + std::to_string(indent) + "ex}" : std::string()) +
             "\\texttt{" + LatexText(line.substr(indent)) + "}\\\\\n";
    start = end + 1;
  }
  return out + "\n";
}

// The starred headings carry no numbers. A formula goes in unescaped, because its text is already
// a math body; escaping it would print its commands as text.
std::string LatexBlock(const TBlock& block) {
  switch (block.Kind) {
  case TKind::Title:
    return "\\section*{" + LatexText(block.Text) + "}\n\n";
  case TKind::Section:
    return "\\subsection*{" + LatexText(block.Text) + "}\n\n";
  case TKind::Paragraph:
    return LatexText(block.Text) + "\n\n";
  case TKind::Formula:
    // Ragged, so that a long formula breaks after its signs without
    // stretching the spaces of its lines.
    return "{\\raggedright\\(" + block.Text + "\\)\\par}\n\n";
  case TKind::Code:
    return LatexCode(block.Text);
  case TKind::Table:
    break;
  }
  return LatexTable(block);
}

} // namespace

// The title appears twice, in the head for the browser and as a heading where its block stands.
// The "l" class in the style is the one the table cells use.
std::string HtmlDocument(const TBlocks& blocks) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<title>" +
                    HtmlText(TitleOf(blocks)) +
                    "</title>\n<style>\n"
                    "body { font-family: sans-serif; max-width: 60em; margin: 2em auto; "
                    "padding: 0 1em; line-height: 1.4; }\n"
                    "code, pre { font-family: \"Liberation Mono\", \"DejaVu Sans Mono\", "
                    "monospace; }\n"
                    ".formula code { overflow-wrap: anywhere; }\n"
                    "pre { white-space: pre-wrap; }\n"
                    "table { border-collapse: collapse; margin: 0.5em 0; }\n"
                    "th, td { border: 1px solid #999; padding: 2px 6px; text-align: center; }\n"
                    "th.l, td.l { text-align: left; }\n"
                    "</style>\n</head>\n<body>\n";
  for (const TBlock& block : blocks)
    out += HtmlBlock(block);
  return out + "</body>\n</html>\n";
}

std::string MarkdownDocument(const TBlocks& blocks) {
  std::string out;
  for (const TBlock& block : blocks)
    out += MarkdownBlock(block);
  return out;
}

// The table writer needs graphicx for its resizebox, and formulas may draw on the two ams
// packages. Paragraphs are set apart by space instead of an indent.
std::string LatexDocument(const TBlocks& blocks) {
  std::string out = "\\documentclass[a4paper,11pt]{article}\n"
                    "\\usepackage[T2A]{fontenc}\n"
                    "\\usepackage[utf8]{inputenc}\n"
                    "\\usepackage[russian]{babel}\n"
                    "\\usepackage{amsmath,amssymb}\n"
                    "\\usepackage{graphicx}\n"
                    "\\usepackage[margin=2cm]{geometry}\n"
                    "\\setlength{\\parindent}{0pt}\n"
                    "\\setlength{\\parskip}{0.5em}\n"
                    "\\begin{document}\n\n";
  for (const TBlock& block : blocks)
    out += LatexBlock(block);
  return out + "\\end{document}\n";
}

} // namespace qd
