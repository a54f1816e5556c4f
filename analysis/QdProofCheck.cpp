// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdProofCheck.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

namespace qd {

namespace {

using K = TTermKind;

// Past this many nodes the laws are not looked for: the verdict stays, the
// law is not named.
constexpr std::uint32_t MaxRecognisedSize = 20000;
// Past this many nodes no hint is searched: every rewrite of a subformula
// rebuilds its ancestors, so the search grows with size times depth.
constexpr std::uint32_t MaxHintSize = 200;
// Past this many nodes a rewritten subformula is printed as the checker
// sees it, not looked up in the line as written.
constexpr std::uint32_t MaxLookupSize = 2000;

// Two lines as terms over the columns of their comparison.
struct TTermPair {
  TNames Names;
  TTermPtr Raw[2];
  TTermPtr Canonical[2];
};

// The first tree is read with its own columns and the second through SecondColumns, so one
// variable has one column in both terms. The comparisons, law searches and printed names below
// depend on this: terms built apart could give different variables the same column.
TTermPair Terms(const TProofLine& from, const TProofLine& to) {
  const TNameUnion names = UniteNames(from.Names, to.Names);
  TTermPair pair;
  pair.Names = names.Names;
  pair.Raw[0] = RawTerm(*from.Tree);
  pair.Raw[1] = RawTerm(*to.Tree, names.SecondColumns);
  for (int i = 0; i < 2; ++i)
    pair.Canonical[i] = CanonicalTerm(pair.Raw[i]);
  return pair;
}

// The operands of a flat list that make up the canonical list, in the
// order written; empty unless all are there.
TTermPtr PickedOperands(const TTermPtr& canonical, const TTerm& flat) {
  // One flag per canonical operand, so an operand written twice can't stand for two different
  // ones. For canonical a∧b and the written list b∧c∧a, b and a are picked in that order, c is
  // passed over, and the result prints as b∧a.
  std::vector<bool> used(canonical->Args.size());
  TTermList picked;
  for (const TTermPtr& arg : flat.Args) {
    const TTermPtr c = CanonicalTerm(arg);
    for (std::size_t i = 0; i < used.size(); ++i)
      if (!used[i] && SameTerm(c, canonical->Args[i])) {
        used[i] = true;
        picked.push_back(arg);
        break;
      }
  }
  // A partial match is dropped, because printing it would show a subformula other than the one the
  // law was applied to.
  return picked.size() == used.size() ? FlatOp(canonical->Kind, std::move(picked)) : nullptr;
}

// A canonical subterm shown as the user wrote it, when the flat term has
// it or, for part of a list, its operands.
std::string AsWritten(const TTermPtr& canonical, const TTermPtr& flat, const TNames& names) {
  // The stack holds pointers into the tree that flat owns, so they stay valid for the whole walk
  // and no term is copied.
  std::vector<const TTermPtr*> pending{&flat};
  const bool list = canonical->Kind == TTermKind::And || canonical->Kind == TTermKind::Or;
  // The size of flat doesn't change in the loop, so for a large term the search is skipped from
  // the start and the canonical text is returned.
  while (!pending.empty() && flat->Size <= MaxLookupSize) {
    const TTermPtr& t = *pending.back();
    pending.pop_back();
    // Comparing sizes first keeps CanonicalTerm, the costly part, to subterms that can still
    // match.
    if (t->Size == canonical->Size && SameTerm(CanonicalTerm(t), canonical))
      return TermText(*t, names);
    if (list && t->Kind == canonical->Kind)
      if (const TTermPtr picked = PickedOperands(canonical, *t))
        return TermText(*picked, names);
    for (const TTermPtr& arg : t->Args)
      pending.push_back(&arg);
  }
  return TermText(*canonical, names);
}

// Reached when the canonical forms agree, so the lines differ at most in order and grouping. The
// tests run from the least change to the most: identical terms, the same after flattening, as
// (a∧b)∧c and a∧(b∧c), the same after sorting, as a∧b and b∧a, and otherwise both laws together.
void NameRegrouping(TProofStep& step, const TTermPair& p) {
  if (SameTerm(p.Raw[0], p.Raw[1])) {
    step.Verdict = TStepVerdict::Repeated;
    return;
  }
  step.Verdict = TStepVerdict::Law;
  if (SameTerm(FlatTerm(p.Raw[0]), FlatTerm(p.Raw[1])))
    step.Laws = LawBit(TLaw::Associativity);
  else if (SameTerm(SortedRawTerm(p.Raw[0]), SortedRawTerm(p.Raw[1])))
    step.Laws = LawBit(TLaw::Commutativity);
  else
    step.Laws = LawBit(TLaw::Commutativity) | LawBit(TLaw::Associativity);
}

// Expects lines already found equivalent. Equal canonical forms are handled first, since a change
// of order or grouping leaves RecognizeLaw nothing to find.
void NameLaw(TProofStep& step, const TTermPair& p) {
  if (SameTerm(p.Canonical[0], p.Canonical[1]))
    return NameRegrouping(step, p);
  // Set before the search, so a pair that is too large or matches no law keeps this verdict. The
  // size limit applies to both terms together.
  step.Verdict = TStepVerdict::Unrecognised;
  if (p.Canonical[0]->Size + p.Canonical[1]->Size > MaxRecognisedSize)
    return;
  if (const auto m = RecognizeLaw(p.Canonical[0], p.Canonical[1])) {
    step.Verdict = TStepVerdict::Law;
    step.Laws = m->Laws;
    // Where is looked up in the first line and Into in the second, so each side of the rewrite is
    // shown in the spelling of its own line.
    step.Where = AsWritten(m->Where, FlatTerm(p.Raw[0]), p.Names);
    step.Into = AsWritten(m->Into, FlatTerm(p.Raw[1]), p.Names);
  }
}

// The counterpart of NameLaw for lines that are not equivalent. The verdict is settled before the
// search; when no known mistake fits, Mistake, Where and Into stay empty.
void NameMistake(TProofStep& step, const TTermPair& p) {
  step.Verdict = TStepVerdict::Wrong;
  if (p.Canonical[0]->Size + p.Canonical[1]->Size > MaxRecognisedSize)
    return;
  if (const auto m = RecognizeMistake(p.Canonical[0], p.Canonical[1])) {
    step.Mistake = m->Mistake;
    step.Where = AsWritten(m->Where, FlatTerm(p.Raw[0]), p.Names);
    step.Into = AsWritten(m->Into, FlatTerm(p.Raw[1]), p.Names);
  }
}

bool IsConjunctionOfLiterals(const TTermPtr& t) {
  const TTermList parts = OperandsOf(t, K::And);
  return std::all_of(parts.begin(), parts.end(), [](const TTermPtr& p) { return IsLiteral(*p); });
}

// Two levels are checked: the operands of outer, then the operands of the opposite kind inside
// them, which must be literals. For a ДНФ, a∧b ∨ ¬c passes, while a∧(b∨c) is one conjunction with
// the non-literal operand b∨c and fails. A constant passes at once; this relies on the constants
// coming first in TTermKind.
bool IsNormal(const TTermPtr& term, K outer) {
  if (term->Kind <= K::True)
    return true;
  const TTermList parts = OperandsOf(term, outer);
  const K inner = outer == K::Or ? K::And : K::Or;
  return std::all_of(parts.begin(), parts.end(), [&](const TTermPtr& p) {
    const TTermList literals = OperandsOf(p, inner);
    return std::all_of(literals.begin(), literals.end(),
                       [](const TTermPtr& l) { return IsLiteral(*l); });
  });
}

// The variable of a literal.
std::int32_t Column(const TTerm& literal) {
  // The argument must be a variable or its negation: whatever is not a Var is taken to have a
  // variable as its first operand.
  return literal.Kind == K::Var ? literal.Var : literal.Args[0]->Var;
}

// A conjunction's literals: each variable exactly once.
bool IsFullTerm(const TTermPtr& term, std::int32_t variables) {
  std::vector<bool> seen(static_cast<std::size_t>(std::max(variables, 0)));
  const TTermList literals = OperandsOf(term, K::And);
  for (const TTermPtr& l : literals) {
    const std::int32_t c = Column(*l);
    // A column met twice fails whatever its signs, so both x∧x and x∧¬x are refused. With repeats
    // and foreign columns excluded, comparing the counts at the end is enough to prove that no
    // variable is missing.
    if (c < 0 || c >= variables || seen[c])
      return false;
    seen[c] = true;
  }
  return literals.size() == seen.size();
}

// Equivalence alone doesn't reach a formula goal: the last line must match it up to the order and
// grouping that the canonical form ignores. For the goal a∧b, the line b∧a is enough. The
// comparison after that serves to choose the message.
TGoalVerdict FormulaGoal(const TProofLine& last, const TProofGoal& goal) {
  if (!goal.Tree)
    return {false, "цель не разобрана"};
  TProofLine target;
  target.Tree = goal.Tree;
  target.Names = goal.Names;
  const TTermPair p = Terms(last, target);
  if (SameTerm(p.Canonical[0], p.Canonical[1]))
    return {true, "цель достигнута"};
  const auto c = Compare(*last.Tree, last.Names, *goal.Tree, goal.Names);
  if (c && c->Equivalent)
    return {false, "последняя строка равносильна цели, но ещё не совпадает с ней"};
  return {false, "последняя строка не равносильна цели"};
}

// ---- hints

// How soon a law is used on the way to a normal form; absent laws are not used.
int Rank(TLaw law, TGoalKind goal) {
  // The index is the rank, and a lower one is used sooner. Other connectives are removed first,
  // then negations are moved inward, then terms are simplified; distribution comes last because it
  // makes the formula grow. DeMorgan has rank 6 and DistributeAnd 12, so a negated bracket is
  // opened before anything is multiplied out.
  static constexpr TLaw Order[] = {TLaw::Sheffer,        TLaw::Peirce,      TLaw::Implication,
                                   TLaw::Equivalence,    TLaw::Xor,         TLaw::DoubleNegation,
                                   TLaw::DeMorgan,       TLaw::Constants,   TLaw::Contradiction,
                                   TLaw::ExcludedMiddle, TLaw::Idempotence, TLaw::Absorption,
                                   TLaw::DistributeAnd,  TLaw::DistributeOr};
  // Each normal form uses one distribution and refuses the other, which would lead back from it.
  // СДНФ is treated here like ДНФ.
  if ((law == TLaw::DistributeAnd && goal == TGoalKind::Cnf) ||
      (law == TLaw::DistributeOr && goal != TGoalKind::Cnf))
    return -1;
  const auto* at = std::find(std::begin(Order), std::end(Order), law);
  return at == std::end(Order) ? -1 : static_cast<int>(at - std::begin(Order));
}

// The rewrite of term that a normal form needs first: the earliest law of
// the order, on the outermost subformula it applies to.
std::optional<std::pair<TTermPtr, TLaw>> NormalFormStep(const TTermPtr& term, TGoalKind goal) {
  const K outer = goal == TGoalKind::Cnf ? K::And : K::Or;
  std::optional<std::pair<TTermPtr, TLaw>> best;
  int bestRank = 0;
  ForEachRewrite(term, FlatOp, [&](const TTermPtr& t, TLaw law, const TTermPtr& part) {
    // ↔ and xor are written in the form of the goal.
    if ((law == TLaw::Equivalence || law == TLaw::Xor) && part->Kind != outer)
      return;
    const int rank = Rank(law, goal);
    // The strict comparison keeps the first rewrite among those of equal rank, so the choice
    // follows the order in which ForEachRewrite visits the subformulas.
    if (rank >= 0 && (!best || rank < bestRank)) {
      best.emplace(t, law);
      bestRank = rank;
    }
  });
  return best;
}

// A term of the ДНФ that lacks a variable split in two by it: t = t∧x ∨ t∧¬x.
std::optional<TTermPtr> SplitTerm(const TTermPtr& term, std::int32_t variables) {
  TTermList terms = OperandsOf(term, K::Or);
  for (TTermPtr& t : terms) {
    std::vector<bool> seen(static_cast<std::size_t>(variables));
    for (const TTermPtr& l : OperandsOf(t, K::And))
      if (const std::int32_t c = Column(*l); c >= 0 && c < variables)
        seen[c] = true;
    // The lowest absent column is taken, and the function returns after one split, so a hint adds
    // one variable to one term. Over a, b, c the formula a ∨ b∧c becomes a∧b ∨ a∧¬b ∨ b∧c; later
    // hints go on to add c.
    const auto missing = std::find(seen.begin(), seen.end(), false);
    if (missing == seen.end())
      continue;
    const TTermPtr x = Variable(static_cast<std::int32_t>(missing - seen.begin()));
    t = FlatOp(K::Or, {FlatOp(K::And, {t, x}), FlatOp(K::And, {t, Negation(x)})});
    return FlatOp(K::Or, std::move(terms));
  }
  // Reached when every term already mentions all the variables, so there is nothing to split.
  return std::nullopt;
}

// Tries the ranked laws first and, for СДНФ, the split by a missing variable after them. The names
// are those of the first and last lines together, so a variable that has dropped out on the way
// still has to appear in the terms.
TProofHint NormalFormHint(const TTermPtr& flat, const TProofGoal& goal, const TNames& names) {
  const bool reached = goal.Kind == TGoalKind::Dnf   ? IsDnf(flat)
                       : goal.Kind == TGoalKind::Cnf ? IsCnf(flat)
                                                     : IsSdnf(flat, std::ssize(names));
  if (reached)
    return {std::nullopt, 0, "цель уже достигнута"};
  // Once the formula is a ДНФ and the goal is СДНФ, just the laws ranked before DistributeAnd are
  // still offered, which tidies the terms before they are split.
  const bool perfecting = goal.Kind == TGoalKind::Sdnf && IsDnf(flat);
  if (const auto step = NormalFormStep(flat, goal.Kind);
      step && (!perfecting || Rank(step->second, goal.Kind) < Rank(TLaw::DistributeAnd, goal.Kind)))
    return {TermText(*step->first, names), LawBit(step->second), {}};
  // The constant 0 has no term to split, so it falls through to the message that there is no hint.
  if (goal.Kind == TGoalKind::Sdnf && flat->Kind != K::False)
    if (const auto split = SplitTerm(flat, std::ssize(names)))
      return {TermText(**split, names), LawBit(TLaw::Gluing), {}};
  return {std::nullopt, 0, "подсказки нет: не найден закон, который приближает к цели"};
}

// Subterms the two canonical terms share, counted with repetition.
std::size_t Shared(const TTermPtr& a, const TTermPtr& b) {
  auto hashes = [](const TTermPtr& t) {
    std::vector<std::uint64_t> out;
    std::vector<const TTerm*> pending{t.get()};
    while (!pending.empty()) {
      const TTerm* u = pending.back();
      pending.pop_back();
      out.push_back(u->Hash);
      for (const TTermPtr& arg : u->Args)
        pending.push_back(arg.get());
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  const auto x = hashes(a), y = hashes(b);
  // set_intersection needs both lists sorted and keeps the smaller count of a repeated hash: a
  // subterm found twice in one term and three times in the other counts as two. Equal hashes are
  // taken for equal subterms, which is enough for ranking hints.
  std::vector<std::uint64_t> common;
  std::set_intersection(x.begin(), x.end(), y.begin(), y.end(), std::back_inserter(common));
  return common.size();
}

// Looks for the shortest way first: the goal itself if one law leads to it, then a formula one law
// away from both the last line and the goal, then the rewrite closest to the goal. HintNextStep
// has already checked that the goal has a tree and that the last line is within the size limit.
TProofHint FormulaHint(const TProofLine& last, const TProofGoal& goal) {
  TProofLine target;
  target.Tree = goal.Tree;
  target.Names = goal.Names;
  const TTermPair p = Terms(last, target);
  const auto c = Compare(*last.Tree, last.Names, *goal.Tree, goal.Names);
  if (!c || !c->Equivalent)
    return {std::nullopt, 0, "последняя строка не равносильна цели: подсказки нет"};
  if (SameTerm(p.Canonical[0], p.Canonical[1]))
    return {std::nullopt, 0, "цель уже достигнута"};
  if (const auto m = RecognizeLaw(p.Canonical[0], p.Canonical[1]))
    return {TermText(*FlatTerm(p.Raw[1]), p.Names), m->Laws, {}};
  // The goal is about to be rewritten too, so it gets the same size limit as the last line.
  if (p.Raw[1]->Size > MaxHintSize)
    return {std::nullopt, 0, "цель слишком велика для подсказки"};
  // A step from the goal back: the last line reaches it by one law.
  std::optional<TProofHint> hint;
  // Bounds the calls of RecognizeLaw. After forty rewrites, or once a hint is found, the callback
  // does nothing for the rest of the enumeration.
  constexpr int MaxBackSteps = 40;
  int backSteps = 0;
  ForEachRewrite(FlatTerm(p.Raw[1]), FlatOp, [&](const TTermPtr& t, TLaw, const TTermPtr&) {
    if (!hint && ++backSteps <= MaxBackSteps)
      if (const auto m = RecognizeLaw(p.Canonical[0], CanonicalTerm(t)))
        hint = TProofHint{TermText(*t, p.Names), m->Laws, {}};
  });
  // Returning here also means that hint is empty when the next search starts, which that search
  // uses to recognise its first candidate.
  if (hint)
    return *hint;
  // Else the one law that leaves the most in common with the goal.
  std::size_t best = 0;
  // The first rewrite is accepted even if it shares nothing with the goal, and a later one must
  // share strictly more. So a hint is given whenever some law applies, though it may not bring the
  // goal nearer.
  ForEachRewrite(FlatTerm(p.Raw[0]), FlatOp, [&](const TTermPtr& t, TLaw law, const TTermPtr&) {
    const std::size_t shared = Shared(CanonicalTerm(t), p.Canonical[1]);
    if (!hint || shared > best) {
      hint = TProofHint{TermText(*t, p.Names), LawBit(law), {}};
      best = shared;
    }
  });
  return hint ? *hint : TProofHint{std::nullopt, 0, "подсказки нет"};
}

} // namespace

// A proof of one parsed line has no steps and passes if it has no goal or reaches it. Steps that
// repeat a formula or use an unrecognised law count as right.
bool TProofCheck::Ok() const {
  return AllParsed && !Stopped && (!Goal || Goal->Reached) &&
         std::all_of(Steps.begin(), Steps.end(), [](const TProofStep& s) { return s.Right(); });
}

TProofStep CheckStep(const TProofLine& from, const TProofLine& to, const TWorkControl& control) {
  TProofStep step;
  // The texts are stored before the early returns because CheckProof finds reusable steps by them.
  // Those returns leave the verdict Unchecked.
  step.FromText = from.Text;
  step.ToText = to.Text;
  if (!from.Tree || !to.Tree)
    return step;
  step.Comparison = Compare(*from.Tree, from.Names, *to.Tree, to.Names, control);
  if (!step.Comparison)
    return step;
  const TTermPair p = Terms(from, to);
  if (step.Comparison->Equivalent)
    NameLaw(step, p);
  else
    NameMistake(step, p);
  return step;
}

TProofCheck CheckProof(const std::vector<TProofLine>& lines, const TProofGoal& goal,
                       const TWorkControl& control, const TProofCheck* previous) {
  TProofCheck check;
  for (const TProofLine& line : lines)
    check.AllParsed &= line.Tree != nullptr;
  // Written as i + 1 < size so that an empty proof doesn't wrap around. One step is stored per
  // pair, so Steps[i] joins lines i and i + 1, which the reports rely on.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const TProofStep* known = nullptr;
    if (previous)
      for (const TProofStep& s : previous->Steps)
        if (s.Verdict != TStepVerdict::Unchecked && s.FromText == lines[i].Text &&
            s.ToText == lines[i + 1].Text)
          known = &s;
    TProofStep step = known ? *known : CheckStep(lines[i], lines[i + 1], control);
    // A reused step may come from another place in the previous proof, so its numbers are set
    // anew: the pair at i = 0 is step 1 → 2.
    step.From = static_cast<std::int32_t>(i + 1);
    step.To = static_cast<std::int32_t>(i + 2);
    check.Stopped |= control.Stopped();
    check.Steps.push_back(std::move(step));
  }
  // Both ends must have parsed, since CheckGoal reads their trees. Otherwise Goal stays empty, and
  // AllParsed already makes the proof fail.
  if (goal.Kind != TGoalKind::None && !lines.empty() && lines.front().Tree && lines.back().Tree)
    check.Goal = CheckGoal(lines.front(), lines.back(), goal);
  return check;
}

TGoalVerdict CheckGoal(const TProofLine& first, const TProofLine& last, const TProofGoal& goal) {
  static const char* const Names[] = {"", "", "ДНФ", "КНФ", "СДНФ"};
  if (goal.Kind == TGoalKind::Formula)
    return FormulaGoal(last, goal);
  // Taking the names of both lines keeps variables that were lost on the way. If the first line is
  // a∧b ∨ a∧¬b and the last is a, there are two columns, so a is a ДНФ but not yet the СДНФ.
  const TTermPair p = Terms(first, last);
  const TTermPtr flat = FlatTerm(p.Raw[1]);
  const bool reached = goal.Kind == TGoalKind::Dnf   ? IsDnf(flat)
                       : goal.Kind == TGoalKind::Cnf ? IsCnf(flat)
                                                     : IsSdnf(flat, std::ssize(p.Names));
  const std::string name = Names[static_cast<int>(goal.Kind)];
  return {reached, reached ? "последняя строка — " + name : "последняя строка ещё не " + name};
}

bool IsDnf(const TTermPtr& term) { return IsNormal(term, K::Or); }
bool IsCnf(const TTermPtr& term) { return IsNormal(term, K::And); }

bool IsSdnf(const TTermPtr& term, std::int32_t variables) {
  // Constants count as a ДНФ in IsNormal but have no full terms, so they are refused here.
  if (term->Kind <= K::True || !IsDnf(term))
    return false;
  TTermList terms = OperandsOf(term, K::Or);
  for (TTermPtr& t : terms) {
    if (!IsConjunctionOfLiterals(t) || !IsFullTerm(t, variables))
      return false;
    // Canonical terms make a∧b and b∧a equal, and sorting puts equal terms side by side, so
    // adjacent_find detects a repeated term in any position.
    t = CanonicalTerm(t);
  }
  std::sort(terms.begin(), terms.end(),
            [](const TTermPtr& a, const TTermPtr& b) { return CompareTerms(*a, *b) < 0; });
  return std::adjacent_find(terms.begin(), terms.end(), SameTerm) == terms.end();
}

TProofHint HintNextStep(const std::vector<TProofLine>& lines, const TProofGoal& goal) {
  if (goal.Kind == TGoalKind::None)
    return {std::nullopt, 0, "задайте цель: формулу, ДНФ, КНФ или СДНФ"};
  if (lines.empty() || !std::all_of(lines.begin(), lines.end(),
                                    [](const TProofLine& l) { return l.Tree != nullptr; }))
    return {std::nullopt, 0, "подсказка будет, когда все строки разобраны"};
  if (goal.Kind == TGoalKind::Formula && !goal.Tree)
    return {std::nullopt, 0, "цель не разобрана"};
  // The first line is included for its variables, as in CheckGoal, so the hint and the verdict
  // agree on what a full term is.
  const TTermPair p = Terms(lines.front(), lines.back());
  const TTermPtr flat = FlatTerm(p.Raw[1]);
  if (flat->Size > MaxHintSize)
    return {std::nullopt, 0, "формула слишком велика для подсказки"};
  if (goal.Kind == TGoalKind::Formula)
    return FormulaHint(lines.back(), goal);
  return NormalFormHint(flat, goal, p.Names);
}

std::optional<std::uint64_t> RowOfAssignment(const TNames& names, const TNames& assignmentNames,
                                             const std::vector<bool>& values) {
  if (names.size() > 63)
    return std::nullopt;
  std::unordered_map<std::string, bool> value;
  // Stops at the shorter of the two lists, so a name without a value is treated as absent. If a
  // name occurs twice, its last value counts.
  for (std::size_t i = 0; i < assignmentNames.size() && i < values.size(); ++i)
    value[assignmentNames[i]] = values[i];
  std::uint64_t row = 0;
  for (const std::string& name : names) {
    const auto it = value.find(name);
    // The first name ends up as the highest bit. For names a, b, c with a = 1, c = 1 and b absent,
    // row goes 1, 2, 5.
    row = row << 1 | std::uint64_t{it != value.end() && it->second};
  }
  return row;
}

} // namespace qd
