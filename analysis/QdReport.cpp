// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdReport.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <thread>

#include "analysis/QdMinimize.h"
#include "analysis/QdMonotone.h"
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

// Two searches at once need a second core. Their memory beside the table is
// small at any size: each marks its covered rows a piece of the table at a
// time.
bool FormsFitTogether() { return std::thread::hardware_concurrency() >= 2; }

// Past MaxPrimeVariables the minimal forms need no primes, and the
// сокращённая's search runs beside them on the same two cores: the three
// take one budget's time instead of two. At 30 variables the primes' tables
// (32 MB) and the two covers' (up to 16 MB each) together beside the table
// take the window to about 260 MB of its 300.
bool PrimesBeside(std::int32_t n) { return FormsFitTogether() && n > MaxPrimeVariables; }

enum TPhase : std::size_t { phTable, phForms, phPost, phZhegalkin, phPrimes, phMinDnf, phMinCnf };

// Expected seconds of each phase on n variables, so that the progress of the
// whole moves about evenly. Measured per word of the table (2^(n-6) words) at
// 30 variables: the table of a formula of a few dozen operators about 30 ns,
// the counts and capped perfect forms 6, Post's classes 8, the polynomial and
// back 12. The primes and the minimal forms are weighted by their budget, the
// most they may take, or less where the search is known to be small; the
// two minimal forms share their time when they are searched together.
std::vector<double> PhaseCosts(std::int32_t n, std::chrono::milliseconds budget) {
  const double words = std::ldexp(1.0, std::max(0, n - 6));
  const double limit = std::chrono::duration<double>(budget).count();
  const double search = std::pow(3.0, n) * 3e-9; // about 3^n steps
  // Searches at once share the budget's time.
  const bool beside = PrimesBeside(n);
  const double together = beside ? 3 : FormsFitTogether() ? 2 : 1;
  const double cover = (n > MaxPrimeVariables ? limit : std::min(limit, 3 * search)) / together;
  const double primes = std::min(limit, search) / (beside ? together : 1);
  return {words * 30e-9, words * 6e-9, words * 8e-9, words * 12e-9, primes, cover, cover};
}

// The polynomial, read in place: f is transformed to its coefficients and
// back. Adds the polynomial's text and the class L; false when stopped, and f
// is then no longer the table.
bool AddPolynomial(TAnalysisReport& report, TTruthVector& f, const TReportOptions& options,
                   const TWorkControl& control) {
  TPhasedProgress progress(control, {2, 1, 2});
  if (!MobiusTransform(f, progress.Part(0)))
    return false;
  const TMonomialDigest digest =
      DigestMonomials(f, std::max<std::uint64_t>(options.MaxTerms, 1), progress.Part(1));
  if (options.Control.Stopped() || !MobiusTransform(f, progress.Part(2)))
    return false;
  report.Zhegalkin = ZhegalkinText(digest, report.Variables, options.MaxTerms);
  report.Post[pcL] = LinearClass(digest, report.Variables);
  return true;
}

// The forms read off the table and its polynomial, and Post's classes;
// false when stopped.
bool AddForms(TAnalysisReport& report, TTruthVector& f, const TReportOptions& options,
              TPhasedProgress& progress) {
  const TNames& names = report.Variables;
  report.Classification = Classify(f);
  report.Sdnf = SdnfText(f, names, options.MaxTerms);
  report.Sknf = SknfText(f, names, options.MaxTerms);
  progress.Finish(phForms);
  report.Post = TablePostClasses(f, progress.Part(phPost));
  if (options.Control.Stopped())
    return false;
  progress.Finish(phPost);
  if (!AddPolynomial(report, f, options, progress.Part(phZhegalkin)))
    return false;
  progress.Finish(phZhegalkin);
  return true;
}

