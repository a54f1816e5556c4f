// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A proof of equivalence, one formula a line, checked step by step: is each
// step равносильный, by which law, or which known mistake makes it wrong;
// whether the last line reaches the goal; and a hint of one next step.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/QdEquivalence.h"
#include "analysis/QdLaws.h"

namespace qd {

// One formula of the proof as parsed; Tree is empty when the text does not
// parse, and Error says why (its span 1-based, end exclusive).
struct TProofLine {
  std::string Text;
  std::int32_t SourceLine = 0; // 1-based line of the file
  std::shared_ptr<const TExpression> Tree;
  TNames Names;
  std::string Error;
  std::int32_t ErrorStart = 0, ErrorEnd = 0;
};

enum class TStepVerdict : std::uint8_t {
  Law,          // равносильно, by the laws named
  Repeated,     // the same formula again
  Unrecognised, // равносильно, but no law of the catalogue explains it
  Wrong,        // not равносильно
  Unchecked     // a line does not parse, or the check was stopped
};

struct TProofStep {
  std::int32_t From = 0, To = 0; // formula numbers, 1-based
  std::string FromText, ToText;  // the texts checked
  TStepVerdict Verdict = TStepVerdict::Unchecked;
  TLawSet Laws = 0;
  std::optional<TMistake> Mistake;
  std::string Where, Into; // the subformula rewritten and what it became
  std::optional<TComparison> Comparison;

  bool Equivalent() const { return Comparison && Comparison->Equivalent; }
  bool Right() const {
    return Verdict != TStepVerdict::Wrong && Verdict != TStepVerdict::Unchecked;
  }
};

enum class TGoalKind : std::uint8_t { None, Formula, Dnf, Cnf, Sdnf };

struct TProofGoal {
  TGoalKind Kind = TGoalKind::None;
  std::string Text; // as the user gave it
  std::shared_ptr<const TExpression> Tree;
  TNames Names;
};

struct TGoalVerdict {
  bool Reached = false;
  std::string Message;
};

struct TProofCheck {
  std::vector<TProofStep> Steps;
  std::optional<TGoalVerdict> Goal;
  bool AllParsed = true;
  bool Stopped = false;
  // Every line parses, every step is right and the goal, if any, is reached.
  bool Ok() const;
};

TProofStep CheckStep(const TProofLine& from, const TProofLine& to,
                     const TWorkControl& control = {});
// Steps whose two texts are those of a step of previous are taken from it.
TProofCheck CheckProof(const std::vector<TProofLine>& lines, const TProofGoal& goal,
                       const TWorkControl& control = {}, const TProofCheck* previous = nullptr);
// The goal checked on the last line; the first line gives the variables of
// the СДНФ.
TGoalVerdict CheckGoal(const TProofLine& first, const TProofLine& last, const TProofGoal& goal);

// Whether the term is in the normal form, over columns [0, variables) for the СДНФ.
bool IsDnf(const TTermPtr& term);
bool IsCnf(const TTermPtr& term);
bool IsSdnf(const TTermPtr& term, std::int32_t variables);

// One next step toward the goal: the formula to write (text the parser
// reads) and its law, or, when there is none, why.
struct TProofHint {
  std::optional<std::string> Next;
  TLawSet Laws = 0;
  std::string Message;
};
TProofHint HintNextStep(const std::vector<TProofLine>& lines, const TProofGoal& goal);

// The row of a table over names on which each of them has its value in the
// assignment (values in the order of assignmentNames); a name the assignment
// leaves out is 0. Empty past 63 names.
std::optional<std::uint64_t> RowOfAssignment(const TNames& names, const TNames& assignmentNames,
                                             const std::vector<bool>& values);

} // namespace qd
