// Measures an expression tree for drawing: the layout fields of every node.
#pragma once

#include "core/QdCore.h"

namespace qd {

// Every binary node and every leaf takes a column of its own, in the order of
// the text; a negation stands above its operand and takes none. After a walk
// each node holds the columns its subtree takes left and right of its own
// column (LeftWidth, RightWidth) and the levels of its subtree (Levels).
// The walk is post-order, Left before Right, and overwrites all three fields
// of every node, so nothing from an earlier walk survives.
class TTreeMetricsBuilder final : public TExpressionVisitor {
public:
  void VisitBinary(TBinaryExpression& node) override;
  void VisitUnary(TUnaryExpression& node) override;
  void VisitConstant(TConstantExpression& node) override;
  void VisitVariable(TVariableExpression& node) override;
};

} // namespace qd
