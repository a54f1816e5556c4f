// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdLaws.h"

#include <algorithm>
#include <array>
#include <bit>

namespace qd {

namespace {

using K = TTermKind;

// Indexed by the value of TLaw, so the order must follow the enum. A name left out at the end
// would compile and give an empty string.
constexpr std::array<std::string_view, static_cast<std::size_t>(TLaw::Count)> LawNames = {
    "коммутативность",
    "ассоциативность",
    "дистрибутивность конъюнкции относительно дизъюнкции",
    "дистрибутивность дизъюнкции относительно конъюнкции",
    "закон де Моргана",
    "двойное отрицание",
    "идемпотентность",
    "поглощение",
    "склеивание",
    "закон с константой",
    "исключённое третье",
    "противоречие",
    "выражение импликации",
    "выражение эквивалентности",
    "выражение сложения по модулю 2",
    "контрапозиция",
    "выражение штриха Шеффера",
    "выражение стрелки Пирса",
};

// Indexed by the value of TMistake, under the same rule as LawNames.
constexpr std::array<std::string_view, static_cast<std::size_t>(TMistake::Count)> MistakeNames = {
    "неверный закон де Моргана", "неверная дистрибутивность", "обращение импликации",
    "неверная контрапозиция",    "потеряно отрицание",        "лишнее отрицание",
};

// Term building and multisets of canonical (sorted) operand lists.

TTermPtr Neg(TTermPtr t) { return Negation(std::move(t)); }
bool IsList(K k) { return k == K::And || k == K::Or; }
// Meaningful for And and Or only: any other kind gives And, so callers check with IsList or fix
// the kind first.
K Dual(K k) { return k == K::And ? K::Or : K::And; }
// The one order behind Sorted, Minus and Includes. The set algorithms need both lists sorted by
// this same comparison.
bool Less(const TTermPtr& a, const TTermPtr& b) { return CompareTerms(*a, *b) < 0; }

TTermList Sorted(TTermList list) {
  std::sort(list.begin(), list.end(), Less);
  return list;
}

// a minus b, both sorted.
TTermList Minus(const TTermList& a, const TTermList& b) {
  TTermList out;
  // Repeats are counted: {a, a, b} minus {a} leaves {a, b}.
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out), Less);
  return out;
}

bool Includes(const TTermList& big, const TTermList& small) {
  // Repeats count here too: {a, b} does not include {a, a}.
  return std::includes(big.begin(), big.end(), small.begin(), small.end(), Less);
}

bool SameList(const TTermList& a, const TTermList& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameTerm);
}

bool Contains(const TTermList& list, const TTermPtr& t) {
  // A linear search, so the list may be in the order written; the rewriting functions rely on
  // this.
  return std::any_of(list.begin(), list.end(), [&](const TTermPtr& u) { return SameTerm(u, t); });
}

bool Complementary(const TTermPtr& a, const TTermPtr& b) {
  return (a->Kind == K::Not && SameTerm(a->Args[0], b)) ||
         (b->Kind == K::Not && SameTerm(b->Args[0], a));
}

// A list of the given kind holds ¬z and z, or z's own operands when z is
// of the list's kind.
bool HasComplementaryPair(const TTermList& list, K kind) {
  for (const TTermPtr& t : list) {
    if (t->Kind != K::Not)
      continue;
    // For a ∨ b ∨ ¬(a ∨ b) the negated part splits into a and b, and both stand in the list, so
    // this is a complementary pair although a ∨ b is no single operand.
    const TTermList parts = OperandsOf(t->Args[0], kind);
    if (std::all_of(parts.begin(), parts.end(),
                    [&](const TTermPtr& p) { return Contains(list, p); }))
      return true;
  }
  return false;
}

bool IsConstant(const TTermPtr& t, bool value) { return t->Kind == (value ? K::True : K::False); }

// Lists longer than this are not searched pair by pair.
constexpr std::size_t MaxPairedOperands = 32;

// The operands of y as a list of x's kind: none for the kind's neutral constant.
TTermList ListOperands(const TTermPtr& y, K kind) {
  // The neutral constant is 1 for a conjunction and 0 for a disjunction. Reading it as an empty
  // list lets a law leave out every operand.
  if (IsConstant(y, kind == K::And))
    return {};
  return Sorted(OperandsOf(y, kind));
}

// y is x with some operands left out, each of them for the reason keep gives.
template <typename TKeep> bool LeavesOut(const TTermPtr& x, const TTermPtr& y, TKeep dropped) {
  if (!IsList(x->Kind))
    return false;
  const TTermList kept = ListOperands(y, x->Kind);
  // y must be strictly shorter and bring nothing new. Includes needs x->Args sorted, which
  // canonical terms provide.
  if (kept.size() >= x->Args.size() || !Includes(x->Args, kept))
    return false;
  const TTermList gone = Minus(x->Args, kept);
  // The reason is judged against the operands that stay, not the whole of x. So a ∨ a may lose one
  // a, but the two copies cannot justify dropping each other.
  return std::all_of(gone.begin(), gone.end(), [&](const TTermPtr& r) { return dropped(r, kept); });
}

// ---- the laws, each as x → y in its usual direction, on canonical terms

