// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A function given by its values, as a course writes it: a vector of values
// ("0110 1001", "-" or "*" for an undefined row), the numbers of its true
// rows ("1,3,5,6", "Σm(1,3,5,6) d(2)") or its number; and the vector and
// number written back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/QdTruthVector.h"

namespace qd {

// Values holds the true rows, Undefined the rows with no value (never true
// in Values). Both have the same variable count.
struct TPartialFunction {
  TTruthVector Values;
  TTruthVector Undefined;

  explicit TPartialFunction(std::int32_t variableCount = 0)
      : Values(variableCount), Undefined(variableCount) {}
  std::int32_t VariableCount() const { return Values.VariableCount; }
  bool HasUndefined() const;
};

// The function's number is its vector read as a binary number, the first
// row the highest digit: (0110) is 6. Numbers are read and written up to
// this many variables (1024 digits of binary).
inline constexpr std::int32_t MaxNumberedVariables = 10;
// Reports write the vector out up to this many variables (a million values).
inline constexpr std::int32_t MaxWrittenVectorVariables = 20;

// a, b, …, z, then aa, ab, …: names the classic notation accepts.
TNames DefaultNames(std::int32_t variableCount);
// x1, x2, …, xn: as textbooks name them, in the extended notation only.
TNames IndexedNames(std::int32_t variableCount);

// The values as a string of 0, 1 and "-", row 0 first.
std::string VectorString(const TPartialFunction& f);
std::string VectorString(const TTruthVector& f);
// "f = (0110 1001)": grouped by 4 up to 16 values, by 8 beyond.
std::string VectorLine(const TPartialFunction& f);
std::string VectorLine(const TTruthVector& f);
// The number in decimal; empty past MaxNumberedVariables or with undefined rows.
std::optional<std::string> FunctionNumber(const TTruthVector& f);

// How a text was read.
enum class TValuesForm : std::uint8_t { Vector, Rows, Number };

// The function, or the first error with its 1-based character span (end
// exclusive) and a message in Russian.
struct TValuesParse {
  bool Ok = false;
  TPartialFunction Function;
  TValuesForm Form = TValuesForm::Vector;
  std::string Error;
  std::int32_t ErrorStart = 0, ErrorEnd = 0;
};

// Reads text; variableCount, when given, is n (the dialog's choice, the
// count of --names). The form is told by the text:
//   "Σm(…)", "∑m(…)", "m(…)" with an optional "d(…)" are row numbers;
//   "№N" or "#N" is a number;
//   text of only 0, 1, "-", "*" and separators is a vector — except, with n
//   given, single 0s and 1s whose count is not 2^n, which are numbers;
//   other digits make one number a function's number, several a row list.
// Spaces and commas separate; a vector may be written "f = (…)".
TValuesParse ParseFunctionValues(std::string_view text,
                                 std::optional<std::int32_t> variableCount = std::nullopt);

} // namespace qd
