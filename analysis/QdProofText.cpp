// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdProofText.h"

#include "analysis/QdJson.h"
#include "analysis/QdMarkup.h"

namespace qd {

namespace {

// ReadComment looks for this mark and ProofFileText writes it, so a saved goal can be read back.
// The match is exact, including letter case.
constexpr std::string_view GoalMark = "цель:";

// Returns a view into the caller's text, so it must not outlive that text. Trimming '\r' lets
// files with Windows line ends read the same; '\n' isn't listed because SplitProofText has already
// cut the lines there.
std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!text.empty() && space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && space(text.back()))
    text.remove_suffix(1);
  return text;
}

// A comment without the mark is ignored. If several carry it, the last one sets the goal, and a
// mark with nothing after it makes the goal empty.
void ReadComment(std::string_view comment, TProofSource& source) {
  comment = Trimmed(comment);
  if (comment.substr(0, GoalMark.size()) == GoalMark)
    source.Goal = Trimmed(comment.substr(GoalMark.size()));
}

std::string JsonBool(bool value) { return value ? "true" : "false"; }

std::string JsonCounterexample(const TProofStep& step) {
  if (!step.Comparison || !step.Comparison->Counterexample)
    return "null";
  const TComparison& c = *step.Comparison;
  std::string out = "{";
  // Values are matched to variables by position, giving for example {"a": 1, "b": 0}. The values
  // are written as numbers, not as true and false.
  for (std::size_t i = 0; i < c.Variables.size(); ++i)
    out += (i > 0 ? ", " : "") + JsonString(c.Variables[i]) + ": " +
           ((*c.Counterexample)[i] ? "1" : "0");
  return out + "}";
}

// The text argument is evaluated even when present is false, so a caller has to check an optional
// before reading it, as JsonStep does for Mistake.
std::string JsonOrNull(bool present, std::string_view text) {
  return present ? JsonString(text) : std::string("null");
}

std::string JsonStep(const TProofStep& s) {
  // A repeated formula or an unrecognised law gives a null law while equivalent is true, so a
  // reader of the JSON must not take null to mean a wrong step.
  const bool law = s.Verdict == TStepVerdict::Law;
  return "{\"from\": " + std::to_string(s.From) + ", \"to\": " + std::to_string(s.To) +
         ", \"checked\": " + JsonBool(s.Verdict != TStepVerdict::Unchecked) +
         ", \"equivalent\": " + JsonBool(s.Equivalent()) +
         ", \"law\": " + JsonOrNull(law, LawSetName(s.Laws)) + ", \"mistake\": " +
         JsonOrNull(s.Mistake.has_value(), s.Mistake ? MistakeName(*s.Mistake) : "") +
         ", \"verdict\": " + JsonString(StepVerdictText(s)) +
         ", \"where\": " + JsonOrNull(!s.Where.empty(), s.Where) +
         ", \"into\": " + JsonOrNull(!s.Into.empty(), s.Into) +
         ", \"counterexample\": " + JsonCounterexample(s) + "}";
}

// The number counts formulas and line counts lines of the source, so they part after a blank line
// or a comment.
std::string JsonLine(const TProofLine& line, std::size_t number) {
  return "{\"number\": " + std::to_string(number) +
         ", \"line\": " + std::to_string(line.SourceLine) + ", \"text\": " + JsonString(line.Text) +
         ", \"error\": " + JsonOrNull(!line.Tree, line.Error) + "}";
}

// A line without a tree gives an empty string; the LaTeX and HTML writers test the tree first and
// show the typed text instead.
std::string Shown(const TProofLine& line, TTermNotation notation) {
  return line.Tree ? TermText(*RawTerm(*line.Tree), line.Names, notation) : std::string();
}

} // namespace

TProofSource SplitProofText(std::string_view text) {
  TProofSource source;
  std::int32_t number = 0;
  while (!text.empty() || number == 0) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The mark may follow a formula on the same line: what stands before it is still read as the
    // formula, and the rest goes to ReadComment.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      ReadComment(line.substr(hash + 1), source);
      line = line.substr(0, hash);
    }
    line = Trimmed(line);
    if (!line.empty())
      source.Formulas.push_back({number, std::string(line)});
    if (text.empty())
      break;
  }
  return source;
}

// The texts are written as they are, so a formula reads back unchanged through SplitProofText only
// if it has no line break, '#' or outer spaces.
std::string ProofFileText(const std::vector<std::string>& formulas, const std::string& goal) {
  std::string out;
  if (!goal.empty())
    out += "# " + std::string(GoalMark) + " " + goal + "\n";
  for (const std::string& f : formulas)
    out += f + "\n";
  return out;
}

// Just the two spellings listed for each form are recognised. Other text, including a mixed-case
// "Днф", is taken for a formula.
TGoalKind GoalKindOf(std::string_view text) {
  text = Trimmed(text);
  if (text.empty())
    return TGoalKind::None;
  if (text == "ДНФ" || text == "днф")
    return TGoalKind::Dnf;
  if (text == "КНФ" || text == "кнф")
    return TGoalKind::Cnf;
  if (text == "СДНФ" || text == "сднф")
    return TGoalKind::Sdnf;
  return TGoalKind::Formula;
}

// The four output formats share this wording, so a change here shows in the JSON, the report,
// LaTeX and HTML alike.
std::string StepVerdictText(const TProofStep& step) {
  switch (step.Verdict) {
  case TStepVerdict::Law:
    return "равносильно: " + LawSetName(step.Laws);
  case TStepVerdict::Repeated:
    return "равносильно: та же формула";
  case TStepVerdict::Unrecognised:
    return "равносильно, но закон не распознан";
  case TStepVerdict::Wrong:
    return step.Mistake ? "не равносильно: " + std::string(MistakeName(*step.Mistake))
                        : std::string("не равносильно");
  default:
    return "не проверено";
  }
}