bool DoubleNegation(const TTermPtr& x, const TTermPtr& y) {
  return x->Kind == K::Not && x->Args[0]->Kind == K::Not && SameTerm(x->Args[0]->Args[0], y);
}

// y is a list of the given kind whose operands, each negated when asked
// for, hold the operands of inner between them, every one once.
bool SpreadOver(const TTermPtr& y, K kind, const TTermPtr& inner, bool negated) {
  const TTermList parts = OperandsOf(y, kind);
  // Fewer than two parts means that y is not a list of the wanted kind.
  if (parts.size() < 2)
    return false;
  TTermList found;
  for (const TTermPtr& p : parts) {
    if (negated && p->Kind != K::Not)
      return false;
    // A part may hold several operands of inner. For ¬(a ∧ b ∧ c) and ¬a ∨ ¬(b ∧ c) the parts
    // yield a, then b and c, which together are the operands of inner, so a law applied to groups
    // is accepted as well.
    const TTermList more = OperandsOf(negated ? p->Args[0] : p, inner->Kind);
    found.insert(found.end(), more.begin(), more.end());
  }
  return SameList(Sorted(found), inner->Args);
}

bool DeMorgan(const TTermPtr& x, const TTermPtr& y) {
  // The operator must turn into its dual and every part must carry a negation; WrongDeMorgan calls
  // the same helper with one of these two conditions changed.
  return x->Kind == K::Not && IsList(x->Args[0]->Kind) &&
         SpreadOver(y, Dual(x->Args[0]->Kind), x->Args[0], true);
}

bool Idempotence(const TTermPtr& x, const TTermPtr& y) {
  return LeavesOut(x, y,
                   [](const TTermPtr& r, const TTermList& kept) { return Contains(kept, r); });
}

// r = k ∧ more inside a disjunction (or the dual): r goes, k stays.
bool Absorbs(const TTermPtr& k, const TTermPtr& r, K outer) {
  const K inner = Dual(outer);
  // In a disjunction, k = a absorbs r = a ∧ b because {a} is included in {a, b}. Equal terms are
  // refused, which leaves them to idempotence.
  return !SameTerm(k, r) && Includes(Sorted(OperandsOf(r, inner)), Sorted(OperandsOf(k, inner)));
}

// r goes from a disjunction whose other operands are others (or the dual):
// one of them is a part of r, or a part of r is a disjunction of some of them.
bool Absorbed(const TTermPtr& r, const TTermList& others, K outer) {
  if (std::any_of(others.begin(), others.end(),
                  [&](const TTermPtr& k) { return Absorbs(k, r, outer); }))
    return true;
  // In a ∨ b ∨ ((a ∨ b) ∧ c) the absorbing a ∨ b is spread over two operands of the outer list, so
  // the test above does not see it. Here the part a ∨ b of r is split and each piece is looked up
  // among the others.
  const TTermList parts = OperandsOf(r, Dual(outer));
  return parts.size() > 1 && std::any_of(parts.begin(), parts.end(), [&](const TTermPtr& part) {
           const TTermList pieces = OperandsOf(part, outer);
           return pieces.size() > 1 &&
                  std::all_of(pieces.begin(), pieces.end(),
                              [&](const TTermPtr& piece) { return Contains(others, piece); });
         });
}

bool Absorption(const TTermPtr& x, const TTermPtr& y) {
  return LeavesOut(
      x, y, [&](const TTermPtr& r, const TTermList& kept) { return Absorbed(r, kept, x->Kind); });
}

bool BinaryConstants(const TTermPtr& x, const TTermPtr& y) {
  const TTermPtr& a = x->Args[0];
  const TTermPtr& b = x->Args[1];
  // 1 → b gives b, 0 → b and a → 1 give 1, and a → 0 gives ¬a. The two sides play different roles,
  // so the symmetric loop below cannot serve an implication.
  if (x->Kind == K::Imp)
    return (IsConstant(a, true) && SameTerm(y, b)) ||
           ((IsConstant(a, false) || IsConstant(b, true)) && IsConstant(y, true)) ||
           (IsConstant(b, false) && SameTerm(y, Neg(a)));
  // xor with 0 and ↔ with 1 leave the other operand; the opposite constants negate it.
  const bool keeping = x->Kind == K::Equ;
  for (const auto& [c, o] : {std::pair{a, b}, std::pair{b, a}})
    if ((IsConstant(c, keeping) && SameTerm(y, o)) ||
        (IsConstant(c, !keeping) && SameTerm(y, Neg(o))))
      return true;
  return false;
}

bool Constants(const TTermPtr& x, const TTermPtr& y) {
  // The comparison relies on the constants False and True coming first in TTermKind.
  if (x->Kind == K::Not)
    return x->Args[0]->Kind <= K::True && IsConstant(y, x->Args[0]->Kind == K::False);
  if (x->Kind == K::Imp || x->Kind == K::Xor || x->Kind == K::Equ)
    return BinaryConstants(x, y);
  if (!IsList(x->Kind))
    return false;
  // 1 absorbs a disjunction and 0 a conjunction. One such operand settles the whole list, while
  // the opposite constant can merely be left out.
  const bool absorbing = x->Kind == K::Or;
  if (Contains(x->Args, Constant(absorbing)) && IsConstant(y, absorbing))
    return true;
  return LeavesOut(x, y,
                   [&](const TTermPtr& r, const TTermList&) { return IsConstant(r, !absorbing); });
}

