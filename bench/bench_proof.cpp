// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The proof checker after a keystroke: a 20-line proof of 6-variable
// formulas with one line edited, parsed again and checked with the previous
// verdicts reused; and the whole proof checked from scratch, as on opening.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/QdProofCheck.h"
#include "document/QdProofInput.h"

namespace qd {
namespace {

constexpr int Lines = 20;
constexpr int EditedLine = 10;

// A proof by a random walk of the catalogue's laws from a 6-variable
// formula, each line one rewrite of the one before.
std::vector<std::string> RandomProof(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> texts{
      "!(va -> vb) | (vc = vd) & !(ve xor (vf | va)) | !(vb & !vc) & (vd -> ve & vf)"};
  while (texts.size() < Lines) {
    const TProofLine line = ParseProofLine(texts.back());
    const TTermPtr term = FlatTerm(RawTerm(*line.Tree));
    std::vector<std::string> next;
    ForEachRewrite(term, FlatOp, [&](const TTermPtr& t, TLaw, const TTermPtr&) {
      if (t->Size <= 60)
        next.push_back(TermText(*t, line.Names));
    });
    texts.push_back(next[random() % next.size()]);
  }
  return texts;
}

std::vector<TProofLine> ParseAll(const std::vector<std::string>& texts) {
  std::vector<TProofLine> lines;
  for (const std::string& text : texts)
    lines.push_back(ParseProofLine(text));
  return lines;
}

void BM_ProofKeystroke(benchmark::State& state) {
  std::vector<std::string> texts = RandomProof(1);
  const std::string right = texts[EditedLine];
  // The edit: a negation typed in front, which makes both steps around it wrong.
  const std::string typed = "!" + right;
  const TProofGoal goal = ParseProofGoal("ДНФ");
  TProofCheck previous = CheckProof(ParseAll(texts), goal);
  bool edited = false;
  for (auto _ : state) {
    edited = !edited;
    texts[EditedLine] = edited ? typed : right;
    const std::vector<TProofLine> lines = ParseAll(texts);
    previous = CheckProof(lines, goal, {}, &previous);
    benchmark::DoNotOptimize(previous.Steps.data());
  }
  state.counters["wrong_steps"] = static_cast<double>(
      std::count_if(previous.Steps.begin(), previous.Steps.end(),
                    [](const TProofStep& s) { return s.Verdict == TStepVerdict::Wrong; }));
}
BENCHMARK(BM_ProofKeystroke)->Unit(benchmark::kMillisecond);

void BM_ProofWhole(benchmark::State& state) {
  const std::vector<TProofLine> lines = ParseAll(RandomProof(1));
  const TProofGoal goal = ParseProofGoal("ДНФ");
  for (auto _ : state) {
    const TProofCheck check = CheckProof(lines, goal);
    benchmark::DoNotOptimize(check.Steps.data());
  }
}
BENCHMARK(BM_ProofWhole)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qd