// Gives text such as "a = 1, b = 0", with values matched to variables by position, or an empty
// string when there is no counterexample.
std::string AssignmentText(const TComparison& comparison) {
  std::string out;
  if (!comparison.Counterexample)
    return out;
  for (std::size_t i = 0; i < comparison.Variables.size(); ++i)
    out += (i > 0 ? ", " : "") + comparison.Variables[i] + " = " +
           ((*comparison.Counterexample)[i] ? "1" : "0");
  return out;
}

std::string ProofJson(const std::vector<TProofLine>& lines, const TProofCheck& check) {
  std::string out = "{\"ok\": " + JsonBool(check.Ok()) + ", \"lines\": [";
  for (std::size_t i = 0; i < lines.size(); ++i)
    out += (i > 0 ? ", " : "") + JsonLine(lines[i], i + 1);
  out += "], \"steps\": [";
  for (std::size_t i = 0; i < check.Steps.size(); ++i)
    out += (i > 0 ? ", " : "") + JsonStep(check.Steps[i]);
  out += "], \"goal\": ";
  // The goal key is written even without a verdict, as null, so the object keeps the same keys.
  if (check.Goal)
    out += "{\"reached\": " + JsonBool(check.Goal->Reached) +
           ", \"message\": " + JsonString(check.Goal->Message) + "}";
  else
    out += "null";
  return out + "}\n";
}

std::string ProofReport(const std::vector<TProofLine>& lines, const TProofCheck& check) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += std::to_string(i + 1) + ". " + lines[i].Text + "\n";
    if (!lines[i].Tree)
      out += "   ошибка: " + lines[i].Error + "\n";
    // The step is printed under the line it starts from, since Steps[i] leads from line i to the
    // next one. The last line therefore has none. LaTeX and HTML put it beside the line it arrives
    // at.
    if (i < check.Steps.size()) {
      const TProofStep& s = check.Steps[i];
      out +=
          "   " + std::to_string(s.From) + " → " + std::to_string(s.To) + ": " + StepVerdictText(s);
      if (!s.Where.empty())
        out += " (" + s.Where + " ⇒ " + s.Into + ")";
      if (s.Comparison && s.Comparison->Counterexample)
        out += "; различаются при " + AssignmentText(*s.Comparison);
      out += "\n";
    }
  }
  if (check.Goal)
    out += "Цель: " + check.Goal->Message + "\n";
  // The closing verdict comes from Ok, so it is negative for an unreached goal or a line that
  // didn't parse as well as for a wrong step.
  return out + (check.Ok() ? "Доказательство верно.\n" : "Доказательство неверно.\n");
}

std::string ProofLatex(const std::vector<TProofLine>& lines, const TProofCheck& check) {
  std::string out = "\\begin{align*}\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Testing i > 0 first keeps i - 1 from wrapping around on the first line, which has no step
    // leading to it.
    const TProofStep* step = i > 0 && i - 1 < check.Steps.size() ? &check.Steps[i - 1] : nullptr;
    const bool wrong = step && step->Verdict == TStepVerdict::Wrong;
    const std::string formula = lines[i].Tree ? Shown(lines[i], TTermNotation::LaTeX)
                                              : "\\text{" + LatexText(lines[i].Text) + "}";
    // The first row has a bare & and the later ones put it before the relation sign, so the
    // alignment point exists in each row.
    out += "  " +
           std::string(i == 0  ? ""
                       : wrong ? "&\\neq "
                               : "&= ") +
           (i == 0 ? "&" : "") + formula;
    if (step)
      out += " && \\text{" + LatexText(StepVerdictText(*step)) + "}";
    // The row break goes between rows only; after the last one it would add an empty row.
    out += i + 1 < lines.size() ? " \\\\\n" : "\n";
  }
  return out + "\\end{align*}\n";
}

std::string ProofHtml(const std::vector<TProofLine>& lines, const TProofCheck& check) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"ru\">\n<head><meta charset=\"utf-8\">"
                    "<title>Доказательство равносильности</title></head>\n<body>\n<table>\n"
                    "<tr><th>№</th><th>Формула</th><th>Шаг</th></tr>\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string formula =
        lines[i].Tree ? Shown(lines[i], TTermNotation::Unicode) : lines[i].Text;
    std::string verdict;
    if (i > 0 && i - 1 < check.Steps.size()) {
      const TProofStep& s = check.Steps[i - 1];
      verdict = StepVerdictText(s);
      if (s.Comparison && s.Comparison->Counterexample)
        verdict += "; различаются при " + AssignmentText(*s.Comparison);
    }
    // Placed after the step text so that the parse error replaces it: a step to a line without a
    // tree would say just that it was not checked.
    if (!lines[i].Tree)
      verdict = "ошибка: " + lines[i].Error;
    // The verdict is built as plain text and passed through HtmlText once, here, so that
    // characters of formulas and error messages such as < are not read as markup.
    out += "<tr><td>" + std::to_string(i + 1) + "</td><td>" + HtmlText(formula) + "</td><td>" +
           HtmlText(verdict) + "</td></tr>\n";
  }
  out += "</table>\n";
  if (check.Goal)
    out += "<p>Цель: " + HtmlText(check.Goal->Message) + "</p>\n";
  return out + "</body>\n</html>\n";
}

} // namespace qd
