// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the proof checker on any text. The input up to its first NUL
// is a proof file, the text after it the goal. Lines of more than 10
// variables are left out (their tables would only slow the fuzzing down).
// Checked: a law is named only for an equivalent step and a mistake only for
// one that is not; the counterexample is a row where the two lines differ;
// every hint parses and is a step the checker accepts; the writers finish.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "analysis/QdProofText.h"
#include "document/QdProofInput.h"

namespace {

using namespace qd;

bool Value(const TProofLine& line, const TComparison& c) {
  std::uint32_t row = 0;
  const auto n = static_cast<std::int64_t>(line.Names.size());
  for (const std::string& name : line.Names)
    for (std::size_t i = 0; i < c.Variables.size(); ++i)
      if (c.Variables[i] == name)
        row = row << 1 | std::uint32_t{(*c.Counterexample)[i]};
  return fuzz::ReferenceValue(line.Tree.get(), row, n);
}

void CheckSteps(const std::vector<TProofLine>& lines, const TProofCheck& check) {
  QD_FUZZ_CHECK(check.Steps.size() + 1 == lines.size() || lines.empty(), "one step per pair");
  for (std::size_t i = 0; i < check.Steps.size(); ++i) {
    const TProofStep& s = check.Steps[i];
    QD_FUZZ_CHECK(s.Laws == 0 || s.Equivalent(), "a law for a step that changes the function");
    QD_FUZZ_CHECK(!s.Mistake || !s.Equivalent(), "a mistake named for a right step");
    QD_FUZZ_CHECK((s.Verdict == TStepVerdict::Wrong) == (s.Comparison && !s.Equivalent()),
                  "the verdict disagrees with the comparison");
    if (s.Comparison && s.Comparison->Counterexample)
      QD_FUZZ_CHECK(Value(lines[i], *s.Comparison) != Value(lines[i + 1], *s.Comparison),
                    "the counterexample is not a row where the lines differ");
  }
}

void CheckHint(std::vector<TProofLine> lines, const TProofGoal& goal) {
  const TProofHint hint = HintNextStep(lines, goal);
  if (!hint.Next)
    return;
  const TProofLine next = ParseProofLine(*hint.Next);
  QD_FUZZ_CHECK(next.Tree != nullptr, "a hint that does not parse: " + *hint.Next);
  const TProofStep step = CheckStep(lines.back(), next);
  QD_FUZZ_CHECK(step.Equivalent(), "a hint that changes the function: " + *hint.Next);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t end = 0;
  while (end < size && data[end] != 0)
    ++end;
  const TProofSource source =
      SplitProofText(std::string_view(reinterpret_cast<const char*>(data), end));
  std::vector<TProofLine> lines;
  for (const TProofLine& line : ParseProofLines(source))
    if (line.Names.size() <= 10)
      lines.push_back(line);
  const std::string goalText =
      end < size ? std::string(reinterpret_cast<const char*>(data) + end + 1, size - end - 1)
                 : source.Goal;
  TProofGoal goal = ParseProofGoal(goalText.substr(0, goalText.find('\0')));
  if (goal.Names.size() > 10)
    goal = {};
  const TProofCheck check = CheckProof(lines, goal);
  CheckSteps(lines, check);
  CheckHint(lines, goal);
  QD_FUZZ_CHECK(!ProofJson(lines, check).empty() && !ProofLatex(lines, check).empty() &&
                    !ProofHtml(lines, check).empty() && !ProofReport(lines, check).empty(),
                "a writer gave nothing");
  return 0;
}
