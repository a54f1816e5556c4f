// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two-level forms of a monotone (increasing) function, read straight off
// its table. Its prime implicants are the positive terms of its minimal true
// rows and its prime implicates the positive clauses of its maximal false
// rows; every one is essential, so the сокращённая ДНФ is the minimal ДНФ and
// the clauses are the minimal КНФ, proved without a covering search. The
// walk tests whether a part of the table is constant with one row each way,
// so the OR of 30 variables takes microseconds where a general prime search
// over its billion true rows runs out of time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "analysis/QdCube.h"
#include "analysis/QdTruthVector.h"

namespace qd {

struct TMonotoneForms {
  TCubes Implicants; // positive terms, in CubeListOrder
  TCubes Implicates; // positive clauses, as cubes of the rows they are false on
};

// f must be monotone (Post's class M), which the caller knows already.
// Empty past maxPrimes primes of either kind, past maxSteps parts of the
// table walked, or when stopped.
std::optional<TMonotoneForms> MonotoneForms(const TTruthVector& f, std::size_t maxPrimes,
                                            std::uint64_t maxSteps,
                                            const TWorkControl& control = {});

} // namespace qd
