// The analysis and the comparison written out: for people (Russian text) and
// for programs (JSON with fixed keys).
#pragma once

#include <string>

#include "analysis/QdEquivalence.h"
#include "analysis/QdReport.h"

namespace qd {

std::string ReportText(const TAnalysisReport& report);
std::string ReportJson(const TAnalysisReport& report);

std::string ComparisonText(const TComparison& comparison);
std::string ComparisonJson(const TComparison& comparison);

} // namespace qd
