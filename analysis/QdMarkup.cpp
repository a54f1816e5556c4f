// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdMarkup.h"

#include <array>
#include <utility>

namespace qd {

namespace {

// Signs beyond ASCII that the program's texts hold, with the LaTeX that
// sets them in any engine; Cyrillic, «», — and … pass as they are.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> LatexSigns{{
    {"→", "\\ensuremath{\\to}"},
    {"×", "\\ensuremath{\\times}"},
    {"✓", "\\ensuremath{\\checkmark}"},
    {"✗", "\\ensuremath{\\times}"},
    {"│", "\\ensuremath{|}"},
    {"¬", "\\ensuremath{\\neg}"},
    {"∧", "\\ensuremath{\\land}"},
    {"∨", "\\ensuremath{\\lor}"},
    {"⊕", "\\ensuremath{\\oplus}"},
    {"↔", "\\ensuremath{\\leftrightarrow}"},
    {"≡", "\\ensuremath{\\equiv}"},
    {"↑", "\\ensuremath{\\uparrow}"},
    {"↓", "\\ensuremath{\\downarrow}"},
    {"Σ", "\\ensuremath{\\Sigma}"},
    {"·", "\\ensuremath{\\cdot}"},
    {"≠", "\\ensuremath{\\neq}"},
    {"–", "--"},
}};

// Works on one byte: each case is ASCII, so the bytes of a multi-byte UTF-8 character reach the
// default and pass unchanged, which keeps Cyrillic intact.
std::string LatexChar(char c) {
  switch (c) {
  case '\\':
    return "\\textbackslash{}";
  case '~':
  case '^':
    // \~ and \^ are accent commands; the empty group takes the accent, so "^a" becomes "\^{}a" and
    // the a stays plain.
    return std::string("\\") + c + "{}";
  case '|':
    return "\\textbar{}";
  case '<':
    return "\\textless{}";
  case '>':
    return "\\textgreater{}";
  case '&':
  case '%':
  case '$':
  case '#':
  case '_':
  case '{':
  case '}':
    return std::string("\\") + c;
  default:
    return std::string(1, c);
  }
}

} // namespace

// One pass over the input, so the & of an entity just written is not escaped again: "a<b" gives
// "a&lt;b".
std::string HtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '&':
      out += "&amp;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::string LatexText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool sign = false;
    // Signs go first, while their bytes are still together; the replacement skips LatexChar, which
    // would escape its backslash and braces. Near the end substr returns a shorter piece, which
    // simply fails to match.
    for (const auto& [from, to] : LatexSigns)
      if (text.substr(i, from.size()) == from) {
        out += to;
        i += from.size();
        sign = true;
        break;
      }
    if (!sign)
      out += LatexChar(text[i++]);
  }
  return out;
}

std::string MarkdownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // The backslash is in the set too, so one already in the text cannot cancel the escape added
    // here: "\*" becomes "\\\*".
    if (std::string_view("\\`*_[]<>|#").find(c) != std::string_view::npos)
      out += '\\';
    out += c;
  }
  return out;
}

} // namespace qd
