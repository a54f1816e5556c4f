#include "core/QdCore.h"

#include <utility>

namespace qd {

TBinaryExpression::TBinaryExpression(TBinaryOperator op, std::unique_ptr<TExpression> left,
                                     std::unique_ptr<TExpression> right)
    : Operator(op), Right(std::move(right)), Left(std::move(left)) {}

// Left goes first, then Right, whatever the members' declaration order does.
TBinaryExpression::~TBinaryExpression() {
  Left.reset();
  Right.reset();
}

void TBinaryExpression::Accept(TExpressionVisitor& visitor) { visitor.VisitBinary(*this); }

TUnaryExpression::TUnaryExpression(std::uint8_t op, std::unique_ptr<TExpression> operand)
    : Operator(op), Operand(std::move(operand)) {}

TUnaryExpression::~TUnaryExpression() = default;

void TUnaryExpression::Accept(TExpressionVisitor& visitor) { visitor.VisitUnary(*this); }

TConstantExpression::TConstantExpression(bool value) : Value(value) {}

void TConstantExpression::Accept(TExpressionVisitor& visitor) { visitor.VisitConstant(*this); }

TVariableExpression::TVariableExpression(std::int32_t index) : Index(index) {}

void TVariableExpression::Accept(TExpressionVisitor& visitor) { visitor.VisitVariable(*this); }

std::unique_ptr<TExpression> NewBinary(TBinaryOperator op, std::unique_ptr<TExpression> left,
                                       std::unique_ptr<TExpression> right) {
  return std::make_unique<TBinaryExpression>(op, std::move(left), std::move(right));
}

std::unique_ptr<TExpression> NewUnary(std::uint8_t op, std::unique_ptr<TExpression> operand) {
  return std::make_unique<TUnaryExpression>(op, std::move(operand));
}

std::unique_ptr<TExpression> NewConstant(bool value) {
  return std::make_unique<TConstantExpression>(value);
}

std::unique_ptr<TExpression> NewVariable(std::int32_t index) {
  return std::make_unique<TVariableExpression>(index);
}

} // namespace qd
