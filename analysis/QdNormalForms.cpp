// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdNormalForms.h"

#include <array>
#include <bit>
#include <span>

#include "analysis/QdButterfly.h"
#include "analysis/QdClassify.h"
#include "analysis/QdPopCount.h"

namespace qd {

namespace {

// Words between two looks at the stop flag.
constexpr std::size_t CheckWords = std::size_t{1} << 16;

// Within one 64-row word, the rows whose low six bits hold k ones.
constexpr std::array<std::uint64_t, 7> LowDegreeBits = [] {
  // Example: b = 5 is binary 101 with two ones, so it sets bit 5 of bits[2]. Each of the 64 rows
  // lands in exactly one of the seven masks.
  std::array<std::uint64_t, 7> bits{};
  for (std::uint32_t b = 0; b < 64; ++b)
    bits[static_cast<std::size_t>(std::popcount(b))] |= std::uint64_t{1} << b;
  return bits;
}();

// Adds up whole words without a mask, so a table of fewer than 64 rows must keep its unused high
// bits zero.
QD_POPCNT_CLONES std::uint64_t CountOnes(const TTruthVector& f) {
  std::uint64_t count = 0;
  for (const std::uint64_t word : f.Words)
    count += static_cast<std::uint64_t>(std::popcount(word));
  return count;
}

// Counts the terms from the table before printing, so Terms and Omitted are exact even though the
// walk ends at maxTerms.
TCappedForm PerfectText(const TTruthVector& f, const TNames& names, std::uint64_t maxTerms,
                        bool value) {
  TCappedForm form;
  const std::uint64_t ones = CountOnes(f);
  form.Terms = value ? ones : f.RowCount() - ones;
  form.Exists = form.Terms > 0;
  if (!form.Exists)
    return form;
  const auto n = static_cast<std::int32_t>(names.size());
  // A clause needs brackets only when it joins several variables and stands beside another clause.
  // For a & b three rows are false and n is 2, so each clause is bracketed; a | b has a single
  // false row and its clause stays bare.
  const bool bracket = !value && form.Terms > 1 && n > 1;
  std::uint64_t written = 0;
  ForEachPerfectTerm(f, value, [&](std::uint64_t row) {
    // Tested before anything is written, so a cap of 0 leaves Text empty and counts every term as
    // omitted.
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
  // Shifting a 32-bit one by 32 is undefined, hence the separate case. With 3 variables the mask
  // is 7, and row 5 gives the cube {7, 5}.
  const std::uint32_t all =
      variableCount >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << variableCount) - 1;
  return {all, static_cast<std::uint32_t>(row) & all};
}

void ForEachPerfectTerm(const TTruthVector& f, bool value,
                        const std::function<bool(std::uint64_t row)>& visit) {
  // The search resumes one past the last row found, which may be the row count itself; NextRow
  // must then return empty for the loop to end.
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

// Variables 0 to 5 pair rows inside one word and are handled by the first callback; higher
// variables pair whole words and go to the second. Either way the row with the variable set takes
// the XOR of itself and the row with it clear.
bool MobiusTransform(TTruthVector& f, const TWorkControl& control) {
  const std::int32_t lowBits = std::min(f.VariableCount, 6);
  return ForEachWordPair(
      std::span(f.Words), control,
      [&](std::size_t first, std::size_t count) {
        // For a | b the word is 1110 in binary. Step p = 0 XORs bit 2 into bit 3, giving 0110;
        // step p = 1 XORs bit 1 into bit 3, giving 1110 again: the monomials 1, 2 and 3, that is a
        // xor b xor a & b.
        for (std::uint64_t& word : std::span(f.Words).subspan(first, count))
          for (std::int32_t p = 0; p < lowBits; ++p)
            word ^= (word << (1u << p)) & ColumnPatterns[p];
        return true;
      },
      [](std::size_t, const std::uint64_t* low, std::uint64_t* high, std::size_t count,
         std::int32_t) {
        for (std::size_t i = 0; i < count; ++i)
          high[i] ^= low[i];
      });
}

std::optional<TTruthVector> ZhegalkinCoefficients(const TTruthVector& f,
                                                  const TWorkControl& control) {
  TTruthVector result;
  result.VariableCount = f.VariableCount;
  // The copy below appends, so any words a new table starts with must go first.
  result.Words.clear();
  result.Words.reserve(f.Words.size());
  for (std::size_t first = 0; first < f.Words.size(); first += CheckWords) {
    // The copy runs in chunks so that a stop is noticed during it, not only once the transform
    // starts.
    if (control.Stopped())
      return std::nullopt;
    const std::size_t count = std::min(CheckWords, f.Words.size() - first);
    result.Words.insert(result.Words.end(), f.Words.begin() + static_cast<std::ptrdiff_t>(first),
                        f.Words.begin() + static_cast<std::ptrdiff_t>(first + count));
  }
  if (!MobiusTransform(result, control))
    return std::nullopt;
  return result;
}

// The dereference relies on a default control having no stop flag, so the result is never empty.
TTruthVector ZhegalkinCoefficients(const TTruthVector& f) { return *ZhegalkinCoefficients(f, {}); }

// Makes one counting pass, then a downward scan of the words for each degree that occurs. Memory
// stays small whatever the number of monomials, at the price of rereading the table.
QD_POPCNT_CLONES void ForEachMonomial(const TTruthVector& coefficients,
                                      const std::function<bool(std::uint32_t monomial)>& visit,
                                      const TWorkControl& control) {
  const std::vector<std::uint64_t>& words = coefficients.Words;
  const std::uint64_t valid = coefficients.ValidBits();
  // Monomial (w << 6) | b has the degree of w plus that of b. Polynomials
  // are mostly sparse: a word of zeros is passed before its degree is counted.
  auto lowBits = [&](std::size_t w, std::int32_t degree) {
    if (words[w] == 0)
      return std::uint64_t{0};
    // Word 3 has two ones, so for degree 3 only its bits with one low variable count (low = 1);
    // for degree 1 low is negative and the word gives nothing.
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
      // Bits are taken from the top down, matching the downward scan of the words.
      for (std::uint64_t bits = lowBits(w, static_cast<std::int32_t>(degree)); bits != 0;) {
        const std::int32_t top = 63 - std::countl_zero(bits);
        bits ^= std::uint64_t{1} << top;
        // Once this reaches 0 the scan for the degree ends without reading the remaining words.
        --left[degree];
        if (!visit(static_cast<std::uint32_t>((w << 6) | static_cast<std::size_t>(top))))
          return;
      }
    }
}

std::string MonomialText(std::uint32_t monomial, const TNames& names) {
  // Care and Value are equal, so every variable of the monomial appears without negation.
  return ConjunctionText({monomial, monomial}, names);
}

// Gathers all degrees in one downward pass. A word feeds a given degree from just one value of
// low, so each list still fills in descending monomial number.
QD_POPCNT_CLONES TMonomialDigest DigestMonomials(const TTruthVector& coefficients,
                                                 std::uint64_t perDegree,
                                                 const TWorkControl& control) {
  const std::vector<std::uint64_t>& words = coefficients.Words;
  const std::uint64_t valid = coefficients.ValidBits();
  // Monomial (w << 6) | b has the degree of w plus that of b; room for the
  // six low bits even in a table of fewer variables.
  const auto degrees = static_cast<std::size_t>(coefficients.VariableCount) + 7;
  TMonomialDigest digest{std::vector<std::uint64_t>(degrees),
                         std::vector<std::vector<std::uint32_t>>(degrees)};
  // Within one degree, table order is descending monomial number.
  for (std::size_t w = words.size(); w-- > 0;) {
    // Breaks rather than returns, so that a stopped digest is still trimmed to its proper size.
    if (w % CheckWords == 0 && control.Stopped())
      break;
    const std::uint64_t word = words[w] & valid;
    if (word == 0) // polynomials are mostly sparse
      continue;
    const auto high = static_cast<std::size_t>(std::popcount(w));
    for (std::size_t low = 0; low <= 6; ++low) {
      std::uint64_t bits = word & LowDegreeBits[low];
      // Counted before the capped loop, so Counts stays complete after Firsts is full.
      digest.Counts[high + low] += static_cast<std::uint64_t>(std::popcount(bits));
      for (auto& firsts = digest.Firsts[high + low]; bits != 0 && firsts.size() < perDegree;) {
        const std::int32_t top = 63 - std::countl_zero(bits);
        bits ^= std::uint64_t{1} << top;
        firsts.push_back(static_cast<std::uint32_t>((w << 6) | static_cast<std::size_t>(top)));
      }
    }
  }
  // No monomial has a degree above the variable count, so the six spare slots are empty. With 3
  // variables, 10 slots shrink to 4, for degrees 0 to 3.
  digest.Counts.resize(degrees - 6);
  digest.Firsts.resize(degrees - 6);
  return digest;
}

TCappedForm ZhegalkinText(const TMonomialDigest& digest, const TNames& names,
                          std::uint64_t maxTerms) {
  TCappedForm form;
  for (const std::uint64_t count : digest.Counts)
    form.Terms += count;
  if (form.Terms == 0) {
    form.Text = "0";
    return form;
  }
  TCubes shown;
  // The cap holds over all degrees together, and lower degrees fill it first.
  for (const auto& firsts : digest.Firsts)
    for (std::size_t i = 0; i < firsts.size() && shown.size() < maxTerms; ++i)
      shown.push_back({firsts[i], firsts[i]});
  for (const TCube& monomial : InFirstUseOrder(shown)) {
    if (!form.Text.empty())
      form.Text += " xor ";
    form.Text += ConjunctionText(monomial, names);
  }
  form.Omitted = form.Terms - shown.size();
  return form;
}

TCappedForm ZhegalkinText(const TTruthVector& coefficients, const TNames& names,
                          std::uint64_t maxTerms, const TWorkControl& control) {
  // The cap also serves as perDegree, since a single degree may have to supply all the shown
  // monomials.
  return ZhegalkinText(DigestMonomials(coefficients, maxTerms, control), names, maxTerms);
}

} // namespace qd
