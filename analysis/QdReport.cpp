// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdReport.h"

#include <algorithm>
#include <cmath>

#include "analysis/QdMinimize.h"
#include "analysis/QdProgress.h"

namespace qd {

namespace {

TCappedForm CubesText(const TCubes& cubes, const TNames& names, std::uint64_t maxTerms,
                      bool clauses) {
  TCappedForm form;
  form.Terms = cubes.size();
  const TCubes shown(
      cubes.begin(),
      cubes.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(cubes.size(), maxTerms)));
  form.Omitted = cubes.size() - shown.size();
  form.Text = clauses ? CnfText(shown, names) : DnfText(shown, names);
  return form;
}

enum TPhase : std::size_t { phTable, phForms, phZhegalkin, phPost, phPrimes, phMinDnf, phMinCnf };

// Rough seconds each phase takes on n variables, so that the progress of the
// whole moves about evenly. Measured at 30 variables, where a pass over the
// table (2^24 words) takes about 34 ms and fresh memory costs as much again:
// the table 22 passes, the forms 6, the polynomial 25, Post's classes 22, a
// minimal form grown row by row past 20 variables about 2 s. The primes and,
// up to 20 variables, the minimal forms run against the budget.
std::vector<double> PhaseCosts(std::int32_t n, std::chrono::milliseconds budget) {
  const double words = std::ldexp(1.0, std::max(0, n - 6));
  const double pass = words * 2e-9;
  const double limit = std::chrono::duration<double>(budget).count();
  const double search = std::pow(3.0, n) * 3e-9; // about 3^n steps
  const double cover = n > 20 ? words * 120e-9 : std::min(limit, 3 * search);
  return {22 * pass, 6 * pass, 25 * pass, 22 * pass, std::min(limit, search), cover, cover};
}

// The forms read off the table and its polynomial, and Post's classes;
// false when stopped.
bool AddForms(TAnalysisReport& report, const TTruthVector& f, const TReportOptions& options,
              TPhasedProgress& progress) {
  const TNames& names = report.Variables;
  report.Classification = Classify(f);
  report.Sdnf = SdnfText(f, names, options.MaxTerms);
  report.Sknf = SknfText(f, names, options.MaxTerms);
  progress.Finish(phForms);
  const auto coefficients = ZhegalkinCoefficients(f, progress.Part(phZhegalkin));
  if (!coefficients)
    return false;
  report.Zhegalkin =
      ZhegalkinText(*coefficients, names, options.MaxTerms, {options.Control.Stop, {}});
  progress.Finish(phZhegalkin);
  report.Post = PostClasses(f, *coefficients, names, progress.Part(phPost));
  progress.Finish(phPost);
  return !options.Control.Stopped();
}

// Сокращённая and minimal forms, the minimal ones free on the undefined
// rows when there are any; false when stopped.
bool AddMinimalForms(TAnalysisReport& report, const TTruthVector& f, const TReportOptions& options,
                     TPhasedProgress& progress) {
  const TNames& names = report.Variables;
  {
    // Primes can number about 3^n / n; past the budget the list is not given.
    TPrimeSearch primes = SearchPrimeImplicants(f, progress.Part(phPrimes), options.MinimizeBudget);
    if (options.Control.Stopped())
      return false;
    if (primes.Complete) {
      report.ReducedDnf = CubesText(primes.Primes, names, options.MaxTerms, false);
      report.ReducedDnfTerms = std::move(primes.Primes);
    } else { // out of time or too many to list: how far it got
      report.ReducedDnf.Exists = false;
      report.ReducedDnfFound = primes.Count;
    }
    if (primes.Counted)
      report.ReducedCount = primes.Count;
    report.ReducedTooMany = primes.Counted && !primes.Complete;
    progress.Finish(phPrimes);
  }
  // A stopped report is thrown away: the minimisation need not finish its cover.
  TMinimizeOptions minimize{options.MinimizeBudget, progress.Part(phMinDnf), false,
                            report.Undefined.get()};
  const TMinimalForm dnf = MinimalDnf(f, minimize);
  if (options.Control.Stopped())
    return false;
  progress.Finish(phMinDnf);
  minimize.Control = progress.Part(phMinCnf);
  const TMinimalForm cnf = MinimalCnf(f, minimize);
  if (options.Control.Stopped())
    return false;
  progress.Finish(phMinCnf);
  report.MinDnf = CubesText(dnf.Terms, names, options.MaxTerms, false);
  report.MinCnf = CubesText(cnf.Terms, names, options.MaxTerms, true);
  report.MinDnf.Exists = dnf.Whole;
  report.MinCnf.Exists = cnf.Whole;
  report.MinExact = dnf.Exact && cnf.Exact;
  report.MinDnfTerms = dnf.Terms;
  report.MinCnfTerms = cnf.Terms;
  return true;
}

} // namespace

std::optional<TAnalysisReport> Analyze(const TExpression& tree, const TNames& names,
                                       const TReportOptions& options) {
  TAnalysisReport report;
  report.Variables = names;
  const auto n = static_cast<std::int32_t>(names.size());
  if (n > MaxTableVariables) {
    report.ByTable = false;
    report.BySat = ClassifyBySat(tree, n, options.Control);
    if (!report.BySat)
      return std::nullopt;
    return report;
  }
  TPhasedProgress progress(options.Control, PhaseCosts(n, options.MinimizeBudget));
  auto f = ComputeTruthVector(tree, n, progress.Part(phTable));
  if (!f)
    return std::nullopt;
  progress.Finish(phTable);
  if (!AddForms(report, *f, options, progress) || !AddMinimalForms(report, *f, options, progress))
    return std::nullopt;
  report.Function = std::make_shared<const TTruthVector>(std::move(*f));
  return report;
}

std::optional<TAnalysisReport> AnalyzeValues(const TPartialFunction& f, const TNames& names,
                                             const TReportOptions& options) {
  TAnalysisReport report;
  report.Variables = names;
  TPhasedProgress progress(options.Control, PhaseCosts(f.VariableCount(), options.MinimizeBudget));
  progress.Finish(phTable);
  if (f.HasUndefined())
    report.Undefined = std::make_shared<const TTruthVector>(f.Undefined);
  if (!AddForms(report, f.Values, options, progress) ||
      !AddMinimalForms(report, f.Values, options, progress))
    return std::nullopt;
  report.Function = std::make_shared<const TTruthVector>(f.Values);
  return report;
}

} // namespace qd
