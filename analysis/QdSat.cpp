// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdSat.h"

#include <cadical.hpp>
#include <unordered_map>

namespace qd {

namespace {

// Turns expression trees into clauses of one CaDiCaL solver and asks it whether given literals can
// hold together. A literal is a signed variable number, so negation is a change of sign and costs
// no clause. The tree walk hands each node's result up through one shared field, and gates are
// simplified, then looked up in a table, before clauses are added. Solver and table live as long
// as the encoder, so a later tree reuses the gates of earlier ones. Classification encodes a tree
// once, then queries its root literal and the negation of it.
struct TGateKey {
  std::uint64_t Bits;
  friend bool operator==(const TGateKey&, const TGateKey&) = default;
};
struct TGateHash {
  std::size_t operator()(const TGateKey& key) const {
    return std::hash<std::uint64_t>{}(key.Bits * 0x9E3779B97F4A7C15ull);
  }
};

class TTerminator final : public CaDiCaL::Terminator {
public:
  explicit TTerminator(const TWorkControl& control) : FControl(control) {}
  bool terminate() override { return FControl.Stopped(); }

private:
  const TWorkControl& FControl;
};

} // namespace

struct TSatEncoder::TImpl final : TExpressionVisitor {
  CaDiCaL::Solver Solver;
  std::int32_t ColumnCount;
  int True; // a variable fixed to true: constants are its literals
  int Next; // next free variable
  // The result of the node visited last; the next visit overwrites it, so a parent copies its left
  // child's before visiting the right.
  int Literal = 0;
  std::span<const std::int32_t> Columns;
  std::unordered_map<TGateKey, int, TGateHash> Gates;
  std::unordered_map<int, std::pair<int, int>> AndInputs; // and-gate variable -> its inputs

  // With 3 columns, variables 1 to 3 are the columns, 4 is the true constant and gates start at 5.
  // Numbering starts at 1 because 0 ends a clause.
  explicit TImpl(std::int32_t columnCount)
      : ColumnCount(columnCount), True(columnCount + 1), Next(columnCount + 2) {
    Solver.add(True);
    Solver.add(0);
  }

  void Clause(std::initializer_list<int> literals) {
    for (const int literal : literals)
      Solver.add(literal);
    Solver.add(0);
  }

  int And(int a, int b) {
    if (a == -True || b == -True || a == -b)
      return -True;
    if (a == True || a == b)
      return b;
    if (b == True)
      return a;
    // One order for the inputs, so a & b and b & a get the same key.
    if (a > b)
      std::swap(a, b);
    if (const int x = XorOfAnds(a, b))
      return x;
    // Next is stored only when the key is new, and it is the same number that g takes below.
    const auto [it, added] = Gates.try_emplace(Key(0, a, b), Next);
    if (added) {
      const int g = Next++;
      Clause({-g, a});
      Clause({-g, b});
      Clause({g, -a, -b});
      AndInputs.emplace(g, std::pair(a, b));
    }
    return it->second;
  }

  // !(p & q) & !(!p & !q) is p xor q, and !(p & !q) & !(!p & q) is its
  // negation: spelled-out exclusive ors become one xor gate again, which
  // equivalence checks against a written xor find at once.
  int XorOfAnds(int a, int b) {
    // Both inputs must be negated and-gates; AndInputs is keyed by the positive gate variable.
    if (a >= 0 || b >= 0)
      return 0;
    const auto x = AndInputs.find(-a), y = AndInputs.find(-b);
    if (x == AndInputs.end() || y == AndInputs.end())
      return 0;
    const auto [p, q] = x->second;
    const auto [r, t] = y->second;
    // Inputs are stored sorted, so both pairings are tried: for p = 1, q = 2 the gates hold (1, 2)
    // and (-2, -1), which match crosswise.
    if ((r == -p && t == -q) || (r == -q && t == -p))
      return Xor(p, q);
    return 0;
  }

  int Xor(int a, int b) {
    // Inputs made positive, the sign carried to the output.
    int sign = 1;
    if (a < 0) {
      a = -a;
      sign = -sign;
    }
    if (b < 0) {
      b = -b;
      sign = -sign;
    }
    // Equal inputs give false, opposite ones true: for 3 and -3 the sign is -1, so the result is
    // True.
    if (a == b)
      return -True * sign;
    if (a == True)
      return -b * sign;
    if (b == True)
      return -a * sign;
    if (a > b)
      std::swap(a, b);
    const auto [it, added] = Gates.try_emplace(Key(1, a, b), Next);
    if (added) {
      const int g = Next++;
      Clause({-g, a, b});
      Clause({-g, -a, -b});
      Clause({g, -a, b});
      Clause({g, a, -b});
    }
    return it->second * sign;
  }

