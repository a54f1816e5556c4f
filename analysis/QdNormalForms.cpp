// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdNormalForms.h"

#include <array>
#include <bit>
#include <span>

#include "analysis/QdClassify.h"

namespace qd {

namespace {

// Words between two looks at the stop flag.
constexpr std::size_t CheckWords = std::size_t{1} << 16;

// Words the Möbius transform takes a block at a time: 256 KB, within the cache.
constexpr std::size_t CacheWords = std::size_t{1} << 15;

// Adds (xor) each word of the lower half of every block of 2 * stride words
// to the word stride above it.
void AddLowerHalves(std::span<std::uint64_t> words, std::size_t stride) {
  for (std::size_t base = 0; base < words.size(); base += 2 * stride)
    for (std::size_t i = base; i < base + stride; ++i)
      words[i + stride] ^= words[i];
}

// Reports the fraction done and says whether to stop.
bool Stopped(const TWorkControl& control, double fraction) {
  if (control.Progress)
    control.Progress(fraction);
  return control.Stopped();
}

// Within one 64-row word, the rows whose low six bits hold k ones.
constexpr std::array<std::uint64_t, 7> LowDegreeBits = [] {
  std::array<std::uint64_t, 7> bits{};
  for (std::uint32_t b = 0; b < 64; ++b)
    bits[static_cast<std::size_t>(std::popcount(b))] |= std::uint64_t{1} << b;
  return bits;
}();

std::uint64_t CountOnes(const TTruthVector& f) {
  std::uint64_t count = 0;
  for (const std::uint64_t word : f.Words)
    count += static_cast<std::uint64_t>(std::popcount(word));
  return count;
}

TCappedForm PerfectText(const TTruthVector& f, const TNames& names, std::uint64_t maxTerms,
                        bool value) {
  TCappedForm form;
  const std::uint64_t ones = CountOnes(f);
  form.Terms = value ? ones : f.RowCount() - ones;
  form.Exists = form.Terms > 0;
  if (!form.Exists)
    return form;
  const auto n = static_cast<std::int32_t>(names.size());
  const bool bracket = !value && form.Terms > 1 && n > 1;
  std::uint64_t written = 0;
  ForEachPerfectTerm(f, value, [&](std::uint64_t row) {
    if (written == maxTerms)
      return false;
    if (written++ > 0)
      form.Text += value ? " | " : " & ";
    const TCube cube = RowCube(row, n);
    if (bracket)
      form.Text += '(';
    form.Text += value ? ConjunctionText(cube, names) : ClauseText(cube, names);
    if (bracket)
      form.Text += ')';
    return true;
  });
  form.Omitted = form.Terms - written;
  return form;
}

} // namespace

TCube RowCube(std::uint64_t row, std::int32_t variableCount) {
  const std::uint32_t all =
      variableCount >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << variableCount) - 1;
  return {all, static_cast<std::uint32_t>(row) & all};
}

void ForEachPerfectTerm(const TTruthVector& f, bool value,
                        const std::function<bool(std::uint64_t row)>& visit) {
  for (auto row = NextRow(f, 0, value); row; row = NextRow(f, *row + 1, value))
    if (!visit(*row))
      return;
}

TCappedForm SdnfText(const TTruthVector& f, const TNames& names, std::uint64_t maxTerms) {
  return PerfectText(f, names, maxTerms, true);
}

TCappedForm SknfText(const TTruthVector& f, const TNames& names, std::uint64_t maxTerms) {
  return PerfectText(f, names, maxTerms, false);
}

