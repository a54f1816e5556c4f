// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The truth table written out as text, one writer per format, streamed so
// that a table of 2^30 rows is never held in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/QdFunctionValues.h"
#include "analysis/QdSubformulas.h"
#include "analysis/QdTruthVector.h"

namespace qd {

// Html is for the clipboard only: the command line does not offer it.
enum class TTableFormat : std::uint8_t { Text, Csv, Tsv, Markdown, Latex, Json, Html };

// "text", "csv", "tsv", "markdown", "latex", "json".
std::optional<TTableFormat> TableFormatByName(std::string_view name);

// Header of the value column, as the window's table has it.
inline constexpr std::string_view ResultHeader = "Результат";

// Takes the next piece of output; returns false to stop (a closed pipe).
using TTextSink = std::function<bool(std::string_view text)>;

// Header of the column of row numbers.
inline constexpr std::string_view RowNumberHeader = "№";

// What to write and how values read; the defaults write every row as 0/1.
struct TTableWriteOptions {
  std::string_view TrueWord = "1", FalseWord = "0"; // JSON always has 1 and 0
  std::uint64_t FirstRow = 0;
  std::optional<std::uint64_t> RowCount; // to the last row when empty
  // A column per subformula in place of the result, the last the whole
  // formula; JSON lists their texts as "columns". Over the same names.
  const TSubformulas* Subformulas = nullptr;
  // A first column of row numbers counted from 1; not in JSON.
  bool RowNumbers = false;
};

// Writes the header, the rows asked for and the footer, reporting progress
// through control. False when the sink refused more or the work was stopped.
bool WriteTruthTable(const TBitSlicedProgram& program, const TNames& names, TTableFormat format,
                     const TTextSink& sink, const TWorkControl& control = {},
                     const TTableWriteOptions& options = {});
// The table of a function given by its values: an undefined row's value is
// "-" (null in JSON).
bool WriteTruthTable(const TPartialFunction& f, const TNames& names, TTableFormat format,
                     const TTextSink& sink, const TWorkControl& control = {},
                     const TTableWriteOptions& options = {});

} // namespace qd
