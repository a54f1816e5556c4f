// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A proof as text: the plain file (one formula a line, "#" comments, the
// goal in a "# цель:" comment), and the checked proof as JSON, LaTeX, HTML
// and the plain report the command line prints.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/QdProofCheck.h"

namespace qd {

struct TProofSource {
  struct TFormula {
    std::int32_t SourceLine = 0; // 1-based
    std::string Text;            // without its comment, trimmed
  };
  std::vector<TFormula> Formulas;
  std::string Goal; // the text after "# цель:", trimmed; empty when none
};

TProofSource SplitProofText(std::string_view text);
// The file: the goal comment first when there is a goal, then the formulas.
std::string ProofFileText(const std::vector<std::string>& formulas, const std::string& goal);

// "ДНФ", "КНФ", "СДНФ" (any case) name normal forms; any other non-empty
// text is a formula.
TGoalKind GoalKindOf(std::string_view text);

// What a step's verdict says in words: the laws, the mistake, or the reason.
std::string StepVerdictText(const TProofStep& step);
// The counterexample as "a = 1, b = 0".
std::string AssignmentText(const TComparison& comparison);

std::string ProofJson(const std::vector<TProofLine>& lines, const TProofCheck& check);
std::string ProofReport(const std::vector<TProofLine>& lines, const TProofCheck& check);
std::string ProofLatex(const std::vector<TProofLine>& lines, const TProofCheck& check);
std::string ProofHtml(const std::vector<TProofLine>& lines, const TProofCheck& check);

} // namespace qd
