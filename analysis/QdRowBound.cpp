// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdRowBound.h"

#include <bit>
#include <vector>

namespace qd {

namespace {

// Past this many implicants through a row it is not picked: its walk would
// cost more than the bound gains from it.
constexpr std::size_t MaxCubesThroughRow = 512;

// The implicants of upper through one row, found by freeing variables in
// increasing order: each free set is met once, and a set that is no
// implicant ends the walk below it.
class TRowImplicants {
public:
  TRowImplicants(const TRowSet& upper, std::uint64_t row)
      : FUpper(upper), FRow(static_cast<std::uint32_t>(row)),
        FAll(static_cast<std::uint32_t>(upper.F->RowCount() - 1)) {
    FComplete = Walk(0, 0);
  }
  bool Complete() const { return FComplete; }
  const TCubes& Cubes() const { return FCubes; }
  std::int32_t FewestLiterals() const { return FFewest; }

private:
  bool Walk(std::uint32_t free, std::int32_t from) {
    const TCube cube{FAll & ~free, FRow & ~free};
    if (FCubes.size() == MaxCubesThroughRow)
      return false;
    FCubes.push_back(cube);
    FFewest = std::min(FFewest, cube.Literals());
    for (std::int32_t v = from; v < FUpper.VariableCount(); ++v) {
      // Freeing v takes in the cube's mirror across v, which must lie in upper too.
      const std::uint32_t bit = std::uint32_t{1} << v;
      const TCube across{FAll & ~free, (FRow ^ bit) & ~free};
      if (Inside(across, FUpper) && !Walk(free | bit, v + 1))
        return false;
    }
    return true;
  }

  const TRowSet& FUpper;
  std::uint32_t FRow, FAll;
  TCubes FCubes;
  std::int32_t FFewest = 32;
  bool FComplete = false;
};

// Each row's neighbours in upper, one step across a variable.
std::vector<std::uint8_t> Neighbours(const TRowSet& upper, const TRowSet& on, TLimit& limit) {
  const std::int32_t n = upper.VariableCount();
  std::vector<std::uint8_t> count(upper.F->RowCount());
  for (std::size_t w = 0; w < on.Words(); ++w) {
    if ((w & (CheckWords - 1)) == 0 && limit.Over())
      return {};
    for (std::uint64_t bits = on.Word(w); bits != 0; bits &= bits - 1) {
      const std::uint64_t row = (w << 6) | static_cast<std::uint64_t>(std::countr_zero(bits));
      std::uint8_t k = 0;
      for (std::int32_t v = 0; v < n; ++v)
        k += upper.Row(row ^ (std::uint64_t{1} << v)) ? 1 : 0;
      count[row] = k;
    }
  }
  return count;
}

} // namespace

TRowBound IndependentRows(const TRowSet& upper, const TRowSet& on, TLimit& limit) {
  TRowBound bound;
  const std::int32_t n = upper.VariableCount();
  if (n > MaxRowBoundVariables)
    return bound;
  const std::vector<std::uint8_t> neighbours = Neighbours(upper, on, limit);
  if (neighbours.empty())
    return bound;
  // Rows in an implicant through a row picked: none of them can be picked.
  TTruthVector taken(n);
  std::uint64_t looked = 0;
  for (std::int32_t degree = 0; degree <= n; ++degree)
    for (std::size_t w = 0; w < on.Words(); ++w)
      for (std::uint64_t bits = on.Word(w) & ~taken.Words[w]; bits != 0; bits &= bits - 1) {
        const std::uint64_t row = (w << 6) | static_cast<std::uint64_t>(std::countr_zero(bits));
        if (neighbours[row] != degree || taken.Row(row))
          continue;
        if ((++looked & 1023) == 0 && limit.Over())
          return bound;
        const TRowImplicants through(upper, row);
        if (!through.Complete())
          continue;
        ++bound.Rows;
        bound.Literals += through.FewestLiterals();
        for (const TCube& cube : through.Cubes()) {
          const std::uint64_t mask = LowMask(cube, n);
          ForCubeWords(cube, n, [&](std::size_t k) {
            taken.Words[k] |= mask;
            return true;
          });
        }
      }
  return bound;
}

std::uint64_t IsolatedRows(const TRowSet& upper, const TRowSet& on, std::uint64_t enough,
                           TLimit& limit) {
  const std::int32_t n = upper.VariableCount();
  const std::size_t words = on.Words();
  std::uint64_t count = 0;
  // As many as the words read so far hold, over the whole table.
  const auto projected = [&](std::size_t read) {
    return static_cast<double>(count) * static_cast<double>(words) / static_cast<double>(read);
  };
  for (std::size_t w = 0; w < words && count <= enough; ++w) {
    if (w % CheckWords == 0 && w > 0 &&
        (limit.Over() || projected(w) <= static_cast<double>(enough)))
      break;
    const std::uint64_t rows = on.Word(w);
    if (rows == 0)
      continue;
    const std::uint64_t in = upper.Word(w);
    std::uint64_t near = 0;
    for (std::int32_t p = 0; p < n && p < 6; ++p)
      near |= ((in >> (1 << p)) & LowZero[p]) | ((in & LowZero[p]) << (1 << p));
    for (std::int32_t p = 6; p < n && (rows & ~near) != 0; ++p)
      near |= upper.Word(w ^ (std::size_t{1} << (p - 6)));
    count += static_cast<std::uint64_t>(std::popcount(rows & ~near));
  }
  return count;
}

bool MeetsRowBound(const TCubes& cover, const TRowBound& bound) {
  return cover.size() == bound.Rows && TotalLiterals(cover) == bound.Literals;
}

} // namespace qd
