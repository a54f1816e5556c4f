// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target, differential: TEvaluator against an evaluator of our own.
//
// The input up to its first NUL is an expression text; inputs that do not
// parse or have more than 8 variables are skipped. For every row number of the
// truth table, TEvaluator and ReferenceValue (FuzzSupport.h: truth tables over
// the node classes, without the visitor) must agree, also when the row number
// carries junk in the bits above the variables, which are never to be read.
//
// The bytes after the NUL then drive harder cases:
//  - four evaluations with an arbitrary row number and a variable count that
//    may be too small, too large, negative or past 32, where a variable whose
//    bit lies outside 0 to 31 reads as false;
//  - damage to the tree (empty operands, unknown operator codes, indices out
//    of range; see DamageTree), after which every row is compared again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/QdCore.h"
#include "eval/QdEval.h"

namespace {

using namespace qd;
using qd::fuzz::ReferenceValue;

bool Evaluate(const TExpression& tree, std::int32_t row, std::int32_t count) {
  TEvaluator evaluator(row, count);
  QD_FUZZ_CHECK(!evaluator.CurrentValue, "a new evaluator holds true");
  tree.Accept(evaluator);
  QD_FUZZ_CHECK(evaluator.RowNumber == row && evaluator.VariableCount == count,
                "the walk changed the evaluator's input");
  return evaluator.CurrentValue;
}

void CompareAt(const TExpression& tree, std::int32_t row, std::int32_t count) {
  const bool expected = ReferenceValue(&tree, static_cast<std::uint32_t>(row), count);
  const bool actual = Evaluate(tree, row, count);
  QD_FUZZ_CHECK(actual == expected, "row " + std::to_string(row) + " of " + std::to_string(count) +
                                        " variables: TEvaluator says " + std::to_string(actual));
}

// Every row, plain and with junk above the variables' bits.
void CompareAllRows(const TExpression& tree, std::int32_t count, std::uint32_t junk) {
  const std::uint32_t high = count >= 32 ? 0 : junk << count;
  for (std::uint32_t row = 0; row < (std::uint32_t{1} << count); ++row) {
    CompareAt(tree, static_cast<std::int32_t>(row), count);
    const bool plain = Evaluate(tree, static_cast<std::int32_t>(row), count);
    const bool withJunk = Evaluate(tree, static_cast<std::int32_t>(row | high), count);
    QD_FUZZ_CHECK(plain == withJunk,
                  "row " + std::to_string(row) + " changes with junk bits " + std::to_string(high));
  }
}

std::int32_t OddCount(std::uint8_t b, std::int32_t names) {
  static constexpr std::int32_t Extremes[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 31, 32,
                                              33,        INT32_MAX};
  switch (b % 4) {
  case 0:
    return names + b / 4 % 8;
  case 1:
    return names - 1 - b / 4 % 8;
  case 2:
    return b / 4;
  default:
    return Extremes[b / 4 % 8];
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parsed = fuzz::ParseSmall(data, size, 8);
  if (!parsed)
    return 0;
  const auto count = static_cast<std::int32_t>(parsed->Names.size());
  fuzz::TByteReader extra = fuzz::BytesAfterText(data, size);

  std::uint32_t junk = 0x9E3779B9U;
  for (std::size_t i = 0; i < size; ++i)
    junk = (junk ^ data[i]) * 0x01000193U;
  CompareAllRows(*parsed->Tree, count, junk);

  for (int i = 0; i < 4 && !extra.AtEnd(); ++i) {
    const auto row = static_cast<std::int32_t>(extra.Next32());
    CompareAt(*parsed->Tree, row, OddCount(extra.Next(), count));
  }
  if (fuzz::DamageTree(parsed->Tree, extra, count))
    CompareAllRows(*parsed->Tree, count, junk);
  return 0;
}
