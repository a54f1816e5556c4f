// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How tightly the extended notation binds each operator: what every writer
// of formula text brackets by, so that their texts read alike.
#pragma once

#include <cstdint>

#include "core/QdCore.h"

namespace qd {

// The larger binds tighter; negation and atoms tightest.
enum TBindingLevel : std::uint8_t { lvEqu, lvImp, lvStroke, lvOr, lvAnd, lvNot };

// A code past the last operator binds loosest, so that it is bracketed.
constexpr TBindingLevel BindingLevel(TBinaryOperator op) {
  switch (op) {
  case boOr:
  case boXor:
    return lvOr;
  case boAnd:
    return lvAnd;
  case boEqu:
    return lvEqu;
  case boImp:
    return lvImp;
  case boNand:
  case boNor:
    return lvStroke;
  }
  return lvEqu;
}

} // namespace qd
