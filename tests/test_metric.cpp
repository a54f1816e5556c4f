// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "parser/QdParser.h"
#include "tree/QdMetric.h"

namespace qd {
namespace {

// Checks MeasureTree, which returns one extent (left width, right width, levels) for each node of
// an expression tree, in pre-order. The table cases parse a text, pick a node with Follow, find
// its position in PreOrder's list and compare the layout entry at that same index, so both walks
// must count nodes alike. The MetricWalk tests check the entries against separately measured
// subtrees, then trees of great depth, and then operands that are null. Extents are compared as
// TFields arrays.
std::unique_ptr<TExpression> Parse(const std::string& text) {
  TNames names;
  std::unique_ptr<TExpression> tree;
  std::string echo;
  std::string error;
  const bool ok = ParseExpression(
      text, names, tree,
      [&error](const std::string& message, std::int32_t, std::int32_t) { error = message; }, echo);
  EXPECT_TRUE(ok) << text << ": " << error;
  return tree;
}

// Follows a path from the root: 'L' and 'R' into a binary node's operands,
// 'O' into a negation's operand.
const TExpression* Follow(const TExpression* node, const std::string& path) {
  for (const char step : path) {
    if (auto* binary = dynamic_cast<const TBinaryExpression*>(node)) {
      // Any step other than 'L' goes right here, and a negation takes any letter, so a mistyped
      // path can still land on a node.
      node = step == 'L' ? binary->Left.get() : binary->Right.get();
    } else if (auto* unary = dynamic_cast<const TUnaryExpression*>(node)) {
      node = unary->Operand.get();
    } else {
      // A path that runs on past a leaf gives null, which PreOrder never lists, so the table test
      // stops at its ASSERT_NE and prints the path.
      return nullptr;
    }
  }
  return node;
}

// Gathers every node of a tree in pre-order, the layout's order.
class TNodeCollector final : public TExpressionVisitor {
public:
  // Borrowed pointers into the visited tree, valid only while that tree lives.
  std::vector<const TExpression*> Nodes;
  void VisitBinary(const TBinaryExpression& node) override {
    // The node goes in before its operands, and left before right: "a & b & c" gives the root, a &
    // b, a, b, c. Both operands are dereferenced, so they must not be null.
    Nodes.push_back(&node);
    node.Left->Accept(*this);
    node.Right->Accept(*this);
  }
  void VisitUnary(const TUnaryExpression& node) override {
    Nodes.push_back(&node);
    node.Operand->Accept(*this);
  }
  void VisitConstant(const TConstantExpression& node) override { Nodes.push_back(&node); }
  void VisitVariable(const TVariableExpression& node) override { Nodes.push_back(&node); }
};

std::vector<const TExpression*> PreOrder(const TExpression& tree) {
  TNodeCollector collector;
  tree.Accept(collector);
  return collector.Nodes;
}

using TFields = std::array<std::int32_t, 3>; // LeftWidth, RightWidth, Levels

TFields FieldsOf(const TNodeExtent& extent) {
  return {extent.LeftWidth, extent.RightWidth, extent.Levels};
}

// Pre-order puts the root first, so the front entry measures the whole tree.
TFields RootFields(const TExpression& tree) { return FieldsOf(MeasureTree(tree).front()); }

struct TMetricCase {
  const char* Name;
  const char* Text;
  const char* Path;
  TFields Expected;
};

void PrintTo(const TMetricCase& c, std::ostream* os) { *os << c.Name; }

class MetricTable : public testing::TestWithParam<TMetricCase> {};

TEST_P(MetricTable, MeasuresTheNode) {
  const TMetricCase& c = GetParam();
  std::unique_ptr<TExpression> tree = Parse(c.Text);
  const TTreeLayout layout = MeasureTree(*tree);
  const std::vector<const TExpression*> nodes = PreOrder(*tree);
  // Checked before indexing: with equal sizes, a position found in nodes is also valid in layout.
  ASSERT_EQ(layout.size(), nodes.size());
  const auto at = std::find(nodes.begin(), nodes.end(), Follow(tree.get(), c.Path));
  ASSERT_NE(at, nodes.end()) << c.Path;
  EXPECT_EQ(FieldsOf(layout[static_cast<std::size_t>(at - nodes.begin())]), c.Expected)
      << c.Text << " at '" << c.Path << "'";
}

// A binary node's width on each side is that operand's left + right + 1, and its levels are one
// more than the deeper operand's. For UnevenDepths, b & c is {1, 1, 2}, the group around it {1, 3,
// 3}, and the root {1 + 3 + 1, 1, 4}.
INSTANTIATE_TEST_SUITE_P(
    Expressions, MetricTable,
    testing::Values(TMetricCase{"Variable", "a", "", {0, 0, 1}},
                    TMetricCase{"Constant", "true", "", {0, 0, 1}},
                    TMetricCase{"Negation", "not a", "", {0, 0, 2}},
                    TMetricCase{"Binary", "a & b", "", {1, 1, 2}},
                    TMetricCase{"LeftChainRoot", "a & b & c", "", {3, 1, 3}},
                    TMetricCase{"LeftChainLeft", "a & b & c", "L", {1, 1, 2}},
                    TMetricCase{"RightGroup", "a & (b | c)", "", {1, 3, 3}},
                    TMetricCase{"RightGroupRight", "a & (b | c)", "R", {1, 1, 2}},
                    TMetricCase{"NegatedBinary", "not (a & b)", "", {1, 1, 3}},
                    TMetricCase{"NegatedBinaryOperand", "not (a & b)", "O", {1, 1, 2}},
                    TMetricCase{"DoubleNegation", "not not true", "", {0, 0, 3}},
                    TMetricCase{"DoubleNegationInner", "not not true", "O", {0, 0, 2}},
                    // A negation takes no column: its parent counts only the operand's.
                    TMetricCase{"NegatedLeftOperand", "not a & b", "", {1, 1, 3}},
                    TMetricCase{"TwoGroups", "(a | b) & (c | not d)", "", {3, 3, 4}},
                    TMetricCase{"UnevenDepths", "(a | (b & c)) -> d", "", {5, 1, 4}}),
    [](const testing::TestParamInfo<TMetricCase>& info) { return std::string(info.param.Name); });

// Each node's entry is where a pre-order walk counts it, and holds what
// measuring that subtree alone gives.
TEST(MetricWalk, EveryEntryIsItsSubtreesMeasure) {
  std::unique_ptr<TExpression> tree = Parse("not (a | b) & (c -> (d xor not e)) = 0");
  const TTreeLayout layout = MeasureTree(*tree);
  const std::vector<const TExpression*> nodes = PreOrder(*tree);
  ASSERT_EQ(layout.size(), nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i)
    EXPECT_EQ(FieldsOf(layout[i]), RootFields(*nodes[i])) << "node " << i;
  // The whole drawing: 6 leaves and 5 binary nodes take 11 columns.
  EXPECT_EQ(layout[0].LeftWidth + layout[0].RightWidth + 1, 11);
}

TEST(MetricWalk, DeepTreesOfTenThousandLevels) {
  std::unique_ptr<TExpression> chain = NewVariable(0);
  for (int level = 0; level < 10000; ++level) {
    // The old chain becomes the left operand, so the depth grows on the left only.
    chain = NewBinary(boAnd, std::move(chain), NewVariable(1));
  }
  // 10,000 binary nodes and 10,001 leaves: 20,001 columns, the last one the root's right.
  EXPECT_EQ(RootFields(*chain), (TFields{19999, 1, 10001}));

  std::unique_ptr<TExpression> negations = NewVariable(0);
  for (int level = 0; level < 10000; ++level) {
    // Each negation adds a level and no width, so 10,000 of them over one leaf give 10,001 levels.
    negations = NewUnary(0, std::move(negations));
  }
  EXPECT_EQ(RootFields(*negations), (TFields{0, 0, 10001}));
}

TEST(MetricWalk, EmptyOperandIsMeasuredAsALeaf) {
  // In pre-order the entries are the root, its empty left operand, the negation and the negation's
  // empty operand. PreOrder cannot list this tree, so the indexes are written out below.
  std::unique_ptr<TExpression> tree = NewBinary(boOr, nullptr, NewUnary(0, nullptr));
  const TTreeLayout layout = MeasureTree(*tree);
  // Each empty operand takes a leaf's entry, as the false constant would.
  ASSERT_EQ(layout.size(), 4u);
  // The negation on the right has two levels, which makes three at the root.
  EXPECT_EQ(FieldsOf(layout[0]), (TFields{1, 1, 3}));
  EXPECT_EQ(FieldsOf(layout[1]), (TFields{0, 0, 1}));
  EXPECT_EQ(FieldsOf(layout[2]), (TFields{0, 0, 2}));
  EXPECT_EQ(FieldsOf(layout[3]), (TFields{0, 0, 1}));
}

} // namespace
} // namespace qd
