// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The value of an expression on every row of its truth table, as packed bits.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/QdCore.h"

namespace qd {

// Within one 64-row word, the rows where bit p of the row number is set
// (p < 6): the pattern of the variable that bit stands for.
inline constexpr std::uint64_t ColumnPatterns[6] = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull,
                                                    0xF0F0F0F0F0F0F0F0ull, 0xFF00FF00FF00FF00ull,
                                                    0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};

// Largest table the analysis builds: 2^30 rows are 128 MB of bits.
inline constexpr std::int32_t MaxTableVariables = 30;

// Row r is the assignment in which variable i has the value of bit
// (VariableCount - 1 - i) of r, so the first variable is the most significant,
// as the truth table and the evaluator read it. Row r is bit (r % 64) of
// Words[r / 64]; a table of fewer than 64 rows keeps its unused bits 0.
struct TTruthVector {
  std::int32_t VariableCount = 0;
  std::vector<std::uint64_t> Words;

  std::uint64_t RowCount() const { return std::uint64_t{1} << VariableCount; }
  bool Row(std::uint64_t row) const { return (Words[row >> 6] >> (row & 63)) & 1; }
  void SetRow(std::uint64_t row, bool value);
  // Mask of the bits of a word that are rows of the table (all but tiny tables: all ones).
  std::uint64_t ValidBits() const;

  explicit TTruthVector(std::int32_t variableCount = 0);
};

// Fraction of the work done, 0 to 1; called only on the thread that asked for the work.
using TProgress = std::function<void(double fraction)>;

// Stop and progress for long work; both may be left empty.
struct TWorkControl {
  const std::atomic<bool>* Stop = nullptr;
  TProgress Progress;
  bool Stopped() const { return Stop != nullptr && Stop->load(std::memory_order_relaxed); }
};

// Sets words to count zeros, taking the memory a chunk at a time and looking
// at the stop flag between chunks: fresh memory costs a page fault every
// 4 KB, which on some systems adds up to half a second for the largest table.
// False when stopped.
bool AssignZeros(std::vector<std::uint64_t>& words, std::size_t count, const TWorkControl& control);

// A table of zeros, its memory taken as by AssignZeros; empty when stopped.
std::optional<TTruthVector> ZeroTruthVector(std::int32_t variableCount,
                                            const TWorkControl& control);

// The tree compiled once into a straight-line program over 64-row words, so
// any range of the table can be computed without walking the tree per row.
// Column maps variable index -> column of the table, which lets two
// expressions be compared over the union of their names.
class TBitSlicedProgram {
public:
  // columns: the column of each variable index (identity when empty);
  // columnCount: the table's variable count, at most MaxTableVariables.
  TBitSlicedProgram(const TExpression& tree, std::int32_t columnCount,
                    std::span<const std::int32_t> columns = {});
  ~TBitSlicedProgram();
  TBitSlicedProgram(const TBitSlicedProgram&) = delete;
  TBitSlicedProgram& operator=(const TBitSlicedProgram&) = delete;

  std::int32_t ColumnCount() const;
  // Writes the words [firstWord, firstWord + out.size()) of the table.
  void Evaluate(std::uint64_t firstWord, std::span<std::uint64_t> out) const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// Runs work(part) for each part in [0, parts), on every core (up to four),
// checking the stop flag between parts; progress is the share of parts done.
// False when stopped.
bool ForEachPart(std::uint64_t parts, const TWorkControl& control,
                 const std::function<void(std::uint64_t part)>& work);

// Runs work over the words [0, totalWords) in chunks, as ForEachPart.
bool ForEachChunk(std::uint64_t totalWords, const TWorkControl& control,
                  const std::function<void(std::uint64_t firstWord, std::size_t count)>& work);

// The whole table, on both cores when it is large. Empty when stopped.
std::optional<TTruthVector> ComputeTruthVector(const TBitSlicedProgram& program,
                                               const TWorkControl& control = {});
std::optional<TTruthVector> ComputeTruthVector(const TExpression& tree, std::int32_t variableCount,
                                               const TWorkControl& control = {});

} // namespace qd
