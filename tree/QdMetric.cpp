#include "tree/QdMetric.h"

#include <algorithm>

namespace qd {

namespace {

struct TExtent {
  std::int32_t LeftWidth, RightWidth, Levels;
};

// An empty operand (never made by the parser) is measured as the false
// constant the parser puts in place of a missing one: a leaf.
TExtent Measure(TTreeMetricsBuilder& builder, TExpression* node) {
  if (node == nullptr) {
    return {0, 0, 1};
  }
  node->Accept(builder);
  return {node->LeftWidth, node->RightWidth, node->Levels};
}

void SetLeaf(TExpression& node) {
  node.LeftWidth = 0;
  node.RightWidth = 0;
  node.Levels = 1;
}

} // namespace

void TTreeMetricsBuilder::VisitBinary(TBinaryExpression& node) {
  const TExtent left = Measure(*this, node.Left.get());
  const TExtent right = Measure(*this, node.Right.get());
  node.LeftWidth = left.LeftWidth + left.RightWidth + 1;
  node.RightWidth = right.LeftWidth + right.RightWidth + 1;
  node.Levels = std::max(left.Levels, right.Levels) + 1;
}

void TTreeMetricsBuilder::VisitUnary(TUnaryExpression& node) {
  const TExtent operand = Measure(*this, node.Operand.get());
  node.LeftWidth = operand.LeftWidth;
  node.RightWidth = operand.RightWidth;
  node.Levels = operand.Levels + 1;
}

void TTreeMetricsBuilder::VisitConstant(TConstantExpression& node) { SetLeaf(node); }

void TTreeMetricsBuilder::VisitVariable(TVariableExpression& node) { SetLeaf(node); }

} // namespace qd