bool ExcludedMiddle(const TTermPtr& x, const TTermPtr& y) {
  return x->Kind == K::Or && IsConstant(y, true) && HasComplementaryPair(x->Args, x->Kind);
}

bool Contradiction(const TTermPtr& x, const TTermPtr& y) {
  return x->Kind == K::And && IsConstant(y, false) && HasComplementaryPair(x->Args, x->Kind);
}

// The two operands of a two-operand list glued into one: p ∧ l and p ∧ ¬l
// give p (or the dual); empty when they do not glue.
TTermPtr Glued(const TTermPtr& a, const TTermPtr& b, K outer, TOpBuilder build) {
  const K inner = Dual(outer);
  const TTermList p = Sorted(OperandsOf(a, inner));
  const TTermList q = Sorted(OperandsOf(b, inner));
  // What is left on each side after removing the common part must be complementary as a whole. For
  // a ∧ b ∧ c and a ∧ ¬(b ∧ c) the rests are b ∧ c and ¬(b ∧ c), and the result is a.
  const TTermList onlyP = Minus(p, q);
  const TTermList onlyQ = Minus(q, p);
  // p ∧ l and p ∧ ¬l, where l may be a conjunction of several.
  if (onlyP.empty() || onlyQ.empty() || !Complementary(Op(inner, onlyP), Op(inner, onlyQ)))
    return nullptr;
  // The common part in a's order.
  TTermList common;
  for (const TTermPtr& t : OperandsOf(a, inner))
    if (!Contains(onlyP, t))
      common.push_back(t);
  return build(inner, std::move(common));
}

bool Gluing(const TTermPtr& x, const TTermPtr& y) {
  // Two operands are enough for longer lists as well: RecognizeLists first takes away what both
  // sides share, so ab ∨ a¬b ∨ c against a ∨ c arrives here as ab ∨ a¬b against a.
  if (!IsList(x->Kind) || x->Args.size() != 2)
    return false;
  const TTermPtr glued = Glued(x->Args[0], x->Args[1], x->Kind, Op);
  return glued && SameTerm(glued, y);
}

// x with its operand at index distributed over the rest.
TTermPtr Distributed(const TTermPtr& x, std::size_t index, TOpBuilder build) {
  TTermList terms;
  // The operand at index must be of the dual kind. For c ∧ (a ∨ b) with index 1 the copies of the
  // list become c ∧ a and c ∧ b, joined by ∨.
  for (const TTermPtr& o : x->Args[index]->Args) {
    TTermList args = x->Args;
    args[index] = o;
    terms.push_back(build(x->Kind, std::move(args)));
  }
  return build(Dual(x->Kind), std::move(terms));
}

// Every operand of the dual kind distributed at once: (a ∨ b)(c ∨ d) = ac ∨ ad ∨ bc ∨ bd.
TTermPtr Expanded(const TTermPtr& x) {
  constexpr std::size_t MaxTerms = 256;
  // The start is one empty product, not an empty list, which would stay empty. For (a ∨ b) ∧ c ∧
  // (d ∨ e) the count goes 1, 2, 2, 4.
  std::vector<TTermList> products{{}};
  for (const TTermPtr& operand : x->Args) {
    const TTermList choices = OperandsOf(operand, Dual(x->Kind));
    // Checked before the products are built. Eight operands of two choices reach exactly 256 and
    // pass; a ninth gives nullptr.
    if (products.size() * choices.size() > MaxTerms)
      return nullptr;
    std::vector<TTermList> next;
    for (const TTermList& p : products)
      for (const TTermPtr& c : choices) {
        next.push_back(p);
        next.back().push_back(c);
      }
    products = std::move(next);
  }
  TTermList terms;
  for (TTermList& p : products)
    terms.push_back(Op(x->Kind, std::move(p)));
  return Op(Dual(x->Kind), std::move(terms));
}

bool Distribution(const TTermPtr& x, const TTermPtr& y, K kind) {
  if (x->Kind != kind)
    return false;
  std::size_t spread = 0;
  for (std::size_t i = 0; i < x->Args.size(); ++i) {
    if (x->Args[i]->Kind != Dual(kind))
      continue;
    ++spread;
    // Distributing a single operand is a step of its own, so each candidate is compared with y
    // before the full expansion is tried.
    if (SameTerm(Distributed(x, i, Op), y))
      return true;
  }
  // With one operand to distribute, the full expansion would repeat the comparison already made in
  // the loop.
  if (spread < 2)
    return false;
  const TTermPtr all = Expanded(x);
  return all && SameTerm(all, y);
}

bool DistributeAnd(const TTermPtr& x, const TTermPtr& y) { return Distribution(x, y, K::And); }
bool DistributeOr(const TTermPtr& x, const TTermPtr& y) { return Distribution(x, y, K::Or); }

