// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The parsed expression: a tree of small nodes walked by visitors. A tree is
// never changed once built: nodes hold their operands as const, visitors see
// const nodes, and the document, the views and the analysis share one parse
// as std::shared_ptr<const TExpression>. What a reader works out per node
// (the tree view's layout, say) lives in a table of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Every walk of a tree recurses once per level, to the parser's depth bound.
// The address sanitizer's red zones would make those frames several times
// larger than the stack allows at that depth, so the recursive walkers leave
// them out; what the walks call stays fully checked.
#if defined(__SANITIZE_ADDRESS__) // GCC
#define QD_ADDRESS_SANITIZER 1
#elif defined(__has_feature) // clang
#if __has_feature(address_sanitizer)
#define QD_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(QD_ADDRESS_SANITIZER)
#define QD_DEEP_RECURSION [[gnu::no_sanitize_address]]
#else
#define QD_DEEP_RECURSION
#endif

namespace qd {

// Distinct variable names of one expression, lower-cased, in order of first
// occurrence. A variable node's Index points into it.
using TNames = std::vector<std::string>;

// boNand (Sheffer's stroke) and boNor (Peirce's arrow) come only from the
// extended notation.
enum TBinaryOperator : std::uint8_t { boOr, boAnd, boXor, boEqu, boImp, boNand, boNor };
inline constexpr TBinaryOperator LastBinaryOperator = boNor;

// The operator's value on two operands; false for a code past the last.
constexpr bool BinaryValue(TBinaryOperator op, bool left, bool right) {
  switch (op) {
  case boOr:
    return left || right;
  case boAnd:
    return left && right;
  case boXor:
    return left != right;
  case boEqu:
    return left == right;
  case boImp:
    return !left || right;
  case boNand:
    return !(left && right);
  case boNor:
    return !(left || right);
  }
  return false;
}

class TExpressionVisitor;

class TExpression {
public:
  virtual ~TExpression() = default;
  virtual void Accept(TExpressionVisitor& visitor) const = 0;

  // Nodes small enough take a slot of the node pool (core/QdNodePool.h).
  // Every delete, a shared owner's included, comes here through the virtual
  // destructor, which passes the size of the node's own class.
  static void* operator new(std::size_t size);
  static void operator delete(void* node, std::size_t size) noexcept;

protected:
  TExpression() = default;
  TExpression(const TExpression&) = delete;
  TExpression& operator=(const TExpression&) = delete;
};

class TBinaryExpression final : public TExpression {
public:
  TBinaryExpression(TBinaryOperator op, std::unique_ptr<const TExpression> left,
                    std::unique_ptr<const TExpression> right);
  ~TBinaryExpression() override;
  void Accept(TExpressionVisitor& visitor) const override;

  TBinaryOperator Operator;
  std::unique_ptr<const TExpression> Right; // declared before Left, so Left is destroyed first
  std::unique_ptr<const TExpression> Left;
};

class TUnaryExpression final : public TExpression {
public:
  TUnaryExpression(std::uint8_t op, std::unique_ptr<const TExpression> operand);
  ~TUnaryExpression() override;
  void Accept(TExpressionVisitor& visitor) const override;

  std::uint8_t Operator; // always 0: negation is the only unary operator
  std::unique_ptr<const TExpression> Operand;
};

class TConstantExpression final : public TExpression {
public:
  explicit TConstantExpression(bool value);
  void Accept(TExpressionVisitor& visitor) const override;

  bool Value;
};

class TVariableExpression final : public TExpression {
public:
  explicit TVariableExpression(std::int32_t index);
  void Accept(TExpressionVisitor& visitor) const override;

  std::int32_t Index;
};

class TExpressionVisitor {
public:
  virtual ~TExpressionVisitor() = default;
  virtual void VisitBinary(const TBinaryExpression& node) = 0;
  virtual void VisitUnary(const TUnaryExpression& node) = 0;
  virtual void VisitConstant(const TConstantExpression& node) = 0;
  virtual void VisitVariable(const TVariableExpression& node) = 0;
};

std::unique_ptr<TExpression> NewBinary(TBinaryOperator op, std::unique_ptr<const TExpression> left,
                                       std::unique_ptr<const TExpression> right);
std::unique_ptr<TExpression> NewUnary(std::uint8_t op, std::unique_ptr<const TExpression> operand);
std::unique_ptr<TExpression> NewConstant(bool value);
std::unique_ptr<TExpression> NewVariable(std::int32_t index);

} // namespace qd
