// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdTerm.h"

#include <algorithm>

namespace qd {

namespace {

// Builds immutable formula terms, rewrites them to flat or sorted forms, compares them and writes
// them as text. Make creates each node and computes its hash and size from finished operands, so
// terms grow from the leaves up. RawTerm turns a parsed tree into binary nodes; FlatTerm,
// CanonicalTerm and SortedRawTerm share Rebuilt and differ in how they join rewritten operands.
// Sorting rests on CompareTerms, which uses those stored sizes and hashes. TermText brackets by
// precedence while walking the term.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}

// Hash and Size are set here once; changing a node afterwards would leave its parents' values
// stale. A subterm shared by two operands counts twice: And of a and Not b has size 4.
TTermPtr Make(TTermKind kind, std::int32_t var, TTermList args) {
  auto term = std::make_shared<TTerm>();
  term->Kind = kind;
  term->Var = var;
  // The cast through 32 bits keeps a negative column from extending its sign into the high half.
  std::uint64_t hash = Mix(static_cast<std::uint64_t>(kind) + 1, static_cast<std::uint32_t>(var));
  std::uint64_t size = 1;
  for (const TTermPtr& arg : args) {
    hash = Mix(hash, arg->Hash);
    size += arg->Size;
  }
  term->Hash = hash;
  // The sum runs in 64 bits and is capped, so a huge term stays at the maximum instead of wrapping
  // to a small size.
  term->Size = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, UINT32_MAX));
  term->Args = std::move(args);
  return term;
}

bool IsList(TTermKind kind) { return kind == TTermKind::And || kind == TTermKind::Or; }
bool IsCommutative(TTermKind kind) {
  return IsList(kind) || kind == TTermKind::Xor || kind == TTermKind::Equ ||
         kind == TTermKind::Nand || kind == TTermKind::Nor;
}

// Operands of kind's own kind give up their operands to the list.
TTermList Flatten(TTermKind kind, TTermList args) {
  // Opens one level only, so the operands must be flat already: And(And(a, b), c) gives a, b, c.
  // Repeated operands are kept.
  TTermList flat;
  flat.reserve(args.size());
  for (TTermPtr& arg : args) {
    if (arg->Kind == kind)
      flat.insert(flat.end(), arg->Args.begin(), arg->Args.end());
    else
      flat.push_back(std::move(arg));
  }
  return flat;
}

TTermPtr ListOp(TTermKind kind, TTermList args) {
  // The neutral constant is true for an empty conjunction and false for an empty disjunction.
  if (args.empty())
    return Constant(kind == TTermKind::And);
  if (args.size() == 1)
    return args.front();
  return Make(kind, 0, std::move(args));
}

// Equal terms end up side by side but are not merged.
void Sort(TTermList& args) {
  std::sort(args.begin(), args.end(),
            [](const TTermPtr& a, const TTermPtr& b) { return CompareTerms(*a, *b) < 0; });
}

} // namespace

// Both constants are made once and shared, so comparing two of the same value ends at the pointer
// check.
TTermPtr Constant(bool value) {
  static const TTermPtr Values[2] = {Make(TTermKind::False, 0, {}), Make(TTermKind::True, 0, {})};
  return Values[value];
}

TTermPtr Variable(std::int32_t column) { return Make(TTermKind::Var, column, {}); }

TTermPtr Negation(TTermPtr operand) { return Make(TTermKind::Not, 0, {std::move(operand)}); }

TTermPtr FlatOp(TTermKind kind, TTermList args) {
  if (IsList(kind))
    return ListOp(kind, Flatten(kind, std::move(args)));
  return Make(kind, 0, std::move(args));
}

TTermPtr Op(TTermKind kind, TTermList args) {
  if (IsList(kind))
    args = Flatten(kind, std::move(args));
  // Sorting follows flattening so that operands taken from nested lists find their place among the
  // rest: Or(x2, Or(x0, x1)) becomes x0, x1, x2. Imp keeps its order.
  if (IsCommutative(kind))
    Sort(args);
  return IsList(kind) ? ListOp(kind, std::move(args)) : Make(kind, 0, std::move(args));
}

TTermPtr Op(TTermKind kind, TTermPtr left, TTermPtr right) {
  return Op(kind, TTermList{std::move(left), std::move(right)});
}

namespace {

// The visit methods return nothing, so each leaves its term in Result and Build takes it from
// there before the next visit overwrites it.
class TTermBuilder final : public TExpressionVisitor {
public:
  explicit TTermBuilder(std::span<const std::int32_t> columns) : FColumns(columns) {}
  TTermPtr Result;

