// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Plain text made safe inside HTML, LaTeX and Markdown documents.
#pragma once

#include <string>
#include <string_view>

namespace qd {

// < > & " as entities.
std::string HtmlText(std::string_view text);
// LaTeX's special characters escaped, and the signs the program writes
// beyond ASCII and Cyrillic (→ × ✓ ✗ │ ¬ ∧ ∨ ⊕ ↔ ↑ ↓ …) as commands, so that
// the text sets with pdfLaTeX and the T2A encoding as well as with XeLaTeX.
std::string LatexText(std::string_view text);
// Text in a Markdown table cell or line: the characters Markdown would read
// as markup are escaped.
std::string MarkdownText(std::string_view text);

} // namespace qd
