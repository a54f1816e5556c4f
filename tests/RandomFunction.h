// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Random truth tables for the minimisation suites, their named cases, every
// cube and implicant for plain searches, options for checking what the
// search proves, and the check that cubes cover a function.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "analysis/QdMinimize.h"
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

// Whether every row of the cube is a row of f.
inline bool Implicant(const TCube& cube, const TTruthVector& f) {
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    if (cube.Contains(row) && !f.Row(row))
      return false;
  return true;
}

// Every cube of n variables: Value a subset of Care.
inline std::vector<TCube> AllCubes(std::int32_t n) {
  std::vector<TCube> cubes;
  for (std::uint32_t care = 0; care < (1u << n); ++care)
    for (std::uint32_t value = 0; value < (1u << n); ++value)
      if ((value & ~care) == 0)
        cubes.push_back({care, value});
  return cubes;
}

// A parameter of a suite over random functions.
struct TRandomCase {
  const char* Name;
  std::int32_t Variables;
  std::uint64_t Seed;
  double Density;
};

inline void PrintTo(const TRandomCase& c, std::ostream* os) { *os << c.Name; }

// A budget no busy machine meets: what is checked is what the search proves,
// not how fast (under a sanitizer beside other work 2 s can pass before an
// eight-variable form is proved).
inline TMinimizeOptions Unhurried() {
  TMinimizeOptions options;
  options.Budget = std::chrono::minutes(10);
  return options;
}

// Every row of on lies in a cube, and every cube's rows lie in upper.
inline void ExpectCover(const TCubes& cubes, const TTruthVector& upper, const TTruthVector& on) {
  for (std::uint64_t row = 0; row < on.RowCount(); ++row) {
    bool covered = false;
    for (const TCube& cube : cubes)
      covered = covered || cube.Contains(row);
    if (on.Row(row)) {
      EXPECT_TRUE(covered) << "row " << row;
    } else if (covered) {
      EXPECT_TRUE(upper.Row(row)) << "row " << row << " outside upper";
    }
  }
}

} // namespace qd
