// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/QdCore.h"

#include <new>
#include <utility>

#include "core/QdNodePool.h"

namespace qd {

// Gives expression nodes their storage, their visitor dispatch and their factories. A factory goes
// through std::make_unique, which picks up TExpression's operator new and so takes a pool slot,
// and the new node owns the operands moved into it. Accept passes the node to the visitor method
// for its class and does not descend, so visitors walk the operands themselves. Deleting a root
// frees its whole tree recursively.
static_assert(sizeof(TBinaryExpression) <= NodeSlotSize &&
              sizeof(TUnaryExpression) <= NodeSlotSize &&
              sizeof(TConstantExpression) <= NodeSlotSize &&
              sizeof(TVariableExpression) <= NodeSlotSize);
static_assert(alignof(TBinaryExpression) <= alignof(void*));
// The pool picks a slot by size alone, so a field added here could silently move a class to the
// large slots. With 8-byte pointers a unary node is already full: 8 for the vtable pointer, 8 for
// the padded operator, 8 for the operand.
static_assert(sizeof(TConstantExpression) <= SmallNodeSlotSize &&
              sizeof(TVariableExpression) <= SmallNodeSlotSize &&
              sizeof(TUnaryExpression) <= SmallNodeSlotSize);

void* TExpression::operator new(std::size_t size) {
  return size <= NodeSlotSize ? AllocateNodeSlot(size) : ::operator new(size);
}

// The virtual destructor passes the size of the node's own class.
void TExpression::operator delete(void* node, std::size_t size) noexcept {
  // The same bound as in operator new: a pool slot is an address inside the pool's region, which
  // ::operator delete must not be given.
  if (size <= NodeSlotSize)
    FreeNodeSlot(node, size);
  else
    ::operator delete(node);
}

TBinaryExpression::TBinaryExpression(TBinaryOperator op, std::unique_ptr<const TExpression> left,
                                     std::unique_ptr<const TExpression> right)
    : Operator(op), Right(std::move(right)), Left(std::move(left)) {}

// Left goes first, then Right, whatever the members' declaration order does.
// Right is fetched into the cache while the left subtree is freed: freeing a
// large tree otherwise waits on memory at every node.
TBinaryExpression::~TBinaryExpression() {
  // A null Right does no harm here, since a prefetch does not fault.
  __builtin_prefetch(Right.get());
  Left.reset();
  Right.reset();
}

void TBinaryExpression::Accept(TExpressionVisitor& visitor) const { visitor.VisitBinary(*this); }

TUnaryExpression::TUnaryExpression(std::uint8_t op, std::unique_ptr<const TExpression> operand)
    : Operator(op), Operand(std::move(operand)) {}

TUnaryExpression::~TUnaryExpression() = default;

void TUnaryExpression::Accept(TExpressionVisitor& visitor) const { visitor.VisitUnary(*this); }

TConstantExpression::TConstantExpression(bool value) : Value(value) {}

void TConstantExpression::Accept(TExpressionVisitor& visitor) const {
  visitor.VisitConstant(*this);
}

TVariableExpression::TVariableExpression(std::int32_t index) : Index(index) {}

void TVariableExpression::Accept(TExpressionVisitor& visitor) const {
  visitor.VisitVariable(*this);
}

std::unique_ptr<TExpression> NewBinary(TBinaryOperator op, std::unique_ptr<const TExpression> left,
                                       std::unique_ptr<const TExpression> right) {
  return std::make_unique<TBinaryExpression>(op, std::move(left), std::move(right));
}

std::unique_ptr<TExpression> NewUnary(std::uint8_t op, std::unique_ptr<const TExpression> operand) {
  return std::make_unique<TUnaryExpression>(op, std::move(operand));
}

std::unique_ptr<TExpression> NewConstant(bool value) {
  return std::make_unique<TConstantExpression>(value);
}

std::unique_ptr<TExpression> NewVariable(std::int32_t index) {
  return std::make_unique<TVariableExpression>(index);
}

} // namespace qd
