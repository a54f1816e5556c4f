// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdValuesInput.h"

#include <algorithm>
#include <cctype>

#include "parser/QdParser.h"

namespace qd {

namespace {

// Counts the characters of UTF-8 text by leaving out continuation bytes (10xxxxxx): "Σ1" has 3
// bytes but 2 characters. Error spans are in characters, while string searches give bytes.
std::int32_t Characters(std::string_view text) {
  return static_cast<std::int32_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A text that is no formula is read as values when it starts as they do:
// with a digit, "Σ", "№", "#", "-", "*", "m(" or "d(", a bracket before a
// digit, or "f =".
bool LooksLikeValues(std::string_view text) {
  // Clamping to the size turns "nothing but blanks left" into an empty rest, where npos would make
  // substr throw.
  auto skip = [&](std::size_t from) {
    return std::min(text.find_first_not_of(" \t", from), text.size());
  };
  std::size_t at = skip(0);
  const std::size_t equals = text.find('=');
  // A leading letter with a "=" anywhere after it moves the test past the first "=", so "f(x, y) =
  // 0110" is judged by "0110".
  if (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])) &&
      equals != std::string_view::npos)
    at = skip(equals + 1);
  const std::string_view rest = text.substr(at);
  for (const std::string_view mark : {"Σ", "∑", "№", "#", "-", "*"})
    if (rest.starts_with(mark))
      return true;
  // From here on rest[0] exists.
  if (rest.empty())
    return false;
  const std::size_t next = skip(at + 1);
  const char after = next < text.size() ? text[next] : '\0';
  // "(0110" and "( -" pass, while "(a" does not and keeps the formula's error.
  if (rest[0] == '(')
    return std::isdigit(static_cast<unsigned char>(after)) || after == '-' || after == '*';
  // The letter alone is not enough, since it may be a variable; blanks before the bracket are
  // allowed.
  return std::isdigit(static_cast<unsigned char>(rest[0])) ||
         (std::string_view("mMdD").find(rest[0]) != std::string_view::npos && after == '(');
}

// Reads text as values and fills either Function or Error. Undefined rows are reported ahead of
// too many variables.
TSystemEntry FromValues(const std::string& text) {
  TSystemEntry entry;
  TValuesParse parsed = ParseFunctionValues(text);
  if (!parsed.Ok) {
    entry.Error = TInputError{parsed.Error, parsed.ErrorStart, parsed.ErrorEnd};
  } else if (parsed.Function.HasUndefined()) {
    // The byte position becomes a character span: "01-1" finds byte 2 and gives [3, 4). With
    // neither mark in the text, npos casts to -1 and the span is the first character.
    const auto first = static_cast<std::int32_t>(text.find_first_of("-*"));
    entry.Error = TInputError{"В системе у функции не может быть неопределённых строк: классы "
                              "Поста — классы всюду определённых функций",
                              first >= 0 ? Characters(text.substr(0, first)) + 1 : 1,
                              first >= 0 ? Characters(text.substr(0, first)) + 2 : 2};
  } else if (parsed.Function.VariableCount() > MaxSystemVariables) {
    entry.Error = TInputError{"В системе — функции не более чем " +
                                  std::to_string(MaxSystemVariables) + " переменных",
                              1, Characters(text) + 1};
  } else {
    // Values carry no variable names, so default ones are made, while parsed.Function is still
    // whole.
    entry.Function.Names = DefaultNames(parsed.Function.VariableCount());
    entry.Function.Values = std::move(parsed.Function.Values);
  }
  return entry;
}

