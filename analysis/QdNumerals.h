// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers in the program's Russian texts: the word's form after a count, and
// digits grouped in threes.
#pragma once

#include <cstdint>
#include <string>

namespace qd {

// The space between groups of digits: narrow, and no line breaks inside a number.
inline constexpr const char* DigitGroupSeparator = "\u202F";

// Which of three words Russian takes after count: "1 строка", "3 строки", "5 строк".
const char* WordAfter(std::uint64_t count, const char* one, const char* few, const char* many);

// "989 527", "1 048 576"; four digits stay together ("4096"), as Russian
// typesetting has it.
std::string Grouped(std::uint64_t number);

// The count, grouped, and the word after it: "16 383 члена".
std::string CountText(std::uint64_t count, const char* one, const char* few, const char* many);

} // namespace qd
