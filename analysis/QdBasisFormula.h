// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A formula being written in a basis: negations and binary operators over
// the columns of a truth table. An operand that stands twice (x nand x) is
// one shared node; the size, the number of operator signs in the text, is
// counted as the formula grows. Printed in the extended notation's ASCII.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/QdCore.h"

namespace qd {

enum TFormulaOp : std::uint8_t {
  foVariable,
  foOne,
  foZero,
  foNot,
  foAnd,
  foOr,
  foXor,
  foImp,
  foNand,
  foNor
};

struct TFormulaNode;
using TFormula = std::shared_ptr<const TFormulaNode>;

struct TFormulaNode {
  TFormulaOp Op = foVariable;
  std::int32_t Variable = -1;
  TFormula Left, Right;   // a negation has only Left
  std::uint64_t Size = 0; // operator signs
};

TFormula VariableNode(std::int32_t variable);
TFormula ConstantNode(bool value);
TFormula NotNode(TFormula operand);
TFormula BinaryNode(TFormulaOp op, TFormula left, TFormula right);

// Bracketed only where the extended notation's precedence needs it, so the
// extended notation reads it back as built.
std::string FormulaAscii(const TFormula& formula, const TNames& names);

} // namespace qd
