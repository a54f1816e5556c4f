// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shown work written out: how the minimal forms were found and the
// Zhegalkin triangle, in Russian text for people and as JSON. The analysis
// window takes its sentences from here too.
#pragma once

#include <string>
#include <vector>

#include "analysis/QdGluingSteps.h"
#include "analysis/QdReport.h"
#include "analysis/QdZhegalkinTriangle.h"

namespace qd {

// The sections' titles, here and in the analysis window.
inline constexpr const char* DnfStepsTitle = "Как получена минимальная ДНФ";
inline constexpr const char* CnfStepsTitle = "Как получена минимальная КНФ";
inline constexpr const char* TriangleStepsTitle = "Полином Жегалкина треугольником";

// Why a section is missing: "для 9 переменных шаги не показываются: …".
std::string GluingNotShown(std::int32_t variableCount);
std::string TriangleNotShown(std::int32_t variableCount);

// The gluing rounds, a line per group, gluing and the primes of a round.
std::string GluingRoundsText(const TMinimizationSteps& steps, const TNames& names);
// The covering table as a grid of × and ., the essential primes starred,
// and under each column the step that struck it.
std::string CoverTableText(const TMinimizationSteps& steps, const TNames& names);
// The covering table's cells: the columns' row numbers, a line per prime
// (its label, whether it is essential, the rows it covers, what became of
// it: "шаг 3: выбрана"), and the step that struck each column ("" never).
struct TCoverGrid {
  struct TLine {
    std::string Prime;
    bool Essential = false;
    std::vector<bool> Covers;
    std::string Fate;
  };
  std::vector<std::string> Columns;
  std::vector<TLine> Lines;
  std::vector<std::string> StruckAt;
};
std::string CoverTableIntro(const TMinimizationSteps& steps);
inline constexpr const char* CoverStruckTitle = "вычеркнут на шаге";
TCoverGrid CoverGrid(const TMinimizationSteps& steps, const TNames& names);
// The steps of the choice, numbered, each with its reason.
std::string CoverChoiceText(const TMinimizationSteps& steps, const TNames& names);
// "0-1 (!a & c)": a prime as the table shows it.
std::string PrimeLabel(const TMinimizationSteps& steps, std::size_t prime, const TNames& names);
// The form the chosen primes make, as the program prints it.
std::string StepsFormText(const TMinimizationSteps& steps, const TNames& names);

// The triangle's rows, the left side in brackets, and the monomials of its ones.
std::string TriangleText(const TZhegalkinTriangle& triangle, const TNames& names);
// Its pieces: what the triangle is, the label of row k ("011"), and the
// ones on its left side with their monomials.
std::string TriangleIntro(const TNames& names);
std::string TriangleRowLabel(const TZhegalkinTriangle& triangle, std::size_t k);
std::string TriangleOnes(const TZhegalkinTriangle& triangle, const TNames& names);
// The polynomial the left side gives, as the program prints it.
std::string TrianglePolynomial(const TZhegalkinTriangle& triangle, const TNames& names);

// All of it for a report: the section texts, or why each is missing.
std::string StepsText(const TAnalysisReport& report);
// {"min_dnf": …, "min_cnf": …, "zhegalkin": …}, each {"shown": false,
// "reason": …} when missing.
std::string StepsJson(const TAnalysisReport& report);
// The analysis' JSON object with "steps" added as its last member.
std::string WithStepsJson(std::string reportJson, const TAnalysisReport& report);

} // namespace qd
