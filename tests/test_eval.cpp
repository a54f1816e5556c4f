// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "ParseValid.h"
#include "eval/QdEval.h"
#include "parser/QdParser.h"

namespace qd {
namespace {

// Evaluates expression trees for a single truth-table row and checks the results against
// hand-written values. Each check goes through this helper, which makes a new TEvaluator for the
// row and variable count, sends it through the tree with Accept and then reads CurrentValue, so
// nothing carries over between rows. The table tests parse text first, while the others build
// nodes directly to reach indices, operators, missing operands and depths chosen by hand.
bool Evaluate(const TExpression& tree, std::int32_t row, std::int32_t variableCount) {
  TEvaluator evaluator(row, variableCount);
  tree.Accept(evaluator);
  return evaluator.CurrentValue;
}

// The value column of a whole truth table, row 0 first, as '0'/'1'.
struct TTableCase {
  const char* Name;
  const char* Text;
  const char* Values;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a case by name instead of
// dumping its bytes.
void PrintTo(const TTableCase& c, std::ostream* os) { *os << c.Name; }

class EvalTable : public testing::TestWithParam<TTableCase> {};

TEST_P(EvalTable, GivesTheTruthTable) {
  const TTableCase& c = GetParam();
  TParsed parsed = Parse(c.Text);
  const auto count = static_cast<std::int32_t>(parsed.Names.size());
  const std::string values = c.Values;
  // Stops the test before the loop indexes past the string. A repeated variable counts once, so "a
  // xor a" needs two values, and a formula without variables needs one.
  ASSERT_EQ(values.size(), std::size_t{1} << count) << "rows of " << c.Text;
  for (std::int32_t row = 0; row < (1 << count); ++row) {
    EXPECT_EQ(Evaluate(*parsed.Tree, row, count), values[static_cast<std::size_t>(row)] == '1')
        << c.Text << ", row " << row;
  }
}

// The generator at the end turns Name into part of the test name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Expressions, EvalTable,
    testing::Values(
        // a is bit 1, b bit 0: only row 2 (a true, b false) is false.
        TTableCase{"ImpLeftIsAntecedent", "a imp b", "1101"},
        // With the operands of the implication exchanged this would read 1101.
        TTableCase{"ImpNestedRight", "a or (b imp a)", "1011"},
        TTableCase{"FirstVariableIsHighBit", "a and not b", "0010"},
        TTableCase{"Or", "a | b", "0111"}, TTableCase{"And", "a & b", "0001"},
        TTableCase{"Xor", "a xor b", "0110"}, TTableCase{"Equ", "a equ b", "1001"},
        TTableCase{"XorSelf", "a xor a", "00"}, TTableCase{"EquSelf", "a equ a", "11"},
        // Only row 5 (bits 101) has a and c true and b false.
        TTableCase{"ThreeVariablesRowFive", "a & !b & c", "00000100"},
        TTableCase{"LastVariableChangesFastest", "c", "01"}, TTableCase{"True", "true", "1"},
        TTableCase{"False", "false", "0"}, TTableCase{"DoubleNegation", "not not a", "01"},
        TTableCase{"Tautology", "(a imp b) equ (not a or b)", "1111"}),
    [](const testing::TestParamInfo<TTableCase>& info) { return std::string(info.param.Name); });

// Variables read straight from the row number, including positions the
// truth table never reaches.
struct TBitCase {
  const char* Name;
  std::int32_t Index;
  std::int32_t VariableCount;
  std::int32_t Row;
  bool Expected;
};

void PrintTo(const TBitCase& c, std::ostream* os) { *os << c.Name; }

class EvalVariableBit : public testing::TestWithParam<TBitCase> {};

TEST_P(EvalVariableBit, ReadsTheMappedBit) {
  const TBitCase& c = GetParam();
  std::unique_ptr<TExpression> variable = NewVariable(c.Index);
  EXPECT_EQ(Evaluate(*variable, c.Row, c.VariableCount), c.Expected);
}

// A variable reads bit VariableCount - 1 - Index: index 0 of 2 reads bit 1, which is set in 0b10.
// Row -1 has all 32 bits set, so false there shows the position was rejected rather than read as a
// clear bit. With INT32_MIN and INT32_MAX that subtraction would not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Positions, EvalVariableBit,
    testing::Values(TBitCase{"FirstOfTwoIsBitOne", 0, 2, 0b10, true},
                    TBitCase{"SecondOfTwoIsBitZero", 1, 2, 0b10, false},
                    TBitCase{"BitsAtOrAboveCountIgnored", 1, 2, 0b1100, false},
                    TBitCase{"Bit31OfNegativeRow", 0, 32, INT32_MIN, true},
                    TBitCase{"Bit31Clear", 0, 32, INT32_MAX, false},
                    TBitCase{"LastOf32IsBitZero", 31, 32, 1, true},
                    TBitCase{"ThirtyThreeVariablesReadFalse", 0, 33, -1, false},
                    TBitCase{"IndexAtCountReadsFalse", 3, 3, -1, false},
                    TBitCase{"NegativeIndexReadsFalse", -1, 3, -1, false},
                    TBitCase{"HugeCountReadsFalse", 0, INT32_MAX, -1, false},
                    TBitCase{"ExtremeIndexReadsFalse", INT32_MIN, INT32_MAX, -1, false},
                    TBitCase{"NoVariablesReadsFalse", 0, 0, -1, false}),
    [](const testing::TestParamInfo<TBitCase>& info) { return std::string(info.param.Name); });

// A constant that counts how often it is walked.
class TCountingConstant final : public TExpression {
public:
  TCountingConstant(bool value, int& visits) : FConstant(value), FVisits(visits) {}
  // Accept is const, yet it can count because the reference member refers to an int outside the
  // node.
  void Accept(TExpressionVisitor& visitor) const override {
    ++FVisits;
    visitor.VisitConstant(FConstant);
  }

private:
  TConstantExpression FConstant;
  // The counter belongs to the caller and must outlive the node.
  int& FVisits;
};

TEST(EvalBinary, WalksBothOperandsOnceWhateverTheLeftValue) {
  // The first index is the operator's numeric value, so the rows must keep the enum's order from
  // boOr at 0 to boImp at 4. For example, expected[4][1][0] is true imp false, hence false.
  const bool expected[5][2][2] = {
      {{false, true}, {true, true}},   // or
      {{false, false}, {false, true}}, // and
      {{false, true}, {true, false}},  // xor
      {{true, false}, {false, true}},  // equ
      {{true, true}, {false, true}},   // imp
  };
  for (int op = boOr; op <= boImp; ++op) {
    for (int l = 0; l < 2; ++l) {
      for (int r = 0; r < 2; ++r) {
        int leftVisits = 0;
        int rightVisits = 0;
        std::unique_ptr<TExpression> tree =
            NewBinary(static_cast<TBinaryOperator>(op),
                      std::make_unique<TCountingConstant>(l != 0, leftVisits),
                      std::make_unique<TCountingConstant>(r != 0, rightVisits));
        EXPECT_EQ(Evaluate(*tree, 0, 0), expected[op][l][r]) << "op " << op << " " << l << r;
        EXPECT_EQ(leftVisits, 1) << "op " << op << " " << l << r;
        // Short-circuiting would leave this at 0 for false and x, or true or x.
        EXPECT_EQ(rightVisits, 1) << "op " << op << " " << l << r;
      }
    }
  }
}

TEST(EvalBinary, UnknownOperatorAndEmptyOperandsAreFalse) {
  // With two true operands, or, and, equ and imp would all give true, so false shows that 9 is not
  // taken for one of them.
  std::unique_ptr<TExpression> unknown =
      NewBinary(static_cast<TBinaryOperator>(9), NewConstant(true), NewConstant(true));
  EXPECT_FALSE(Evaluate(*unknown, 0, 0));
  // An empty antecedent is false, so the implication holds.
  std::unique_ptr<TExpression> emptyLeft = NewBinary(boImp, nullptr, NewConstant(false));
  EXPECT_TRUE(Evaluate(*emptyLeft, 0, 0));
  std::unique_ptr<TExpression> emptyOperand = NewUnary(0, nullptr);
  // The missing operand counts as false, and the negation turns it into true.
  EXPECT_TRUE(Evaluate(*emptyOperand, 0, 0));
}

TEST(EvalDeep, TenThousandLevelsEvaluate) {
  // a & (b & (a & (b & ...))) over two variables, and 10,000 negations of a.
  std::unique_ptr<TExpression> chain = NewVariable(1);
  // The chain grows outwards from b: level 0 wraps it with a, level 9999 puts b at the root.
  for (int level = 0; level < 10000; ++level) {
    chain = NewBinary(boAnd, NewVariable(level % 2), std::move(chain));
  }
  // Row 3 sets both variables, row 2 only a and row 1 only b, so either one being false must carry
  // up to the root.
  EXPECT_TRUE(Evaluate(*chain, 3, 2));
  EXPECT_FALSE(Evaluate(*chain, 2, 2));
  EXPECT_FALSE(Evaluate(*chain, 1, 2));

  std::unique_ptr<TExpression> negations = NewVariable(0);
  // An even number of negations cancels out, leaving the value of a; an odd count would swap both
  // expectations below.
  for (int level = 0; level < 10000; ++level) {
    negations = NewUnary(0, std::move(negations));
  }
  EXPECT_TRUE(Evaluate(*negations, 1, 1));
  EXPECT_FALSE(Evaluate(*negations, 0, 1));
}

} // namespace
} // namespace qd
