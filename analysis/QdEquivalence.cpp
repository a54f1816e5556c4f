// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdEquivalence.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <unordered_map>

#include "analysis/QdClassify.h"
#include "analysis/QdSat.h"

namespace qd {

// For {a, b} and {b, c} the names are {a, b, c} and the second's columns {1, 2}. The first needs
// no column list, because its variables keep their places.
TNameUnion UniteNames(const TNames& first, const TNames& second) {
  TNameUnion result{first, {}};
  std::unordered_map<std::string, std::int32_t> index;
  for (std::size_t i = 0; i < first.size(); ++i)
    index.emplace(first[i], static_cast<std::int32_t>(i));
  for (const std::string& name : second) {
    // The size is taken before the name is appended, so a new name is entered with the very column
    // it gets below. A known name keeps its old column, and the iterator is right in both cases.
    const auto [it, added] =
        index.try_emplace(name, static_cast<std::int32_t>(result.Names.size()));
    if (added)
      result.Names.push_back(name);
    result.SecondColumns.push_back(it->second);
  }
  return result;
}

namespace {

// Both expressions are evaluated 64 rows at a time over the united columns, and the words are
// compared bit by bit.
std::optional<TComparison> CompareByTable(const TExpression& first, const TExpression& second,
                                          const TNameUnion& names, const TWorkControl& control) {
  const auto n = static_cast<std::int32_t>(names.Names.size());
  const TBitSlicedProgram f(first, n);
  // The column list makes bit k of a word mean the same assignment in both programs.
  const TBitSlicedProgram g(second, n, names.SecondColumns);
  TComparison result;
  result.Variables = names.Names;
  // Guards the result and the first difference, which all chunks write to.
  std::mutex lock;
  std::optional<std::uint64_t> firstDifference;
  // The rows of a word that are rows of the table; a table of fewer than 64 rows has unused bits.
  const std::uint64_t valid = n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
  // With n = 8 there are 256 / 64 = 4 words. With n = 3 the division gives 0, raised to one word
  // of which the low 8 bits count.
  const std::uint64_t words = std::max<std::uint64_t>(1, (std::uint64_t{1} << n) / 64);
  const bool done = ForEachChunk(words, control, [&](std::uint64_t start, std::size_t count) {
    std::vector<std::uint64_t> a(count), b(count);
    f.Evaluate(start, a);
    g.Evaluate(start, b);
    bool firstBroken = false, secondBroken = false;
    std::optional<std::uint64_t> difference;
    for (std::size_t i = 0; i < count; ++i) {
      // A row where the first is true and the second false disproves that the second follows from
      // the first; the next line is the mirror case.
      firstBroken |= (a[i] & ~b[i] & valid) != 0;
      secondBroken |= (b[i] & ~a[i] & valid) != 0;
      const std::uint64_t differ = (a[i] ^ b[i]) & valid;
      // Words go upwards and the lowest set bit is taken, so this is the chunk's first difference.
      // Word 2 with bit 5 gives row 2 * 64 + 5 = 133.
      if (differ != 0 && !difference)
        difference = ((start + i) << 6) | static_cast<std::uint64_t>(std::countr_zero(differ));
    }
    // Each chunk works on its own variables and takes the lock once. The smallest row number is
    // kept, so the outcome doesn't depend on the order in which chunks finish.
    const std::scoped_lock guard(lock);
    result.FirstImpliesSecond &= !firstBroken;
    result.SecondImpliesFirst &= !secondBroken;
    if (difference && (!firstDifference || *difference < *firstDifference))
      firstDifference = difference;
  });
  // A stopped pass has seen only part of the table, so its flags prove nothing.
  if (!done)
    return std::nullopt;
  result.Equivalent = !firstDifference;
  if (firstDifference) {
    result.Row = firstDifference;
    result.Counterexample = RowValues(*firstDifference, n);
    // The chunks' words are gone by now, so the one word that holds the row is evaluated again to
    // read both values.
    std::uint64_t word = *firstDifference >> 6;
    std::uint64_t a = 0, b = 0;
    f.Evaluate(word, std::span(&a, 1));
    g.Evaluate(word, std::span(&b, 1));
    result.FirstValue = (a >> (*firstDifference & 63)) & 1;
    result.SecondValue = (b >> (*firstDifference & 63)) & 1;
  }
  return result;
}

} // namespace

std::optional<TComparison> CompareBySat(const TExpression& first, const TNames& firstNames,
                                        const TExpression& second, const TNames& secondNames,
                                        const TWorkControl& control) {
  const TNameUnion names = UniteNames(firstNames, secondNames);
  const auto n = static_cast<std::int32_t>(names.Names.size());
  TSatEncoder encoder(n);
  // Each expression is reduced to one literal, and its negative stands for the negated expression.
  const int f = encoder.Encode(first);
  const int g = encoder.Encode(second, names.SecondColumns);
  TComparison result;
  result.Variables = names.Names;
  result.Method = TCompareMethod::Sat;
  std::vector<bool> model;
  // The first finds a row where only the first is true, the second the other way round.
  const int directions[2][2] = {{f, -g}, {-f, g}};
  for (const auto& assumptions : directions) {
    // Empty means stopped, false that no such row exists and the implication holds, true that the
    // model is a counterexample to it.
    const auto found = encoder.Solve(assumptions, &model, control);
    if (!found)
      return std::nullopt;
    if (!*found)
      continue;
    const bool firstTrue = assumptions[0] == f;
    (firstTrue ? result.FirstImpliesSecond : result.SecondImpliesFirst) = false;
    // The first model found stays. For a and b neither implication holds, and the row reported has
    // a true and b false; the second direction then only clears its flag.
    if (!result.Counterexample) {
      result.Counterexample = model;
      result.FirstValue = firstTrue;
      result.SecondValue = !firstTrue;
    }
  }
  // Without a row in either direction the expressions agree everywhere.
  result.Equivalent = result.FirstImpliesSecond && result.SecondImpliesFirst;
  return result;
}

std::optional<TComparison> Compare(const TExpression& first, const TNames& firstNames,
                                   const TExpression& second, const TNames& secondNames,
                                   const TWorkControl& control) {
  const TNameUnion names = UniteNames(firstNames, secondNames);
  // The united count decides, so two expressions that would each fit a table can still go to the
  // solver together.
  if (names.Names.size() > static_cast<std::size_t>(MaxTableVariables))
    return CompareBySat(first, firstNames, second, secondNames, control);
  return CompareByTable(first, second, names, control);
}

} // namespace qd
