// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "--check-proof": a proof file checked step by step, as a report or JSON.
#pragma once

#include <string>
#include <string_view>

namespace qd {

// The proof's text checked; out gets the report or JSON, error the reason
// when there is nothing to check. 0 every step right (and the goal
// reached), 1 a step wrong, 2 no formula or a line that does not parse.
int CheckProofText(std::string_view text, bool json, std::string& out, std::string& error);

} // namespace qd
