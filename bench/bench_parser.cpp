// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the parse with its echo, on large texts of three shapes.
#include <benchmark/benchmark.h>

#include <string>

#include "parser/QdParser.h"

namespace {

// Balanced sub-expressions, all of them short, joined by "|" at depth 1.
std::string BalancedText(std::size_t bytes) {
  static const char* const Parts[] = {"(a & b -> c)", "not (d xor e)", "(f = (g | !h))",
                                      "(Alpha and beta_b or true)", "((x & y) | (z & 0))"};
  std::string text;
  for (std::size_t i = 0; text.size() < bytes; ++i) {
    // Group by 64 so the tree stays shallow.
    if (i % 64 == 0)
      text += i ? ") | (" : "(";
    else
      text += " | ";
    text += Parts[i % 5];
  }
  return text + ")";
}

std::string FlatChain(int terms) {
  std::string text = "a";
  for (int i = 1; i < terms; ++i)
    text += (i % 2 ? " & b" : " & a");
  return text;
}

std::string DistinctNames(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string name = "v"; // no keyword begins with v
    for (int k = i;; k /= 26) {
      name += static_cast<char>('a' + k % 26);
      if (k < 26)
        break;
    }
    // Flat groups of 100 keep the tree shallow.
    text += i == 0 ? "(" : (i % 100 == 0 ? ") | (" : " | ");
    text += name;
  }
  return text + ")";
}

void Run(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    qd::TNames names;
    std::unique_ptr<qd::TExpression> tree;
    std::string echo;
    const bool ok = qd::ParseExpression(text, names, tree, nullptr, echo);
    if (!ok)
      state.SkipWithError("the benchmark text does not parse");
    benchmark::DoNotOptimize(echo.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Parse_Balanced1MB(benchmark::State& state) { Run(state, BalancedText(1 << 20)); }
void BM_Parse_FlatChain10000(benchmark::State& state) { Run(state, FlatChain(10000)); }
void BM_Parse_DistinctNames100000(benchmark::State& state) { Run(state, DistinctNames(100000)); }

} // namespace

BENCHMARK(BM_Parse_Balanced1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_FlatChain10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Parse_DistinctNames100000)->Unit(benchmark::kMillisecond);
