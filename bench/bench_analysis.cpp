// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Truth vectors of large tables, the whole analysis beside one of them, and
// equivalence past the table by the solver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "analysis/QdClassify.h"
#include "analysis/QdEquivalence.h"
#include "analysis/QdNormalForms.h"
#include "analysis/QdPost.h"
#include "analysis/QdReport.h"
#include "analysis/QdTruthVector.h"
#include "parser/QdParser.h"

namespace qd {
namespace {

std::string Name(int i) {
  std::string name = "v"; // no keyword begins with v
  for (int k = i;; k /= 26) {
    name += static_cast<char>('a' + k % 26);
    if (k < 26)
      return name;
  }
}

// A random formula with `leaves` leaves over `variables` names, each used,
// joined by every binary operator into a tree of random shape.
std::string RandomFormula(std::mt19937& random, int variables, int leaves) {
  std::vector<std::string> parts;
  for (int i = 0; i < leaves; ++i)
    parts.push_back(Name(i < variables ? i : static_cast<int>(random() % variables)));
  std::shuffle(parts.begin(), parts.end(), random);
  static const char* const Ops[] = {" & ", " | ", " xor ", " -> ", " = "};
  while (parts.size() > 1) {
    const std::size_t i = random() % (parts.size() - 1);
    std::string joined = "(" + parts[i] + Ops[random() % 5] + parts[i + 1] + ")";
    if (random() % 5 == 0)
      joined = "!" + joined;
    parts[i] = std::move(joined);
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  return parts[0];
}

// The same function in other words: De Morgan, implication as disjunction,
// xor and equivalence spelled out as sums of products.
class TRewriter final : public TExpressionVisitor {
public:
  explicit TRewriter(const TNames& names) : FNames(names) {}
  std::string Text;
  void VisitBinary(const TBinaryExpression& node) override {
    node.Left->Accept(*this);
    const std::string a = Text;
    node.Right->Accept(*this);
    const std::string b = Text;
    switch (node.Operator) {
    case boOr:
      Text = "!(!" + a + " & !" + b + ")";
      break;
    case boAnd:
      Text = "!(!" + a + " | !" + b + ")";
      break;
    case boXor:
      Text = "(" + a + " & !" + b + " | !" + a + " & " + b + ")";
      break;
    case boEqu:
      Text = "(" + a + " & " + b + " | !" + a + " & !" + b + ")";
      break;
    case boImp:
      Text = "(!" + a + " | " + b + ")";
      break;
    case boNand:
      Text = "(!" + a + " | !" + b + ")";
      break;
    case boNor:
      Text = "!(" + a + " | " + b + ")";
      break;
    }
  }
  void VisitUnary(const TUnaryExpression& node) override {
    node.Operand->Accept(*this);
    Text = "!" + Text;
  }
  void VisitConstant(const TConstantExpression& node) override { Text = node.Value ? "1" : "0"; }
  void VisitVariable(const TVariableExpression& node) override {
    Text = FNames[static_cast<std::size_t>(node.Index)];
  }

private:
  const TNames& FNames;
};

struct TParsedText {
  TNames Names;
  std::unique_ptr<TExpression> Tree;
};

TParsedText ParseText(const std::string& text) {
  TParsedText parsed;
  std::string echo;
  ParseExpression(text, parsed.Names, parsed.Tree, {}, echo);
  return parsed;
}

void TruthVector(benchmark::State& state) {
  const auto variables = static_cast<int>(state.range(0));
  std::mt19937 random(42);
  TParsedText parsed =
      ParseText(RandomFormula(random, variables, static_cast<int>(state.range(1))));
  const TBitSlicedProgram program(*parsed.Tree, variables);
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeTruthVector(program));
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(std::uint64_t{1} << variables) *
                                                    static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}
// {variables, leaves}: a binary tree of L leaves has 2L - 1 nodes.
BENCHMARK(TruthVector)
    ->Args({20, 500})
    ->Args({30, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Formulas of n variables: ands of two joined by or (monotone), the
// exclusive or of n 3-literal clauses, parity, ands of two with the second
// negated, and a random formula of 4n leaves.
std::string Family(int family, int n) {
  if (family == 4) {
    std::mt19937 random(static_cast<std::mt19937::result_type>(n));
    return RandomFormula(random, n, 4 * n);
  }
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (family == 0)
      text += (i == 0 ? "" : i % 2 ? " & " : " | ") + Name(i);
    else if (family == 3)
      text += (i == 0 ? "" : i % 2 ? " & !" : " | ") + Name(i);
    else if (family == 1)
      text += (i == 0 ? "(" : " xor (") + Name(i) + " | !" + Name((i + 7) % n) + " | " +
              Name((i + 19) % n) + ")";
    else
      text += (i == 0 ? "" : " xor ") + Name(i);
  }
  return text;
}

// The formula of family range(0) on range(1) variables.
TParsedText FamilyOf(const benchmark::State& state) {
  return ParseText(Family(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}

// The report's own passes, the minimisation left out: the table, counts and
// perfect forms, Post's classes, the polynomial in place and back.
double OwnPhasesSeconds(const TParsedText& parsed, int n) {
  const auto start = std::chrono::steady_clock::now();
  TTruthVector f = *ComputeTruthVector(*parsed.Tree, n);
  benchmark::DoNotOptimize(Classify(f));
  benchmark::DoNotOptimize(SdnfText(f, parsed.Names, 1000));
  benchmark::DoNotOptimize(SknfText(f, parsed.Names, 1000));
  benchmark::DoNotOptimize(TablePostClasses(f));
  MobiusTransform(f);
  benchmark::DoNotOptimize(DigestMonomials(f, 1000));
  MobiusTransform(f);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The whole analysis beside one table pass of the same formula: "ratio" is
// the analysis over the pass, "own_ratio" the report's own passes over it
// (the rest is the minimisation, within its budget), "peak_mb" the resident
// peak of the process so far.
//   bench_analysis --benchmark_filter=AnalysisBesidePass/0/30
void AnalysisBesidePass(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(1));
  const TParsedText parsed = FamilyOf(state);
  using TClock = std::chrono::steady_clock;
  double pass = 0, whole = 0, own = 0;
  for (auto _ : state) {
    auto start = TClock::now();
    benchmark::DoNotOptimize(ComputeTruthVector(*parsed.Tree, n));
    pass = std::chrono::duration<double>(TClock::now() - start).count();
    own = OwnPhasesSeconds(parsed, n);
    start = TClock::now();
    benchmark::DoNotOptimize(Analyze(*parsed.Tree, parsed.Names));
    whole = std::chrono::duration<double>(TClock::now() - start).count();
  }
  state.counters["pass_s"] = pass;
  state.counters["analysis_s"] = whole;
  state.counters["ratio"] = whole / pass;
  state.counters["own_ratio"] = own / pass;
  state.counters["peak_mb"] = PeakMegabytes();
}
BENCHMARK(AnalysisBesidePass)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {26, 28, 30}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// How the progress of the whole analysis moves: "still_s" is the longest
// time it moved by less than 1 % (from the start, between reports, and to
// the end), "at_99_s" how long it stood at 99 % or more before the end.
//   bench_analysis --benchmark_filter=AnalysisProgress
void AnalysisProgress(benchmark::State& state) {
  const TParsedText parsed = FamilyOf(state);
  using TClock = std::chrono::steady_clock;
  double still = 0, at99 = 0, reports = 0;
  for (auto _ : state) {
    std::vector<std::pair<double, double>> reported; // seconds, fraction
    const auto start = TClock::now();
    const auto seconds = [&] {
      return std::chrono::duration<double>(TClock::now() - start).count();
    };
    TReportOptions options;
    options.Control.Progress = [&](double fraction) { reported.emplace_back(seconds(), fraction); };
    benchmark::DoNotOptimize(Analyze(*parsed.Tree, parsed.Names, options));
    const double end = seconds();
    double stepAt = 0, stepFrom = 0, first99 = end;
    still = 0;
    for (const auto& [at, fraction] : reported) {
      if (fraction >= 0.99 && first99 == end)
        first99 = at;
      if (fraction >= stepFrom + 0.01) {
        still = std::max(still, at - stepAt);
        stepAt = at;
        stepFrom = fraction;
      }
    }
    still = std::max(still, end - stepAt);
    at99 = end - first99;
    reports = static_cast<double>(reported.size());
  }
  state.counters["still_s"] = still;
  state.counters["at_99_s"] = at99;
  state.counters["reports"] = reports;
}
BENCHMARK(AnalysisProgress)
    ->ArgsProduct({{1, 3, 4}, {12, 16, 20, 22, 26, 30}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void SatEquivalence(benchmark::State& state) {
  std::mt19937 random(42);
  TParsedText first = ParseText(RandomFormula(random, 300, static_cast<int>(state.range(0))));
  TRewriter rewriter(first.Names);
  first.Tree->Accept(rewriter);
  TParsedText second = ParseText(rewriter.Text);
  bool equivalent = false;
  for (auto _ : state) {
    const auto c = Compare(*first.Tree, first.Names, *second.Tree, second.Names);
    equivalent = c->Equivalent;
  }
  state.counters["equivalent"] = equivalent;
}
// 1500 leaves: a first formula of about 3,000 nodes.
BENCHMARK(SatEquivalence)->Arg(1500)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qd
