// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Minimal ДНФ and КНФ of a truth vector (the prime implicants are in
// QdPrimes.h).
//
// A form is smaller than another when it has fewer terms; among forms with as
// many terms, when it has fewer literals. "Minimal" means no smaller form of
// the function exists, terms being any conjunctions of literals.
//
// Cubes are listed in CubeListOrder: fewer literals first, then by the first
// row of the table they contain (their Value), then the cube over earlier
// variables first (the larger Care).
#pragma once

#include <chrono>
#include <optional>

#include "analysis/QdCube.h"
#include "analysis/QdPrimes.h"
#include "analysis/QdTruthVector.h"

namespace qd {

// Past this many variables the minimisation tries no primes: their
// enumeration costs about 3^n bit operations.
inline constexpr std::int32_t MaxPrimeVariables = 20;

struct TMinimizeOptions {
  // Time for the search, whatever the number of variables. Past the budget
  // the best cover found is returned; when no list of primes could be made in
  // time, a cover grown from the rows, whose cost grows with its size.
  std::chrono::milliseconds Budget{2000};
  // A set stop flag ends the search at its next check; the result is the
  // cover at hand, with the rows still open covered by cubes grown only inside
  // their 64-row word (a few operations per cube), and Exact false. Without
  // CompleteWhenStopped the work is given up at once and the result has no
  // terms (it is then no form of the function). Progress is the share of the
  // budget spent, or past 20 variables the share of the table covered.
  TWorkControl Control;
  bool CompleteWhenStopped = true;
  // Rows where the function is undefined (same variable count), or none:
  // terms may take them in, and the form need only be right on the other
  // rows (a ДНФ covers the defined true rows, a КНФ the defined false ones).
  const TTruthVector* Undefined = nullptr;
};

struct TMinimalForm {
  // Terms of a ДНФ, or clauses of a КНФ (see MinimalCnf), in CubeListOrder.
  TCubes Terms;
  // The form is proved minimal. When false, Terms is still a correct form of
  // the function: the best found in the budget.
  bool Exact = false;
  // False when a cover grown from the rows past the budget reached
  // MaxCoverTerms terms (the parity of 30 variables needs 2^29): Terms then
  // leave rows uncovered, in no order, and are no form of the function.
  bool Whole = true;
  // No form of the function has fewer terms: Terms.size() when Exact; where
  // the search was cut, what its bounds proved (0 when nothing was).
  std::size_t TermsAtLeast = 0;
};

// Minimal ДНФ. The function 0 has no terms (DnfText prints "0"), 1 has the
// empty cube ("1"). It is exact when the search ends within the budget, or
// when the cover found meets a cheap bound (ProvedByLoneRows); past 20
// variables the primes are not enumerated and the form is a cover grown from
// the rows. A cover grown from the rows is made cheaper with what is left of
// the budget, up to MaxImproveVariables (ImprovedCover).
TMinimalForm MinimalDnf(const TTruthVector& f, const TMinimizeOptions& options = {});

// Minimal КНФ: the minimal ДНФ of the negation, each of its cubes read as the
// clause false exactly on it (print it with CnfText). The function 1 has no
// clauses ("1"), 0 has the empty clause ("0").
TMinimalForm MinimalCnf(const TTruthVector& f, const TMinimizeOptions& options = {});

} // namespace qd
