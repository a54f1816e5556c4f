// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdSubformulas.h"

#include <array>
#include <unordered_map>

#include "analysis/QdTruthVector.h"
#include "core/QdBinding.h"

namespace qd {

namespace {

constexpr std::uint8_t OpNot = LastBinaryOperator + 1;
constexpr std::uint8_t OpVariable = OpNot + 1;
constexpr std::uint8_t OpConstant = OpNot + 2;

// The printer's levels, so a column reads as the printed formula does;
// negation, variables and constants bind tightest.
using TLevel = TBindingLevel;
constexpr TLevel LevelOf(std::uint8_t op) {
  return op <= LastBinaryOperator ? BindingLevel(static_cast<TBinaryOperator>(op)) : lvNot;
}

// A node's kind and operands, read without walking below it.
struct TNodeReader final : TExpressionVisitor {
  std::uint8_t Op = OpConstant;
  const TExpression* Left = nullptr;
  const TExpression* Right = nullptr;
  std::int32_t Argument = 0;

  void VisitBinary(const TBinaryExpression& node) override {
    // An unknown code is false to the evaluator: written as the constant.
    Op = node.Operator <= LastBinaryOperator ? std::uint8_t{node.Operator} : OpConstant;
    Left = node.Left.get();
    Right = node.Right.get();
  }
  void VisitUnary(const TUnaryExpression& node) override {
    Op = OpNot;
    Left = node.Operand.get();
  }
  void VisitConstant(const TConstantExpression& node) override {
    Op = OpConstant;
    Argument = node.Value ? 1 : 0;
  }
  void VisitVariable(const TVariableExpression& node) override {
    Op = OpVariable;
    Argument = node.Index;
  }
};

struct TNodeKey {
  std::uint8_t Op;
  std::int32_t Left, Right;
  bool operator==(const TNodeKey&) const = default;
};

struct TNodeKeyHash {
  std::size_t operator()(const TNodeKey& key) const {
    const std::uint64_t packed = (std::uint64_t{static_cast<std::uint32_t>(key.Left)} << 32) ^
                                 static_cast<std::uint32_t>(key.Right) ^
                                 (std::uint64_t{key.Op} << 56);
    return std::hash<std::uint64_t>{}(packed * 0x9E3779B97F4A7C15ull);
  }
};

constexpr std::array<std::string_view, 7> Symbols = {" | ",  " & ",    " xor ", " = ",
                                                     " -> ", " nand ", " nor "};

} // namespace

// Writes the formula as the printer does, numbering each distinct subtree
// the first time it is finished.
class TSubformulaWalker {
public:
  TSubformulaWalker(TSubformulas& out, const TNames& names) : FOut(out), FNames(names) {}

  QD_DEEP_RECURSION std::int32_t Walk(const TExpression* node) {
    const std::size_t start = FOut.FText.size();
    if (node == nullptr)
      return Leaf(OpConstant, 0, start);
    TNodeReader reader;
    node->Accept(reader);
    if (reader.Op == OpVariable)
      return Variable(reader.Argument, start);
    if (reader.Op == OpConstant)
      return Leaf(OpConstant, reader.Argument, start);
    if (reader.Op == OpNot) {
      FOut.FText += '!';
      return Intern({OpNot, Operand(reader.Left, lvNot), 0}, start);
    }
    const TLevel level = LevelOf(reader.Op);
    // And, or and xor chain to the left; the other levels do not chain.
    const bool chains = level == lvOr || level == lvAnd;
    const std::int32_t left = Operand(reader.Left, chains ? level : static_cast<TLevel>(level + 1));
    FOut.FText += Symbols[reader.Op];
    const std::int32_t right = Operand(reader.Right, static_cast<TLevel>(level + 1));
    return Intern({reader.Op, left, right}, start);
  }

  void AddColumn(std::size_t start, std::int32_t node) {
    const std::size_t length = FOut.FText.size() - start;
    FOut.FColumns.push_back({start, length, node});
    FOut.FColumnTextSize += length;
  }

private:
  // An operand binding looser than least goes in brackets.
  QD_DEEP_RECURSION std::int32_t Operand(const TExpression* node, TLevel least) {
    TNodeReader reader;
    if (node != nullptr)
      node->Accept(reader);
    const bool bracketed = node != nullptr && LevelOf(reader.Op) < least;
    if (bracketed)
      FOut.FText += '(';
    const std::int32_t id = Walk(node);
    if (bracketed)
      FOut.FText += ')';
    return id;
  }

