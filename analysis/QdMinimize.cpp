// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdMinimize.h"

#include <algorithm>
#include <bit>

#include "analysis/QdCoverImprove.h"
#include "analysis/QdCoverMatrix.h"
#include "analysis/QdCoverProof.h"
#include "analysis/QdCoverSolver.h"
#include "analysis/QdCubeRows.h"
#include "analysis/QdRowBound.h"
#include "analysis/QdRowCover.h"
#include "analysis/QdSparseCover.h"

namespace qd {

namespace {

// The covering problem is built only when its bit matrix stays this small.
constexpr std::uint64_t MaxMatrixWords = std::uint64_t{1} << 24;
constexpr std::size_t MaxPrimes = 400000;
// The relaxation's matrix lists each prime's rows, twice: at most this many
// (64 MB) of them, or the cover is grown from the rows instead.
constexpr std::uint64_t MaxSparseEntries = std::uint64_t{1} << 23;
// Past the table's size, the relaxation's steps take this share of the
// budget and the rounds of reduce and expand on its cover the rest.
constexpr double RelaxationShare = 0.7;

// The defined rows to cover (on) and the rows a term may take in (upper).
struct TCoverTask {
  TRowSet Upper;
  TRowSet On;
};

// A cover cut short is no form and is never shown: it is not worth sorting
// (a million cubes at 30 variables).
TMinimalForm Sorted(TCubes terms, bool exact, bool whole = true) {
  if (whole)
    std::sort(terms.begin(), terms.end(), CubeListOrder);
  const std::size_t atLeast = exact ? terms.size() : 0;
  return {std::move(terms), exact, whole, atLeast};
}

// The primes' rows over the rows to cover, numbered in order.
TSparseMatrix SparseRows(const TCoverTask& task, const TCubes& primes) {
  const std::int32_t n = task.On.VariableCount();
  std::vector<std::uint32_t> number(std::size_t{1} << n);
  TSparseMatrix matrix;
  for (std::size_t w = 0; w < task.On.Words(); ++w)
    for (std::uint64_t bits = task.On.Word(w); bits != 0; bits &= bits - 1)
      number[(w << 6) | static_cast<std::size_t>(std::countr_zero(bits))] =
          static_cast<std::uint32_t>(matrix.RowCount++);
  for (const TCube& prime : primes) {
    ForCubeRows(prime, task.On, [&](std::size_t row) { matrix.Rows.push_back(number[row]); });
    matrix.Start.push_back(matrix.Rows.size());
  }
  return matrix;
}

// A cover no search proved: minimal when it meets the bound of the rows
// that need a term each, or when its lone rows prove it.
TMinimalForm Judged(const TCoverTask& task, TCubes cover, bool whole, const TRowBound& bound,
                    std::size_t atLeast, const TWorkControl& control) {
  const bool exact = whole && (MeetsRowBound(cover, bound) ||
                               ProvedByLoneRows(task.Upper, task.On, cover, control));
  TMinimalForm form = Sorted(std::move(cover), exact, whole);
  form.TermsAtLeast = std::max<std::size_t>({form.TermsAtLeast, bound.Rows, atLeast});
  return form;
}

// A cover by primes too many for the exact search's table: the relaxation's
// cover, made cheaper by the rounds with what is left of the budget, and the
// relaxation's bound on its terms. Empty when stopped before any cover.
std::optional<TMinimalForm> RelaxedCover(const TCoverTask& task, const TCubes& primes,
                                         TLimit& limit, const TWorkControl& control) {
  const TRowBound bound = IndependentRows(task.Upper, task.On, limit);
  const TSparseCover cover = SparseCover(SparseRows(task, primes), limit, RelaxationShare);
  if (cover.Columns.empty())
    return std::nullopt;
  TCubes terms;
  for (const std::uint32_t c : cover.Columns)
    terms.push_back(primes[c]);
  terms = ImprovedCover(task.Upper, task.On, std::move(terms), limit);
  return Judged(task, std::move(terms), true, bound, cover.ColumnsAtLeast, control);
}

// The cheapest cover by primes; empty when the primes, or their rows for
// the relaxation, are too many.
std::optional<TMinimalForm> CoverByPrimes(const TCoverTask& task, std::uint64_t onRows,
                                          TLimit& limit, const TWorkControl& control) {
  const TTruthVector upper = Materialized(task.Upper);
  TPrimeSearch primes = FindPrimes(upper, limit, MaxPrimes);
  if (!primes.Complete)
    return std::nullopt;
  // Primes made of undefined rows only would cover nothing.
  std::erase_if(primes.Primes, [&](const TCube& prime) { return !Meets(prime, task.On); });
  if (primes.Primes.size() * ((onRows + 63) / 64) > MaxMatrixWords) {
    std::uint64_t entries = 0;
    for (const TCube& prime : primes.Primes)
      entries += std::uint64_t{1} << (task.On.VariableCount() - prime.Literals());
    if (entries > MaxSparseEntries)
      return std::nullopt;
    return RelaxedCover(task, primes.Primes, limit, control);
  }
  const TCoverMatrix matrix(Materialized(task.On), primes.Primes);
  const TCoverSolution solution = SolveCover(matrix, limit);
  TCubes terms;
  for (const std::int32_t c : solution.Columns)
    terms.push_back(primes.Primes[static_cast<std::size_t>(c)]);
  TMinimalForm form = Sorted(std::move(terms), solution.Exact);
  // Every form has a cover by primes with no more terms.
  form.TermsAtLeast = solution.ColumnsAtLeast;
  return form;
}

TMinimalForm CoverMinimally(const TCoverTask& task, const TMinimizeOptions& options) {
  const std::uint64_t onRows = CountRows(task.On);
  if (onRows == 0)
    return {{}, true, true, 0};
  if (CountRows(task.Upper) == task.Upper.F->RowCount())
    return {{TCube{}}, true, true, 1};
  const std::int32_t n = task.On.VariableCount();
  TLimit limit(options.Control, options.Budget);
  // Past MaxCoverTerms rows that need a term each no cover can be written,
  // and none is grown (the parity of 30 variables has 2^29 of them).
  if (onRows > MaxCoverTerms) {
    const std::uint64_t isolated = IsolatedRows(task.Upper, task.On, MaxCoverTerms, limit);
    if (isolated > MaxCoverTerms)
      return {{}, false, false, static_cast<std::size_t>(isolated)};
  }
  const bool abandon = !options.CompleteWhenStopped;
  if (n <= MaxPrimeVariables) {
    std::optional<TMinimalForm> form = CoverByPrimes(task, onRows, limit, options.Control);
    if (abandon && limit.Stopped())
      return {};
    if (form)
      return std::move(*form);
  }
  TRowCover cover =
      CoverFromRows({task.Upper, task.On, onRows, n <= MaxPrimeVariables}, limit, abandon);
  // Rows that need a term each bound every cover, before the rounds below
  // spend the rest of the budget making this one cheaper (a stopped limit
  // ends the bound at its first look).
  const TRowBound bound = cover.Whole ? IndependentRows(task.Upper, task.On, limit) : TRowBound{};
  if (abandon && limit.Stopped())
    return {};
  if (cover.Whole && !limit.Stopped())
    cover.Cubes = ImprovedCover(task.Upper, task.On, std::move(cover.Cubes), limit);
  return Judged(task, std::move(cover.Cubes), cover.Whole, bound, 0, options.Control);
}

TTruthVector Combined(const TTruthVector& f, const TTruthVector& undefined, bool negate,
                      bool takeIn) {
  TTruthVector out(f.VariableCount);
  for (std::size_t w = 0; w < f.Words.size(); ++w) {
    const std::uint64_t word = negate ? ~f.Words[w] & f.ValidBits() : f.Words[w];
    out.Words[w] = takeIn ? word | undefined.Words[w] : word & ~undefined.Words[w];
  }
  return out;
}

TMinimalForm CoverOf(const TTruthVector& f, bool negate, const TMinimizeOptions& options) {
  if (!options.Undefined)
    return CoverMinimally({{&f, negate}, {&f, negate}}, options);
  const TTruthVector upper = Combined(f, *options.Undefined, negate, true);
  const TTruthVector on = Combined(f, *options.Undefined, negate, false);
  return CoverMinimally({{&upper, false}, {&on, false}}, options);
}

} // namespace

TMinimalForm MinimalDnf(const TTruthVector& f, const TMinimizeOptions& options) {
  return CoverOf(f, false, options);
}

TMinimalForm MinimalCnf(const TTruthVector& f, const TMinimizeOptions& options) {
  return CoverOf(f, true, options);
}

} // namespace qd
