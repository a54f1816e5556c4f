// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdLpCover.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace qd {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double PrimalTolerance = 1e-7;
constexpr double DualTolerance = 1e-9;
constexpr double PivotTolerance = 1e-7;
// The bases kept for second children, by depth: 16 MB are as fast as 64.
constexpr std::size_t MaxStateBytes = std::size_t{16} << 20;
// Pivots between two inversions of the basis, which clear the rounding the
// updates gather.
constexpr std::size_t RefactorEvery = 2000;
// Pivots between two fresh computations of the values and reduced costs
// from the inverse.
constexpr std::size_t RecomputeEvery = 200;

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QD_WIDE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define QD_WIDE_CLONES
#endif

// The pivot's update of the basis inverse is most of the simplex's time;
// eight sums let the wide clone keep two vectors of them, so that no add
// waits on the one before.
QD_WIDE_CLONES double SquaredLength(const double* row, std::size_t n) {
  double sum[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (std::size_t k = 0; k < 8; ++k)
      sum[k] += row[i + k] * row[i + k];
  for (; i < n; ++i)
    sum[0] += row[i] * row[i];
  return ((sum[0] + sum[4]) + (sum[1] + sum[5])) + ((sum[2] + sum[6]) + (sum[3] + sum[7]));
}

// Row less factor times pivot; the row's new squared length.
QD_WIDE_CLONES double Eliminate(double* row, const double* pivot, double factor, std::size_t n) {
  double sum[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (std::size_t k = 0; k < 8; ++k) {
      row[i + k] -= factor * pivot[i + k];
      sum[k] += row[i + k] * row[i + k];
    }
  for (; i < n; ++i) {
    row[i] -= factor * pivot[i];
    sum[0] += row[i] * row[i];
  }
  return ((sum[0] + sum[4]) + (sum[1] + sum[5])) + ((sum[2] + sum[6]) + (sum[3] + sum[7]));
}

// min c·x over A x + t = b, each row of A a cover's row (b = 1, t <= 0) and,
// with a count, the row of all ones (b = count, t = 0); 0 <= x <= 1 with the
// bounds the search sets. The basis starts from the rows' own variables,
// which is dual feasible for positive costs, and stays dual feasible as the
// search moves bounds, so each node needs only a few dual pivots.
class TDualSimplex {
public:
  enum class TEnd { Optimal, Infeasible, Unfinished };

  TDualSimplex(const TSparseMatrix& matrix, const std::vector<std::int64_t>& cost,
               std::optional<std::size_t> count)
      : A(matrix), FCounted(count.has_value()), FN(matrix.ColumnCount()),
        FM(matrix.RowCount + (count ? 1 : 0)), FLo(FN + FM, 0), FUp(FN + FM, 1), FX(FN + FM, 0),
        FD(FN + FM, 0), FCost(FN + FM, 0), FB(FM, 1), FBasis(FM), FPos(FN + FM, -1),
        FInverse(FM * FM), FWeight(FM, 1), FRow(FN + FM), FColumn(FM) {
    // A slight spread of the costs breaks the ties of a cover's many equal
    // columns, on which the dual simplex would otherwise stall.
    std::uint64_t seed = 0x9e3779b97f4a7c15u;
    for (std::size_t j = 0; j < FN; ++j) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      const double spread = static_cast<double>(seed >> 11) * 0x1p-53;
      FCost[j] = static_cast<double>(cost[j]) * (1 + 1e-7 * spread);
    }
    for (std::size_t i = 0; i < FM; ++i) {
      FLo[FN + i] = -Infinity;
      FUp[FN + i] = 0;
    }
    if (FCounted) {
      FB[FM - 1] = static_cast<double>(*count);
      FLo[FN + FM - 1] = 0;
    }
    SlackBasis();
  }

  // What a node's second child starts from: the basis its parent ended with.
  struct TState {
    std::vector<double> Inverse, X, D, Weight;
    std::vector<std::size_t> Basis;
    std::vector<std::int64_t> Pos;
    std::size_t SinceInverse = 0;
  };
  void Save(TState& state) const {
    state = {FInverse, FX, FD, FWeight, FBasis, FPos, FSinceInverse};
  }
  void Restore(const TState& state) {
    FInverse = state.Inverse;
    FX = state.X;
    FD = state.D;
    FWeight = state.Weight;
    FBasis = state.Basis;
    FPos = state.Pos;
    FSinceInverse = state.SinceInverse;
  }
  std::size_t StateBytes() const { return FM * FM * sizeof(double); }

  double Value(std::size_t j) const { return FX[j]; }
  double Lower(std::size_t j) const { return FLo[j]; }
  double Upper(std::size_t j) const { return FUp[j]; }

  // A nonbasic column moves to whichever new bound keeps its reduced cost's sign.
  void SetBounds(std::size_t j, double lo, double up) {
    FLo[j] = lo;
    FUp[j] = up;
    if (FPos[j] < 0)
      MoveNonbasic(j, FD[j] < 0 ? up : lo);
  }

  TEnd Optimize(TLimit& limit) {
    const std::size_t cap = 50 * FM + 1000;
    Recompute();
    for (std::size_t iteration = 0; iteration < cap; ++iteration) {
      if (iteration % 32 == 31 && limit.Over())
        return TEnd::Unfinished;
      if (++FSinceInverse >= RefactorEvery) {
        if (!Refactor(limit))
          return TEnd::Unfinished;
      } else if (iteration % RecomputeEvery == RecomputeEvery - 1)
        Recompute();
      const std::size_t r = LeavingRow();
      if (r == FM)
        return TEnd::Optimal;
      const std::size_t p = FBasis[r];
      const bool below = FX[p] < FLo[p];
      const std::size_t q = EnteringColumn(r, below);
      if (q == FN + FM) {
        FRay = r;
        return TEnd::Infeasible;
      }
      if (!Pivot(r, p, q, below) && !Refactor(limit))
        return TEnd::Unfinished;
    }
    return TEnd::Unfinished;
  }

  // The rows' prices c_B B^-1 of the current basis, none below 0 (they are
  // dual feasible up to rounding); with Ray, row FRay of the inverse, the
  // direction in which an infeasible node's prices grow without bound.
  std::vector<double> Prices(bool ray = false) const {
    if (ray)
      return {FInverse.begin() + static_cast<std::ptrdiff_t>(FRay * FM),
              FInverse.begin() + static_cast<std::ptrdiff_t>(FRay * FM + A.RowCount)};
    std::vector<double> y = DualValues();
    y.resize(A.RowCount); // without the count's row
    for (double& price : y)
      price = std::max(price, 0.0);
    return y;
  }

private:
  // c_B B^-1 over every row of the basis.
  std::vector<double> DualValues() const {
    std::vector<double> y(FM, 0);
    for (std::size_t k = 0; k < FM; ++k) {
      const double c = FCost[FBasis[k]];
      if (c == 0)
        continue;
      const double* row = &FInverse[k * FM];
      for (std::size_t i = 0; i < FM; ++i)
        y[i] += c * row[i];
    }
    return y;
  }

  template <class TVisit> void ForRows(std::size_t j, TVisit&& visit) const {
    if (j >= FN) {
      visit(j - FN);
      return;
    }
    for (std::size_t k = A.Start[j]; k < A.Start[j + 1]; ++k)
      visit(static_cast<std::size_t>(A.Rows[k]));
    if (FCounted)
      visit(FM - 1);
  }

  void SlackBasis() {
    std::fill(FInverse.begin(), FInverse.end(), 0.0);
    for (std::size_t i = 0; i < FM; ++i) {
      FBasis[i] = FN + i;
      FInverse[i * FM + i] = 1;
      FWeight[i] = 1;
    }
    std::fill(FPos.begin(), FPos.end(), -1);
    for (std::size_t i = 0; i < FM; ++i)
      FPos[FN + i] = static_cast<std::int64_t>(i);
    for (std::size_t j = 0; j < FN; ++j)
      FX[j] = FLo[j];
    Recompute();
  }

  // A fresh inverse of the basis by Gauss-Jordan elimination, then fresh
  // values and reduced costs; a basis gone singular by rounding starts over
  // from the rows' variables. False when the limit ended it half done (the
  // search then ends too): it is cubic in the rows.
  bool Refactor(TLimit& limit) {
    FSinceInverse = 0;
    std::vector<double> b(FM * FM, 0.0);
    for (std::size_t k = 0; k < FM; ++k)
      ForRows(FBasis[k], [&](std::size_t i) { b[i * FM + k] = 1; });
    std::fill(FInverse.begin(), FInverse.end(), 0.0);
    for (std::size_t i = 0; i < FM; ++i)
      FInverse[i * FM + i] = 1;
    for (std::size_t col = 0; col < FM; ++col) {
      std::size_t pivot = col;
      for (std::size_t i = col + 1; i < FM; ++i)
        if (std::abs(b[i * FM + col]) > std::abs(b[pivot * FM + col]))
          pivot = i;
      if (col % 32 == 31 && limit.Over())
        return false;
      if (std::abs(b[pivot * FM + col]) < 1e-9) {
        SlackBasis();
        return true;
      }
      if (pivot != col)
        for (std::size_t k = 0; k < FM; ++k) {
          std::swap(b[pivot * FM + k], b[col * FM + k]);
          std::swap(FInverse[pivot * FM + k], FInverse[col * FM + k]);
        }
      const double scale = 1 / b[col * FM + col];
      for (std::size_t k = 0; k < FM; ++k) {
        b[col * FM + k] *= scale;
        FInverse[col * FM + k] *= scale;
      }
      for (std::size_t i = 0; i < FM; ++i) {
        const double factor = b[i * FM + col];
        if (i == col || factor == 0)
          continue;
        for (std::size_t k = 0; k < FM; ++k) {
          b[i * FM + k] -= factor * b[col * FM + k];
          FInverse[i * FM + k] -= factor * FInverse[col * FM + k];
        }
      }
    }
    Weigh();
    Recompute();
    return true;
  }

  // Basic values B^-1 (b - N x_N), reduced costs c - y A; a nonbasic column
  // whose reduced cost changed sign moves to its other bound.
  void Recompute() {
    std::vector<double> rest = FB;
    for (std::size_t j = 0; j < FN + FM; ++j)
      if (FPos[j] < 0 && FX[j] != 0)
        ForRows(j, [&](std::size_t i) { rest[i] -= FX[j]; });
    for (std::size_t k = 0; k < FM; ++k) {
      double value = 0;
      const double* row = &FInverse[k * FM];
      for (std::size_t i = 0; i < FM; ++i)
        value += row[i] * rest[i];
      FX[FBasis[k]] = value;
    }
    const std::vector<double> y = DualValues();
    for (std::size_t j = 0; j < FN + FM; ++j) {
      if (FPos[j] >= 0) {
        FD[j] = 0;
        continue;
      }
      double d = FCost[j];
      ForRows(j, [&](std::size_t i) { d -= y[i]; });
      FD[j] = d;
      if (FLo[j] == FUp[j])
        continue;
      if (d < -DualTolerance && std::isfinite(FUp[j]) && FX[j] != FUp[j])
        MoveNonbasic(j, FUp[j]);
      else if (d > DualTolerance && std::isfinite(FLo[j]) && FX[j] != FLo[j])
        MoveNonbasic(j, FLo[j]);
    }
  }

  void MoveNonbasic(std::size_t j, double value) {
    const double delta = value - FX[j];
    if (delta == 0)
      return;
    FX[j] = value;
    InverseColumn(j);
    for (std::size_t k = 0; k < FM; ++k)
      FX[FBasis[k]] -= delta * FColumn[k];
  }

  void InverseColumn(std::size_t j) {
    std::fill(FColumn.begin(), FColumn.end(), 0.0);
    ForRows(j, [&](std::size_t i) {
      for (std::size_t k = 0; k < FM; ++k)
        FColumn[k] += FInverse[k * FM + i];
    });
  }

  // Dual steepest edge: the basic variable outside its bounds by the most
  // for the length of its row of the inverse, or FM when none is outside.
  std::size_t LeavingRow() const {
    std::size_t best = FM;
    double score = 0;
    for (std::size_t k = 0; k < FM; ++k) {
      const std::size_t p = FBasis[k];
      const double out = std::max(FLo[p] - FX[p], FX[p] - FUp[p]);
      if (out > PrimalTolerance && out * out > score * FWeight[k]) {
        score = out * out / FWeight[k];
        best = k;
      }
    }
    return best;
  }

  void Weigh() {
    for (std::size_t k = 0; k < FM; ++k)
      FWeight[k] = SquaredLength(&FInverse[k * FM], FM);
  }

  // Harris's two passes: the largest step the reduced costs allow with a
  // little slack, then of the columns within it the one of largest pivot.
  std::size_t EnteringColumn(std::size_t r, bool below) {
    const double* rho = &FInverse[r * FM];
    FCandidates.clear();
    double limit = Infinity;
    for (std::size_t j = 0; j < FN + FM; ++j) {
      if (FPos[j] >= 0 || FLo[j] == FUp[j]) {
        FRow[j] = 0;
        continue;
      }
      double alpha = 0;
      ForRows(j, [&](std::size_t i) { alpha += rho[i]; });
      FRow[j] = alpha;
      const bool atLower = FX[j] == FLo[j];
      // Leaving below its bound the basic variable must rise: a column at
      // its lower bound rises where alpha < 0, one at its upper falls where alpha > 0.
      const bool eligible = below ? (atLower ? alpha < -PivotTolerance : alpha > PivotTolerance)
                                  : (atLower ? alpha > PivotTolerance : alpha < -PivotTolerance);
      if (!eligible)
        continue;
      const double slack = atLower ? std::max(FD[j], 0.0) : std::max(-FD[j], 0.0);
      limit = std::min(limit, (slack + DualTolerance) / std::abs(alpha));
      FCandidates.push_back(j);
    }
    std::size_t best = FN + FM;
    double pivot = 0;
    for (const std::size_t j : FCandidates) {
      const bool atLower = FX[j] == FLo[j];
      const double slack = atLower ? std::max(FD[j], 0.0) : std::max(-FD[j], 0.0);
      if (slack / std::abs(FRow[j]) <= limit && std::abs(FRow[j]) > pivot) {
        pivot = std::abs(FRow[j]);
        best = j;
      }
    }
    return best;
  }

  bool Pivot(std::size_t r, std::size_t p, std::size_t q, bool below) {
    InverseColumn(q);
    const double pivot = FColumn[r];
    if (std::abs(pivot) < PivotTolerance)
      return false;
    const double theta = FD[q] / FRow[q];
    for (std::size_t j = 0; j < FN + FM; ++j)
      if (FRow[j] != 0)
        FD[j] -= theta * FRow[j];
    FD[q] = 0;
    FD[p] = -theta;
    const double target = below ? FLo[p] : FUp[p];
    const double step = (FX[p] - target) / pivot;
    for (std::size_t k = 0; k < FM; ++k)
      FX[FBasis[k]] -= step * FColumn[k];
    FX[q] += step;
    FX[p] = target;
    FBasis[r] = q;
    FPos[q] = static_cast<std::int64_t>(r);
    FPos[p] = -1;
    double* pivotRow = &FInverse[r * FM];
    for (std::size_t i = 0; i < FM; ++i)
      pivotRow[i] /= pivot;
    FWeight[r] = SquaredLength(pivotRow, FM);
    for (std::size_t k = 0; k < FM; ++k) {
      const double factor = FColumn[k];
      if (k == r || factor == 0)
        continue;
      FWeight[k] = Eliminate(&FInverse[k * FM], pivotRow, factor, FM);
    }
    return true;
  }

  const TSparseMatrix& A;
  bool FCounted;
  std::size_t FN, FM;
  std::vector<double> FLo, FUp, FX, FD, FCost, FB;
  std::vector<std::size_t> FBasis;
  std::vector<std::int64_t> FPos;
  std::vector<double> FInverse; // row-major, FM x FM
  std::vector<double> FWeight;  // squared length of each row of FInverse
  std::vector<double> FRow, FColumn;
  std::vector<std::size_t> FCandidates;
  std::size_t FSinceInverse = 0;
  std::size_t FRay = 0;
};

class TLpSearch {
public:
  TLpSearch(const TSparseMatrix& matrix, const std::vector<std::int64_t>& cost,
            std::optional<std::size_t> count, std::vector<std::uint32_t> incumbent, TLimit& limit)
      : A(matrix), FCost(cost), FCount(count), FLimit(limit), FLp(matrix, cost, count),
        FBestCover(std::move(incumbent)), FReduced(matrix.ColumnCount()),
        FTaken(matrix.ColumnCount()) {
    FBest = 0;
    for (const std::uint32_t c : FBestCover)
      FBest += FCost[c];
  }

  TLpCover Run() {
    Node(true, 0);
    return {std::move(FBestCover), !FCut, FCut ? std::min(FRootBound, FBest) : FBest};
  }

private:
  // Every cover below the node costs at least the Lagrangian of the prices
  // y: their sum, plus the reduced costs of the columns fixed in, plus the
  // best the free columns can add (the negative ones, or with a count the
  // cheapest that make it up). Valid for any prices of at least 0.
  double Lagrangian(const std::vector<double>& y) {
    const std::size_t n = A.ColumnCount();
    double bound = std::accumulate(y.begin(), y.end(), 0.0);
    std::size_t forced = 0;
    FFree.clear();
    for (std::size_t j = 0; j < n; ++j) {
      double d = static_cast<double>(FCost[j]);
      for (std::size_t k = A.Start[j]; k < A.Start[j + 1]; ++k)
        d -= y[A.Rows[k]];
      FReduced[j] = d;
      FTaken[j] = 0;
      if (FLp.Lower(j) == 1) {
        bound += d;
        ++forced;
      } else if (FLp.Upper(j) == 1) {
        FFree.push_back(j);
      }
    }
    FDisplaced = 0;
    FReplacement = Infinity;
    if (!FCount) {
      for (const std::size_t j : FFree)
        if (FReduced[j] < 0) {
          bound += FReduced[j];
          FTaken[j] = 1;
        }
      return bound;
    }
    if (forced > *FCount || forced + FFree.size() < *FCount)
      return Infinity;
    const std::size_t room = *FCount - forced;
    std::sort(FFree.begin(), FFree.end(),
              [&](std::size_t a, std::size_t b) { return FReduced[a] < FReduced[b]; });
    for (std::size_t i = 0; i < room; ++i) {
      bound += FReduced[FFree[i]];
      FTaken[FFree[i]] = 1;
    }
    FDisplaced = room > 0 ? FReduced[FFree[room - 1]] : Infinity;
    if (room < FFree.size())
      FReplacement = FReduced[FFree[room]];
    return bound;
  }

  // Costs are whole: a better cover costs at most FBest - 1.
  bool Hopeless(double bound) const {
    return std::ceil(bound - 1e-6) > static_cast<double>(FBest) - 1;
  }

  // A cover of the right count cheaper than the best becomes the best.
  void Offer(std::vector<std::uint32_t> cover, std::int64_t cost) {
    if ((!FCount || cover.size() == *FCount) && cost < FBest) {
      FBest = cost;
      FBestCover = std::move(cover);
    }
  }

  // The relaxation's columns at 1, when they cover every row.
  void Record() {
    std::vector<std::uint32_t> cover;
    std::int64_t cost = 0;
    std::vector<char> covered(A.RowCount, 0);
    for (std::size_t j = 0; j < A.ColumnCount(); ++j)
      if (FLp.Value(j) > 0.5) {
        cover.push_back(static_cast<std::uint32_t>(j));
        cost += FCost[j];
        for (std::size_t k = A.Start[j]; k < A.Start[j + 1]; ++k)
          covered[A.Rows[k]] = 1;
      }
    if (std::find(covered.begin(), covered.end(), 0) == covered.end())
      Offer(std::move(cover), cost);
  }

  // A cover from the relaxation: the columns by falling value (cheaper
  // first among equals) while rows are open, then each column the others
  // make redundant dropped, dearest first.
  void Round() {
    const std::size_t n = A.ColumnCount();
    FOrder.clear();
    for (std::size_t j = 0; j < n; ++j)
      if (FLp.Upper(j) == 1)
        FOrder.push_back(j);
    std::sort(FOrder.begin(), FOrder.end(), [&](std::size_t a, std::size_t b) {
      const double xa = FLp.Value(a), xb = FLp.Value(b);
      return xa != xb ? xa > xb : FReduced[a] < FReduced[b];
    });
    FCovers.assign(A.RowCount, 0);
    std::size_t open = A.RowCount;
    std::vector<std::size_t> picked;
    for (const std::size_t j : FOrder) {
      if (open == 0)
        break;
      bool useful = FLp.Lower(j) == 1;
      for (std::size_t k = A.Start[j]; k < A.Start[j + 1] && !useful; ++k)
        useful = FCovers[A.Rows[k]] == 0;
      if (!useful)
        continue;
      picked.push_back(j);
      for (std::size_t k = A.Start[j]; k < A.Start[j + 1]; ++k)
        open -= FCovers[A.Rows[k]]++ == 0 ? 1 : 0;
    }
    if (open > 0)
      return;
    std::stable_sort(picked.begin(), picked.end(),
                     [&](std::size_t a, std::size_t b) { return FCost[a] > FCost[b]; });
    std::vector<std::uint32_t> cover;
    std::int64_t cost = 0;
    for (const std::size_t j : picked) {
      bool redundant = FLp.Lower(j) != 1;
      for (std::size_t k = A.Start[j]; k < A.Start[j + 1] && redundant; ++k)
        redundant = FCovers[A.Rows[k]] > 1;
      if (redundant) {
        for (std::size_t k = A.Start[j]; k < A.Start[j + 1]; ++k)
          --FCovers[A.Rows[k]];
        continue;
      }
      cover.push_back(static_cast<std::uint32_t>(j));
      cost += FCost[j];
    }
    Offer(std::move(cover), cost);
  }

  void Node(bool root, std::size_t depth) {
    if (FLimit.Over()) {
      FCut = true;
      return;
    }
    std::vector<std::size_t> fixed; // free columns this node fixed
    const auto undo = [&] {
      for (auto it = fixed.rbegin(); it != fixed.rend(); ++it)
        FLp.SetBounds(*it, 0, 1);
    };
    for (;;) {
      const TDualSimplex::TEnd end = FLp.Optimize(FLimit);
      if (FLimit.Over()) {
        FCut = true;
        undo();
        return;
      }
      if (end == TDualSimplex::TEnd::Infeasible && InfeasibleBelow()) {
        undo();
        return;
      }
      const double bound = Lagrangian(FLp.Prices());
      if (root)
        FRootBound = std::max(FRootBound, static_cast<std::int64_t>(std::ceil(bound - 1e-6)));
      if (Hopeless(bound)) {
        undo();
        return;
      }
      const bool optimal = end == TDualSimplex::TEnd::Optimal;
      const bool integral = optimal && Integral();
      if (optimal && !integral)
        Round();
      if (integral) {
        Record();
        if (Hopeless(bound)) {
          undo();
          return;
        }
      }
      // Fixing by reduced cost: a column whose taking (or leaving) alone
      // lifts the bound past the best goes (or stays) for the whole subtree.
      bool changed = false;
      for (const std::size_t j : FFree) {
        if (FLp.Lower(j) == FLp.Upper(j))
          continue;
        const double d = FReduced[j];
        if (!FTaken[j] && Hopeless(bound + d - (FCount ? FDisplaced : 0))) {
          FLp.SetBounds(j, 0, 0);
          fixed.push_back(j);
          changed = true;
        } else if (FTaken[j] && Hopeless(bound - d + (FCount ? FReplacement : 0))) {
          FLp.SetBounds(j, 1, 1);
          fixed.push_back(j);
          changed = true;
        }
      }
      if (!changed)
        break;
      root = false; // later bounds at the root hold only for covers below the best
    }
    const std::size_t j = BranchColumn();
    if (j == A.ColumnCount()) {
      // Every column fixed: the node is a cover or nothing.
      Record();
      undo();
      return;
    }
    // The second child starts from this node's basis, kept while the kept
    // bases stay within MaxStateBytes.
    const bool keep = (depth + 1) * FLp.StateBytes() <= MaxStateBytes;
    if (keep && FStates.size() <= depth)
      FStates.resize(depth + 1);
    if (keep)
      FLp.Save(FStates[depth]);
    for (const double value : {1.0, 0.0}) {
      FLp.SetBounds(j, value, value);
      Node(false, depth + 1);
      FLp.SetBounds(j, 0, 1);
      if (FCut)
        break;
      if (keep && value == 1)
        FLp.Restore(FStates[depth]);
    }
    undo();
  }

  // An infeasible relaxation has prices along its ray that raise the
  // Lagrangian past any cover; prune only once such prices are found.
  bool InfeasibleBelow() {
    const std::vector<double> y = FLp.Prices();
    const std::vector<double> ray = FLp.Prices(true);
    for (const double sign : {1.0, -1.0})
      for (double scale = 1; scale <= 1e6; scale *= 16) {
        std::vector<double> moved(y.size());
        for (std::size_t i = 0; i < y.size(); ++i)
          moved[i] = std::max(0.0, y[i] + sign * scale * ray[i]);
        if (Hopeless(Lagrangian(moved)))
          return true;
      }
    return false;
  }

  bool Integral() const {
    for (std::size_t j = 0; j < A.ColumnCount(); ++j) {
      const double x = FLp.Value(j);
      if (std::min(std::abs(x), std::abs(1 - x)) > 1e-6)
        return false;
    }
    return true;
  }

  // The free column of most rows times its value's distance from whole
  // (half as many nodes as the distance alone), taken first; else any
  // free column.
  std::size_t BranchColumn() const {
    std::size_t best = A.ColumnCount(), any = A.ColumnCount();
    double value = 0;
    for (std::size_t j = 0; j < A.ColumnCount(); ++j) {
      if (FLp.Lower(j) == FLp.Upper(j))
        continue;
      any = j;
      const double x = FLp.Value(j);
      const double score =
          std::min(x, 1 - x) * static_cast<double>(1 + A.Start[j + 1] - A.Start[j]);
      if (x > 1e-6 && x < 1 - 1e-6 && score > value) {
        value = score;
        best = j;
      }
    }
    return best != A.ColumnCount() ? best : any;
  }

  const TSparseMatrix& A;
  const std::vector<std::int64_t>& FCost;
  std::optional<std::size_t> FCount;
  TLimit& FLimit;
  TDualSimplex FLp;
  std::vector<std::uint32_t> FBestCover;
  std::int64_t FBest = 0;
  std::int64_t FRootBound = 0;
  bool FCut = false;
  std::vector<double> FReduced;
  std::vector<char> FTaken;
  std::vector<std::size_t> FFree, FOrder;
  std::vector<std::int32_t> FCovers;
  std::vector<TDualSimplex::TState> FStates; // by depth
  double FDisplaced = 0, FReplacement = 0;
};

} // namespace

TLpCover LpCover(const TSparseMatrix& matrix, const std::vector<std::int64_t>& cost,
                 std::optional<std::size_t> count, std::vector<std::uint32_t> incumbent,
                 TLimit& limit) {
  return TLpSearch(matrix, cost, count, std::move(incumbent), limit).Run();
}

} // namespace qd
