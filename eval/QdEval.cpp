// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/QdEval.h"

namespace qd {

TEvaluator::TEvaluator(std::int32_t rowNumber, std::int32_t variableCount)
    : RowNumber(rowNumber), VariableCount(variableCount) {}

// The parser never leaves an operand empty; a hand-built tree might, and an
// empty operand counts as the false constant the parser would have put there.
void TEvaluator::Walk(const TExpression* node) {
  if (node != nullptr) {
    node->Accept(*this);
  } else {
    CurrentValue = false;
  }
}

// Both operands are always walked, Left first; no short-circuit.
void TEvaluator::VisitBinary(const TBinaryExpression& node) {
  Walk(node.Left.get());
  const bool left = CurrentValue;
  Walk(node.Right.get());
  const bool right = CurrentValue;
  switch (node.Operator) {
  case boOr:
    CurrentValue = left || right;
    break;
  case boAnd:
    CurrentValue = left && right;
    break;
  case boXor:
    CurrentValue = left != right;
    break;
  case boEqu:
    CurrentValue = left == right;
    break;
  case boImp:
    CurrentValue = !left || right; // Left is the antecedent
    break;
  case boNand:
    CurrentValue = !(left && right);
    break;
  case boNor:
    CurrentValue = !(left || right);
    break;
  default:
    CurrentValue = false; // no such operator: an empty region, as the combiner gives
    break;
  }
}

void TEvaluator::VisitUnary(const TUnaryExpression& node) {
  Walk(node.Operand.get());
  CurrentValue = !CurrentValue;
}

void TEvaluator::VisitConstant(const TConstantExpression& node) { CurrentValue = node.Value; }

void TEvaluator::VisitVariable(const TVariableExpression& node) {
  // In 64 bits, so that no index or count can overflow the subtraction.
  const std::int64_t bit =
      static_cast<std::int64_t>(VariableCount) - static_cast<std::int64_t>(node.Index) - 1;
  if (node.Index < 0 || bit < 0 || bit > 31) {
    CurrentValue = false;
    return;
  }
  CurrentValue = ((static_cast<std::uint32_t>(RowNumber) >> bit) & 1U) != 0;
}

} // namespace qd
