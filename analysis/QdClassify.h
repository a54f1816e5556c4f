// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a function is constant, and where it is true or false.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/QdTruthVector.h"

namespace qd {

enum class TFunctionClass : std::uint8_t { Tautology, Contradiction, Contingent };

// "тождественно истинна", "тождественно ложна", "выполнима и опровержима".
std::string_view ClassText(TFunctionClass kind);
// "tautology", "contradiction", "contingent".
std::string_view ClassKey(TFunctionClass kind);

struct TClassification {
  TFunctionClass Class = TFunctionClass::Contingent;
  std::uint64_t TrueRows = 0; // k of RowCount
  std::uint64_t RowCount = 1;
  std::optional<std::uint64_t> FirstTrue, FirstFalse;
};

TClassification Classify(const TTruthVector& f);

// First row at or after from where f has the value; none past the last row.
std::optional<std::uint64_t> NextRow(const TTruthVector& f, std::uint64_t from, bool value);

// The row's values, first variable first.
std::vector<bool> RowValues(std::uint64_t row, std::int32_t variableCount);

// The row's values as "0101", first variable first.
std::string RowBits(std::uint64_t row, std::int32_t variableCount);

} // namespace qd
