#include "analysis/QdNormalForms.h"

#include <bit>

#include "analysis/QdClassify.h"

namespace qd {

namespace {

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

TTruthVector ZhegalkinCoefficients(TTruthVector f) {
  const std::int32_t n = f.VariableCount;
  // Every row with bit p set takes in the row without it, one bit at a time.
  for (std::int32_t p = 0; p < n && p < 6; ++p)
    for (std::uint64_t& word : f.Words)
      word ^= (word << (1u << p)) & ColumnPatterns[p];
  for (std::int32_t p = 6; p < n; ++p) {
    const std::size_t stride = std::size_t{1} << (p - 6);
    for (std::size_t w = 0; w < f.Words.size(); ++w)
      if (w & stride)
        f.Words[w] ^= f.Words[w ^ stride];
  }
  return f;
}

void ForEachMonomial(const TTruthVector& coefficients,
                     const std::function<bool(std::uint32_t monomial)>& visit) {
  const std::int32_t n = coefficients.VariableCount;
  const std::uint64_t all = (std::uint64_t{1} << n) - 1;
  std::uint64_t left = CountOnes(coefficients);
  // Within one degree, table order is descending monomial number; its
  // complement then runs ascending through the numbers of n - degree bits.
  for (std::int32_t degree = 0; degree <= n && left > 0; ++degree) {
    std::uint64_t complement = (std::uint64_t{1} << (n - degree)) - 1;
    while (complement <= all) {
      const std::uint64_t monomial = ~complement & all;
      if (coefficients.Row(monomial)) {
        --left;
        if (!visit(static_cast<std::uint32_t>(monomial)))
          return;
      }
      if (complement == 0)
        break;
      const std::uint64_t t = complement | (complement - 1); // next with as many bits (Gosper)
      complement = (t + 1) | (((~t & (t + 1)) - 1) >> (std::countr_zero(complement) + 1));
    }
  }
}

std::string MonomialText(std::uint32_t monomial, const TNames& names) {
  return ConjunctionText({monomial, monomial}, names);
}

TCappedForm ZhegalkinText(const TTruthVector& coefficients, const TNames& names,
                          std::uint64_t maxTerms) {
  TCappedForm form;
  form.Terms = CountOnes(coefficients);
  if (form.Terms == 0) {
    form.Text = "0";
    return form;
  }
  TCubes shown;
  ForEachMonomial(coefficients, [&](std::uint32_t monomial) {
    if (shown.size() == maxTerms)
      return false;
    shown.push_back({monomial, monomial});
    return true;
  });
  for (const TCube& monomial : InFirstUseOrder(shown)) {
    if (!form.Text.empty())
      form.Text += " xor ";
    form.Text += ConjunctionText(monomial, names);
  }
  form.Omitted = form.Terms - shown.size();
  return form;
}

} // namespace qd
