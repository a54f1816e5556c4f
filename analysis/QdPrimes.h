// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Prime implicants (сокращённая ДНФ) of a truth vector.
#pragma once

#include <chrono>
#include <optional>

#include "analysis/QdCube.h"
#include "analysis/QdMinimizeLimit.h"
#include "analysis/QdTruthVector.h"

namespace qd {

// Fewer literals first, then by the first row of the table the cube contains
// (its Value), then the cube over earlier variables first (the larger Care).
bool CubeListOrder(const TCube& a, const TCube& b);

// All prime implicants of f in CubeListOrder: none for the function 0, the
// empty cube for 1. Their number grows like 3^n / n at worst, so callers with
// many variables set a stop flag or a time budget (whose share spent is the
// progress); stopped or past the budget, the list is empty.
TCubes PrimeImplicants(const TTruthVector& f, const TWorkControl& control = {},
                       std::optional<std::chrono::milliseconds> budget = std::nullopt);

// The same search, keeping what a stop leaves: the primes found by then
// (in CubeListOrder when they are all of them: no caller shows a part), and
// whether they are all of them. Primes are counted even
// past the number it keeps (MaxKeptPrimes), which holds its memory to a few
// megabytes beside the tables of its walk (together about one more truth
// vector, and at most 32 MB): the parity of 30 variables is counted, 2^29 primes, not listed.
struct TPrimeSearch {
  TCubes Primes;
  bool Complete = false;   // Primes holds them all
  std::uint64_t Count = 0; // primes found, kept or not
  bool Counted = false;    // Count is of all of them: the search ended before its limit
};
inline constexpr std::size_t MaxKeptPrimes = std::size_t{1} << 20;
TPrimeSearch SearchPrimeImplicants(const TTruthVector& f, const TWorkControl& control = {},
                                   std::optional<std::chrono::milliseconds> budget = std::nullopt);

// The search against a limit the caller shares, keeping at most maxKept
// primes, unsorted.
TPrimeSearch FindPrimes(const TTruthVector& f, TLimit& limit, std::size_t maxKept);

} // namespace qd
