// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdSparseCover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/QdSubgradient.h"

namespace qd {

namespace {

// A greedy cover from every this many steps: one costs several steps, and
// the covers change slowly with the prices. At 18 variables 25 rather than
// 10 leaves a bound 10 % higher and a cover no dearer.
constexpr std::size_t CoverEvery = 25;
// Without a budget the steps end here, or once their size falls below the floor.
constexpr std::size_t MaxSteps = 5000;
constexpr double MinStep = 1.0 / 1024;

class TSparseSolver {
public:
  TSparseSolver(const TSparseMatrix& matrix, TLimit& limit)
      : M(matrix), FLimit(limit), FPrice(matrix.RowCount), FGradient(matrix.RowCount),
        FReduced(matrix.ColumnCount()), FRowStart(matrix.RowCount + 1, 0) {
    // The rows' columns, for the greedy cover's updates.
    for (const std::uint32_t r : M.Rows)
      ++FRowStart[r + 1];
    for (std::size_t r = 0; r < M.RowCount; ++r)
      FRowStart[r + 1] += FRowStart[r];
    FRowColumns.resize(M.Rows.size());
    std::vector<std::size_t> next(FRowStart.begin(), FRowStart.end() - 1);
    for (std::size_t c = 0; c < M.ColumnCount(); ++c)
      for (std::size_t k = M.Start[c]; k < M.Start[c + 1]; ++k)
        FRowColumns[next[M.Rows[k]]++] = static_cast<std::uint32_t>(c);
    // Each row starts at its cheapest share of a column through it.
    for (std::size_t r = 0; r < M.RowCount; ++r) {
      double price = 1;
      for (std::size_t k = FRowStart[r]; k < FRowStart[r + 1]; ++k)
        price = std::min(price, 1.0 / static_cast<double>(Size(FRowColumns[k])));
      FPrice[r] = price;
    }
  }

  TSparseCover Run(double share) {
    double best = -std::numeric_limits<double>::infinity(), step = 2;
    std::size_t stale = 0;
    for (std::size_t round = 0;; ++round) {
      if (FLimit.Over() || (share < 1 && FLimit.SpentShare() >= share))
        break;
      const double bound = Evaluate();
      if (bound > best + 1e-9) {
        best = bound;
        stale = 0;
      } else if (++stale % 20 == 0) {
        step /= 2;
      }
      if (round % CoverEvery == 0)
        Greedy();
      if (FBest.size() <= AtLeast(best) || step < MinStep || round >= MaxSteps)
        break;
      // Aimed at the best cover, or a little above the bound before there is one.
      const double target = FBest.empty() ? 1.05 * bound : static_cast<double>(FBest.size());
      if (!StepPrices(FPrice, FGradient, step, target, bound))
        break;
    }
    const std::size_t atLeast = FBest.empty() ? 0 : std::min(AtLeast(best), FBest.size());
    return {std::move(FBest), atLeast};
  }

private:
  std::size_t Size(std::uint32_t c) const { return M.Start[c + 1] - M.Start[c]; }

  static std::size_t AtLeast(double bound) {
    return bound <= 0 ? 0 : static_cast<std::size_t>(std::ceil(bound - 1e-6));
  }

  // The relaxation at the current prices: each column costs 1, less the
  // prices of its rows, and is taken when that is negative.
  double Evaluate() {
    double bound = 0;
    for (std::size_t r = 0; r < M.RowCount; ++r) {
      bound += FPrice[r];
      FGradient[r] = 1;
    }
    for (std::size_t c = 0; c < M.ColumnCount(); ++c) {
      double reduced = 1;
      for (std::size_t k = M.Start[c]; k < M.Start[c + 1]; ++k)
        reduced -= FPrice[M.Rows[k]];
      FReduced[c] = reduced;
      if (reduced < 0) {
        bound += reduced;
        for (std::size_t k = M.Start[c]; k < M.Start[c + 1]; ++k)
          FGradient[M.Rows[k]] -= 1;
      }
    }
    return bound;
  }

