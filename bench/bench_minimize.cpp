// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Minimal ДНФ of random functions with about half the rows true: the hardest
// usual case, whose cyclic core is large. Each benchmark is one function of a
// fixed pool (the second argument picks it), so the median over the pool can
// be read from the list; the counter "exact" says whether the result was
// proved minimal within the default budget.
//
//   bench_minimize --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "analysis/QdMinimize.h"

namespace {

using namespace qd;

std::vector<TTruthVector> RandomPool(std::int32_t variables, std::size_t count) {
  std::mt19937_64 random(20261214 + static_cast<unsigned>(variables));
  std::vector<TTruthVector> pool;
  for (std::size_t i = 0; i < count; ++i) {
    TTruthVector f(variables);
    for (std::uint64_t& word : f.Words)
      word = random() & f.ValidBits();
    pool.push_back(std::move(f));
  }
  return pool;
}

void BM_MinimalDnf(benchmark::State& state) {
  const auto variables = static_cast<std::int32_t>(state.range(0));
  const auto index = static_cast<std::size_t>(state.range(1));
  const TTruthVector f = RandomPool(variables, index + 1)[index];
  bool exact = true;
  std::size_t terms = 0;
  for (auto _ : state) {
    const TMinimalForm form = MinimalDnf(f);
    benchmark::DoNotOptimize(form.Terms.data());
    exact = exact && form.Exact;
    terms = form.Terms.size();
  }
  state.counters["exact"] = exact ? 1 : 0;
  state.counters["terms"] = static_cast<double>(terms);
}
BENCHMARK(BM_MinimalDnf)
    ->ArgsProduct({{8, 10}, benchmark::CreateDenseRange(0, 8, 1)})
    ->Unit(benchmark::kMillisecond);
// Past ten variables the default budget of 2 s bounds each run.
BENCHMARK(BM_MinimalDnf)
    ->ArgsProduct({{12}, benchmark::CreateDenseRange(0, 4, 1)})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PrimeImplicants(benchmark::State& state) {
  const auto variables = static_cast<std::int32_t>(state.range(0));
  const std::vector<TTruthVector> pool = RandomPool(variables, 4);
  std::size_t next = 0;
  double primes = 0, runs = 0;
  for (auto _ : state) {
    const TCubes found = PrimeImplicants(pool[next++ % pool.size()]);
    benchmark::DoNotOptimize(found.data());
    primes += static_cast<double>(found.size());
    ++runs;
  }
  state.counters["primes"] = primes / runs;
}
BENCHMARK(BM_PrimeImplicants)->Arg(10)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace
