// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every walk of the deepest trees the parser builds stays on an 8 MB stack,
// under the sanitizers too: each visitor recurses once per level.
#include <gtest/gtest.h>

#include <string>

#include "eval/QdEval.h"
#include "parser/QdParser.h"
#include "tree/QdMetric.h"
#include "venn/QdCombiner.h"

namespace qd {
namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

struct TDeepCase {
  const char* name;
  std::string text;
};

class DeepTrees : public testing::TestWithParam<TDeepCase> {};

TEST_P(DeepTrees, EveryVisitorWalksTheWholeDepth) {
  TNames names;
  std::unique_ptr<TExpression> tree;
  std::string echo;
  ASSERT_TRUE(ParseExpression(GetParam().text, names, tree, nullptr, echo));
  EXPECT_EQ(MeasureTree(*tree).front().Levels, MaxNestingDepth);
  TEvaluator evaluator(0, static_cast<std::int32_t>(names.size()));
  tree->Accept(evaluator);
  TCircles circles(names.size(), TCircle{8, 8, 4, 0, 0});
  TPictureCombiner combiner(names, circles, 16, 16);
  tree->Accept(combiner);
  ASSERT_NE(combiner.Mask, nullptr);
  // All variables false at row 0; the region outside every disc agrees.
  EXPECT_EQ(combiner.Mask->Pixel(0, 0), !evaluator.CurrentValue);
  tree.reset(); // freeing recurses as deep
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeepTrees,
    testing::Values(TDeepCase{"Negations", Repeat("not ", MaxNestingDepth - 1) + "a"},
                    TDeepCase{"LeftChain", "a" + Repeat(" & b", MaxNestingDepth - 1)},
                    TDeepCase{"RightNested", Repeat("a | (", MaxNestingDepth - 2) + "a | b" +
                                                 Repeat(")", MaxNestingDepth - 2)},
                    TDeepCase{"NegatedRightNested",
                              "not " + Repeat("!(a -> ", MaxNestingDepth / 2 - 1) + "b" +
                                  Repeat(")", MaxNestingDepth / 2 - 1)}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace qd