bool Implication(const TTermPtr& x, const TTermPtr& y) {
  if (x->Kind != K::Imp)
    return false;
  const TTermPtr& a = x->Args[0];
  const TTermPtr& b = x->Args[1];
  // Both usual forms count: ¬a ∨ b, and ¬(a ∧ ¬b).
  return SameTerm(y, Op(K::Or, Neg(a), b)) || SameTerm(y, Neg(Op(K::And, a, Neg(b))));
}

// The recognizer accepts all three forms. RewriteBinary leaves out the last one by its shape, an
// implication as first operand, so a change of these forms must be matched there.
TTermList EquivalenceForms(const TTermPtr& a, const TTermPtr& b, TOpBuilder build) {
  return {build(K::Or, {build(K::And, {a, b}), build(K::And, {Neg(a), Neg(b)})}),
          build(K::And, {build(K::Or, {Neg(a), b}), build(K::Or, {a, Neg(b)})}),
          build(K::And, {build(K::Imp, {a, b}), build(K::Imp, {b, a})})};
}

// The last form is a negation, and RewriteBinary skips it for that reason.
TTermList XorForms(const TTermPtr& a, const TTermPtr& b, TOpBuilder build) {
  return {build(K::Or, {build(K::And, {a, Neg(b)}), build(K::And, {Neg(a), b})}),
          build(K::And, {build(K::Or, {a, b}), build(K::Or, {Neg(a), Neg(b)})}),
          Neg(build(K::Equ, {a, b}))};
}

bool OneOf(const TTermPtr& y, const TTermList& forms) { return Contains(forms, y); }

bool Equivalence(const TTermPtr& x, const TTermPtr& y) {
  return x->Kind == K::Equ && OneOf(y, EquivalenceForms(x->Args[0], x->Args[1], Op));
}

bool Xor(const TTermPtr& x, const TTermPtr& y) {
  return x->Kind == K::Xor && OneOf(y, XorForms(x->Args[0], x->Args[1], Op));
}

bool Contraposition(const TTermPtr& x, const TTermPtr& y) {
  return x->Kind == K::Imp && SameTerm(y, Op(K::Imp, Neg(x->Args[1]), Neg(x->Args[0])));
}

// a ↑ b = ¬(a ∧ b) = ¬a ∨ ¬b, and a ↓ b = ¬(a ∨ b) = ¬a ∧ ¬b.
TTermList StrokeForms(const TTermPtr& t, TOpBuilder build) {
  const TTermPtr& a = t->Args[0];
  const TTermPtr& b = t->Args[1];
  const K inner = t->Kind == K::Nand ? K::And : K::Or;
  // The order matters: RewriteBinary takes the front, the negated form, as the usual rewriting.
  return {Neg(build(inner, {a, b})), build(Dual(inner), {Neg(a), Neg(b)})};
}

bool Sheffer(const TTermPtr& x, const TTermPtr& y) {
  return x->Kind == K::Nand && OneOf(y, StrokeForms(x, Op));
}

bool Peirce(const TTermPtr& x, const TTermPtr& y) {
  return x->Kind == K::Nor && OneOf(y, StrokeForms(x, Op));
}

using TMatcher = bool (*)(const TTermPtr&, const TTermPtr&);

// Matches describes one direction only; DirectLaw supplies the other by swapping the arguments.
struct TRule {
  TLaw Law;
  TMatcher Matches;
};

// The order is a priority: where a step fits several laws, the first in the table names it.
constexpr TRule Rules[] = {
    {TLaw::DoubleNegation, DoubleNegation},
    {TLaw::DeMorgan, DeMorgan},
    {TLaw::Constants, Constants},
    {TLaw::ExcludedMiddle, ExcludedMiddle},
    {TLaw::Contradiction, Contradiction},
    {TLaw::Idempotence, Idempotence},
    {TLaw::Absorption, Absorption},
    {TLaw::Gluing, Gluing},
    {TLaw::DistributeAnd, DistributeAnd},
    {TLaw::DistributeOr, DistributeOr},
    {TLaw::Implication, Implication},
    {TLaw::Equivalence, Equivalence},
    {TLaw::Xor, Xor},
    {TLaw::Contraposition, Contraposition},
    {TLaw::Sheffer, Sheffer},
    {TLaw::Peirce, Peirce},
};

std::optional<TLaw> DirectLaw(const TTermPtr& x, const TTermPtr& y) {
  // A law read backwards keeps its name, so a → a ∧ (a ∨ b) is absorption just as the shortening
  // is.
  for (const TRule& rule : Rules)
    if (rule.Matches(x, y) || rule.Matches(y, x))
      return rule.Law;
  return std::nullopt;
}

// ---- finding where two terms differ

// A search with a bound on its work, so that no pair of formulas costs long.
struct TSearch {
  // Spend succeeds 4000 times and then fails. The object is passed by reference, so all branches
  // of one search draw on the same budget.
  std::int32_t Budget = 4000;
  bool Spend() { return --Budget >= 0; }
};

// Declared ahead because the search is mutually recursive: RecognizeAt enters RecognizeLists,
// which comes back here directly or through Pairwise.
std::optional<TLawMatch> RecognizeAt(const TTermPtr& x, const TTermPtr& y, TSearch& search);

