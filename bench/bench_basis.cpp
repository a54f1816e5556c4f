// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The six bases written from a report at the term limit: the parity of 16
// variables, whose minimal forms have 32 768 terms of 16 literals, cut at
// MaxBasisTerms. This is what every analysis adds to its time.
#include <benchmark/benchmark.h>

#include <bit>

#include "analysis/QdBasis.h"
#include "analysis/QdFunctionValues.h"
#include "analysis/QdReport.h"

namespace qd {
namespace {

const TAnalysisReport& ParityReport() {
  static const TAnalysisReport report = [] {
    TPartialFunction f(16);
    for (std::uint64_t row = 0; row < f.Values.RowCount(); ++row)
      f.Values.SetRow(row, std::popcount(row) % 2 == 1);
    TReportOptions options;
    options.MaxTerms = MaxBasisTerms;
    return *AnalyzeValues(f, DefaultNames(16), options);
  }();
  return report;
}

void WriteInBasesAtTheLimit(benchmark::State& state) {
  const TAnalysisReport& report = ParityReport();
  for (auto _ : state)
    benchmark::DoNotOptimize(WriteInBases(report, MaxBasisTerms));
}
BENCHMARK(WriteInBasesAtTheLimit)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qd
