// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of equivalence laws of the course and the usual wrong
// rewrites: which law turns one formula into another, on which subformula,
// up to the commutativity and associativity of ∧ and ∨.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/QdTerm.h"

namespace qd {

enum class TLaw : std::uint8_t {
  Commutativity,
  Associativity,
  DistributeAnd, // ∧ over ∨
  DistributeOr,  // ∨ over ∧
  DeMorgan,
  DoubleNegation,
  Idempotence,
  Absorption,
  Gluing,
  Constants,
  ExcludedMiddle,
  Contradiction,
  Implication,
  Equivalence,
  Xor,
  Contraposition,
  Sheffer, // a ↑ b through ¬ and ∧
  Peirce,  // a ↓ b through ¬ and ∨
  Count
};

enum class TMistake : std::uint8_t {
  WrongDeMorgan,
  WrongDistribution,
  Converse,
  WrongContraposition,
  DroppedNegation,
  ExtraNegation,
  Count
};

// One bit per law.
using TLawSet = std::uint32_t;
constexpr TLawSet LawBit(TLaw law) { return TLawSet{1} << static_cast<int>(law); }

// Names as the window shows them; a set of laws is joined by " и " in the
// catalogue's order.
std::string_view LawName(TLaw law);
std::string LawSetName(TLawSet laws);
std::string_view MistakeName(TMistake mistake);

// Which law turns one canonical term into the other: one law, on any
// subformula, in either direction, or a combination of two (two places, or
// one law after another). Where and Into are the subformulas it was applied
// to. Only ever found for equivalent terms.
struct TLawMatch {
  TLawSet Laws = 0;
  TTermPtr Where, Into;
};
std::optional<TLawMatch> RecognizeLaw(const TTermPtr& from, const TTermPtr& to);

// Which known wrong rewrite turns one canonical term into the other, and where.
struct TMistakeMatch {
  TMistake Mistake = TMistake::WrongDeMorgan;
  TTermPtr Where, Into;
};
std::optional<TMistakeMatch> RecognizeMistake(const TTermPtr& from, const TTermPtr& to);

// Builds an operator node: Op keeps terms canonical, FlatOp keeps the order written.
using TOpBuilder = TTermPtr (*)(TTermKind, TTermList);

// Every term one law in its usual direction (expanding →, ↔ and xor,
// pushing negations in, distributing, simplifying) makes of term, with the
// law and the new subformula; at every subformula, outer ones first.
using TRewriteVisit = std::function<void(const TTermPtr& whole, TLaw law, const TTermPtr& part)>;
void ForEachRewrite(const TTermPtr& term, TOpBuilder build, const TRewriteVisit& visit);

} // namespace qd