// Every operand of xs rewritten into one of ys, each pair by a law.
std::optional<TLawMatch> Pairwise(const TTermList& xs, const TTermList& ys, K kind,
                                  TSearch& search) {
  constexpr std::size_t MaxPairs = 4;
  if (xs.size() != ys.size() || xs.size() > MaxPairs)
    return std::nullopt;
  TLawSet laws = 0;
  std::vector<bool> used(ys.size());
  for (const TTermPtr& a : xs) {
    bool paired = false;
    // The first free operand of ys that a law reaches is taken, and the choice is not revisited.
    // Marking it used keeps two operands of xs from claiming the same one.
    for (std::size_t j = 0; j < ys.size() && !paired; ++j) {
      if (used[j])
        continue;
      if (const auto m = RecognizeAt(a, ys[j], search)) {
        used[j] = paired = true;
        laws |= m->Laws;
      }
    }
    if (!paired)
      return std::nullopt;
  }
  // Laws is a set of bits, so one law used on several operands counts once: ¬¬a ∧ ¬¬b → a ∧ b is a
  // single law. Three different laws are too many for one step.
  if (std::popcount(laws) > 2)
    return std::nullopt;
  // The match shows only the operands that differ, joined again by the operator of the list.
  return TLawMatch{laws, Op(kind, xs), Op(kind, ys)};
}

QD_DEEP_RECURSION std::optional<TLawMatch> RecognizeLists(const TTermPtr& x, const TTermPtr& y,
                                                          TSearch& search) {
  // Shared operands are removed as multisets, which needs both lists in canonical order.
  const TTermList xs = Minus(x->Args, y->Args);
  const TTermList ys = Minus(y->Args, x->Args);
  // If nothing was shared, RecognizeAt has already tried the laws on these very terms. The rest
  // can be rebuilt as a smaller term only for ∧ and ∨, which take any number of operands.
  if (xs.size() + ys.size() < x->Args.size() + y->Args.size() && IsList(x->Kind)) {
    const TTermPtr rx = Op(x->Kind, xs), ry = Op(x->Kind, ys);
    if (const auto law = DirectLaw(rx, ry))
      return TLawMatch{LawBit(*law), rx, ry};
  }
  // One operand against one: the change lies inside it, so the search goes down there.
  if (xs.size() == 1 && ys.size() == 1)
    return RecognizeAt(xs[0], ys[0], search);
  return Pairwise(xs, ys, x->Kind, search);
}

QD_DEEP_RECURSION std::optional<TLawMatch> RecognizeAt(const TTermPtr& x, const TTermPtr& y,
                                                       TSearch& search) {
  // Equal terms give no match, the same answer as an unknown step. Callers that must tell the two
  // apart compare the terms themselves.
  if (!search.Spend() || SameTerm(x, y))
    return std::nullopt;
  // The laws are tried on the whole terms before the search descends, so the outermost explanation
  // wins.
  if (const auto law = DirectLaw(x, y))
    return TLawMatch{LawBit(*law), x, y};
  if (x->Kind != y->Kind || x->Args.empty())
    return std::nullopt;
  if (x->Kind == K::Not)
    return RecognizeAt(x->Args[0], y->Args[0], search);
  if (x->Kind != K::Imp)
    return RecognizeLists(x, y, search);
  // An implication's operands keep their places.
  std::optional<TLawMatch> left, right;
  // These flags separate a side that did not change from one that no law explains; only the second
  // makes the implication fail.
  const bool sameLeft = SameTerm(x->Args[0], y->Args[0]);
  const bool sameRight = SameTerm(x->Args[1], y->Args[1]);
  if (!sameLeft && !(left = RecognizeAt(x->Args[0], y->Args[0], search)))
    return std::nullopt;
  if (!sameRight && !(right = RecognizeAt(x->Args[1], y->Args[1], search)))
    return std::nullopt;
  // With one side changed, its narrower match is returned. If both changed, the match below covers
  // the whole implication and unites their laws.
  if (!left || !right)
    return left ? left : right;
  const TLawSet laws = left->Laws | right->Laws;
  return std::popcount(laws) <= 2 ? std::optional(TLawMatch{laws, x, y}) : std::nullopt;
}

// The pairs of subterms the difference is confined to, outermost first.
std::vector<std::pair<TTermPtr, TTermPtr>> DifferencePath(TTermPtr x, TTermPtr y) {
  std::vector<std::pair<TTermPtr, TTermPtr>> path{{x, y}};
  while (x->Kind == y->Kind && !x->Args.empty()) {
    if (x->Kind == K::Not) {
      x = x->Args[0];
      y = y->Args[0];
    } else if (x->Kind == K::Imp) {
      const bool sameLeft = SameTerm(x->Args[0], y->Args[0]);
      // Both sides differ, so no single pair of subterms holds the difference and the path ends at
      // the implication.
      if (!sameLeft && !SameTerm(x->Args[1], y->Args[1]))
        break;
      const int i = sameLeft ? 1 : 0;
      x = x->Args[i];
      y = y->Args[i];
    } else {
      const TTermList xs = Minus(x->Args, y->Args);
      const TTermList ys = Minus(y->Args, x->Args);
      // No operand is shared, so the pair cannot be narrowed. This also stops the loop after a
      // step to shortened lists, whose common operands are already gone.
      if (xs.size() + ys.size() == x->Args.size() + y->Args.size())
        break;
      if (xs.size() == 1 && ys.size() == 1) {
        x = xs[0];
        y = ys[0];
      } else if (IsList(x->Kind)) {
        // Several operands differ, so the path goes on with lists of just those: a ∨ b ∨ c against
        // a ∨ d ∨ e narrows to b ∨ c against d ∨ e.
        x = Op(x->Kind, xs);
        y = Op(y->Kind, ys);
      } else {
        break;
      }
    }
    if (SameTerm(x, y))
      break;
    path.emplace_back(x, y);
  }
  return path;
}

