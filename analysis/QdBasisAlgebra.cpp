// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdBasisAlgebra.h"

#include "analysis/QdBasis.h"

namespace qd {

namespace {

std::vector<TFormula> Negated(const TBasisAlgebra& algebra, std::vector<TFormula> operands) {
  for (TFormula& operand : operands)
    operand = algebra.Not(std::move(operand));
  return operands;
}

// ¬ with ∧ (and-not) or with ∨ (or-not): the other one by de Morgan.
class TDeMorganAlgebra final : public TBasisAlgebra {
public:
  TDeMorganAlgebra(TFormulaOp op, std::int32_t anchor) : FOp(op), FAnchor(anchor) {}

  TFormula Not(TFormula operand) const override {
    return operand->Op == foNot ? operand->Left : NotNode(std::move(operand));
  }
  TFormula And(std::vector<TFormula> operands) const override {
    return FOp == foAnd ? Chain(std::move(operands)) : Not(Chain(Negated(*this, operands)));
  }
  TFormula Or(std::vector<TFormula> operands) const override {
    return FOp == foOr ? Chain(std::move(operands)) : Not(Chain(Negated(*this, operands)));
  }
  // a & !a is 0, a | !a is 1; the other constant is its negation.
  TFormula Constant(bool value) const override {
    const TFormula a = VariableNode(FAnchor);
    const TFormula own = BinaryNode(FOp, a, NotNode(a));
    return value == (FOp == foOr) ? own : NotNode(own);
  }

private:
  TFormula Chain(std::vector<TFormula> operands) const {
    TFormula chain = std::move(operands[0]);
    for (std::size_t i = 1; i < operands.size(); ++i)
      chain = BinaryNode(FOp, std::move(chain), std::move(operands[i]));
    return chain;
  }

  TFormulaOp FOp;
  std::int32_t FAnchor;
};

// → and ¬: a ∨ b = ¬a → b, chained to the right; a ∧ b = ¬(a → ¬b).
class TImplicationAlgebra final : public TBasisAlgebra {
public:
  explicit TImplicationAlgebra(std::int32_t anchor) : FAnchor(anchor) {}

  TFormula Not(TFormula operand) const override {
    return operand->Op == foNot ? operand->Left : NotNode(std::move(operand));
  }
  TFormula Or(std::vector<TFormula> operands) const override {
    TFormula chain = std::move(operands.back());
    for (std::size_t i = operands.size() - 1; i-- > 0;)
      chain = BinaryNode(foImp, Not(std::move(operands[i])), std::move(chain));
    return chain;
  }
  TFormula And(std::vector<TFormula> operands) const override {
    return Not(Or(Negated(*this, std::move(operands))));
  }
  TFormula Constant(bool value) const override {
    const TFormula a = VariableNode(FAnchor);
    const TFormula one = BinaryNode(foImp, a, a);
    return value ? one : NotNode(one);
  }

private:
  std::int32_t FAnchor;
};

// Sheffer's stroke (¬(a ∧ b)) or Peirce's arrow (¬(a ∨ b)) alone. The unit
// is the constant the stroke makes from a variable and its negation:
// a nand (a nand a) = 1, a nor (a nor a) = 0.
class TStrokeAlgebra final : public TBasisAlgebra {
public:
  TStrokeAlgebra(TFormulaOp op, std::int32_t anchor)
      : FOp(op), FUnit(BinaryNode(op, VariableNode(anchor), Stroke2(VariableNode(anchor)))) {}

  // z nand z, or z nand 1 once z is long enough that writing it twice costs more.
  TFormula Not(TFormula operand) const override {
    if (operand->Op == FOp && (operand->Left == operand->Right || operand->Right == FUnit))
      return operand->Left;
    if (operand->Size <= 2)
      return Stroke2(std::move(operand));
    return BinaryNode(FOp, std::move(operand), FUnit);
  }
  // nand: ¬(nand of all); nor: nor of the negations. Or is the dual.
  TFormula And(std::vector<TFormula> operands) const override {
    return Joined(FOp == foNand ? std::move(operands) : Negated(*this, std::move(operands)),
                  FOp == foNand);
  }
  TFormula Or(std::vector<TFormula> operands) const override {
    return Joined(FOp == foNor ? std::move(operands) : Negated(*this, std::move(operands)),
                  FOp == foNor);
  }
  TFormula Constant(bool value) const override {
    return value == (FOp == foNand) ? FUnit : Not(FUnit);
  }

private:
  TFormula Stroke2(TFormula operand) const { return BinaryNode(FOp, operand, operand); }

  // The stroke of all operands, negated when asked.
  TFormula Joined(const std::vector<TFormula>& operands, bool negated) const {
    TFormula stroke = Stroke(operands, 0, operands.size());
    return negated ? Not(std::move(stroke)) : stroke;
  }

  // The stroke of operands [from, to) at once: nand of them all is the
  // nand of the two halves' conjunctions. Split in halves, the formula is
  // as long as a chain and only logarithmically deep.
  TFormula Stroke(const std::vector<TFormula>& operands, std::size_t from, std::size_t to) const {
    if (to - from == 1)
      return Not(operands[from]);
    return BinaryNode(FOp, Side(operands, from, from + (to - from) / 2),
                      Side(operands, from + (to - from) / 2, to));
  }
  // The conjunction (nand) or disjunction (nor) of operands [from, to).
  TFormula Side(const std::vector<TFormula>& operands, std::size_t from, std::size_t to) const {
    return to - from == 1 ? operands[from] : Not(Stroke(operands, from, to));
  }

  TFormulaOp FOp;
  TFormula FUnit;
};

} // namespace

TFormula TBasisAlgebra::Literal(std::int32_t variable, bool positive) const {
  return positive ? VariableNode(variable) : Not(VariableNode(variable));
}

std::unique_ptr<TBasisAlgebra> BasisAlgebra(TBasis basis, std::int32_t anchor) {
  switch (basis) {
  case TBasis::Nand:
    return std::make_unique<TStrokeAlgebra>(foNand, anchor);
  case TBasis::Nor:
    return std::make_unique<TStrokeAlgebra>(foNor, anchor);
  case TBasis::AndNot:
    return std::make_unique<TDeMorganAlgebra>(foAnd, anchor);
  case TBasis::OrNot:
    return std::make_unique<TDeMorganAlgebra>(foOr, anchor);
  case TBasis::ImpNot:
    return std::make_unique<TImplicationAlgebra>(anchor);
  case TBasis::Zhegalkin:
    break;
  }
  return nullptr;
}

} // namespace qd
