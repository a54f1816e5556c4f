// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Value of an expression tree for one assignment of its variables.
#pragma once

#include <cstdint>

#include "core/QdCore.h"

namespace qd {

// One walk per assignment. The assignment is a truth-table row number: the
// variable with index i is bit (VariableCount - i - 1) of RowNumber, so the
// first variable is the most significant of the VariableCount low bits.
//
// A variable whose bit position falls outside 0 to 31 (an index below 0 or at
// or above VariableCount, or more than 32 variables) reads as false, the value
// of a missing operand. Bit 31 is read from RowNumber as an unsigned pattern,
// so a negative RowNumber simply has its top bit set.
class TEvaluator final : public TExpressionVisitor {
public:
  TEvaluator(std::int32_t rowNumber, std::int32_t variableCount);

  void VisitBinary(const TBinaryExpression& node) override;
  void VisitUnary(const TUnaryExpression& node) override;
  void VisitConstant(const TConstantExpression& node) override;
  void VisitVariable(const TVariableExpression& node) override;

  // Results are read from the fields after the walk.
  std::int32_t RowNumber;
  bool CurrentValue = false;
  std::int32_t VariableCount;

private:
  void Walk(const TExpression* node);
};

} // namespace qd
