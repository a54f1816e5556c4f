// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis and the comparison written out: for people (Russian text) and
// for programs (JSON with fixed keys).
#pragma once

#include <string>
#include <vector>

#include "analysis/QdCompleteness.h"
#include "analysis/QdEquivalence.h"
#include "analysis/QdReport.h"

namespace qd {

std::string ReportText(const TAnalysisReport& report);
// Its opening lines: the variables, the verdict, the true rows, the vector
// and the first rows; past the table the solver's examples and why nothing
// more is computed.
std::string ClassificationText(const TAnalysisReport& report);
// The forms in the order the report lists them, each with its title (marked
// when the minimal ones are not proved) and what to say when it is missing;
// none past the table.
struct TReportForm {
  std::string Title;
  const TCappedForm* Form = nullptr;
  std::string Missing;
};
std::vector<TReportForm> ReportForms(const TAnalysisReport& report);
// A basis's title with its size and, when not from the minimal form, its source.
std::string BasisHeading(const TBasisForm& basis);
std::string ReportJson(const TAnalysisReport& report);

// Pieces the analysis window says the same way: "ещё 24 члена", and why the
// сокращённая ДНФ is missing: out of time, or all counted in time but too
// many to list (tooMany).
std::string TermCount(std::uint64_t count);
std::string ReducedDnfMissing(std::uint64_t found, bool tooMany = false);

std::string ComparisonText(const TComparison& comparison);
std::string ComparisonJson(const TComparison& comparison);

// A system's Post table, verdict and bases; functions are the texts the
// functions were given as, named f1, f2, … in the bases.
std::string CompletenessText(const TCompleteness& completeness,
                             const std::vector<std::string>& functions);
std::string CompletenessJson(const TCompleteness& completeness);
// "{f1, f3}"
std::string BasisText(const std::vector<std::size_t>& basis);

} // namespace qd
