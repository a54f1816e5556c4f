// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A function written in one basis, as the course asks: with the Sheffer
// stroke alone, Peirce's arrow alone, ¬ and ∧, ¬ and ∨, Zhegalkin's ⊕, ∧
// and 1, or → and ¬. Each is rewritten from a normal form (the smaller of
// the minimal ДНФ and КНФ) and measured by its number of operator signs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/QdCube.h"
#include "analysis/QdNormalForms.h"

namespace qd {

struct TAnalysisReport;

enum class TBasis : std::uint8_t { Nand, Nor, AndNot, OrNot, Zhegalkin, ImpNot };
inline constexpr std::array<TBasis, 6> AllBases = {
    TBasis::Nand, TBasis::Nor, TBasis::AndNot, TBasis::OrNot, TBasis::Zhegalkin, TBasis::ImpNot};

// "nand", "nor", "and-not", "or-not", "zhegalkin", "imp-not".
std::string_view BasisKey(TBasis basis);
std::optional<TBasis> BasisByKey(std::string_view key);
// The keys in AllBases order, joined by ", ".
std::string BasisKeys();
// "штрих Шеффера ↑", "стрелка Пирса ↓", "¬ и ∧", "¬ и ∨", "Жегалкин: ⊕, ∧, 1", "→ и ¬".
std::string_view BasisTitle(TBasis basis);

// The form a basis's formula was rewritten from.
enum class TBasisSource : std::uint8_t { None, MinDnf, MinCnf, ReducedDnf, Sdnf, Sknf, Polynomial };

struct TBasisForm {
  TBasis Basis = TBasis::Nand;
  // Exists is false when the basis cannot write the function: a constant of
  // no variables in a basis without constants. Terms and Omitted count the
  // terms of the source form, as its own text would.
  TCappedForm Form;
  std::uint64_t Size = 0; // operator signs in Form.Text
  TBasisSource Source = TBasisSource::None;
};

// The most terms written: a chain of implications nests a bracket deeper
// with each term, and the text must stay well inside the parser's bound.
inline constexpr std::uint64_t MaxBasisTerms = 2000;

// A ДНФ's terms, or a КНФ's clauses (as CnfText reads them), rewritten in
// basis: at most maxTerms (and MaxBasisTerms) of them, in InFirstUseOrder,
// so that the text parses back with the table's columns in order. No terms,
// or an empty one, is a constant. Zhegalkin's basis, which takes the
// polynomial instead, gives no form.
TBasisForm DnfInBasis(TBasis basis, const TCubes& terms, const TNames& names,
                      std::uint64_t maxTerms);
TBasisForm CnfInBasis(TBasis basis, const TCubes& clauses, const TNames& names,
                      std::uint64_t maxTerms);
// The polynomial as ZhegalkinText writes it, in Zhegalkin's basis: 0 is 1 xor 1.
TBasisForm PolynomialInBasis(const TCappedForm& polynomial);

// The report's function in every basis, in AllBases order: from the smaller
// of the minimal ДНФ and КНФ (the ДНФ on a tie), else from the сокращённая
// ДНФ, else from the shorter of the СДНФ and СКНФ; Zhegalkin's basis from
// the polynomial. Empty past the truth table.
std::vector<TBasisForm> WriteInBases(const TAnalysisReport& report, std::uint64_t maxTerms);
// One of them, for the report's table (ByTable). Once the report has let go
// of its table, a form that would be read off it does not exist.
TBasisForm WriteInBasis(const TAnalysisReport& report, TBasis basis, std::uint64_t maxTerms);

// Whether the form came from another than the minimal forms or the polynomial.
bool IsFallback(TBasisSource source);
// "по минимальной ДНФ", "по СДНФ: минимальные формы не построены", …
std::string BasisSourceText(TBasisSource source);
// Why a basis has no form of the function.
extern const char* const BasisCannotWrite;

} // namespace qd