// A monotone function's forms straight from its table: the minimal ДНФ is
// the сокращённая, and both minimal forms are proved. False when they are
// too many or too long to find, or f is not monotone.
bool AddMonotoneForms(TAnalysisReport& report, const TTruthVector& f,
                      const TReportOptions& options) {
  // About a second of table lookups at most; past it the general search runs.
  constexpr std::uint64_t MaxSteps = std::uint64_t{1} << 24;
  if (report.Undefined || !report.Post[pcM].Member)
    return false;
  const auto forms = MonotoneForms(f, MaxKeptPrimes, MaxSteps, options.Control);
  if (!forms)
    return false;
  const TNames& names = report.Variables;
  report.ReducedDnf = CubesText(forms->Implicants, names, options.MaxTerms, false);
  report.MinDnf = report.ReducedDnf;
  report.MinCnf = CubesText(forms->Implicates, names, options.MaxTerms, true);
  report.ReducedCount = forms->Implicants.size();
  report.ReducedDnfTerms = forms->Implicants;
  report.MinDnfTerms = forms->Implicants;
  report.MinCnfTerms = forms->Implicates;
  report.MinExact = true;
  report.MinDnfTermsAtLeast = forms->Implicants.size();
  report.MinCnfTermsAtLeast = forms->Implicates.size();
  return true;
}

// The searches' lists grow by doubling and free what they outgrew, in
// pieces the allocator keeps: a 16-variable analysis stopped in its minimal
// forms left 130 MB resident. Each search gives back what it freed as it
// ends.
void ReturnFreedMemory() {
  // Not under the address sanitizer, whose allocator is not glibc's: there
  // two searches ending at once crashed in glibc's trim of a heap no one
  // used.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  malloc_trim(0);
#endif
}

// The same, whatever way the search ends.
struct TReturnFreedMemory {
  TReturnFreedMemory() = default;
  TReturnFreedMemory(const TReturnFreedMemory&) = delete;
  TReturnFreedMemory& operator=(const TReturnFreedMemory&) = delete;
  ~TReturnFreedMemory() { ReturnFreedMemory(); }
};

struct TMinimalForms {
  TMinimalForm Dnf, Cnf;
};

// The minimal ДНФ and КНФ, one after the other; empty when stopped. A ДНФ
// cut short is no form and is never shown: its terms (up to 8 MB) go before
// the КНФ's search takes its working vector.
std::optional<TMinimalForms> FormsInTurn(const TTruthVector& f, TMinimizeOptions minimize,
                                         const TWorkControl& control, TPhasedProgress& progress) {
  minimize.Control = progress.Part(phMinDnf);
  TMinimalForm dnf = MinimalDnf(f, minimize);
  if (control.Stopped())
    return std::nullopt;
  progress.Finish(phMinDnf);
  if (!dnf.Whole)
    TCubes().swap(dnf.Terms);
  minimize.Control = progress.Part(phMinCnf);
  TMinimalForm cnf = MinimalCnf(f, minimize);
  if (control.Stopped())
    return std::nullopt;
  progress.Finish(phMinCnf);
  return TMinimalForms{std::move(dnf), std::move(cnf)};
}

