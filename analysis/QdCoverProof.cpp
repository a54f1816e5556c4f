// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdCoverProof.h"

#include <algorithm>
#include <bit>

namespace qd {

namespace {

// Past this many terms the check of each row against the others costs too much.
constexpr std::size_t MaxProvedTerms = 1024;
// Rows of a term tried besides its two corners.
constexpr std::int32_t TriedRows = 64;

bool Lone(std::uint64_t row, std::size_t term, const TRowSet& upper, const TRowSet& on,
          const TCubes& cover) {
  const TCube& cube = cover[term];
  if (!on.Row(row))
    return false;
  for (std::uint32_t literals = cube.Care; literals != 0; literals &= literals - 1)
    if (upper.Row(row ^ (literals & -literals)))
      return false;
  for (std::size_t k = 0; k < cover.size(); ++k)
    if (k != term && cover[k].Contains(row))
      return false;
  return true;
}

// The term's corners (its free variables all 0, all 1), then its first rows.
bool HasLoneRow(std::size_t term, const TRowSet& upper, const TRowSet& on, const TCubes& cover) {
  const TCube& cube = cover[term];
  const auto all = static_cast<std::uint32_t>(upper.F->RowCount() - 1);
  if (Lone(cube.Value, term, upper, on, cover) ||
      Lone(cube.Value | (~cube.Care & all), term, upper, on, cover))
    return true;
  bool found = false;
  std::int32_t tried = 0;
  const std::uint64_t mask = LowMask(cube, upper.VariableCount());
  ForCubeWords(cube, upper.VariableCount(), [&](std::size_t w) {
    for (std::uint64_t rows = mask & on.Word(w); rows != 0 && !found && tried < TriedRows;
         rows &= rows - 1, ++tried)
      found = Lone((w << 6) | static_cast<std::uint64_t>(std::countr_zero(rows)), term, upper, on,
                   cover);
    return !found && tried < TriedRows;
  });
  return found;
}

} // namespace

bool ProvedByLoneRows(const TRowSet& upper, const TRowSet& on, const TCubes& cover,
                      const TWorkControl& control) {
  if (cover.size() > MaxProvedTerms)
    return false;
  for (std::size_t term = 0; term < cover.size(); ++term)
    if (control.Stopped() || !HasLoneRow(term, upper, on, cover))
      return false;
  return true;
}

} // namespace qd
