// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdPost.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <optional>

#include "analysis/QdButterfly.h"
#include "analysis/QdClassify.h"
#include "analysis/QdNormalForms.h"

namespace qd {

namespace {

std::string Value(bool value) { return value ? "1" : "0"; }

// "f(0,1,0)"
std::string Application(std::uint64_t row, std::int32_t n) {
  std::string text = "f(";
  const std::string bits = RowBits(row, n);
  for (std::size_t i = 0; i < bits.size(); ++i) {
    if (i > 0)
      text += ',';
    text += bits[i];
  }
  return text + ")";
}

TPostMembership Preserves(const TTruthVector& f, std::uint64_t row, bool constant) {
  TPostMembership m;
  if (f.Row(row) == constant)
    return m;
  m.Member = false;
  m.Rows = {row};
  m.Witness = Application(row, f.VariableCount) + " = " + Value(!constant);
  return m;
}

// Self-dual: f(~x) = ~f(x) on every row; the first row that agrees with its opposite breaks it.
TPostMembership SelfDual(const TTruthVector& f) {
  TPostMembership m;
  const std::uint64_t last = f.RowCount() - 1;
  for (std::uint64_t row = 0; row <= last / 2; ++row) {
    // Whole words at a time while both the row and its opposite are word-aligned.
    if ((row & 63) == 0 && f.VariableCount >= 6) {
      const std::uint64_t a = f.Words[row >> 6];
      const std::uint64_t b = f.Words[(last - row) >> 6];
      // Bit k of a pairs with bit 63 - k of b.
      std::uint64_t reversed = b;
      reversed =
          ((reversed >> 1) & 0x5555555555555555ull) | ((reversed & 0x5555555555555555ull) << 1);
      reversed =
          ((reversed >> 2) & 0x3333333333333333ull) | ((reversed & 0x3333333333333333ull) << 2);
      reversed =
          ((reversed >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((reversed & 0x0F0F0F0F0F0F0F0Full) << 4);
      reversed = __builtin_bswap64(reversed);
      const std::uint64_t same = ~(a ^ reversed);
      if (same == 0) {
        row += 63;
        continue;
      }
      row += static_cast<std::uint64_t>(std::countr_zero(same));
    } else if (f.Row(row) != f.Row(last - row)) {
      continue;
    }
    m.Member = false;
    m.Rows = {row, last - row};
    // A constant has one row, its own opposite: say which constant it is.
    m.Witness = f.VariableCount == 0
                    ? "не самодвойственна: постоянная f() = " + Value(f.Row(0))
                    : "не самодвойственна: " + RowBits(row, f.VariableCount) + " → " +
                          Value(f.Row(row)) + ", " + RowBits(last - row, f.VariableCount) + " → " +
                          Value(f.Row(last - row));
    return m;
  }
  return m;
}

// The least row, and for it the least bit, where raising the bit takes the
// value from 1 to 0: both packed into one number that orders them so, which
// threads lower together.
class TLeastBreak {
public:
  void Offer(std::uint64_t row, std::int32_t bit) {
    const std::uint64_t offer = row << 5 | static_cast<std::uint64_t>(bit);
    std::uint64_t best = FBest.load(std::memory_order_relaxed);
    while (offer < best && !FBest.compare_exchange_weak(best, offer))
      ;
  }
  // Whether a break at this row or after could still be the least.
  bool Open(std::uint64_t row) const { return (row << 5) < FBest.load(std::memory_order_relaxed); }
  bool Found() const { return FBest.load() != None; }
  std::uint64_t Row() const { return FBest.load() >> 5; }
  std::int32_t Bit() const { return static_cast<std::int32_t>(FBest.load() & 31); }

private:
  static constexpr std::uint64_t None = ~std::uint64_t{0};
  std::atomic<std::uint64_t> FBest{None};
};

// Monotone: raising one variable from 0 to 1 never takes the value from 1 to 0.
TPostMembership Monotone(const TTruthVector& f, const TWorkControl& control) {
  TPostMembership m;
  TLeastBreak least;
  const std::int32_t lowBits = std::min(f.VariableCount, 6);
  const std::uint64_t valid = f.ValidBits();
  // Where a raise breaks the function, looked at closely only in a block or a
  // run that has a break at all: the looks for one vectorise.
  auto brokenInWord = [&](std::uint64_t word, std::int32_t p) {
    const std::uint64_t low = word & ~ColumnPatterns[p] & valid;
    return low & ~((word & ColumnPatterns[p]) >> (1u << p));
  };
  auto inBlock = [&](std::size_t first, std::size_t count) {
    if (!least.Open(first << 6)) // a block past the least break has no lesser one
      return false;
    std::uint64_t any = 0;
    for (std::size_t w = first; w < first + count; ++w)
      for (std::int32_t p = 0; p < lowBits; ++p)
        any |= brokenInWord(f.Words[w], p);
    for (std::size_t w = first; any != 0 && w < first + count; ++w)
      for (std::int32_t p = 0; p < lowBits; ++p)
        if (const std::uint64_t broken = brokenInWord(f.Words[w], p))
          least.Offer((w << 6) | static_cast<std::uint64_t>(std::countr_zero(broken)), p);
    return true;
  };
  auto pairs = [&](std::size_t lowWord, const std::uint64_t* low, const std::uint64_t* high,
                   std::size_t count, std::int32_t p) {
    std::uint64_t any = 0;
    for (std::size_t i = 0; i < count; ++i)
      any |= low[i] & ~high[i];
    for (std::size_t i = 0; any != 0 && i < count; ++i)
      if (const std::uint64_t broken = low[i] & ~high[i]) {
        least.Offer(((lowWord + i) << 6) | static_cast<std::uint64_t>(std::countr_zero(broken)), p);
        return; // the rest of the run are later rows
      }
  };
  if (!ForEachWordPair(std::span<const std::uint64_t>(f.Words), control, inBlock, pairs) ||
      !least.Found())
    return m;
  const std::int32_t n = f.VariableCount;
  const std::uint64_t row = least.Row(), raised = row | std::uint64_t{1} << least.Bit();
  m.Member = false;
  m.Rows = {row, raised};
  m.Witness = "не монотонна: " + RowBits(row, n) + " → 1, " + RowBits(raised, n) + " → 0";
  return m;
}

} // namespace

std::array<TPostMembership, 5> TablePostClasses(const TTruthVector& f,
                                                const TWorkControl& control) {
  // Monotony takes two sweeps over the table, self-duality at most one.
  return {Preserves(f, 0, false), Preserves(f, f.RowCount() - 1, true), SelfDual(f),
          Monotone(f, control), TPostMembership{}};
}

TPostMembership LinearClass(const TMonomialDigest& digest, const TNames& names) {
  TPostMembership m;
  for (std::size_t degree = 2; degree < digest.Firsts.size(); ++degree)
    if (!digest.Firsts[degree].empty()) {
      m.Member = false;
      m.Monomial = digest.Firsts[degree].front();
      m.WitnessFormula = MonomialText(m.Monomial, names);
      m.Witness = "не линейна: в полиноме Жегалкина есть " + m.WitnessFormula;
      break;
    }
  return m;
}

std::array<TPostMembership, 5> PostClasses(const TTruthVector& f, const TTruthVector& coefficients,
                                           const TNames& names, const TWorkControl& control) {
  auto classes = TablePostClasses(f, control);
  classes[pcL] = LinearClass(DigestMonomials(coefficients, 1, {control.Stop, {}}), names);
  return classes;
}

} // namespace qd
