// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Random truth tables for the minimisation suites, and their named cases.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>

#include "analysis/QdTruthVector.h"

namespace qd {

// About density of the rows true.
inline TTruthVector RandomFunction(std::int32_t variables, std::uint64_t seed, double density) {
  std::mt19937_64 random(seed);
  std::bernoulli_distribution bit(density);
  TTruthVector f(variables);
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    f.SetRow(row, bit(random));
  return f;
}

// A parameter of a suite over random functions.
struct TRandomCase {
  const char* Name;
  std::int32_t Variables;
  std::uint64_t Seed;
  double Density;
};

inline void PrintTo(const TRandomCase& c, std::ostream* os) { *os << c.Name; }

} // namespace qd
