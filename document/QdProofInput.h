// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A proof's text parsed: each formula line and the goal through the parser,
// as the window and the command line check them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/QdProofText.h"
#include "parser/QdParser.h"

namespace qd {

// Each in the notation given: the extended one also reads indices, ↑ and ↓.
TProofLine ParseProofLine(const std::string& text, std::int32_t sourceLine = 0,
                          TSyntax syntax = TSyntax::Classic);
std::vector<TProofLine> ParseProofLines(const TProofSource& source,
                                        TSyntax syntax = TSyntax::Classic);
// A goal: a normal form's name, or a formula (Tree empty when it does not parse).
TProofGoal ParseProofGoal(const std::string& text, TSyntax syntax = TSyntax::Classic);

// "--check-proof": the proof's text checked; out gets the report or JSON,
// error the reason when there is nothing to check. 0 every step right (and
// the goal reached), 1 a step wrong, 2 no formula or a line that does not parse.
int CheckProofText(std::string_view text, bool json, std::string& out, std::string& error,
                   TSyntax syntax = TSyntax::Classic);

} // namespace qd