  QD_DEEP_RECURSION void VisitBinary(const TBinaryExpression& node) override {
    // Indexed by the operator's code, so the order must follow the operator enumeration up to
    // boNor.
    static constexpr TTermKind Kinds[] = {TTermKind::Or,  TTermKind::And, TTermKind::Xor,
                                          TTermKind::Equ, TTermKind::Imp, TTermKind::Nand,
                                          TTermKind::Nor};
    TTermPtr left = Build(node.Left.get());
    TTermPtr right = Build(node.Right.get());
    // Operators no parse makes read as false, as the evaluator reads them.
    Result =
        node.Operator <= boNor ? Make(Kinds[node.Operator], 0, {left, right}) : Constant(false);
  }
  QD_DEEP_RECURSION void VisitUnary(const TUnaryExpression& node) override {
    Result = Negation(Build(node.Operand.get()));
  }
  void VisitConstant(const TConstantExpression& node) override { Result = Constant(node.Value); }
  void VisitVariable(const TVariableExpression& node) override {
    // An index outside the map stays as it is, which makes an empty map the identity: with columns
    // {2, 0}, index 1 becomes 0 and index 5 stays 5.
    const bool mapped = node.Index >= 0 && static_cast<std::size_t>(node.Index) < FColumns.size();
    Result = Variable(mapped ? FColumns[node.Index] : node.Index);
  }

private:
  QD_DEEP_RECURSION TTermPtr Build(const TExpression* node) {
    // A missing operand reads as false.
    if (node == nullptr)
      return Constant(false);
    node->Accept(*this);
    return std::move(Result);
  }
  std::span<const std::int32_t> FColumns;
};

} // namespace

QD_DEEP_RECURSION TTermPtr RawTerm(const TExpression& tree, std::span<const std::int32_t> columns) {
  TTermBuilder builder(columns);
  tree.Accept(builder);
  return builder.Result;
}

namespace {

// The term with each operand rewritten by self, joined again by join; a
// leaf as it is.
template <typename TJoin>
QD_DEEP_RECURSION TTermPtr Rebuilt(const TTermPtr& term, TTermPtr (*self)(const TTermPtr&),
                                   TJoin join) {
  // Leaves are returned as the same shared object; other nodes are built anew even when nothing in
  // them changed.
  if (term->Args.empty())
    return term;
  TTermList args;
  for (const TTermPtr& arg : term->Args)
    args.push_back(self(arg));
  return join(term->Kind, std::move(args));
}

} // namespace

// Operands are flat before they are joined, which is what lets Flatten open a single level.
QD_DEEP_RECURSION TTermPtr FlatTerm(const TTermPtr& term) {
  return Rebuilt(term, FlatTerm, [](TTermKind kind, TTermList args) {
    return kind == TTermKind::Not ? Negation(args[0]) : FlatOp(kind, std::move(args));
  });
}

// Operands become canonical first, because their sizes and hashes, and so their sorted order,
// depend on their final form.
QD_DEEP_RECURSION TTermPtr CanonicalTerm(const TTermPtr& term) {
  return Rebuilt(term, CanonicalTerm, [](TTermKind kind, TTermList args) {
    return kind == TTermKind::Not ? Negation(args[0]) : Op(kind, std::move(args));
  });
}

// Joins with Make rather than Op, so nesting survives: And(And(x2, x0), x1) becomes And(x1,
// And(x0, x2)), a variable sorting before a conjunction. Nand and Nor are sorted as well.
QD_DEEP_RECURSION TTermPtr SortedRawTerm(const TTermPtr& term) {
  return Rebuilt(term, SortedRawTerm, [](TTermKind kind, TTermList args) {
    if (IsCommutative(kind))
      Sort(args);
    return Make(kind, 0, std::move(args));
  });
}

// Cheap fields come first, and operands are walked only when kind, column, size, hash and operand
// count agree, so unequal terms rarely cost a descent. The walk still decides, so a hash collision
// cannot make different terms equal.
QD_DEEP_RECURSION int CompareTerms(const TTerm& a, const TTerm& b) {
  if (&a == &b)
    return 0;
  auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  if (int c = order(a.Kind, b.Kind))
    return c;
  if (int c = order(a.Var, b.Var))
    return c;
  if (int c = order(a.Size, b.Size))
    return c;
  if (int c = order(a.Hash, b.Hash))
    return c;
  if (int c = order(a.Args.size(), b.Args.size()))
    return c;
  for (std::size_t i = 0; i < a.Args.size(); ++i)
    if (int c = CompareTerms(*a.Args[i], *b.Args[i]))
      return c;
  return 0;
}

bool SameTerm(const TTermPtr& a, const TTermPtr& b) { return CompareTerms(*a, *b) == 0; }

