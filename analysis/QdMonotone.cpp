// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdMonotone.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "analysis/QdPrimes.h"

namespace qd {

namespace {

// The minimal true rows of a monotone function: f itself, or its dual
// ¬f(¬x), whose minimal true rows are the maximal false rows of f. On the
// rows base + [0, 2^k), split on the highest free variable x into g0 (x = 0)
// and g1 (x = 1) with g0 ≤ g1: the minimal true rows are those of g0, and x
// with those of g1 where g0 is false. A part is constant when its lowest row
// is true or its highest false. Equal parts of the table have equal rows
// (relative to the part), so each is walked once: the AND of 15 pairs of
// ORs has 3^15 parts to visit but only one of each size to work out.
class TMinimalRows {
public:
  TMinimalRows(const TTruthVector& f, bool dual, std::size_t maxPrimes, std::uint64_t maxSteps,
               const TWorkControl& control)
      : F(f), FDual(dual), FAll(f.RowCount() - 1), FMaxPrimes(maxPrimes), FMaxSteps(maxSteps),
        FControl(control) {}

  std::optional<TCubes> All() {
    TCubes rows = Walk(0, F.VariableCount);
    if (FOver)
      return std::nullopt;
    return rows;
  }

private:
  // Parts this small are cheaper to walk than to look up.
  static constexpr std::int32_t MinRemembered = 8;
  // Rows remembered at most, over all parts: a few tens of megabytes.
  static constexpr std::size_t MaxRememberedRows = std::size_t{1} << 22;

  bool Value(std::uint64_t row) const { return FDual ? !F.Row(FAll ^ row) : F.Row(row); }

  // The words of f the part is read from (reversed and negated for the dual).
  std::span<const std::uint64_t> Words(std::uint64_t base, std::int32_t k) const {
    const std::uint64_t free = (std::uint64_t{1} << k) - 1;
    const std::uint64_t first = FDual ? (FAll ^ base) & ~free : base;
    return {F.Words.data() + (first >> 6), static_cast<std::size_t>((free + 1) >> 6)};
  }

  static std::uint64_t Hash(std::span<const std::uint64_t> words) {
    std::uint64_t h = words.size();
    for (const std::uint64_t w : words) {
      h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
      h *= 0xFF51AFD7ED558CCDull;
    }
    return h;
  }

  TCubes Walk(std::uint64_t base, std::int32_t k) {
    if (!Step())
      return {};
    const std::uint64_t free = (std::uint64_t{1} << k) - 1;
    if (!Value(base | free))
      return {}; // false on its highest row: false throughout
    if (Value(base))
      return {TCube{}}; // true on its lowest row: true throughout
    if (k < MinRemembered)
      return Split(base, k);
    const std::span<const std::uint64_t> words = Words(base, k);
    const std::uint64_t hash = Hash(words);
    auto [first, last] = FSeen.equal_range(hash);
    for (auto it = first; it != last; ++it)
      if (it->second.Size == k && std::equal(words.begin(), words.end(), it->second.Words.begin()))
        return it->second.Rows;
    TCubes rows = Split(base, k);
    if (FRemembered + rows.size() <= MaxRememberedRows) {
      FRemembered += rows.size();
      FSeen.emplace(hash, TPart{k, words, rows});
    }
    return rows;
  }

  TCubes Split(std::uint64_t base, std::int32_t k) {
    const auto x = static_cast<std::uint32_t>(std::uint64_t{1} << (k - 1));
    TCubes rows = Walk(base, k - 1);
    for (const TCube& p : Walk(base | x, k - 1))
      if (!Value(base | p.Value))
        rows.push_back({p.Care | x, p.Value | x});
    if (rows.size() > FMaxPrimes)
      FOver = true;
    return rows;
  }

  bool Step() {
    if (!FOver && (++FSteps > FMaxSteps || ((FSteps & 0xFFF) == 1 && FControl.Stopped())))
      FOver = true;
    return !FOver;
  }

  struct TPart {
    std::int32_t Size;
    std::span<const std::uint64_t> Words; // into the table, which outlives the walk
    TCubes Rows;
  };
  const TTruthVector& F;
  bool FDual;
  std::uint64_t FAll;
  std::size_t FMaxPrimes;
  std::uint64_t FMaxSteps;
  const TWorkControl& FControl;
  std::uint64_t FSteps = 0;
  bool FOver = false;
  std::unordered_multimap<std::uint64_t, TPart> FSeen;
  std::size_t FRemembered = 0;
};

} // namespace

std::optional<TMonotoneForms> MonotoneForms(const TTruthVector& f, std::size_t maxPrimes,
                                            std::uint64_t maxSteps, const TWorkControl& control) {
  auto implicants = TMinimalRows(f, false, maxPrimes, maxSteps, control).All();
  if (!implicants)
    return std::nullopt;
  // A positive clause over S is an implicate when f is false on the row with
  // every variable outside S set: the terms of the dual function ¬f(¬x).
  auto implicates = TMinimalRows(f, true, maxPrimes, maxSteps, control).All();
  if (!implicates)
    return std::nullopt;
  TMonotoneForms forms{std::move(*implicants), std::move(*implicates)};
  for (TCube& clause : forms.Implicates)
    clause.Value = 0; // false where all its variables are
  std::sort(forms.Implicants.begin(), forms.Implicants.end(), CubeListOrder);
  std::sort(forms.Implicates.begin(), forms.Implicates.end(), CubeListOrder);
  return forms;
}

} // namespace qd
