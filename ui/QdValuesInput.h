// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the dialog, the system window and the command line read besides
// formulas: a list of variable names, and a function of a system given as
// a formula or by its values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/QdCompleteness.h"
#include "analysis/QdFunctionValues.h"
#include "parser/QdParser.h"

namespace qd {

// Functions of a system are analysed by their tables, kept this small.
inline constexpr std::int32_t MaxSystemVariables = 20;

// An error with its 1-based character span, end exclusive.
struct TInputError {
  std::string Message;
  std::int32_t Start = 0, End = 0;
};

// "a, b, c": names the notation accepts, each once; the extended one also
// takes indexed names (x1, x_2).
struct TNamesParse {
  TNames Names;
  std::optional<TInputError> Error;
};
TNamesParse ParseNameList(const std::string& text, TSyntax syntax = TSyntax::Classic);

// A function of a system: a formula, or a vector, row list or number
// (which then needs no n: a number cannot be given here). Undefined rows
// are an error: Post's classes are of total functions.
struct TSystemEntry {
  TSystemFunction Function;
  std::optional<TInputError> Error;
};
TSystemEntry ReadSystemFunction(const std::string& text, TSyntax syntax = TSyntax::Classic);

} // namespace qd