// One law, then another: the first in its usual direction from either side.
std::optional<TLawMatch> RecognizeTwoSteps(const TTermPtr& x, const TTermPtr& y) {
  constexpr std::uint32_t MaxSize = 160;
  // Every rewrite of one side starts a search against the other, so the work grows fast with size;
  // larger pairs are not tried.
  if (x->Size + y->Size > MaxSize)
    return std::nullopt;
  std::optional<TLawMatch> found;
  // One budget serves both directions and all the rewrites tried.
  TSearch search;
  auto tryFrom = [&](const TTermPtr& from, const TTermPtr& to, bool forward) {
    ForEachRewrite(from, Op, [&](const TTermPtr& t, TLaw law, const TTermPtr&) {
      // ForEachRewrite cannot be stopped from the visitor, so after a find or with the budget
      // spent the remaining calls return at once.
      if (found || search.Budget <= 0)
        return;
      // Going backward, t comes from y, and the law must lead from x to t; the arguments are
      // swapped to keep that direction.
      const auto m = forward ? RecognizeAt(t, to, search) : RecognizeAt(to, t, search);
      // RecognizeAt gives nothing for equal terms, so a rewrite that lands on the goal is tested
      // separately and counts its own law only. Otherwise m may already hold two laws, and a third
      // one rejects the match.
      const TLawSet laws = LawBit(law) | (SameTerm(t, to) ? 0 : (m ? m->Laws : 0));
      if ((SameTerm(t, to) || m) && std::popcount(laws) <= 2)
        found = TLawMatch{laws, x, y};
    });
  };
  tryFrom(x, y, true);
  if (!found)
    tryFrom(y, x, false);
  return found;
}

// ---- the wrong rewrites, as x → y

bool WrongDeMorgan(const TTermPtr& x, const TTermPtr& y) {
  if (x->Kind != K::Not || !IsList(x->Args[0]->Kind))
    return false;
  // ¬(a ∧ b) → ¬a ∧ ¬b, or → a ∨ b.
  const TTermPtr& inner = x->Args[0];
  return SpreadOver(y, inner->Kind, inner, true) || SpreadOver(y, Dual(inner->Kind), inner, false);
}

bool WrongDistribution(const TTermPtr& x, const TTermPtr& y) {
  if (!IsList(x->Kind))
    return false;
  for (std::size_t i = 0; i < x->Args.size(); ++i) {
    const TTermPtr& spread = x->Args[i];
    if (spread->Kind != Dual(x->Kind))
      continue;
    // The rest may hold several operands; they are carried together into each wrong form.
    TTermList rest = x->Args;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    // a ∨ (b ∧ c) → (a ∨ b) ∧ c: the rest joined to one operand only.
    for (std::size_t j = 0; j < spread->Args.size(); ++j) {
      TTermList joined = rest, others = spread->Args;
      joined.push_back(spread->Args[j]);
      // For a ∨ (b ∧ c) with j = 0 this builds (b ∨ a) ∧ c, and with j = 1 the form b ∧ (c ∨ a).
      others[j] = Op(x->Kind, std::move(joined));
      if (SameTerm(y, Op(spread->Kind, std::move(others))))
        return true;
    }
    // a ∨ (b ∧ c) → (a ∧ b) ∨ (a ∧ c): distributed with the operators swapped.
    TTermList terms;
    for (const TTermPtr& o : spread->Args) {
      TTermList joined = rest;
      joined.push_back(o);
      terms.push_back(Op(spread->Kind, std::move(joined)));
    }
    if (SameTerm(y, Op(x->Kind, std::move(terms))))
      return true;
  }
  return false;
}

bool Converse(const TTermPtr& x, const TTermPtr& y) {
  return x->Kind == K::Imp && SameTerm(y, Op(K::Imp, x->Args[1], x->Args[0]));
}

bool WrongContraposition(const TTermPtr& x, const TTermPtr& y) {
  return x->Kind == K::Imp && SameTerm(y, Op(K::Imp, Neg(x->Args[0]), Neg(x->Args[1])));
}

bool DroppedNegation(const TTermPtr& x, const TTermPtr& y) {
  return x->Kind == K::Not && SameTerm(x->Args[0], y);
}

