// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The subformulas of a formula as columns of its truth table, in the order a
// student works them out: operands before their operator, left to right.
// Variables are the table's own columns and make none; a subformula met
// again is the column of its first place; the last column is the whole
// formula, even when it is a lone variable or constant.
//
// Each column's text is the subformula written as the printer writes it,
// bracketed only where precedence needs, so the parser reads it back on its
// own. The formula is written once and every column's text is a span of it:
// a chain of ten thousand operators costs its own length, not the sum of its
// prefixes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/QdCore.h"

namespace qd {

class TSubformulas {
public:
  // The variable of index i is column i of a table of names.size() variables.
  TSubformulas(const TExpression& tree, const TNames& names);

  std::size_t ColumnCount() const { return FColumns.size(); }
  std::string_view ColumnText(std::size_t column) const;
  // The whole formula: the text of the last column.
  const std::string& Text() const { return FText; }
  // All column texts together, in bytes.
  std::uint64_t ColumnTextSize() const { return FColumnTextSize; }
  std::int32_t VariableCount() const { return FVariableCount; }
  // The distinct subtrees, variables and constants included: the words one
  // evaluation fills.
  std::size_t NodeCount() const { return FNodes.size(); }

  // The values of every subtree on the 64 rows of a word: rows 64 * word
  // to 64 * word + 63, row r at bit r % 64. Column c is ColumnWord(c, nodeWords).
  void Evaluate(std::uint64_t word, std::vector<std::uint64_t>& nodeWords) const;
  std::uint64_t ColumnWord(std::size_t column, std::span<const std::uint64_t> nodeWords) const {
    return nodeWords[static_cast<std::size_t>(FColumns[column].Node)];
  }

  // A subtree written down once: an operator code past the binary ones
  // stands for negation, a variable or a constant.
  struct TNode {
    std::uint8_t Op;
    std::int32_t Left, Right; // node numbers, or a variable's index or a constant's value
  };
  struct TColumn {
    std::size_t Start, Length; // in Text()
    std::int32_t Node;
  };

private:
  friend class TSubformulaWalker;
  std::vector<TNode> FNodes; // in post-order, operands first
  std::vector<TColumn> FColumns;
  std::string FText;
  std::uint64_t FColumnTextSize = 0;
  std::int32_t FVariableCount = 0;
};

// Reads the columns row by row, evaluating each word of 64 rows once: a view
// that paints a few rows of a table of 2^30 computes only those.
class TSubformulaCursor {
public:
  explicit TSubformulaCursor(const TSubformulas& columns) : FColumns(columns) {}
  bool Value(std::size_t column, std::uint64_t row);

private:
  const TSubformulas& FColumns;
  std::uint64_t FWord = ~std::uint64_t{0};
  std::vector<std::uint64_t> FNodeWords;
};

} // namespace qd
