// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdClassify.h"

#include <bit>
#include <string>

#include "analysis/QdPopCount.h"

namespace qd {

// Finds, counts and prints rows of a truth table held in 64-bit words. Classify counts the true
// rows word by word and asks NextRow for the first true and first false row; the class follows
// from which of the two is missing. A row number carries the first variable in its highest used
// bit, an order that RowValues and RowBits both unpack.
std::string_view ClassText(TFunctionClass kind) {
  switch (kind) {
  case TFunctionClass::Tautology:
    return "тождественно истинна";
  case TFunctionClass::Contradiction:
    return "тождественно ложна";
  case TFunctionClass::Contingent:
    break;
  }
  return "выполнима и опровержима";
}

std::string_view ClassKey(TFunctionClass kind) {
  switch (kind) {
  case TFunctionClass::Tautology:
    return "tautology";
  case TFunctionClass::Contradiction:
    return "contradiction";
  case TFunctionClass::Contingent:
    break;
  }
  return "contingent";
}

std::optional<std::uint64_t> NextRow(const TTruthVector& f, std::uint64_t from, bool value) {
  const std::uint64_t valid = f.ValidBits();
  for (std::uint64_t w = from >> 6; w < f.Words.size(); ++w) {
    // Inverting a word also sets the bits past the last row when the table has fewer than 64 rows;
    // without the mask a tautology would seem to have a false row.
    std::uint64_t bits = (value ? f.Words[w] : ~f.Words[w]) & valid;
    // Only the starting word can hold rows before from: for from = 70 the search begins in word 1
    // and drops its bits 0 to 5.
    if (w == from >> 6)
      bits &= ~std::uint64_t{0} << (from & 63);
    if (bits != 0)
      return (w << 6) | static_cast<std::uint64_t>(std::countr_zero(bits));
  }
  return std::nullopt;
}

QD_POPCNT_CLONES TClassification Classify(const TTruthVector& f) {
  TClassification result;
  result.RowCount = f.RowCount();
  for (const std::uint64_t word : f.Words)
    result.TrueRows += static_cast<std::uint64_t>(std::popcount(word));
  result.FirstTrue = NextRow(f, 0, true);
  result.FirstFalse = NextRow(f, 0, false);
  if (!result.FirstFalse)
    result.Class = TFunctionClass::Tautology;
  else if (!result.FirstTrue)
    result.Class = TFunctionClass::Contradiction;
  return result;
}

std::vector<bool> RowValues(std::uint64_t row, std::int32_t variableCount) {
  std::vector<bool> values(static_cast<std::size_t>(variableCount));
  for (std::int32_t i = 0; i < variableCount; ++i)
    values[static_cast<std::size_t>(i)] = (row >> (variableCount - 1 - i)) & 1;
  return values;
}

std::string RowBits(std::uint64_t row, std::int32_t variableCount) {
  std::string bits;
  // Row 6 of three variables gives "110".
  for (std::int32_t i = variableCount - 1; i >= 0; --i)
    bits += (row >> i & 1) ? '1' : '0';
  return bits;
}

} // namespace qd