std::optional<TMistake> DirectMistake(const TTermPtr& x, const TTermPtr& y) {
  // These mistakes carry one name whichever side was written first. A lost negation is kept out of
  // the table because its reverse has a name of its own.
  constexpr std::pair<TMistake, TMatcher> Symmetric[] = {
      {TMistake::WrongDeMorgan, WrongDeMorgan},
      {TMistake::WrongDistribution, WrongDistribution},
      {TMistake::Converse, Converse},
      {TMistake::WrongContraposition, WrongContraposition},
  };
  for (const auto& [mistake, matches] : Symmetric)
    if (matches(x, y) || matches(y, x))
      return mistake;
  if (DroppedNegation(x, y))
    return TMistake::DroppedNegation;
  if (DroppedNegation(y, x))
    return TMistake::ExtraNegation;
  return std::nullopt;
}

// ---- rewriting in the usual direction

using TEmit = std::function<void(const TTermPtr&, TLaw)>;

void RewriteNegation(const TTermPtr& t, TOpBuilder build, const TEmit& emit) {
  const TTermPtr& a = t->Args[0];
  if (a->Kind == K::Not)
    emit(a->Args[0], TLaw::DoubleNegation);
  // The same reliance on the order of TTermKind as in Constants.
  if (a->Kind <= K::True)
    emit(Constant(a->Kind == K::False), TLaw::Constants);
  if (IsList(a->Kind)) {
    TTermList negated;
    // All operands are negated in one step: ¬(a ∧ b ∧ c) becomes ¬a ∨ ¬b ∨ ¬c.
    for (const TTermPtr& o : a->Args)
      negated.push_back(Neg(o));
    emit(build(Dual(a->Kind), std::move(negated)), TLaw::DeMorgan);
  }
}

void RewriteBinary(const TTermPtr& t, TOpBuilder build, const TEmit& emit) {
  if (t->Kind == K::Nand || t->Kind == K::Nor) {
    emit(StrokeForms(t, build).front(), t->Kind == K::Nand ? TLaw::Sheffer : TLaw::Peirce);
    return;
  }
  const TTermPtr& a = t->Args[0];
  const TTermPtr& b = t->Args[1];
  // BinaryConstants only checks a result, so the possible results are offered to it in turn. For p
  // → 0 it refuses p and 0 and accepts ¬p.
  const TTermList constants = {a, b, Neg(a), Neg(b), Constant(true)};
  for (const TTermPtr& c : constants)
    if (BinaryConstants(t, c)) {
      emit(c, TLaw::Constants);
      // One result is enough; another candidate could be the same term and would be emitted twice.
      break;
    }
  if (t->Kind == K::Imp)
    emit(build(K::Or, {Neg(a), b}), TLaw::Implication);
  const TLaw law = t->Kind == K::Equ ? TLaw::Equivalence : TLaw::Xor;
  // Only the forms in ∧, ∨ and ¬ are emitted, two for each operator. The form with implications
  // and the negated equivalence are skipped.
  if (t->Kind != K::Imp)
    for (const TTermPtr& form :
         t->Kind == K::Equ ? EquivalenceForms(a, b, build) : XorForms(a, b, build))
      if (form->Kind != K::Not && !(t->Kind == K::Equ && form->Args[0]->Kind == K::Imp))
        emit(form, law);
}

// The list without the operands drop picks, in the order written; empty when none.
template <typename TDrop> TTermPtr Without(const TTermPtr& t, TOpBuilder build, TDrop drop) {
  TTermList kept;
  // drop sees the operand's index and what has been kept so far, so a rule can compare with
  // earlier operands only.
  for (std::size_t i = 0; i < t->Args.size(); ++i)
    if (!drop(i, kept))
      kept.push_back(t->Args[i]);
  // Equal sizes mean that nothing was dropped. The nullptr lets callers emit only real changes.
  return kept.size() == t->Args.size() ? nullptr : build(t->Kind, std::move(kept));
}

void RewriteListSimplifications(const TTermPtr& t, TOpBuilder build, const TEmit& emit) {
  const bool absorbing = t->Kind == K::Or;
  if (Contains(t->Args, Constant(absorbing)))
    emit(Constant(absorbing), TLaw::Constants);
  if (const TTermPtr u = Without(t, build, [&](std::size_t i, const TTermList&) {
        return IsConstant(t->Args[i], !absorbing);
      }))
    emit(u, TLaw::Constants);
  // The checks from here on compare operands with each other and would grow costly on long lists.
  // The constants above need one pass and are handled at any length.
  if (t->Args.size() > MaxPairedOperands)
    return;
  if (HasComplementaryPair(t->Args, t->Kind))
    emit(Constant(absorbing), absorbing ? TLaw::ExcludedMiddle : TLaw::Contradiction);
  // Looking only among the kept operands preserves the first copy: a ∨ b ∨ a becomes a ∨ b.
  if (const TTermPtr u = Without(t, build, [&](std::size_t i, const TTermList& kept) {
        return Contains(kept, t->Args[i]);
      }))
    emit(u, TLaw::Idempotence);
  if (const TTermPtr u = Without(t, build, [&](std::size_t i, const TTermList&) {
        TTermList others = t->Args;
        // The operand is removed by position, so an equal copy stays among the others. Absorbs
        // refuses equal terms, so copies do not remove each other here.
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        return Absorbed(t->Args[i], others, t->Kind);
      }))
    emit(u, TLaw::Absorption);
}

