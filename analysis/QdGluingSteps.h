// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The minimal ДНФ and КНФ found the way a student finds them by hand: the
// Quine–McCluskey gluing rounds give the prime implicants, then the covering
// table (primes × rows) is reduced: the essential primes, rows and primes
// struck by dominance, and a search for what is left. This is the textbook
// procedure, kept plain for small tables; the fast engine is QdMinimize.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/QdCoverSteps.h"
#include "analysis/QdCube.h"
#include "analysis/QdTruthVector.h"

namespace qd {

// Past this the covering table would have up to 2^n columns and hundreds of
// rows: too large to read, so no steps are made.
inline constexpr std::int32_t MaxGluingVariables = 8;

struct TGluingTerm {
  TCube Cube;
  bool Glued = false; // never glued: a prime implicant
};

// Two terms of a round that differ in one variable, and the term of the
// next round they give.
struct TGluing {
  std::size_t First = 0, Second = 0; // in this round
  std::size_t Result = 0;            // in the next round
};

// Round k holds the terms with k variables glued away, in groups by their
// number of ones, each group ordered by its patterns (0 < 1 < -).
struct TGluingRound {
  std::vector<TGluingTerm> Terms;
  std::vector<TGluing> Gluings; // ordered by First, then Second
};

struct TMinimizationSteps {
  std::int32_t VariableCount = 0;
  bool Shown = false;   // at most MaxGluingVariables
  bool Clauses = false; // the КНФ: the false rows, cubes read as clauses
  std::vector<TGluingRound> Rounds;
  TCoverTable Cover;
};

// The steps to a minimal ДНФ of f. Engine: the terms of the minimal form
// found by the program, when at hand; where the rules leave a choice, the
// search starts from those of them that fit, so that ties end on the form
// the program shows.
TMinimizationSteps DnfSteps(const TTruthVector& f, const TCubes& engine = {});
// The same on the false rows: the cubes are the clauses of a minimal КНФ.
TMinimizationSteps CnfSteps(const TTruthVector& f, const TCubes& engine = {});

// The cube as a student writes it: "01-1", a digit or "-" per variable.
std::string CubePattern(const TCube& cube, std::int32_t variableCount);

} // namespace qd
