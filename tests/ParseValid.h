// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Parses a text the test expects to be valid, failing the test otherwise.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "parser/QdParser.h"

namespace qd {

struct TParsed {
  TNames Names;
  std::unique_ptr<TExpression> Tree;
};

inline TParsed Parse(const std::string& text) {
  TParsed parsed;
  std::string echo;
  std::string error;
  const bool ok = ParseExpression(
      text, parsed.Names, parsed.Tree,
      [&error](const std::string& message, std::int32_t, std::int32_t) { error = message; }, echo);
  EXPECT_TRUE(ok) << text << ": " << error;
  return parsed;
}

} // namespace qd