  // A variable outside the names reads as false and is written as 0.
  std::int32_t Variable(std::int32_t index, std::size_t start) {
    if (index < 0 || static_cast<std::size_t>(index) >= FNames.size())
      return Leaf(OpConstant, 0, start);
    FOut.FText += FNames[static_cast<std::size_t>(index)];
    return Intern({OpVariable, index, 0}, start);
  }

  std::int32_t Leaf(std::uint8_t op, std::int32_t value, std::size_t start) {
    FOut.FText += value != 0 ? '1' : '0';
    return Intern({op, value, 0}, start);
  }

  // The number of the subtree just written from start; a new operator's
  // subtree also becomes a column.
  std::int32_t Intern(TNodeKey key, std::size_t start) {
    const auto [at, added] = FIds.try_emplace(key, static_cast<std::int32_t>(FOut.FNodes.size()));
    if (!added)
      return at->second;
    FOut.FNodes.push_back({key.Op, key.Left, key.Right});
    if (key.Op <= OpNot)
      AddColumn(start, at->second);
    return at->second;
  }

  TSubformulas& FOut;
  const TNames& FNames;
  std::unordered_map<TNodeKey, std::int32_t, TNodeKeyHash> FIds;
};

TSubformulas::TSubformulas(const TExpression& tree, const TNames& names)
    : FVariableCount(static_cast<std::int32_t>(names.size())) {
  TSubformulaWalker walker(*this, names);
  const std::int32_t root = walker.Walk(&tree);
  // A lone variable or constant is still the formula's own column.
  if (FColumns.empty() || FColumns.back().Node != root)
    walker.AddColumn(0, root);
}

std::string_view TSubformulas::ColumnText(std::size_t column) const {
  return std::string_view(FText).substr(FColumns[column].Start, FColumns[column].Length);
}

namespace {

// The pattern of the variable at bit position bit of the row number within
// the word; a bit past the 32 the evaluator reads is false.
std::uint64_t VariableWord(std::int64_t bit, std::uint64_t word) {
  if (bit < 0 || bit > 31)
    return 0;
  if (bit < 6)
    return ColumnPatterns[bit];
  return ((word >> (bit - 6)) & 1) != 0 ? ~std::uint64_t{0} : 0;
}

std::uint64_t BinaryWord(std::uint8_t op, std::uint64_t l, std::uint64_t r) {
  switch (op) {
  case boOr:
    return l | r;
  case boAnd:
    return l & r;
  case boXor:
    return l ^ r;
  case boEqu:
    return ~(l ^ r);
  case boImp:
    return ~l | r;
  case boNand:
    return ~(l & r);
  default: // boNor
    return ~(l | r);
  }
}

} // namespace

void TSubformulas::Evaluate(std::uint64_t word, std::vector<std::uint64_t>& nodeWords) const {
  nodeWords.resize(FNodes.size());
  for (std::size_t i = 0; i < FNodes.size(); ++i) {
    const TNode& node = FNodes[i];
    const auto l = static_cast<std::size_t>(node.Left), r = static_cast<std::size_t>(node.Right);
    switch (node.Op) {
    case OpVariable:
      nodeWords[i] = VariableWord(std::int64_t{FVariableCount} - node.Left - 1, word);
      break;
    case OpConstant:
      nodeWords[i] = node.Left != 0 ? ~std::uint64_t{0} : 0;
      break;
    case OpNot:
      nodeWords[i] = ~nodeWords[l];
      break;
    default:
      nodeWords[i] = BinaryWord(node.Op, nodeWords[l], nodeWords[r]);
    }
  }
}

bool TSubformulaCursor::Value(std::size_t column, std::uint64_t row) {
  if (row >> 6 != FWord) {
    FWord = row >> 6;
    FColumns.Evaluate(FWord, FNodeWords);
  }
  return (FColumns.ColumnWord(column, FNodeWords) >> (row & 63)) & 1;
}

} // namespace qd