// Constants and double negations are not literals.
bool IsLiteral(const TTerm& term) {
  return term.Kind == TTermKind::Var ||
         (term.Kind == TTermKind::Not && term.Args[0]->Kind == TTermKind::Var);
}

// A constant is not read as an empty list: true taken as a conjunction gives the list holding
// true.
TTermList OperandsOf(const TTermPtr& term, TTermKind kind) {
  if (term->Kind == kind)
    return term->Args;
  return {term};
}

namespace {

// The extended notation's precedence, loosest first: ↔, →, ↑ and ↓, ∨ and
// xor, ∧, then negation and atoms.
int Level(TTermKind kind) {
  switch (kind) {
  case TTermKind::Equ:
    return 0;
  case TTermKind::Imp:
    return 1;
  case TTermKind::Nand:
  case TTermKind::Nor:
    return 2;
  case TTermKind::Or:
  case TTermKind::Xor:
    return 3;
  case TTermKind::And:
    return 4;
  default:
    return 5;
  }
}

// Ops follows TTermKind from And onward, as Write finds a symbol by subtracting And from the kind;
// a new kind must keep both in step.
struct TSymbols {
  const char* Not;
  const char* Ops[7]; // And, Or, Xor, Equ, Imp, Nand, Nor
  const char* False;
  const char* True;
};

constexpr TSymbols Symbols[3] = {
    {"!", {" & ", " | ", " xor ", " = ", " -> ", " nand ", " nor "}, "0", "1"},
    {"¬", {" ∧ ", " ∨ ", " ⊕ ", " ↔ ", " → ", " ↑ ", " ↓ "}, "0", "1"},
    {"\\lnot ",
     {" \\land ", " \\lor ", " \\oplus ", " \\leftrightarrow ", " \\to ", " \\uparrow ",
      " \\downarrow "},
     "0",
     "1"},
};

std::string NameText(std::int32_t column, const TNames& names, TTermNotation notation) {
  // A column without a name still prints, as x7 for column 7.
  if (column < 0 || static_cast<std::size_t>(column) >= names.size())
    return "x" + std::to_string(column);
  const std::string& name = names[column];
  if (notation != TTermNotation::LaTeX)
    return name;
  std::string out;
  for (const char c : name)
    out += c == '_' ? std::string("\\_") : std::string(1, c);
  // LaTeX would space a longer name like a product of letters, so p_1 becomes \mathit{p\_1}.
  return name.size() > 1 ? "\\mathit{" + out + "}" : out;
}

// Whether an operand at position index of parent is bracketed.
bool Bracketed(TTermKind parent, const TTerm& child, std::size_t index) {
  // A chain of one kind stays bare on its left side: (a | b) | c prints as a | b | c, while a | (b
  // | c) keeps its brackets. Or and Xor share a level, so either inside the other is bracketed.
  const int level = Level(child.Kind);
  switch (parent) {
  case TTermKind::Equ:
  case TTermKind::Imp:
    return level <= 1;
  case TTermKind::Nand:
  case TTermKind::Nor:
    return level <= 2; // no chains: the strokes are not associative
  case TTermKind::Or:
  case TTermKind::Xor:
    return level <= 3 && !(child.Kind == parent && index == 0);
  case TTermKind::And:
    return level <= 4 && !(child.Kind == parent && index == 0);
  default:
    return level <= 4;
  }
}

// Appends to one shared string, so nested operands are not copied at each level.
QD_DEEP_RECURSION void Write(std::string& out, const TTerm& term, const TNames& names,
                             TTermNotation notation) {
  const TSymbols& s = Symbols[static_cast<int>(notation)];
  auto operand = [&](const TTerm& child, std::size_t index) {
    const bool bracket = Bracketed(term.Kind, child, index);
    out += bracket ? "(" : "";
    Write(out, child, names, notation);
    out += bracket ? ")" : "";
  };
  switch (term.Kind) {
  case TTermKind::False:
  case TTermKind::True:
    out += term.Kind == TTermKind::True ? s.True : s.False;
    return;
  case TTermKind::Var:
    out += NameText(term.Var, names, notation);
    return;
  case TTermKind::Not:
    out += s.Not;
    operand(*term.Args[0], 0);
    return;
  default:
    const char* op = s.Ops[static_cast<int>(term.Kind) - static_cast<int>(TTermKind::And)];
    // One loop serves both binary nodes and flat lists of any length.
    for (std::size_t i = 0; i < term.Args.size(); ++i) {
      out += i > 0 ? op : "";
      operand(*term.Args[i], i);
    }
  }
}

} // namespace

std::string TermText(const TTerm& term, const TNames& names, TTermNotation notation) {
  std::string out;
  Write(out, term, names, notation);
  return out;
}

} // namespace qd
