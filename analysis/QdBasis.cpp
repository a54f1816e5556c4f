// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdBasis.h"

#include <algorithm>
#include <bit>

#include "analysis/QdBasisAlgebra.h"
#include "analysis/QdReport.h"

namespace qd {

namespace {

// Rewrites a normal form held in a report into one operator basis, giving its text and its number
// of operator signs. WriteInBases goes through WriteInBasis once per basis: Zhegalkin's takes the
// report's polynomial text, the others go to FromReport, which picks the source form. FormInBasis
// then cuts the cubes to a cap, gets the operators from BasisAlgebra, has NormalForm build a
// formula tree and prints it. Calls share no state beyond the constant name table.
struct TBasisName {
  TBasis Basis;
  std::string_view Key, Title;
};

// NameOf indexes this table by the enum's numeric value, so the rows must stand in the order
// TBasis declares them.
constexpr std::array<TBasisName, 6> BasisNames = {{
    {TBasis::Nand, "nand", "штрих Шеффера ↑"},
    {TBasis::Nor, "nor", "стрелка Пирса ↓"},
    {TBasis::AndNot, "and-not", "¬ и ∧"},
    {TBasis::OrNot, "or-not", "¬ и ∨"},
    {TBasis::Zhegalkin, "zhegalkin", "Жегалкин: ⊕, ∧, 1"},
    {TBasis::ImpNot, "imp-not", "→ и ¬"},
}};

const TBasisName& NameOf(TBasis basis) { return BasisNames[static_cast<std::size_t>(basis)]; }

// The variable of the cube's first literal as the text writes it.
std::int32_t FirstVariable(const TCube& cube, std::int32_t n) {
  // Variable i sits at bit n - 1 - i, so the highest care bit belongs to the first variable: n = 4
  // and Care = 0110 give 4 - 3 = 1. An empty Care would give n, which is no column, so the caller
  // tests for it first.
  return n - static_cast<std::int32_t>(std::bit_width(cube.Care));
}

std::vector<TFormula> Literals(const TBasisAlgebra& algebra, const TCube& cube, std::int32_t n,
                               bool clause) {
  std::vector<TFormula> literals;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint32_t bit = std::uint32_t{1} << (n - 1 - i);
    // A clause is false exactly on its cube's rows, so its signs are the reverse of a term's: a
    // value bit of 1 gives x in a term and ¬x in a clause.
    if (cube.Care & bit)
      literals.push_back(algebra.Literal(i, ((cube.Value & bit) != 0) != clause));
  }
  return literals;
}

// A ДНФ is the disjunction of conjunctions; a КНФ the other way round.
TFormula NormalForm(const TBasisAlgebra& algebra, const TCubes& cubes, std::int32_t n,
                    bool clauses) {
  // An empty disjunction is 0 and an empty conjunction is 1, which is the value of clauses itself.
  if (cubes.empty())
    return algebra.Constant(clauses);
  std::vector<TFormula> members;
  for (const TCube& cube : cubes) {
    // A cube without literals covers every row, so it alone makes a ДНФ 1 or a КНФ 0, whatever
    // members were built before it. Leaving here also keeps an empty operand list from reaching
    // And or Or, which need at least one.
    if (cube.Care == 0)
      return algebra.Constant(!clauses);
    std::vector<TFormula> literals = Literals(algebra, cube, n, clauses);
    members.push_back(clauses ? algebra.Or(std::move(literals)) : algebra.And(std::move(literals)));
  }
  return clauses ? algebra.And(std::move(members)) : algebra.Or(std::move(members));
}

TBasisForm FormInBasis(TBasis basis, const TCubes& cubes, const TNames& names,
                       std::uint64_t maxTerms, bool clauses) {
  TBasisForm result;
  result.Basis = basis;
  result.Source = clauses ? TBasisSource::MinCnf : TBasisSource::MinDnf;
  // Taken before the cut, so Terms tells the length of the whole source form, not of the text.
  result.Form.Terms = cubes.size();
  const auto n = static_cast<std::int32_t>(names.size());
  // The lower bound of 1 matters: with maxTerms = 0 a nonempty form would be cut to no cubes, and
  // NormalForm would write it as a constant.
  const std::uint64_t cap = std::clamp<std::uint64_t>(maxTerms, 1, MaxBasisTerms);
  // The cut comes before the reordering, so the cubes kept are the first ones of the list as
  // given.
  const TCubes shown = InFirstUseOrder(TCubes(
      cubes.begin(),
      cubes.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(cubes.size(), cap))));
  result.Form.Omitted = cubes.size() - shown.size();
  // The algebra may need a constant inside the formula and builds it from this variable. Taking it
  // from the first cube shown brings in no variable the text lacks. When the result is itself a
  // constant, column 0 serves.
  const std::int32_t anchor = shown.empty() || shown[0].Care == 0 ? 0 : FirstVariable(shown[0], n);
  const auto algebra = BasisAlgebra(basis, anchor);
  // No variable to write a constant with; Zhegalkin's basis writes the polynomial instead.
  if (n == 0 || !algebra) {
    result.Form.Exists = false;
    return result;
  }
  const TFormula formula = NormalForm(*algebra, shown, n, clauses);
  result.Form.Text = FormulaAscii(formula, names);
  result.Size = formula->Size;
  return result;
}

