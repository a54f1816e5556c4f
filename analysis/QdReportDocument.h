// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis as one document a student can hand in: every section the
// analysis window shows, the shown work included where it applies, as
// HTML, Markdown or LaTeX (for pdfLaTeX).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/QdEquivalence.h"
#include "analysis/QdReport.h"

namespace qd {

enum class TReportFormat : std::uint8_t { Html, Markdown, Latex };

// "html", "markdown", "latex"; empty for another word.
std::optional<TReportFormat> ReportFormatByName(std::string_view name);
// "html", "md", "tex": the file suffix of a format.
std::string_view ReportSuffix(TReportFormat format);

// What the report itself does not hold.
struct TReportSource {
  std::string Formula; // as the program writes it; empty for a function given by its values
  std::string Values;  // the values as given, for such a function
  // Writes a formula given in the program's ASCII as the document shows it
  // (in LaTeX: the body of a math formula). ASCII as it is by default.
  std::function<std::string(std::string_view ascii)> Print;
  // The comparison with a second formula, when there is one.
  const TComparison* Comparison = nullptr;
  std::string Comparand;
};

std::string ReportDocument(const TAnalysisReport& report, const TReportSource& source,
                           TReportFormat format);

} // namespace qd
