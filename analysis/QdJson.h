// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The little JSON the command line writes.
#pragma once

#include <string>
#include <string_view>

namespace qd {

// The text as a JSON string literal, quotes included; UTF-8 passes through,
// control characters are escaped.
std::string JsonString(std::string_view text);

} // namespace qd
