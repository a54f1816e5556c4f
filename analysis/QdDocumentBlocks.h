// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A document as a list of blocks (headings, paragraphs, formulas, code and
// tables), written out whole as HTML, Markdown or LaTeX.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qd {

struct TBlock {
  enum class TKind : std::uint8_t { Title, Section, Paragraph, Formula, Code, Table };
  TKind Kind = TKind::Paragraph;
  // Plain text, escaped by the writer; but a formula's text is already
  // written for the document's format (in LaTeX: a math formula's body),
  // and code keeps its lines and their indents.
  std::string Text;
  std::vector<std::vector<std::string>> Cells; // a table's rows, the first its header
  std::string Align;                           // a table's columns: 'l' or 'c' each
};
using TBlocks = std::vector<TBlock>;

// A whole page, UTF-8, with its own style.
std::string HtmlDocument(const TBlocks& blocks);
// CommonMark with pipe tables.
std::string MarkdownDocument(const TBlocks& blocks);
// A whole article for pdfLaTeX with the T2A encoding and Russian babel.
std::string LatexDocument(const TBlocks& blocks);

} // namespace qd