// Counts matches that do not overlap, going on after the end of each one. The word must not be
// empty, or the search would stay in place.
std::uint64_t Occurrences(std::string_view text, std::string_view word) {
  std::uint64_t count = 0;
  for (std::size_t at = text.find(word); at != text.npos; at = text.find(word, at + word.size()))
    ++count;
  return count;
}

// The smaller of the minimal forms (the ДНФ on a tie); none when neither was built.
std::optional<TBasisForm> FromMinimalForms(TBasis basis, const TAnalysisReport& report,
                                           std::uint64_t maxTerms) {
  std::optional<TBasisForm> best;
  if (report.MinDnf.Exists)
    best = DnfInBasis(basis, report.MinDnfTerms, report.Variables, maxTerms);
  if (report.MinCnf.Exists) {
    TBasisForm cnf = CnfInBasis(basis, report.MinCnfTerms, report.Variables, maxTerms);
    // The sizes are those of the texts in this basis, after the cap, so one function may take its
    // ДНФ in one basis and its КНФ in another. The strict comparison keeps the ДНФ on a tie.
    if (!best || cnf.Size < best->Size)
      best = std::move(cnf);
  }
  return best;
}

// The shorter perfect form, its first terms read off the table.
TBasisForm FromPerfectForm(TBasis basis, const TAnalysisReport& report, std::uint64_t maxTerms) {
  const TClassification& c = report.Classification;
  // The СДНФ has a term per true row and the СКНФ a clause per false row. With 3 true rows of 8
  // the СДНФ wins with 3 terms; with 6 of 8 the СКНФ does with 2 clauses. A tie goes to the СДНФ.
  const bool byTrueRows = c.TrueRows <= c.RowCount - c.TrueRows;
  const std::uint64_t rows = byTrueRows ? c.TrueRows : c.RowCount - c.TrueRows;
  const std::uint64_t cap = std::clamp<std::uint64_t>(maxTerms, 1, MaxBasisTerms);
  TCubes cubes;
  if (!report.Function) { // kept no longer than the analysis: no form then
    TBasisForm none;
    none.Basis = basis;
    none.Form.Exists = false;
    return none;
  }
  // The callback returns false once cap cubes are held, so the list stays short however many rows
  // the table has.
  ForEachPerfectTerm(*report.Function, byTrueRows, [&](std::uint64_t row) {
    cubes.push_back(RowCube(row, report.Function->VariableCount));
    return cubes.size() < cap;
  });
  // A constant function leaves cubes empty: with no true rows it is written as an empty ДНФ, 0,
  // and with no false rows as an empty КНФ, 1.
  TBasisForm form = FormInBasis(basis, cubes, report.Variables, cap, !byTrueRows);
  form.Source = byTrueRows ? TBasisSource::Sdnf : TBasisSource::Sknf;
  // FormInBasis counted only the collected cubes and named a minimal form as the source, so both
  // are set anew: 5000 rows under a cap of 2000 give Terms 5000 and Omitted 3000.
  form.Form.Terms = rows;
  form.Form.Omitted = rows - std::min<std::uint64_t>(rows, cubes.size());
  return form;
}

