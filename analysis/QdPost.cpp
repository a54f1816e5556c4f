// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdPost.h"

#include <algorithm>
#include <bit>
#include <optional>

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

// Monotone: raising one variable from 0 to 1 never takes the value from 1 to 0.
TPostMembership Monotone(const TTruthVector& f, const TWorkControl& control) {
  TPostMembership m;
  std::optional<std::uint64_t> worst; // the lowest row that a raise breaks
  std::uint64_t raisedBit = 0;
  const std::int32_t n = f.VariableCount;
  for (std::int32_t p = 0; p < n && !control.Stopped(); ++p) {
    if (control.Progress)
      control.Progress(static_cast<double>(p) / n);
    const std::uint64_t bit = std::uint64_t{1} << p;
    for (std::size_t w = 0; w < f.Words.size(); ++w) {
      std::uint64_t broken;
      if (p < 6) {
        const std::uint64_t low = f.Words[w] & ~ColumnPatterns[p] & f.ValidBits();
        const std::uint64_t high = (f.Words[w] & ColumnPatterns[p]) >> (1u << p);
        broken = low & ~high;
      } else {
        const std::size_t stride = std::size_t{1} << (p - 6);
        if (w & stride)
          continue;
        broken = f.Words[w] & ~f.Words[w | stride];
      }
      if (broken != 0) {
        const std::uint64_t row = (w << 6) | static_cast<std::uint64_t>(std::countr_zero(broken));
        if (!worst || row < *worst) {
          worst = row;
          raisedBit = bit;
        }
        break;
      }
    }
  }
  if (!worst)
    return m;
  m.Member = false;
  m.Rows = {*worst, *worst | raisedBit};
  m.Witness =
      "не монотонна: " + RowBits(*worst, n) + " → 1, " + RowBits(*worst | raisedBit, n) + " → 0";
  return m;
}

TPostMembership Linear(const TTruthVector& coefficients, const TNames& names,
                       const TWorkControl& control) {
  TPostMembership m;
  ForEachMonomial(
      coefficients,
      [&](std::uint32_t monomial) {
        if (std::popcount(monomial) < 2)
          return true;
        m.Member = false;
        m.Monomial = monomial;
        m.Witness = "не линейна: в полиноме Жегалкина есть " + MonomialText(monomial, names);
        return false;
      },
      control);
  return m;
}

} // namespace

std::array<TPostMembership, 5> PostClasses(const TTruthVector& f, const TTruthVector& coefficients,
                                           const TNames& names, const TWorkControl& control) {
  // Monotony takes a pass per variable, the rest about one in all.
  return {Preserves(f, 0, false), Preserves(f, f.RowCount() - 1, true), SelfDual(f),
          Monotone(f, control), Linear(coefficients, names, {control.Stop, {}})};
}

} // namespace qd
