// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Perfect normal forms (СДНФ, СКНФ) and the Zhegalkin polynomial.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/QdCube.h"
#include "analysis/QdTruthVector.h"

namespace qd {

// The full cube of one row: a term of the СДНФ when the row is true, a clause
// of the СКНФ (read with ClauseText) when it is false.
TCube RowCube(std::uint64_t row, std::int32_t variableCount);

// Visits the rows with the given value in table order: the terms of the СДНФ
// (value true) or the clauses of the СКНФ (value false). Stops when visit
// returns false.
void ForEachPerfectTerm(const TTruthVector& f, bool value,
                        const std::function<bool(std::uint64_t row)>& visit);

// A formula printed with at most MaxTerms terms: Text is the formula of the
// first terms (text the parser accepts), Omitted how many were left out.
// Exists is false for the СДНФ of a contradiction and the СКНФ of a tautology.
struct TCappedForm {
  bool Exists = true;
  std::string Text;
  std::uint64_t Terms = 0;
  std::uint64_t Omitted = 0;
};

TCappedForm SdnfText(const TTruthVector& f, const TNames& names, std::uint64_t maxTerms);
TCappedForm SknfText(const TTruthVector& f, const TNames& names, std::uint64_t maxTerms);

// In place: the coefficients of f's polynomial take the place of its rows, as
// ZhegalkinCoefficients gives them. The transform is its own inverse, so a
// second call gives f back: the analysis reads a 30-variable polynomial
// without a second table. Progress and stop as ForEachWordPair; stopped, f
// holds neither and the caller drops it.
bool MobiusTransform(TTruthVector& f, const TWorkControl& control = {});

// The algebraic normal form by the Möbius transform: bit m of the result is
// the coefficient of the monomial of the variables whose bits are set in m
// (bits numbered as in a row number), so bit 0 is the constant 1.
TTruthVector ZhegalkinCoefficients(const TTruthVector& f);
// The same with stop and progress; empty when stopped.
std::optional<TTruthVector> ZhegalkinCoefficients(const TTruthVector& f,
                                                  const TWorkControl& control);

// Visits the monomials with coefficient 1 by degree, then in table order
// (a & b before a & c before b & c). Stops when visit returns false, or at
// the control's stop flag.
void ForEachMonomial(const TTruthVector& coefficients,
                     const std::function<bool(std::uint32_t monomial)>& visit,
                     const TWorkControl& control = {});

// What the analysis reads off a polynomial, in one pass over its
// coefficients: how many monomials there are of each degree, and the first
// of each degree (at most perDegree) in the order ForEachMonomial visits them.
// Stopped, the pass ends early and the caller checks the flag.
struct TMonomialDigest {
  std::vector<std::uint64_t> Counts;
  std::vector<std::vector<std::uint32_t>> Firsts;
};
TMonomialDigest DigestMonomials(const TTruthVector& coefficients, std::uint64_t perDegree,
                                const TWorkControl& control = {});

// "1" for the empty monomial, else its variables joined by " & ".
std::string MonomialText(std::uint32_t monomial, const TNames& names);

// The polynomial joined by " xor ", its shown monomials in InFirstUseOrder;
// "0" when it has no monomial.
// Stopped, the text is cut short.
TCappedForm ZhegalkinText(const TTruthVector& coefficients, const TNames& names,
                          std::uint64_t maxTerms, const TWorkControl& control = {});
// The same from a digest made with perDegree at least maxTerms.
TCappedForm ZhegalkinText(const TMonomialDigest& digest, const TNames& names,
                          std::uint64_t maxTerms);

} // namespace qd
