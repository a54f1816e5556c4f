// The truth table written out as text, one writer per format, streamed so
// that a table of 2^30 rows is never held in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/QdTruthVector.h"

namespace qd {

enum class TTableFormat : std::uint8_t { Text, Csv, Tsv, Markdown, Latex, Json };

// "text", "csv", "tsv", "markdown", "latex", "json".
std::optional<TTableFormat> TableFormatByName(std::string_view name);

// Header of the value column, as the window's table has it.
inline constexpr std::string_view ResultHeader = "Результат";

// Takes the next piece of output; returns false to stop (a closed pipe).
using TTextSink = std::function<bool(std::string_view text)>;

// Writes the header, every row from first to last (values 0/1) and the
// footer. False when the sink refused more or the work was stopped.
bool WriteTruthTable(const TBitSlicedProgram& program, const TNames& names, TTableFormat format,
                     const TTextSink& sink, const TWorkControl& control = {});

} // namespace qd
