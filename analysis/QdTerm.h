// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Formulas as the laws see them: immutable shared terms whose conjunctions
// and disjunctions are flat lists. A canonical term also has the operands of
// every commutative operator sorted, so two formulas that differ only by
// commutativity and associativity have equal canonical terms.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/QdCore.h"

namespace qd {

// Nand and Nor are the extended notation's Sheffer stroke and Peirce's arrow.
enum class TTermKind : std::uint8_t { False, True, Var, Not, And, Or, Xor, Equ, Imp, Nand, Nor };

struct TTerm;
using TTermPtr = std::shared_ptr<const TTerm>;
using TTermList = std::vector<TTermPtr>;

struct TTerm {
  TTermKind Kind = TTermKind::False;
  std::int32_t Var = 0; // the variable's column, for Var
  TTermList Args;
  std::uint64_t Hash = 0;
  std::uint32_t Size = 1; // nodes, saturated
};

TTermPtr Constant(bool value);
TTermPtr Variable(std::int32_t column);
// Negation, kept as written (no double negation is removed).
TTermPtr Negation(TTermPtr operand);
// A canonical operator node over canonical operands: a conjunction or
// disjunction takes the operands of its own kind's operands into its list,
// sorts them, and is its only operand when it has one, the neutral constant
// when it has none; xor, ↔, ↑ and ↓ sort their two operands.
TTermPtr Op(TTermKind kind, TTermList args);
TTermPtr Op(TTermKind kind, TTermPtr left, TTermPtr right);
// The same without sorting: lists stay in the order written.
TTermPtr FlatOp(TTermKind kind, TTermList args);

// The tree as a term: binary nodes as written (Raw), their conjunctions and
// disjunctions flattened in written order (Flat), or canonical. Columns maps
// the tree's variable indices to the proof's columns (identity when empty).
TTermPtr RawTerm(const TExpression& tree, std::span<const std::int32_t> columns = {});
TTermPtr FlatTerm(const TTermPtr& term);
TTermPtr CanonicalTerm(const TTermPtr& term);
// Binary as written, with the two operands of ∧, ∨, xor and ↔ put in order:
// what is left of a term when commutativity is applied alone.
TTermPtr SortedRawTerm(const TTermPtr& term);

// A total order of terms; 0 for equal ones.
int CompareTerms(const TTerm& a, const TTerm& b);
bool SameTerm(const TTermPtr& a, const TTermPtr& b);

bool IsLiteral(const TTerm& term);
// The operands of a term read as a list of the given kind: its own list
// when it has that kind, else the term alone.
TTermList OperandsOf(const TTermPtr& term, TTermKind kind);

enum class TTermNotation : std::uint8_t { Text, Unicode, LaTeX };

// The term as a formula: Text is what the parser reads back; Unicode and
// LaTeX are for people.
std::string TermText(const TTerm& term, const TNames& names,
                     TTermNotation notation = TTermNotation::Text);

} // namespace qd
