// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdNumerals.h"

namespace qd {

const char* WordAfter(std::uint64_t count, const char* one, const char* few, const char* many) {
  // The last two digits matter because 11 to 14 break the last-digit rule: 21 takes one and 22
  // few, but 11, 12 and 112 take many.
  const std::uint64_t last = count % 10, lastTwo = count % 100;
  if (last == 1 && lastTwo != 11)
    return one;
  return last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? few : many;
}

std::string Grouped(std::uint64_t number) {
  const std::string digits = std::to_string(number);
  if (digits.size() <= 4)
    return digits;
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Separates where the digits still to come are a multiple of three: 16383 breaks at i = 2,
    // before 383.
    if (i > 0 && (digits.size() - i) % 3 == 0)
      text += DigitGroupSeparator;
    text += digits[i];
  }
  return text;
}

std::string CountText(std::uint64_t count, const char* one, const char* few, const char* many) {
  return Grouped(count) + ' ' + WordAfter(count, one, few, many);
}

} // namespace qd
