// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the analysis says about one expression, computed in one go for
// the command line and the analysis window.
//
// Memory budget: the truth vector (2^30 bits, 128 MB at 30 variables) and
// at most half its size of working memory beside it, so that a 30-variable
// analysis stays under 300 MB resident, in the window too. Every pass of the
// report streams over the table: counts by popcount, examples and the capped
// СДНФ/СКНФ by scanning to their first rows, Post's classes and their
// witnesses in at most three sweeps, the Zhegalkin polynomial by the Möbius
// transform in place on the table itself and back (its text and the class L
// come from one pass between the two). The prime search holds one table per
// depth of at most 16 MB each (32 MB in all; the larger first depths are
// computed from the table as it is read), and a cover grown from the rows
// marks its covered rows a piece of the table (8 MB) at a time. Nothing
// grows with the rows: the texts hold at most MaxTerms terms and the lists
// of cubes are bounded by the minimisation's budget. The minimal ДНФ and КНФ
// are searched at once on two cores.
//
// Time: one table pass, a dozen memory sweeps (each a tenth of a table pass
// or less), then the сокращённая within MinimizeBudget, and the minimal ДНФ
// and КНФ each within MinimizeBudget: together, where they are searched at
// once. Past 20 variables, where the forms use no primes, the сокращённая's
// search runs beside them, and the three take one budget.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/QdBasis.h"
#include "analysis/QdClassify.h"
#include "analysis/QdFunctionValues.h"
#include "analysis/QdNormalForms.h"
#include "analysis/QdPost.h"
#include "analysis/QdSat.h"

namespace qd {

struct TReportOptions {
  std::uint64_t MaxTerms = 1000; // terms printed per formula; the rest are counted
  std::chrono::milliseconds MinimizeBudget{2000};
  // Stopped, every phase lets go within milliseconds. Progress is the share
  // of the whole analysis, rising through all its phases.
  TWorkControl Control;
};

struct TAnalysisReport {
  TNames Variables;
  // Up to MaxTableVariables everything below is filled from the truth table;
  // past it only the classification, by the solver.
  bool ByTable = true;
  TClassification Classification;          // by table
  std::optional<TSatClassification> BySat; // past the table
  TCappedForm Sdnf, Sknf, Zhegalkin;
  TCappedForm ReducedDnf;            // Exists is false when its primes took longer than the budget
  std::uint64_t ReducedDnfFound = 0; // primes found when the budget ran out
  TCappedForm MinDnf, MinCnf;
  TCubes ReducedDnfTerms, MinDnfTerms, MinCnfTerms; // whole, for drawing and copying
  std::shared_ptr<const TTruthVector> Function;     // the table all of it was read from
  bool MinExact = true;
  // No form has fewer terms than these: the count itself when proved, what
  // the search's bounds proved when cut (0: nothing).
  std::size_t MinDnfTermsAtLeast = 0, MinCnfTermsAtLeast = 0;
  std::optional<std::uint64_t> ReducedCount; // all the primes, when their number is known
  bool ReducedTooMany = false;               // all counted in time, but too many to keep
  std::array<TPostMembership, 5> Post;
  // The rows given no value, when the function came by its values with
  // some: everything but the minimal forms reads them as 0; the minimal
  // forms choose each freely.
  std::shared_ptr<const TTruthVector> Undefined;
  // The function in each basis (WriteInBases), with MaxTerms terms.
  std::vector<TBasisForm> Bases;
};

// Empty when stopped.
std::optional<TAnalysisReport> Analyze(const TExpression& tree, const TNames& names,
                                       const TReportOptions& options = {});
// The same for a function given by its values.
std::optional<TAnalysisReport> AnalyzeValues(const TPartialFunction& f, const TNames& names,
                                             const TReportOptions& options = {});

// Call first in main, before any thread starts. The C library gives each
// busy thread a heap of its own, and a trim leaves the free top of those
// heaps resident: after a cancelled 30-variable analysis up to 32 MB stayed
// with a worker's heap. With one heap for all threads every trim gives back
// all that was freed, at no cost in speed that a benchmark shows.
void UseOneHeap();

} // namespace qd