// Without minimal forms the сокращённая ДНФ, and without it a perfect form.
TBasisForm FromReport(TBasis basis, const TAnalysisReport& report, std::uint64_t maxTerms) {
  if (auto minimal = FromMinimalForms(basis, report, maxTerms))
    return std::move(*minimal);
  if (!report.ReducedDnf.Exists)
    return FromPerfectForm(basis, report, maxTerms);
  TBasisForm form = DnfInBasis(basis, report.ReducedDnfTerms, report.Variables, maxTerms);
  // DnfInBasis has labelled the form MinDnf; IsFallback and BasisSourceText depend on the label
  // put here.
  form.Source = TBasisSource::ReducedDnf;
  return form;
}

} // namespace

// Words the n == 0 case of FormInBasis. FromPerfectForm clears the same Exists flag when the
// report no longer holds its table, which is a different reason.
const char* const BasisCannotWrite =
    "не выражается: у функции нет переменных, а констант в этом базисе нет";

std::string_view BasisKey(TBasis basis) { return NameOf(basis).Key; }

std::string_view BasisTitle(TBasis basis) { return NameOf(basis).Title; }

// The match is exact, case included; an unknown key gives nullopt.
std::optional<TBasis> BasisByKey(std::string_view key) {
  for (const TBasisName& name : BasisNames)
    if (name.Key == key)
      return name.Basis;
  return std::nullopt;
}

std::string BasisKeys() {
  std::string keys;
  for (const TBasisName& name : BasisNames)
    keys += (keys.empty() ? "" : ", ") + std::string(name.Key);
  return keys;
}

TBasisForm DnfInBasis(TBasis basis, const TCubes& terms, const TNames& names,
                      std::uint64_t maxTerms) {
  return FormInBasis(basis, terms, names, maxTerms, false);
}

TBasisForm CnfInBasis(TBasis basis, const TCubes& clauses, const TNames& names,
                      std::uint64_t maxTerms) {
  return FormInBasis(basis, clauses, names, maxTerms, true);
}

TBasisForm PolynomialInBasis(const TCappedForm& polynomial) {
  TBasisForm result;
  result.Basis = TBasis::Zhegalkin;
  result.Source = TBasisSource::Polynomial;
  result.Form = polynomial;
  if (polynomial.Text == "0")
    result.Form.Text = "1 xor 1"; // the basis has the constant 1 only
  // Counted after the replacement above, so that 0 costs the one sign of its text. For "x xor y &
  // z" the two counts add up to 2.
  result.Size = Occurrences(result.Form.Text, " xor ") + Occurrences(result.Form.Text, " & ");
  return result;
}

TBasisForm WriteInBasis(const TAnalysisReport& report, TBasis basis, std::uint64_t maxTerms) {
  return basis == TBasis::Zhegalkin ? PolynomialInBasis(report.Zhegalkin)
                                    : FromReport(basis, report, maxTerms);
}

std::vector<TBasisForm> WriteInBases(const TAnalysisReport& report, std::uint64_t maxTerms) {
  std::vector<TBasisForm> forms;
  if (!report.ByTable)
    return forms;
  for (const TBasis basis : AllBases)
    forms.push_back(WriteInBasis(report, basis, maxTerms));
  return forms;
}

bool IsFallback(TBasisSource source) {
  return source == TBasisSource::ReducedDnf || source == TBasisSource::Sdnf ||
         source == TBasisSource::Sknf;
}

std::string BasisSourceText(TBasisSource source) {
  switch (source) {
  case TBasisSource::MinDnf:
    return "по минимальной ДНФ";
  case TBasisSource::MinCnf:
    return "по минимальной КНФ";
  case TBasisSource::ReducedDnf:
    return "по сокращённой ДНФ: минимальные формы не построены";
  case TBasisSource::Sdnf:
    return "по СДНФ: минимальные формы и сокращённая ДНФ не построены";
  case TBasisSource::Sknf:
    return "по СКНФ: минимальные формы и сокращённая ДНФ не построены";
  case TBasisSource::Polynomial:
    return "по полиному Жегалкина";
  case TBasisSource::None:
    break;
  }
  return {};
}

} // namespace qd
