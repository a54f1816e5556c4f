// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Minimal ДНФ and КНФ against the default budget of 2 s a form. Each
// benchmark runs once over a pool of functions (seeds fixed) and gives, over
// both forms of every function: the median and longest time, the share proved
// minimal, the mean terms, and for the forms not proved how far they are
// above the lower bound the search proved. Random functions have about half the rows
// true, the hardest usual case; the structured families are the usual
// circuits of ten inputs.
//
//   bench_minimize --benchmark_filter=Pool
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>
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

TTruthVector ByRows(std::int32_t n, const std::function<bool(std::uint32_t)>& value) {
  TTruthVector f(n);
  for (std::uint32_t row = 0; row < f.RowCount(); ++row)
    f.SetRow(row, value(row));
  return f;
}

// Ten inputs; a and b are the high and low five bits.
std::vector<TTruthVector> StructuredPool() {
  const auto ones = [](std::uint32_t r) { return std::popcount(r); };
  const auto a = [](std::uint32_t r) { return r >> 5; };
  const auto b = [](std::uint32_t r) { return r & 31; };
  return {
      ByRows(10, [&](std::uint32_t r) { return ones(r) % 2 == 1; }),              // parity
      ByRows(10, [&](std::uint32_t r) { return ones(r) >= 6; }),                  // majority
      ByRows(10, [&](std::uint32_t r) { return ones(r) >= 3; }),                  // threshold 3
      ByRows(10, [&](std::uint32_t r) { return ones(r) >= 8; }),                  // threshold 8
      ByRows(10, [&](std::uint32_t r) { return (0b100110010u >> ones(r)) & 1; }), // symmetric
      ByRows(10, [&](std::uint32_t r) { return (0b011001101u >> ones(r)) & 1; }), // symmetric
      ByRows(10,
             [&](std::uint32_t r) { // multiplexer: 3 select bits, 7 data bits
               const std::uint32_t select = r >> 7;
               return select < 7 && ((r >> select) & 1);
             }),
      ByRows(10, [&](std::uint32_t r) { return ((a(r) + b(r)) >> 2) & 1; }), // adder bit 2
      ByRows(10, [&](std::uint32_t r) { return ((a(r) + b(r)) >> 4) & 1; }), // adder bit 4
      ByRows(10, [&](std::uint32_t r) { return ((a(r) + b(r)) >> 5) & 1; }), // carry out
      ByRows(10, [&](std::uint32_t r) { return a(r) > b(r); }),              // comparator
      ByRows(10, [&](std::uint32_t r) { return a(r) == b(r); }),             // equality
  };
}

// Symmetric functions of ten inputs by random sets of true weights. A form
// that must cover the middle weights 4 to 6 is a covering design; the forms
// left unproved within the budget are of that kind.
std::vector<TTruthVector> SymmetricPool(std::size_t count) {
  std::mt19937_64 random(20270105);
  std::vector<TTruthVector> pool;
  for (std::size_t i = 0; i < count; ++i) {
    const auto weights = static_cast<std::uint32_t>(random() & 0x7FF);
    pool.push_back(ByRows(10, [&](std::uint32_t r) { return (weights >> std::popcount(r)) & 1; }));
  }
  return pool;
}

void RunPool(benchmark::State& state, const std::vector<TTruthVector>& pool) {
  std::vector<double> times;
  double proved = 0, terms = 0, bounded = 0, gap = 0;
  for (auto _ : state)
    for (const TTruthVector& f : pool)
      for (const bool cnf : {false, true}) {
        const auto start = std::chrono::steady_clock::now();
        const TMinimalForm form = cnf ? MinimalCnf(f) : MinimalDnf(f);
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        times.push_back(spent.count());
        proved += form.Exact ? 1 : 0;
        terms += static_cast<double>(form.Terms.size());
        if (!form.Exact && form.TermsAtLeast > 0) {
          ++bounded;
          gap += static_cast<double>(form.Terms.size()) / static_cast<double>(form.TermsAtLeast);
        }
      }
  std::sort(times.begin(), times.end());
  const auto count = static_cast<double>(times.size());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["max_ms"] = times.back();
  state.counters["proved"] = proved / count;
  state.counters["terms"] = terms / count;
  // Of the forms not proved, the share with a lower bound on their terms,
  // and how far above it they are on average (in %).
  const double unproved = count - proved;
  state.counters["bounded"] = unproved > 0 ? bounded / unproved : 0;
  state.counters["gap_pct"] = bounded > 0 ? 100 * (gap / bounded - 1) : 0;
}

void BM_PoolRandom(benchmark::State& state) {
  const auto variables = static_cast<std::int32_t>(state.range(0));
  RunPool(state, RandomPool(variables, static_cast<std::size_t>(state.range(1))));
}
// The pool of 120 at 10 variables (its first 20 are the pool of 20) shows
// the rare slow forms.
BENCHMARK(BM_PoolRandom)
    ->Args({10, 20})
    ->Args({10, 120})
    ->Args({11, 10})
    ->Args({12, 20})
    ->Args({14, 4})
    ->Args({16, 4})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PoolStructured(benchmark::State& state) { RunPool(state, StructuredPool()); }
BENCHMARK(BM_PoolStructured)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PoolSymmetric(benchmark::State& state) {
  RunPool(state, SymmetricPool(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_PoolSymmetric)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond);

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
