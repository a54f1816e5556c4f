// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Negation, conjunction and disjunction written with the operators of one
// basis, so that a ДНФ or КНФ is rewritten term by term. Each keeps its
// operands in the order given (the variables then come in the order of the
// form) and cancels a negation of a negation it wrote itself.
#pragma once

#include <memory>
#include <vector>

#include "analysis/QdBasisFormula.h"

namespace qd {

enum class TBasis : std::uint8_t;

class TBasisAlgebra {
public:
  virtual ~TBasisAlgebra() = default;
  TFormula Literal(std::int32_t variable, bool positive) const;
  virtual TFormula Not(TFormula operand) const = 0;
  // Of one or more operands.
  virtual TFormula And(std::vector<TFormula> operands) const = 0;
  virtual TFormula Or(std::vector<TFormula> operands) const = 0;
  virtual TFormula Constant(bool value) const = 0;
};

// The algebra of every basis but Zhegalkin's (none for it). A basis without
// constants writes them with the anchor variable: 1 = a nand (a nand a).
std::unique_ptr<TBasisAlgebra> BasisAlgebra(TBasis basis, std::int32_t anchor);

} // namespace qd
