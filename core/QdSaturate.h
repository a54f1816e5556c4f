// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saturating narrowing of coordinates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qd {

// A 64-bit coordinate clamped into 32 bits: far-dragged circles stay drawable.
inline std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace qd
