// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdProofCommand.h"

#include "document/QdProofInput.h"

namespace qd {

int CheckProofText(std::string_view text, bool json, std::string& out, std::string& error) {
  const TProofSource source = SplitProofText(text);
  // With no formula, out is left untouched and error alone is set.
  if (source.Formulas.empty()) {
    error = "в доказательстве нет ни одной формулы";
    return 2;
  }
  const std::vector<TProofLine> lines = ParseProofLines(source);
  const TProofCheck check = CheckProof(lines, ParseProofGoal(source.Goal));
  out = json ? ProofJson(lines, check) : ProofReport(lines, check);
  // Tested before Ok(), so an unparsed line gives 2 even when a step is wrong as well. The report
  // is already in out.
  if (!check.AllParsed)
    return 2;
  return check.Ok() ? 0 : 1;
}

} // namespace qd