  // The column of least score, repeatedly, where a column's score weighs
  // its cost less the prices of the rows it would newly cover against how
  // many those are; then columns others make redundant leave, dearest by
  // reduced cost first. Kept when smaller than the best so far.
  void Greedy() {
    const std::size_t columns = M.ColumnCount();
    FFresh.resize(columns);
    FGain.resize(columns);
    FScore.resize(columns);
    FHeap.clear();
    for (std::size_t c = 0; c < columns; ++c) {
      FFresh[c] = static_cast<std::int32_t>(Size(static_cast<std::uint32_t>(c)));
      FGain[c] = FReduced[c];
      FScore[c] = Score(c);
      FHeap.emplace_back(-FScore[c], static_cast<std::uint32_t>(c));
    }
    std::make_heap(FHeap.begin(), FHeap.end());
    FCovers.assign(M.RowCount, 0);
    std::size_t open = M.RowCount, ticks = 0;
    std::vector<std::uint32_t> chosen;
    while (open > 0 && !FHeap.empty()) {
      // Past the budget the first cover is still finished; a stop ends it.
      if ((++ticks & 1023) == 0 && (FLimit.Stopped() || (FLimit.Expired() && !FBest.empty())))
        return;
      std::pop_heap(FHeap.begin(), FHeap.end());
      const auto [key, c] = FHeap.back();
      FHeap.pop_back();
      if (FFresh[c] == 0)
        continue;
      if (-key != FScore[c]) { // stale: back in with its score now
        FHeap.emplace_back(-FScore[c], c);
        std::push_heap(FHeap.begin(), FHeap.end());
        continue;
      }
      chosen.push_back(c);
      for (std::size_t k = M.Start[c]; k < M.Start[c + 1]; ++k) {
        const std::uint32_t r = M.Rows[k];
        if (FCovers[r]++ != 0)
          continue;
        --open;
        for (std::size_t j = FRowStart[r]; j < FRowStart[r + 1]; ++j) {
          const std::uint32_t d = FRowColumns[j];
          --FFresh[d];
          FGain[d] += FPrice[r];
          FScore[d] = Score(d);
        }
      }
    }
    std::sort(chosen.begin(), chosen.end(),
              [&](std::uint32_t a, std::uint32_t b) { return FReduced[a] > FReduced[b]; });
    std::erase_if(chosen, [&](std::uint32_t c) {
      for (std::size_t k = M.Start[c]; k < M.Start[c + 1]; ++k)
        if (FCovers[M.Rows[k]] < 2)
          return false;
      for (std::size_t k = M.Start[c]; k < M.Start[c + 1]; ++k)
        --FCovers[M.Rows[k]];
      return true;
    });
    if (FBest.empty() || chosen.size() < FBest.size())
      FBest = std::move(chosen);
  }

  // Lower is better; a column covering no new row is never taken.
  double Score(std::size_t c) const {
    if (FFresh[c] == 0)
      return std::numeric_limits<double>::infinity();
    const double fresh = FFresh[c];
    return FGain[c] > 0 ? FGain[c] / fresh : FGain[c] * fresh;
  }

  const TSparseMatrix& M;
  TLimit& FLimit;
  std::vector<double> FPrice, FGradient, FReduced;
  std::vector<std::size_t> FRowStart;
  std::vector<std::uint32_t> FRowColumns;
  // The greedy cover's state: rows each column would newly cover, its cost
  // less their prices, its score, the columns by score, and each row's count.
  std::vector<std::int32_t> FFresh;
  std::vector<double> FGain, FScore;
  std::vector<std::pair<double, std::uint32_t>> FHeap;
  std::vector<std::uint32_t> FCovers;
  std::vector<std::uint32_t> FBest;
};

} // namespace

TSparseCover SparseCover(const TSparseMatrix& matrix, TLimit& limit, double share) {
  if (matrix.RowCount == 0)
    return {{}, 0};
  return TSparseSolver(matrix, limit).Run(share);
}

} // namespace qd
