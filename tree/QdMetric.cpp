// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/QdMetric.h"

#include <algorithm>
#include <utility>

namespace qd {

namespace {

constexpr TNodeExtent Leaf{0, 0, 1};

} // namespace

TTreeLayout MeasureTree(const TExpression& tree) {
  TTreeMetricsBuilder builder;
  tree.Accept(builder);
  return std::move(builder.Layout);
}

// A node's entry is taken on the way down, so the table is in pre-order, and
// filled on the way up, once its operands are measured.
std::size_t TTreeMetricsBuilder::Enter() {
  Layout.emplace_back();
  return Layout.size() - 1;
}

QD_DEEP_RECURSION TNodeExtent TTreeMetricsBuilder::Walk(const TExpression* node) {
  const std::size_t at = Layout.size();
  if (node == nullptr)
    Layout.push_back(Leaf);
  else
    node->Accept(*this);
  return Layout[at];
}

QD_DEEP_RECURSION void TTreeMetricsBuilder::VisitBinary(const TBinaryExpression& node) {
  const std::size_t at = Enter();
  const TNodeExtent left = Walk(node.Left.get());
  const TNodeExtent right = Walk(node.Right.get());
  Layout[at] = {left.LeftWidth + left.RightWidth + 1, right.LeftWidth + right.RightWidth + 1,
                std::max(left.Levels, right.Levels) + 1};
}

QD_DEEP_RECURSION void TTreeMetricsBuilder::VisitUnary(const TUnaryExpression& node) {
  const std::size_t at = Enter();
  const TNodeExtent operand = Walk(node.Operand.get());
  Layout[at] = {operand.LeftWidth, operand.RightWidth, operand.Levels + 1};
}

void TTreeMetricsBuilder::VisitConstant(const TConstantExpression&) { Layout.push_back(Leaf); }

void TTreeMetricsBuilder::VisitVariable(const TVariableExpression&) { Layout.push_back(Leaf); }

} // namespace qd
