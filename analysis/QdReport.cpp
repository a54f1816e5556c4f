#include "analysis/QdReport.h"

#include <thread>

#include "analysis/QdMinimize.h"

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

// A stop flag of its own, raised when a time budget runs out or when the
// caller's flag is raised.
class TBudgetStop {
public:
  TBudgetStop(const TWorkControl& outer, std::chrono::milliseconds budget)
      : FWatch([this, &outer, budget](std::stop_token done) {
          const auto deadline = std::chrono::steady_clock::now() + budget;
          while (!done.stop_requested() && !outer.Stopped() &&
                 std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          if (!done.stop_requested())
            FFlag = true;
        }) {}
  TWorkControl Control() const { return {&FFlag, {}}; }

private:
  std::atomic<bool> FFlag{false};
  std::jthread FWatch;
};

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
  const auto f = ComputeTruthVector(tree, n, options.Control);
  if (!f)
    return std::nullopt;
  report.Classification = Classify(*f);
  report.Sdnf = SdnfText(*f, names, options.MaxTerms);
  report.Sknf = SknfText(*f, names, options.MaxTerms);
  const TTruthVector coefficients = ZhegalkinCoefficients(*f);
  report.Zhegalkin = ZhegalkinText(coefficients, names, options.MaxTerms);
  report.Post = PostClasses(*f, coefficients, names);
  if (options.Control.Stopped())
    return std::nullopt;

  const TMinimizeOptions minimize{options.MinimizeBudget, options.Control};
  {
    // Primes can number about 3^n / n; past the budget the list is not given.
    const TBudgetStop stop(options.Control, options.MinimizeBudget);
    TPrimeSearch primes = SearchPrimeImplicants(*f, stop.Control());
    if (primes.Complete) {
      report.ReducedDnf = CubesText(primes.Primes, names, options.MaxTerms, false);
      report.ReducedDnfTerms = std::move(primes.Primes);
    } else {
      report.ReducedDnf.Exists = false;
      report.ReducedDnfFound = primes.Primes.size();
    }
  }
  const TMinimalForm dnf = MinimalDnf(*f, minimize);
  const TMinimalForm cnf = MinimalCnf(*f, minimize);
  if (options.Control.Stopped())
    return std::nullopt;
  report.MinDnf = CubesText(dnf.Terms, names, options.MaxTerms, false);
  report.MinCnf = CubesText(cnf.Terms, names, options.MaxTerms, true);
  report.MinExact = dnf.Exact && cnf.Exact;
  report.MinDnfTerms = dnf.Terms;
  report.MinCnfTerms = cnf.Terms;
  report.Function = std::make_shared<const TTruthVector>(std::move(*f));
  return report;
}

} // namespace qd
