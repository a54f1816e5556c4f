// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdBasisFormula.h"

namespace qd {

namespace {

// Binding strength in the extended notation: the larger binds tighter.
enum TLevel : std::uint8_t { lvImp, lvStroke, lvOr, lvAnd, lvNot };

// Variables and constants share the top level with negation through the default, so they stay
// without brackets everywhere. Or and xor share a level, as do the two strokes.
TLevel LevelOf(TFormulaOp op) {
  switch (op) {
  case foImp:
    return lvImp;
  case foNand:
  case foNor:
    return lvStroke;
  case foOr:
  case foXor:
    return lvOr;
  case foAnd:
    return lvAnd;
  default:
    return lvNot;
  }
}

// The default stands for nor alone: Write returns before this call for variables, constants and
// negations.
const char* Sign(TFormulaOp op) {
  switch (op) {
  case foAnd:
    return " & ";
  case foOr:
    return " | ";
  case foXor:
    return " xor ";
  case foImp:
    return " -> ";
  case foNand:
    return " nand ";
  default:
    return " nor ";
  }
}

// Builds the text in one walk from left to right, appending to Text. A shared node is written
// again at each place it stands. The names are held by reference and must outlive the writer.
class TAsciiWriter {
public:
  explicit TAsciiWriter(const TNames& names) : FNames(names) {}
  std::string Text;

  QD_DEEP_RECURSION void Write(const TFormulaNode& node) {
    switch (node.Op) {
    case foVariable:
      Text += FNames[static_cast<std::size_t>(node.Variable)];
      return;
    case foOne:
    case foZero:
      Text += node.Op == foOne ? '1' : '0';
      return;
    case foNot:
      Text += '!';
      Operand(*node.Left, lvNot);
      return;
    default:
      break;
    }
    const TLevel level = LevelOf(node.Op);
    // And, or and xor chain to the left; implication and the strokes do not.
    const bool chains = level == lvOr || level == lvAnd;
    // A left operand of the same level stays bare only in a chaining operator: (a & b) & c prints
    // as a & b & c, while (a -> b) -> c keeps its brackets.
    Operand(*node.Left, chains ? level : static_cast<TLevel>(level + 1));
    Text += Sign(node.Op);
    // The right operand must bind strictly tighter, so a & (b & c) keeps its brackets and reads
    // back as the same tree.
    Operand(*node.Right, static_cast<TLevel>(level + 1));
  }

private:
  QD_DEEP_RECURSION void Operand(const TFormulaNode& node, TLevel least) {
    const bool bracketed = LevelOf(node.Op) < least;
    if (bracketed)
      Text += '(';
    Write(node);
    if (bracketed)
      Text += ')';
  }

  const TNames& FNames;
};

} // namespace

TFormula VariableNode(std::int32_t variable) {
  auto node = std::make_shared<TFormulaNode>();
  node->Variable = variable;
  return node;
}

TFormula ConstantNode(bool value) {
  auto node = std::make_shared<TFormulaNode>();
  node->Op = value ? foOne : foZero;
  return node;
}

TFormula NotNode(TFormula operand) {
  auto node = std::make_shared<TFormulaNode>();
  node->Op = foNot;
  // Read before the move below, which leaves operand null.
  node->Size = operand->Size + 1;
  node->Left = std::move(operand);
  return node;
}

TFormula BinaryNode(TFormulaOp op, TFormula left, TFormula right) {
  auto node = std::make_shared<TFormulaNode>();
  node->Op = op;
  // Each side is counted even when both are one shared node, as the text writes it twice: x nand x
  // has size 1, and that formula nand itself 1 + 1 + 1 = 3.
  node->Size = left->Size + right->Size + 1;
  node->Left = std::move(left);
  node->Right = std::move(right);
  return node;
}

std::string FormulaAscii(const TFormula& formula, const TNames& names) {
  TAsciiWriter writer(names);
  writer.Write(*formula);
  return writer.Text;
}

} // namespace qd
