// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Measures an expression tree for drawing, into a table beside the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/QdCore.h"

namespace qd {

// One node's subtree: the columns it takes left and right of the node's own
// column, and its levels.
struct TNodeExtent {
  std::int32_t LeftWidth = 0, RightWidth = 0, Levels = 0;
};

// The extents of a tree's nodes in pre-order: a node, then its Left (or only)
// operand's subtree, then its Right operand's. A walk in the same order finds
// each node's entry by counting the nodes it has entered; a binary node's
// Left operand is the entry after its own, its Right operand the entry after
// the left subtree's last.
using TTreeLayout = std::vector<TNodeExtent>;

// Every binary node and every leaf takes a column of its own, in the order of
// the text; a negation stands above its operand and takes none. An empty
// operand (never made by the parser) is measured, and takes an entry, as the
// false constant the parser puts in place of a missing one.
TTreeLayout MeasureTree(const TExpression& tree);

// The walk behind MeasureTree: each walk appends the entries of the subtree
// it starts from.
class TTreeMetricsBuilder final : public TExpressionVisitor {
public:
  void VisitBinary(const TBinaryExpression& node) override;
  void VisitUnary(const TUnaryExpression& node) override;
  void VisitConstant(const TConstantExpression& node) override;
  void VisitVariable(const TVariableExpression& node) override;

  TTreeLayout Layout;

private:
  TNodeExtent Walk(const TExpression* node);
  std::size_t Enter();
};

} // namespace qd
