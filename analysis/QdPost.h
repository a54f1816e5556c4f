// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Membership in Post's five closed classes, with a witness for each miss.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/QdNormalForms.h"
#include "analysis/QdTruthVector.h"

namespace qd {

enum TPostClass : std::uint8_t { pcT0, pcT1, pcS, pcM, pcL };
inline constexpr std::array<std::string_view, 5> PostClassNames = {"T0", "T1", "S", "M", "L"};

struct TPostMembership {
  bool Member = true;
  // For a miss: the rows that break the class (one for T0/T1, two for S and M,
  // none for L, whose witness is a monomial of degree two or more).
  std::vector<std::uint64_t> Rows;
  std::uint32_t Monomial = 0;
  std::string Witness; // in words: "f(0,0,0) = 1", "не монотонна: 010 → 1, 011 → 0"
  // The formula the witness ends with, in the program's ASCII: L's monomial.
  std::string WitnessFormula;
};

// The witness with its formula written by print(ascii), the caller's notation.
template <class TPrint> std::string WitnessPrinted(const TPostMembership& m, TPrint&& print) {
  if (m.WitnessFormula.empty() || !m.Witness.ends_with(m.WitnessFormula))
    return m.Witness;
  return m.Witness.substr(0, m.Witness.size() - m.WitnessFormula.size()) +
         print(std::string_view(m.WitnessFormula));
}

// T0, T1, S and M, read off the table; L is left a member for LinearClass.
std::array<TPostMembership, 5> TablePostClasses(const TTruthVector& f,
                                                const TWorkControl& control = {});

// L, from the digest of f's polynomial (made with perDegree at least 1).
TPostMembership LinearClass(const TMonomialDigest& digest, const TNames& names);

// coefficients: ZhegalkinCoefficients(f), which linearity is read from.
// Stopped, the answers are incomplete: the caller checks the flag.
std::array<TPostMembership, 5> PostClasses(const TTruthVector& f, const TTruthVector& coefficients,
                                           const TNames& names, const TWorkControl& control = {});

} // namespace qd
