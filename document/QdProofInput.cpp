// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/QdProofInput.h"

#include "parser/QdParser.h"

namespace qd {

// Parses the formulas and goal of a proof text and reports whether the proof holds. CheckProofText
// splits the text, parses the lines and then the goal in the same notation, and hands both to
// CheckProof. A malformed line stays in the list with its error and span but without the parsed
// tree, so the report still covers it.
TProofLine ParseProofLine(const std::string& text, std::int32_t sourceLine, TSyntax syntax) {
  TParseResult parsed = ParseExpression(text, TWithEcho::No, syntax);
  TProofLine line;
  line.Text = text;
  line.SourceLine = sourceLine;
  line.Names = std::move(parsed.Names);
  if (parsed.Ok)
    line.Tree = std::move(parsed.Tree);
  line.Error = std::move(parsed.Error);
  line.ErrorStart = parsed.ErrorStart;
  line.ErrorEnd = parsed.ErrorEnd;
  return line;
}

std::vector<TProofLine> ParseProofLines(const TProofSource& source, TSyntax syntax) {
  std::vector<TProofLine> lines;
  lines.reserve(source.Formulas.size());
  for (const TProofSource::TFormula& f : source.Formulas)
    lines.push_back(ParseProofLine(f.Text, f.SourceLine, syntax));
  return lines;
}

TProofGoal ParseProofGoal(const std::string& text, TSyntax syntax) {
  TProofGoal goal;
  goal.Kind = GoalKindOf(text);
  goal.Text = text;
  // Other kinds of goal carry only their kind and text; Tree and Names are left as constructed.
  if (goal.Kind == TGoalKind::Formula) {
    TProofLine line = ParseProofLine(text, 0, syntax);
    goal.Tree = std::move(line.Tree);
    goal.Names = std::move(line.Names);
  }
  return goal;
}

int CheckProofText(std::string_view text, bool json, std::string& out, std::string& error,
                   TSyntax syntax) {
  const TProofSource source = SplitProofText(text);
  // Returns before out is touched; only error is set.
  if (source.Formulas.empty()) {
    error = "в доказательстве нет ни одной формулы";
    return 2;
  }
  const std::vector<TProofLine> lines = ParseProofLines(source, syntax);
  const TProofCheck check = CheckProof(lines, ParseProofGoal(source.Goal, syntax));
  out = json ? ProofJson(lines, check) : ProofReport(lines, check);
  // Tested before Ok, so an unparsed line gives 2 whatever the verdict; the report is already in
  // out. Otherwise 0 means the check succeeded and 1 that it did not.
  if (!check.AllParsed)
    return 2;
  return check.Ok() ? 0 : 1;
}

} // namespace qd