// A search on a thread of its own; its progress is read from the thread
// that waits for it.
template <class TResult> class TBeside {
public:
  template <class TWork>
  TBeside(const TWorkControl& control, TWork work)
      : FResult(std::async(std::launch::async, [this, stop = control.Stop, work] {
          TResult result = work(TWorkControl{
              stop, [this](double share) { FShare.store(share, std::memory_order_relaxed); }});
          ReturnFreedMemory();
          return result;
        })) {}
  TBeside(const TBeside&) = delete;
  TBeside& operator=(const TBeside&) = delete;
  ~TBeside() {
    if (FResult.valid())
      FResult.wait(); // the stop flag ends it soon
  }

  // Its own progress, 1 once it has ended.
  double Share() const { return Ended() ? 1 : FShare.load(std::memory_order_relaxed); }
  // Waits for the end up to 50 ms.
  bool Ready() const {
    return FResult.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready;
  }
  TResult Get() { return FResult.get(); }

private:
  bool Ended() const {
    return FResult.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

  std::atomic<double> FShare{0};
  std::future<TResult> FResult;
};

// Both at once, each on a thread of its own and within its budget: the
// analysis takes one budget for the two instead of two. A search given
// beside them (the сокращённая's) runs within the same time. This thread
// waits for them and reports their progress, the mean of the searches' own,
// every 50 ms: reported only as a search reported, the bar stood still
// while that one worked on without a report.
std::optional<TMinimalForms> FormsTogether(const TTruthVector& f, TMinimizeOptions minimize,
                                           const TWorkControl& control, TPhasedProgress& progress,
                                           TBeside<TPrimeSearch>* beside) {
  const TWorkControl all = progress.Part(beside ? phPrimes : phMinDnf, phMinCnf);
  const auto search = [&f, minimize](bool clauses) {
    return [&f, minimize, clauses](const TWorkControl& own) {
      TMinimizeOptions options = minimize;
      options.Control = own;
      return clauses ? MinimalCnf(f, options) : MinimalDnf(f, options);
    };
  };
  TBeside<TMinimalForm> dnf(control, search(false));
  TBeside<TMinimalForm> cnf(control, search(true));
  while (!dnf.Ready() || !cnf.Ready() || (beside && !beside->Ready()))
    if (all.Progress)
      all.Progress(beside ? (dnf.Share() + cnf.Share() + beside->Share()) / 3
                          : (dnf.Share() + cnf.Share()) / 2);
  TMinimalForms forms{dnf.Get(), cnf.Get()};
  if (control.Stopped())
    return std::nullopt;
  progress.Finish(phMinCnf);
  return forms;
}

// The сокращённая from its primes' search. Primes can number about 3^n / n;
// past the budget the list is not given.
void AddReducedDnf(TAnalysisReport& report, TPrimeSearch primes, const TReportOptions& options) {
  if (primes.Complete) {
    report.ReducedDnf = CubesText(primes.Primes, report.Variables, options.MaxTerms, false);
    report.ReducedDnfTerms = std::move(primes.Primes);
  } else { // out of time or too many to list: how far it got
    report.ReducedDnf.Exists = false;
    report.ReducedDnfFound = primes.Count;
  }
  if (primes.Counted)
    report.ReducedCount = primes.Count;
  report.ReducedTooMany = primes.Counted && !primes.Complete;
}

// Сокращённая and minimal forms, the minimal ones free on the undefined
// rows when there are any; false when stopped.
bool AddMinimalForms(TAnalysisReport& report, const TTruthVector& f, const TReportOptions& options,
                     TPhasedProgress& progress) {
  const TReturnFreedMemory returned;
  const TNames& names = report.Variables;
  if (AddMonotoneForms(report, f, options)) {
    for (const TPhase phase : {phPrimes, phMinDnf, phMinCnf})
      progress.Finish(phase);
    return !options.Control.Stopped(); // a stop in time throws the report away
  }
  if (options.Control.Stopped())
    return false;
  const std::chrono::milliseconds budget = options.MinimizeBudget;
  // A stopped report is thrown away: the minimisation need not finish its cover.
  const TMinimizeOptions minimize{budget, {}, false, report.Undefined.get()};
  std::optional<TMinimalForms> forms;
  if (PrimesBeside(f.VariableCount)) {
    TBeside<TPrimeSearch> primes(options.Control, [&f, budget](const TWorkControl& own) {
      return SearchPrimeImplicants(f, own, budget);
    });
    forms = FormsTogether(f, minimize, options.Control, progress, &primes);
    if (!forms)
      return false;
    AddReducedDnf(report, primes.Get(), options);
  } else {
    TPrimeSearch primes = SearchPrimeImplicants(f, progress.Part(phPrimes), budget);
    if (options.Control.Stopped())
      return false;
    AddReducedDnf(report, std::move(primes), options);
    progress.Finish(phPrimes);
    forms = FormsFitTogether() ? FormsTogether(f, minimize, options.Control, progress, nullptr)
                               : FormsInTurn(f, minimize, options.Control, progress);
    if (!forms)
      return false;
  }
  TMinimalForm& dnf = forms->Dnf;
  TMinimalForm& cnf = forms->Cnf;
  for (TMinimalForm* form : {&dnf, &cnf})
    if (!form->Whole)
      TCubes().swap(form->Terms);
  report.MinDnf = CubesText(dnf.Terms, names, options.MaxTerms, false);
  report.MinCnf = CubesText(cnf.Terms, names, options.MaxTerms, true);
  report.MinDnf.Exists = dnf.Whole;
  report.MinCnf.Exists = cnf.Whole;
  report.MinExact = dnf.Exact && cnf.Exact;
  report.MinDnfTermsAtLeast = dnf.TermsAtLeast;
  report.MinCnfTermsAtLeast = cnf.TermsAtLeast;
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
  report.Bases = WriteInBases(report, options.MaxTerms);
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
  // The forms work on the table in place and give it back as it was.
  TTruthVector values = f.Values;
  if (!AddForms(report, values, options, progress) ||
      !AddMinimalForms(report, values, options, progress))
    return std::nullopt;
  report.Function = std::make_shared<const TTruthVector>(std::move(values));
  report.Bases = WriteInBases(report, options.MaxTerms);
  return report;
}

void UseOneHeap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace qd
