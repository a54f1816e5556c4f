// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Random formulas and an independent evaluator for the analysis tests.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ParseValid.h"
#include "analysis/QdEquivalence.h"
#include "analysis/QdTruthVector.h"

namespace qd {

// A random formula over the first `variables` of a..z (each used at least
// once when size allows), with every operator of the syntax.
inline std::string RandomFormula(std::mt19937& random, std::int32_t variables, std::int32_t nodes) {
  auto name = [&](std::int32_t i) { return std::string(1, static_cast<char>('a' + i)); };
  std::vector<std::string> parts;
  for (std::int32_t i = 0; i < variables; ++i)
    parts.push_back(name(i));
  std::uniform_int_distribution<std::int32_t> pick(0, std::max(0, variables - 1));
  while (static_cast<std::int32_t>(parts.size()) < nodes)
    parts.push_back(variables == 0 || random() % 9 == 0 ? (random() % 2 ? "1" : "0")
                                                        : name(pick(random)));
  std::shuffle(parts.begin(), parts.end(), random);
  static const char* const Ops[] = {" & ", " | ", " xor ", " -> ", " = ", " and ", " or "};
  while (parts.size() > 1) {
    const std::size_t i = random() % (parts.size() - 1);
    std::string joined = "(" + parts[i] + Ops[random() % 7] + parts[i + 1] + ")";
    if (random() % 4 == 0)
      joined = "!" + joined;
    parts[i] = joined;
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  return parts.empty() ? std::string("0") : parts[0];
}

// The value of a tree under an assignment of any length, by direct recursion.
class TReferenceEvaluator final : public TExpressionVisitor {
public:
  explicit TReferenceEvaluator(std::vector<bool> values) : FValues(std::move(values)) {}
  bool Value = false;
  void VisitBinary(const TBinaryExpression& node) override {
    node.Left->Accept(*this);
    const bool a = Value;
    node.Right->Accept(*this);
    const bool b = Value;
    switch (node.Operator) {
    case boOr:
      Value = a || b;
      break;
    case boAnd:
      Value = a && b;
      break;
    case boXor:
      Value = a != b;
      break;
    case boEqu:
      Value = a == b;
      break;
    case boImp:
      Value = !a || b;
      break;
    case boNand:
      Value = !(a && b);
      break;
    case boNor:
      Value = !(a || b);
      break;
    }
  }
  void VisitUnary(const TUnaryExpression& node) override {
    node.Operand->Accept(*this);
    Value = !Value;
  }
  void VisitConstant(const TConstantExpression& node) override { Value = node.Value; }
  void VisitVariable(const TVariableExpression& node) override {
    Value = FValues[static_cast<std::size_t>(node.Index)];
  }

private:
  std::vector<bool> FValues;
};

inline std::vector<bool> RowValues(std::uint64_t row, std::size_t n) {
  std::vector<bool> values(n);
  for (std::size_t i = 0; i < n; ++i)
    values[i] = (row >> (n - 1 - i)) & 1;
  return values;
}

inline bool ReferenceValue(const TExpression& tree, std::vector<bool> values) {
  TReferenceEvaluator evaluator(std::move(values));
  tree.Accept(evaluator);
  return evaluator.Value;
}

// The truth vector of a text over the given table columns: the text may use
// fewer of them, in any order, but no other name.
inline TTruthVector VectorOver(const std::string& text, const TNames& columns) {
  TParsed parsed = Parse(text);
  const TNameUnion names = UniteNames(columns, parsed.Names);
  EXPECT_EQ(names.Names.size(), columns.size()) << text << " uses a name outside the table";
  const TBitSlicedProgram program(*parsed.Tree, static_cast<std::int32_t>(columns.size()),
                                  names.SecondColumns);
  return *ComputeTruthVector(program);
}

} // namespace qd
