// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Prime implicants (сокращённая ДНФ) and minimal ДНФ and КНФ of a truth vector.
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
#include "analysis/QdTruthVector.h"

namespace qd {

bool CubeListOrder(const TCube& a, const TCube& b);

// All prime implicants of f in CubeListOrder: none for the function 0, the
// empty cube for 1. Their number grows like 3^n / n at worst, so callers with
// many variables set a stop flag or a time budget (whose share spent is the
// progress); stopped or past the budget, the list is empty.
TCubes PrimeImplicants(const TTruthVector& f, const TWorkControl& control = {},
                       std::optional<std::chrono::milliseconds> budget = std::nullopt);

// The same search, keeping what a stop leaves: the primes found by then, in
// CubeListOrder, and whether they are all of them.
struct TPrimeSearch {
  TCubes Primes;
  bool Complete = false;
};
TPrimeSearch SearchPrimeImplicants(const TTruthVector& f, const TWorkControl& control = {},
                                   std::optional<std::chrono::milliseconds> budget = std::nullopt);

struct TMinimizeOptions {
  // Time for the search on a function of more than 10 variables; at most 10
  // are always minimised exactly, whatever the budget. Past the budget the
  // best cover found is returned; when no list of primes could be made in
  // time, a greedy cover grown from the rows, whose cost grows with its size.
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
};

// Minimal ДНФ. The function 0 has no terms (DnfText prints "0"), 1 has the
// empty cube ("1"). Past 10 variables it is exact when the search ends within
// the budget; past 20 the primes are not enumerated and the form is a greedy
// cover of prime implicants, never marked exact.
TMinimalForm MinimalDnf(const TTruthVector& f, const TMinimizeOptions& options = {});

// Minimal КНФ: the minimal ДНФ of the negation, each of its cubes read as the
// clause false exactly on it (print it with CnfText). The function 1 has no
// clauses ("1"), 0 has the empty clause ("0").
TMinimalForm MinimalCnf(const TTruthVector& f, const TMinimizeOptions& options = {});

} // namespace qd