// A piece of a name list that is one name of the notation, or why not.
std::optional<std::string> NameError(const std::string& piece, TSyntax syntax) {
  // A name must parse, consist of name characters and yield exactly one variable. The character
  // test rejects "(a)", which also parses to one name; the count rejects a constant. An empty
  // piece passes the character test, so the parse and the count must turn it away.
  const auto single = [&](TSyntax s) {
    const TParseResult parsed = ParseExpression(piece, TWithEcho::No, s);
    const bool word = std::all_of(piece.begin(), piece.end(), [&](char c) {
      return c == '_' || std::isalpha(static_cast<unsigned char>(c)) ||
             (s == TSyntax::Extended && std::isdigit(static_cast<unsigned char>(c)));
    });
    return parsed.Ok && word && parsed.Names.size() == 1;
  };
  if (single(syntax))
    return std::nullopt;
  // A second try in the extended notation only picks the better message: "x1" is still refused in
  // the classic one.
  if (syntax == TSyntax::Classic && single(TSyntax::Extended))
    return "«" + piece +
           "» — имя с индексом: такие имена читает расширенная запись (Формула → "
           "Расширенная запись, в командной строке --extended)";
  return "«" + piece + "» — не имя переменной: имя пишется латинскими буквами и «_»" +
         (syntax == TSyntax::Extended ? ", с индексом из цифр в конце (x1, x_2)," : "") +
         " и не совпадает со словами and, or, xor, not, equ, imp, true, false" +
         (syntax == TSyntax::Extended ? ", nand, nor" : "");
}

} // namespace

// Stops at the first bad or repeated name, with the names before it left in the result beside the
// error.
TNamesParse ParseNameList(const std::string& text, TSyntax syntax) {
  TNamesParse result;
  // start counts characters from 1 and from counts bytes from 0, and they advance together. In "a,
  // b" the second piece begins at character 3 and its name spans [4, 5).
  std::int32_t start = 1;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    std::string piece = text.substr(from, comma - from);
    const std::int32_t end = start + Characters(piece);
    // The span and the message name the name without the spaces around it.
    const std::size_t first = std::min(piece.find_first_not_of(' '), piece.size());
    const std::int32_t nameStart = start + static_cast<std::int32_t>(first);
    // For a piece of spaces only, first is the size and the count wraps to a huge number; substr
    // then starts at the end and gives an empty string.
    piece = piece.substr(first, piece.find_last_not_of(' ') + 1 - first);
    const std::int32_t nameEnd = nameStart + Characters(piece);
    if (const auto error = NameError(piece, syntax)) {
      // An empty name still gets a span one character wide: "a,,b" reports [3, 4).
      result.Error = TInputError{*error, nameStart, std::max(nameEnd, nameStart + 1)};
      return result;
    }
    // NameError has shown that this parse succeeds with one name, so index 0 exists.
    const std::string name = ParseExpression(piece, TWithEcho::No, syntax).Names[0];
    if (std::find(result.Names.begin(), result.Names.end(), name) != result.Names.end()) {
      result.Error = TInputError{"Имя " + name + " названо дважды", nameStart, nameEnd};
      return result;
    }
    result.Names.push_back(name);
    // Only a piece with no comma after it ends the list, so "a," goes round once more and fails on
    // the empty name.
    if (comma == text.size())
      return result;
    from = comma + 1;
    start = end + 1;
  }
}

TSystemEntry ReadSystemFunction(const std::string& text, TSyntax syntax) {
  TSystemEntry entry;
  TParseResult parsed = ParseExpression(text, TWithEcho::No, syntax);
  // The formula reading wins whenever it succeeds. Once the text looks like values, the error
  // shown is that of the values parser.
  if (!parsed.Ok && LooksLikeValues(text))
    return FromValues(text);
  if (!parsed.Ok) {
    entry.Error = TInputError{parsed.Error, parsed.ErrorStart, parsed.ErrorEnd};
    return entry;
  }
  const auto n = static_cast<std::int32_t>(parsed.Names.size());
  // Checked before the table is computed, which bounds it at 2^20 = 1048576 rows.
  if (n > MaxSystemVariables) {
    entry.Error = TInputError{"В системе — функции не более чем " +
                                  std::to_string(MaxSystemVariables) + " переменных",
                              1, Characters(text) + 1};
    return entry;
  }
  entry.Function.Values = *ComputeTruthVector(*parsed.Tree, n);
  entry.Function.Names = std::move(parsed.Names);
  return entry;
}

} // namespace qd