  // b fills bits 0 to 30, a bits 31 to 61 and the kind bit 62, so keys are distinct while variable
  // numbers stay below 2^30.
  static TGateKey Key(std::uint64_t kind, int a, int b) {
    // a and b are at most 2^31; the sign goes into bit 31 of each half.
    const auto part = [](int x) {
      return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x < 0 ? (-x | (1 << 30)) : x));
    };
    return {(kind << 62) ^ (part(a) << 31) ^ part(b)};
  }

  QD_DEEP_RECURSION void VisitBinary(const TBinaryExpression& node) override {
    node.Left->Accept(*this);
    const int a = Literal;
    node.Right->Accept(*this);
    const int b = Literal;
    switch (node.Operator) {
    case boOr:
      // De Morgan: or, implication, nand and nor all become and-gates with signs changed, which
      // lets differently written formulas meet in one gate.
      Literal = -And(-a, -b);
      break;
    case boAnd:
      Literal = And(a, b);
      break;
    case boXor:
      Literal = Xor(a, b);
      break;
    case boEqu:
      Literal = -Xor(a, b);
      break;
    case boImp:
      Literal = -And(a, -b);
      break;
    case boNand:
      Literal = -And(a, b);
      break;
    case boNor:
      Literal = And(-a, -b);
      break;
    }
  }
  QD_DEEP_RECURSION void VisitUnary(const TUnaryExpression& node) override {
    node.Operand->Accept(*this);
    Literal = -Literal;
  }
  void VisitConstant(const TConstantExpression& node) override {
    Literal = node.Value ? True : -True;
  }
  void VisitVariable(const TVariableExpression& node) override {
    std::int32_t column = node.Index;
    if (!Columns.empty())
      column = node.Index >= 0 && static_cast<std::size_t>(node.Index) < Columns.size()
                   ? Columns[static_cast<std::size_t>(node.Index)]
                   : -1;
    // A variable outside the table reads as false, as everywhere else.
    Literal = column >= 0 && column < ColumnCount ? column + 1 : -True;
  }
};

TSatEncoder::TSatEncoder(std::int32_t columnCount) : FImpl(std::make_unique<TImpl>(columnCount)) {}

// Defined here, where TImpl is complete, as unique_ptr needs to delete it.
TSatEncoder::~TSatEncoder() = default;

int TSatEncoder::Encode(const TExpression& tree, std::span<const std::int32_t> columns) {
  FImpl->Columns = columns;
  tree.Accept(*FImpl);
  // The span only borrows the caller's array, so it is not kept past the walk.
  FImpl->Columns = {};
  return FImpl->Literal;
}

std::optional<bool> TSatEncoder::Solve(std::span<const int> assumptions, std::vector<bool>* model,
                                       const TWorkControl& control) {
  CaDiCaL::Solver& solver = FImpl->Solver;
  // Assumptions hold for the next solve only; the clauses stay for later queries.
  for (const int literal : assumptions)
    solver.assume(literal);
  TTerminator terminator(control);
  solver.connect_terminator(&terminator);
  const int status = solver.solve();
  // The terminator is a local, so the solver must let go of it before any return.
  solver.disconnect_terminator();
  // 20 is unsatisfiable, 10 satisfiable; anything else means the search ended undecided.
  if (status == 20)
    return false;
  if (status != 10)
    return std::nullopt;
  if (model != nullptr) {
    model->assign(static_cast<std::size_t>(FImpl->ColumnCount), false);
    for (std::int32_t c = 0; c < FImpl->ColumnCount; ++c)
      (*model)[static_cast<std::size_t>(c)] = solver.val(c + 1) > 0;
  }
  return true;
}

std::optional<TSatClassification> ClassifyBySat(const TExpression& tree, std::int32_t variableCount,
                                                const TWorkControl& control) {
  TSatEncoder encoder(variableCount);
  const int f = encoder.Encode(tree);
  TSatClassification result;
  std::vector<bool> model;
  for (const int literal : {f, -f}) {
    const auto found = encoder.Solve(std::span(&literal, 1), &model, control);
    if (!found)
      return std::nullopt;
    if (*found)
      (literal == f ? result.TrueExample : result.FalseExample) = model;
  }
  // No row makes the tree false. When both examples exist, Class keeps its default, Contingent.
  if (!result.FalseExample)
    result.Class = TFunctionClass::Tautology;
  else if (!result.TrueExample)
    result.Class = TFunctionClass::Contradiction;
  return result;
}

} // namespace qd
