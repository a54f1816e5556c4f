// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the fuzz targets: failing loudly, splitting the input into
// the expression text and the bytes after it, a reference evaluator of our own
// and deliberate damage to a tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/QdCore.h"
#include "parser/QdParser.h"

namespace qd::fuzz {

[[noreturn]] inline void Fail(const char* file, int line, const char* condition,
                              const std::string& detail) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", file, line, condition, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

// An invariant of the program; the detail is built only when it fails.
#define QD_FUZZ_CHECK(condition, detail)                                                           \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::qd::fuzz::Fail(__FILE__, __LINE__, #condition, (detail));                                  \
  } while (false)

// The scanner stops at the first NUL byte, so whatever follows it never
// reaches the parser: the targets that need more than a text take their other
// parameters from there. Once they run out, every further byte reads as 0.
class TByteReader {
public:
  TByteReader(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

  std::uint8_t Next() { return FPosition < FSize ? FData[FPosition++] : 0; }
  std::uint32_t Next32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value = (value << 8) | Next();
    return value;
  }
  bool AtEnd() const { return FPosition >= FSize; }

private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FPosition = 0;
};

// The bytes after the first NUL of the input (none when there is no NUL).
inline TByteReader BytesAfterText(const std::uint8_t* data, std::size_t size) {
  std::size_t i = 0;
  while (i < size && data[i] != 0)
    ++i;
  return i < size ? TByteReader(data + i + 1, size - i - 1) : TByteReader(data, 0);
}

struct TParsedText {
  std::unique_ptr<TExpression> Tree;
  TNames Names;
};

// The whole input as an expression text; nothing when it does not parse or
// has more than maxNames variables.
inline std::optional<TParsedText> ParseSmall(const std::uint8_t* data, std::size_t size,
                                             std::size_t maxNames) {
  TParsedText parsed;
  std::string echo;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!ParseExpression(text, parsed.Names, parsed.Tree, nullptr, echo))
    return std::nullopt;
  QD_FUZZ_CHECK(parsed.Tree != nullptr, "a successful parse returned no tree");
  if (parsed.Names.size() > maxNames)
    return std::nullopt;
  return parsed;
}

// The value of the variable with the given index under the documented rule:
// bit (count - index - 1) of the row, read as an unsigned pattern; false when
// that position lies outside 0 to 31.
inline bool ReferenceVariable(std::int64_t index, std::uint32_t row, std::int64_t count) {
  const std::int64_t bit = count - index - 1;
  if (index < 0 || bit < 0 || bit > 31)
    return false;
  return ((row >> bit) & 1U) != 0;
}

// Evaluates by looking at the node classes themselves, not through Accept,
// and by the truth table of each operator, indexed by 2 * left + right. An
// empty operand and an unknown operator are false, as the evaluator documents.
inline bool ReferenceValue(const TExpression* node, std::uint32_t row, std::int64_t count) {
  if (node == nullptr)
    return false;
  if (const auto* binary = dynamic_cast<const TBinaryExpression*>(node)) {
    static constexpr bool Tables[7][4] = {
        {false, true, true, true},   // or
        {false, false, false, true}, // and
        {false, true, true, false},  // xor
        {true, false, false, true},  // equ
        {true, true, false, true},   // imp: false only for true -> false
        {true, true, true, false},   // nand
        {true, false, false, false}, // nor
    };
    const bool left = ReferenceValue(binary->Left.get(), row, count);
    const bool right = ReferenceValue(binary->Right.get(), row, count);
    if (binary->Operator > boNor)
      return false;
    return Tables[binary->Operator][2 * int{left} + int{right}];
  }
  if (const auto* unary = dynamic_cast<const TUnaryExpression*>(node)) {
    return !ReferenceValue(unary->Operand.get(), row, count);
  }
  if (const auto* constant = dynamic_cast<const TConstantExpression*>(node)) {
    return constant->Value;
  }
  if (const auto* variable = dynamic_cast<const TVariableExpression*>(node)) {
    return ReferenceVariable(variable->Index, row, count);
  }
  Fail(__FILE__, __LINE__, "known node class", "a node of an unknown class");
}

// A copy of node damaged the way no parse does but the visitors promise to
// survive: empty operands, operator codes past boNor, variable indices out of
// range. One byte per node decides, read in pre-order, Left before Right; an
// operand damaged away reads none. Most values leave the node alone, and a
// reader that has run out leaves the whole tree alone. The tree itself is
// never changed, so the damage is done to a copy.
QD_DEEP_RECURSION inline std::unique_ptr<TExpression>
DamagedCopy(const TExpression* node, TByteReader& bytes, std::int32_t nameCount, bool& changed) {
  if (node == nullptr)
    return nullptr;
  const std::uint8_t b = bytes.Next();
  if (const auto* binary = dynamic_cast<const TBinaryExpression*>(node)) {
    TBinaryOperator op = binary->Operator;
    if (b >= 0xF0 && b < 0xFE)
      op = static_cast<TBinaryOperator>(boNor + 1 + (b - 0xF0) * 17);
    changed = changed || b >= 0xF0;
    auto left = b == 0xFF ? nullptr : DamagedCopy(binary->Left.get(), bytes, nameCount, changed);
    auto right = b == 0xFE ? nullptr : DamagedCopy(binary->Right.get(), bytes, nameCount, changed);
    return NewBinary(op, std::move(left), std::move(right));
  }
  if (const auto* unary = dynamic_cast<const TUnaryExpression*>(node)) {
    changed = changed || b == 0xFF;
    return NewUnary(unary->Operator,
                    b == 0xFF ? nullptr
                              : DamagedCopy(unary->Operand.get(), bytes, nameCount, changed));
  }
  if (const auto* variable = dynamic_cast<const TVariableExpression*>(node)) {
    static constexpr std::int32_t Extremes[] = {INT32_MIN, -1, INT32_MAX};
    changed = changed || b >= 0xFC;
    if (b == 0xFF)
      return NewVariable(nameCount + bytes.Next() % 40);
    return NewVariable(b >= 0xFC ? Extremes[b - 0xFC] : variable->Index);
  }
  return NewConstant(dynamic_cast<const TConstantExpression&>(*node).Value);
}

// Replaces root with its damaged copy; whether anything changed.
inline bool DamageTree(std::unique_ptr<TExpression>& root, TByteReader& bytes,
                       std::int32_t nameCount) {
  bool changed = false;
  std::unique_ptr<TExpression> copy = DamagedCopy(root.get(), bytes, nameCount, changed);
  if (changed)
    root = std::move(copy);
  return changed;
}

} // namespace qd::fuzz