void RewriteList(const TTermPtr& t, TOpBuilder build, const TEmit& emit) {
  RewriteListSimplifications(t, build, emit);
  const std::size_t n = t->Args.size();
  // Every pair is tried and each one that glues is a separate rewrite of t. The length limit
  // guards only this loop; distribution below runs on long lists too.
  for (std::size_t i = 0; i < n && n <= MaxPairedOperands; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (const TTermPtr g = Glued(t->Args[i], t->Args[j], t->Kind, build)) {
        TTermList args = t->Args;
        // The glued term takes the place of the earlier operand. As j > i, erasing j does not move
        // it: c ∨ ab ∨ a¬b becomes c ∨ a.
        args[i] = g;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(j));
        emit(build(t->Kind, std::move(args)), TLaw::Gluing);
      }
  const TLaw law = t->Kind == K::And ? TLaw::DistributeAnd : TLaw::DistributeOr;
  // Each operand of the dual kind is distributed on its own. Distributing all of them at once is
  // accepted by Distribution but not produced here.
  for (std::size_t i = 0; i < n; ++i)
    if (t->Args[i]->Kind == Dual(t->Kind))
      emit(Distributed(t, i, build), law);
}

void RewriteHere(const TTermPtr& t, TOpBuilder build, const TEmit& emit) {
  if (t->Kind == K::Not)
    RewriteNegation(t, build, emit);
  else if (IsList(t->Kind))
    RewriteList(t, build, emit);
  else if (!t->Args.empty())
    RewriteBinary(t, build, emit);
}

} // namespace

std::string_view LawName(TLaw law) {
  // Count and anything past it give an empty name instead of reading beyond the table.
  return law < TLaw::Count ? LawNames[static_cast<std::size_t>(law)] : std::string_view();
}

std::string LawSetName(TLawSet laws) {
  std::string out;
  // Bit i stands for the law with value i, so names come in the order of the enum: bits 0 and 6
  // give "коммутативность и идемпотентность". An empty set gives an empty string.
  for (std::size_t i = 0; i < LawNames.size(); ++i)
    if (laws & (TLawSet{1} << i))
      out += (out.empty() ? "" : " и ") + std::string(LawNames[i]);
  return out;
}

std::string_view MistakeName(TMistake mistake) {
  return mistake < TMistake::Count ? MistakeNames[static_cast<std::size_t>(mistake)]
                                   : std::string_view();
}

std::optional<TLawMatch> RecognizeLaw(const TTermPtr& from, const TTermPtr& to) {
  if (SameTerm(from, to))
    return std::nullopt;
  TSearch search;
  // A single pass comes first, so two laws in a row are sought only for a step it does not
  // explain.
  if (auto m = RecognizeAt(from, to, search))
    return m;
  // Two laws are looked for where the difference is narrowest, and one
  // level out; further out each try costs as much again.
  const auto path = DifferencePath(from, to);
  constexpr std::ptrdiff_t Tries = 2;
  // Read from the back, the path gives the innermost pair first. Each try has a fresh budget.
  for (auto it = path.rbegin(); it != path.rend() && it - path.rbegin() < Tries; ++it)
    if (auto m = RecognizeTwoSteps(it->first, it->second))
      return m;
  return std::nullopt;
}

std::optional<TMistakeMatch> RecognizeMistake(const TTermPtr& from, const TTermPtr& to) {
  const auto path = DifferencePath(from, to);
  // The innermost pair comes first here too, but the walk goes on to the whole formulas, since
  // these checks are direct comparisons without a search. For (a → b) ∧ c and (b → a) ∧ c the
  // inner pair already shows the converse.
  for (auto it = path.rbegin(); it != path.rend(); ++it)
    if (const auto mistake = DirectMistake(it->first, it->second))
      return TMistakeMatch{*mistake, it->first, it->second};
  return std::nullopt;
}

QD_DEEP_RECURSION void ForEachRewrite(const TTermPtr& term, TOpBuilder build,
                                      const TRewriteVisit& visit) {
  // Rewrites of the term itself are visited before those inside its operands. At this level the
  // changed part is the whole result, so t is passed twice.
  RewriteHere(term, build, [&](const TTermPtr& t, TLaw law) { visit(t, law, t); });
  // Each level wraps the visitor, so a change deep inside is rebuilt outwards one operator at a
  // time while part stays as it was. For ¬¬a ∧ b the visitor receives a ∧ b, double negation and
  // the part a.
  for (std::size_t i = 0; i < term->Args.size(); ++i)
    ForEachRewrite(term->Args[i], build,
                   [&](const TTermPtr& changed, TLaw law, const TTermPtr& part) {
                     // A negation is rebuilt with Neg, as elsewhere; build serves the operators
                     // with several operands.
                     if (term->Kind == K::Not)
                       return visit(Neg(changed), law, part);
                     // A fresh copy for each rewrite, so every visited term differs from the
                     // original in one place only.
                     TTermList args = term->Args;
                     args[i] = changed;
                     visit(build(term->Kind, std::move(args)), law, part);
                   });
}

} // namespace qd