std::optional<TTruthVector> ZhegalkinCoefficients(const TTruthVector& f,
                                                  const TWorkControl& control) {
  const std::int32_t n = f.VariableCount;
  TTruthVector result;
  result.VariableCount = n;
  std::vector<std::uint64_t>& all = result.Words;
  all.clear();
  all.reserve(f.Words.size()); // filled block by block, so the stop flag is seen meanwhile
  // Every row with bit p set takes in the row without it, one bit at a time.
  // The bits within a word, and those whose blocks fit in the cache, go in
  // one sweep block by block; each higher bit takes a pass of its own.
  const std::size_t block = std::min(f.Words.size(), CacheWords);
  const auto passes = static_cast<double>(1 + std::countr_zero(f.Words.size() / block));
  for (std::size_t first = 0; first < f.Words.size(); first += block) {
    if (first % CheckWords == 0 &&
        Stopped(control, static_cast<double>(first) / static_cast<double>(f.Words.size()) / passes))
      return std::nullopt;
    all.insert(all.end(), f.Words.begin() + static_cast<std::ptrdiff_t>(first),
               f.Words.begin() + static_cast<std::ptrdiff_t>(first + block));
    const std::span<std::uint64_t> part = std::span(all).subspan(first, block);
    for (std::uint64_t& word : part)
      for (std::int32_t p = 0; p < n && p < 6; ++p)
        word ^= (word << (1u << p)) & ColumnPatterns[p];
    for (std::size_t stride = 1; stride < block; stride *= 2)
      AddLowerHalves(part, stride);
  }
  for (std::size_t stride = block; stride < all.size(); stride *= 2) {
    if (Stopped(control, (1 + std::countr_zero(stride / block)) / passes))
      return std::nullopt;
    AddLowerHalves(all, stride);
  }
  if (control.Stopped())
    return std::nullopt;
  return result;
}

TTruthVector ZhegalkinCoefficients(const TTruthVector& f) { return *ZhegalkinCoefficients(f, {}); }

void ForEachMonomial(const TTruthVector& coefficients,
                     const std::function<bool(std::uint32_t monomial)>& visit,
                     const TWorkControl& control) {
  const std::vector<std::uint64_t>& words = coefficients.Words;
  const std::uint64_t valid = coefficients.ValidBits();
  // Monomial (w << 6) | b has the degree of w plus that of b. Polynomials
  // are mostly sparse: a word of zeros is passed before its degree is counted.
  auto lowBits = [&](std::size_t w, std::int32_t degree) {
    if (words[w] == 0)
      return std::uint64_t{0};
    const std::int32_t low = degree - std::popcount(w);
    return low < 0 || low > 6 ? std::uint64_t{0} : words[w] & valid & LowDegreeBits[low];
  };
  // How many of each degree, so that the scans skip the empty degrees and
  // end as soon as their last monomial is seen.
  std::vector<std::uint64_t> left(static_cast<std::size_t>(coefficients.VariableCount) + 7);
  for (std::size_t w = 0; w < words.size(); ++w) {
    if (w % CheckWords == 0 && control.Stopped())
      return;
    if (words[w] == 0)
      continue;
    const auto high = static_cast<std::size_t>(std::popcount(w));
    for (std::size_t low = 0; low <= 6; ++low)
      left[high + low] +=
          static_cast<std::uint64_t>(std::popcount(words[w] & valid & LowDegreeBits[low]));
  }
  // Within one degree, table order is descending monomial number.
  for (std::size_t degree = 0; degree < left.size(); ++degree)
    for (std::size_t w = words.size(); left[degree] > 0 && w-- > 0;) {
      if (w % CheckWords == 0 && control.Stopped())
        return;
      for (std::uint64_t bits = lowBits(w, static_cast<std::int32_t>(degree)); bits != 0;) {
        const std::int32_t top = 63 - std::countl_zero(bits);
        bits ^= std::uint64_t{1} << top;
        --left[degree];
        if (!visit(static_cast<std::uint32_t>((w << 6) | static_cast<std::size_t>(top))))
          return;
      }
    }
}

std::string MonomialText(std::uint32_t monomial, const TNames& names) {
  return ConjunctionText({monomial, monomial}, names);
}

TCappedForm ZhegalkinText(const TTruthVector& coefficients, const TNames& names,
                          std::uint64_t maxTerms, const TWorkControl& control) {
  TCappedForm form;
  form.Terms = CountOnes(coefficients);
  if (form.Terms == 0) {
    form.Text = "0";
    return form;
  }
  TCubes shown;
  ForEachMonomial(
      coefficients,
      [&](std::uint32_t monomial) {
        if (shown.size() == maxTerms)
          return false;
        shown.push_back({monomial, monomial});
        return true;
      },
      control);
  for (const TCube& monomial : InFirstUseOrder(shown)) {
    if (!form.Text.empty())
      form.Text += " xor ";
    form.Text += ConjunctionText(monomial, names);
  }
  form.Omitted = form.Terms - shown.size();
  return form;
}

} // namespace qd
