// Minimal ДНФ of random functions with about half the rows true: the hardest
// usual case, whose cyclic core is large. Each iteration minimises the next
// function of a fixed pool, so the time is the mean over the pool; the
// counter "exact" is the share of results proved minimal.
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
  const std::vector<TTruthVector> pool = RandomPool(variables, 16);
  std::size_t next = 0;
  double exact = 0, terms = 0, runs = 0;
  for (auto _ : state) {
    const TMinimalForm form = MinimalDnf(pool[next++ % pool.size()]);
    benchmark::DoNotOptimize(form.Terms.data());
    exact += form.Exact ? 1 : 0;
    terms += static_cast<double>(form.Terms.size());
    ++runs;
  }
  state.counters["exact"] = exact / runs;
  state.counters["terms"] = terms / runs;
}
BENCHMARK(BM_MinimalDnf)->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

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
