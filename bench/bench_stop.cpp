// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How fast a stopped analysis lets go: the stop flag is raised when the
// analysis reports a given share of its progress, so that it lands in each
// of its phases in turn, and the counter "stop_ms" is the time from the flag
// to Analyze's return. "stopped" says whether the flag came before the end
// (otherwise stop_ms means nothing), "rss_mb" is the resident memory once it
// returned: the tables of a 30-variable analysis take hundreds of MB.
//
//   bench_stop [--benchmark_filter=StopLatency/0/]
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

#include "analysis/QdReport.h"
#include "parser/QdParser.h"

namespace qd {
namespace {

using TClock = std::chrono::steady_clock;

std::string Name(int i) {
  return "v" + std::string{static_cast<char>('a' + i % 26)} + "abc"[i / 26];
}

// Thirty variables in ands of `size`, joined by or: with ten ands of three
// the minimal КНФ has 3^10 clauses and takes most of the time.
std::string Groups(int size) {
  std::string text;
  for (int i = 0; i < 30; ++i)
    text += (i == 0 ? "" : i % size ? " & " : " | ") + Name(i);
  return text;
}

// Twenty random variables: the primes and the covering search run against
// the time budget.
std::string Random20() {
  std::mt19937 random(5);
  std::string text = Name(0);
  for (int i = 1; i < 60; ++i) {
    static const char* const Ops[] = {" & ", " | ", " xor ", " -> "};
    text = "(" + text + Ops[random() % 4] + (random() % 3 ? "" : "!") + Name(i % 20) + ")";
  }
  return text;
}

// Sixteen variables, an exclusive or of sixty ands of four literals: a
// covering problem of thousands of primes, searched for both forms at once.
std::string Clauses16() {
  std::mt19937 random(7);
  std::string text;
  for (int i = 0; i < 60; ++i) {
    text += i == 0 ? "(" : " xor (";
    for (int k = 0; k < 4; ++k)
      text += (k == 0 ? "" : " & ") + std::string(random() % 2 ? "!" : "") + Name(random() % 16);
    text += ")";
  }
  return text;
}

const std::string Formulas[] = {Groups(3), Groups(2), Groups(30), Random20(), Clauses16()};

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void StopLatency(benchmark::State& state) {
  TNames names;
  std::unique_ptr<TExpression> tree;
  std::string echo;
  ParseExpression(Formulas[state.range(0)], names, tree, {}, echo);
  const double at = static_cast<double>(state.range(1)) / 100;
  double latency = 0, stopped = 0;
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    TClock::time_point raised;
    TReportOptions options;
    options.MaxTerms = 200;
    options.Control = {&stop, [&](double fraction) {
                         if (fraction >= at && fraction < 1 && !stop) {
                           raised = TClock::now();
                           stop = true;
                         }
                       }};
    const bool empty = !Analyze(*tree, names, options);
    latency = std::chrono::duration<double, std::milli>(TClock::now() - raised).count();
    stopped = empty && stop ? 1 : 0;
  }
  state.counters["stop_ms"] = stopped ? latency : 0;
  state.counters["stopped"] = stopped;
  state.counters["rss_mb"] = ResidentMegabytes();
}
// {formula, percent of the progress}: at 30 variables the table ends near 9 %,
// the polynomial near 21 %, Post's classes near 30 %, the primes near 53 %, the
// minimal ДНФ near 77 %.
BENCHMARK(StopLatency)
    ->ArgsProduct({{0}, {1, 5, 15, 25, 40, 60, 80, 95}})
    ->ArgsProduct({{1, 2}, {15, 40, 60, 80}})
    ->ArgsProduct({{3}, {5, 20, 40, 60, 80, 95}})
    ->ArgsProduct({{4}, {10, 30, 50, 70, 90}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace qd
