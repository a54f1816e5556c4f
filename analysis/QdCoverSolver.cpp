// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdCoverSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace qd {

namespace {

// The cheapest cover: essential columns and row and column dominance shrink
// the matrix to its cyclic core, which splits into independent blocks. Each
// block is solved twice by branch and bound, first for the fewest terms, then
// for the fewest literals with that many terms, starting from a greedy cover.
// A node takes forced columns, drops dominated ones, bounds by rows that share
// no column and by a Lagrangian relaxation (which also fixes columns and
// suggests covers), and branches on the row with fewest columns. Each node
// starts its subgradient rounds from the prices its parent reached.
class TCoverSolver {
public:
  TCoverSolver(const TCoverMatrix& matrix, TLimit& limit)
      : M(matrix), FLimit(limit), FStamp(matrix.Columns), FSize(matrix.Columns), FSeen(matrix.Rows),
        FReducedOf(matrix.Columns), FPrice(matrix.Rows), FRowPosition(matrix.Rows) {}

  TCoverSolution Solve() {
    TWords open((M.Rows + 63) / 64, ~std::uint64_t{0});
    if (M.Rows % 64)
      open.back() = (std::uint64_t{1} << (M.Rows % 64)) - 1;
    TWords allowed((M.Columns + 63) / 64, ~std::uint64_t{0});
    if (M.Columns % 64)
      allowed.back() = (std::uint64_t{1} << (M.Columns % 64)) - 1;
    std::vector<std::int32_t> chosen;
    Reduce(open, allowed, chosen);
    // Every cover takes the essential columns.
    std::size_t atLeast = chosen.size();
    for (const TWords& block : Blocks(open, allowed)) {
      TWords columns(allowed.size());
      ForBits(allowed, [&](std::size_t c) {
        if (CountAnd(M.ColumnRows[c], block) != 0)
          Set(columns, c);
      });
      // First the fewest terms, then the fewest literals with that many terms.
      Stage(std::vector<std::int64_t>(M.Columns, 1), std::numeric_limits<std::size_t>::max());
      FBest = std::numeric_limits<std::int64_t>::max();
      Greedy(block, columns);
      FAtRoot = true;
      FRootBound = 0;
      Run(block, columns);
      FAtRoot = false;
      // A bound found after columns were fixed against the best cover holds
      // for covers cheaper than it.
      atLeast += FCut ? std::min(FRootBound, FBestPath.size()) : FBestPath.size();
      if (!FCut) {
        Stage(M.Literals, FBestPath.size());
        FBest = 0;
        for (const std::int32_t c : FBestPath)
          FBest += FCost[static_cast<std::size_t>(c)];
        Run(block, columns);
      }
      chosen.insert(chosen.end(), FBestPath.begin(), FBestPath.end());
    }
    return {std::move(chosen), !FCut, atLeast};
  }

private:
  // Prices start at each row's cheapest share of a column covering it.
  void Stage(std::vector<std::int64_t> cost, std::size_t termLimit) {
    FCost = std::move(cost);
    FTermLimit = termLimit;
    for (std::size_t r = 0; r < M.Rows; ++r) {
      double price = std::numeric_limits<double>::max();
      for (const std::int32_t c : M.RowColumns[r]) {
        const auto cc = static_cast<std::size_t>(c);
        price = std::min(price, static_cast<double>(FCost[cc]) /
                                    static_cast<double>(M.ColumnRowList[cc].size()));
      }
      FPrice[r] = price;
    }
  }

  void Run(const TWords& block, const TWords& columns) {
    if (FLimit.Over()) {
      FCut = true;
    } else {
      FRootNode = true;
      Search(block, columns, 0);
    }
  }

  bool Allowed(const TWords& allowed, std::int32_t c) const {
    return Test(allowed, static_cast<std::size_t>(c));
  }

  void Take(std::int32_t c, TWords& open, TWords& allowed, std::vector<std::int32_t>& chosen) {
    chosen.push_back(c);
    AndNot(open, M.ColumnRows[static_cast<std::size_t>(c)]);
    Clear(allowed, static_cast<std::size_t>(c));
  }

  void Reduce(TWords& open, TWords& allowed, std::vector<std::int32_t>& chosen) {
    for (bool changed = true; changed;) {
      if (FLimit.Over()) {
        FCut = true;
        return;
      }
      const bool essential = TakeEssential(open, allowed, chosen);
      const bool columns = DropDominatedColumns(open, allowed);
      const bool rows = DropDominatedRows(open, allowed);
      changed = essential || columns || rows;
    }
  }

  bool TakeEssential(TWords& open, TWords& allowed, std::vector<std::int32_t>& chosen) {
    bool changed = false;
    ForBits(TWords(open), [&](std::size_t row) {
      if (!Test(open, row))
        return;
      std::int32_t only = -1, count = 0;
      for (const std::int32_t c : M.RowColumns[row])
        if (Allowed(allowed, c)) {
          only = c;
          ++count;
        }
      if (count == 1) {
        Take(only, open, allowed, chosen);
        changed = true;
      }
    });
    return changed;
  }

  // A column covering no more open rows than a cheaper (or equal, earlier) one goes.
  bool DropDominatedColumns(const TWords& open, TWords& allowed) {
    bool changed = false;
    std::vector<std::size_t>& size = FSize;
    ForBits(allowed, [&](std::size_t c) { size[c] = CountAnd(M.ColumnRows[c], open); });
    ForBits(TWords(allowed), [&](std::size_t j) {
      if (Late())
        return;
      const TWords& rows = M.ColumnRows[j];
      std::size_t first = 0;
      for (; first < rows.size() && (rows[first] & open[first]) == 0; ++first) {
      }
      bool dominated = size[j] == 0;
      if (!dominated) {
        const std::size_t row = (first << 6) | std::countr_zero(rows[first] & open[first]);
        for (const std::int32_t k : M.RowColumns[row]) {
          const auto kk = static_cast<std::size_t>(k);
          if (kk == j || !Test(allowed, kk) || M.Literals[kk] > M.Literals[j])
            continue;
          if (size[kk] == size[j] && M.Literals[kk] == M.Literals[j] && kk > j)
            continue;
          bool subset = true;
          for (std::size_t w = 0; w < rows.size() && subset; ++w)
            subset = (rows[w] & open[w] & ~M.ColumnRows[kk][w]) == 0;
          if (subset) {
            dominated = true;
            break;
          }
        }
      }
      if (dominated) {
        Clear(allowed, j);
        changed = true;
      }
    });
    return changed;
  }

  // A row whose columns include all columns of another open row is covered
  // whenever that row is, so it leaves the problem.
  bool DropDominatedRows(TWords& open, const TWords& allowed) {
    bool changed = false;
    std::vector<std::uint32_t>& seen = FSeen;
    std::uint32_t& epoch = FSeenEpoch;
    ForBits(TWords(open), [&](std::size_t i) {
      if (Late())
        return;
      ++FEpoch;
      std::size_t own = 0;
      for (const std::int32_t c : M.RowColumns[i])
        if (Allowed(allowed, c)) {
          FStamp[static_cast<std::size_t>(c)] = FEpoch;
          ++own;
        }
      ++epoch;
      bool dominated = false;
      for (const std::int32_t c : M.RowColumns[i]) {
        if (dominated || !Allowed(allowed, c))
          continue;
        ForBits(M.ColumnRows[static_cast<std::size_t>(c)], [&](std::size_t k) {
          if (dominated || k == i || !Test(open, k) || seen[k] == epoch)
            return;
          seen[k] = epoch;
          std::size_t inside = 0;
          bool subset = true;
          for (const std::int32_t d : M.RowColumns[k])
            if (Allowed(allowed, d)) {
              subset = subset && FStamp[static_cast<std::size_t>(d)] == FEpoch;
              ++inside;
            }
          dominated = subset && (inside < own || k < i);
        });
      }
      if (dominated) {
        Clear(open, i);
        changed = true;
      }
    });
    return changed;
  }

  // The open rows split into groups that share no allowed column.
  std::vector<TWords> Blocks(const TWords& open, const TWords& allowed) const {
    std::vector<std::size_t> parent(M.Rows);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    auto root = [&](std::size_t r) {
      while (parent[r] != r)
        r = parent[r] = parent[parent[r]];
      return r;
    };
    ForBits(allowed, [&](std::size_t c) {
      std::size_t first = M.Rows;
      ForBits(M.ColumnRows[c], [&](std::size_t r) {
        if (!Test(open, r))
          return;
        if (first == M.Rows)
          first = root(r);
        else
          parent[root(r)] = first;
      });
    });
    std::vector<TWords> blocks;
    std::vector<std::size_t> blockOf(M.Rows, M.Rows);
    ForBits(open, [&](std::size_t r) {
      const std::size_t top = root(r);
      if (blockOf[top] == M.Rows) {
        blockOf[top] = blocks.size();
        blocks.emplace_back(open.size());
      }
      Set(blocks[blockOf[top]], r);
    });
    return blocks;
  }

  void Record(std::int64_t cost) {
    if (cost < FBest) {
      FBest = cost;
      FBestPath = FPath;
    }
  }

  // Whether the limit is over, looked at every 64 calls: for loops whose
  // steps are too short for a look each.
  bool Late() {
    if (!FCut && (++FTicks & 63) == 0)
      FCut = FLimit.Over();
    return FCut;
  }

  // Each column's open rows are kept up to date as rows get covered, so a
  // pick costs one pass over the columns.
  void Greedy(TWords open, const TWords& allowed) {
    FPath.clear();
    std::vector<std::size_t> gains(M.Columns);
    ForBits(allowed, [&](std::size_t c) { gains[c] = CountAnd(M.ColumnRows[c], open); });
    std::int64_t cost = 0;
    while (Any(open)) {
      std::size_t best = 0, gain = 0;
      ForBits(allowed, [&](std::size_t c) {
        const std::size_t g = gains[c];
        if (g > gain || (g == gain && g > 0 && M.Literals[c] < M.Literals[best])) {
          best = c;
          gain = g;
        }
      });
      FPath.push_back(static_cast<std::int32_t>(best));
      cost += FCost[best];
      for (const std::int32_t r : M.ColumnRowList[best]) {
        const auto row = static_cast<std::size_t>(r);
        if (!Test(open, row))
          continue;
        Clear(open, row);
        for (const std::int32_t c : M.RowColumns[row])
          --gains[static_cast<std::size_t>(c)];
      }
    }
    Record(cost);
    FPath.clear();
  }

  void Search(TWords open, TWords allowed, std::int64_t cost) {
    if (FLimit.Over()) {
      FCut = true;
      return;
    }
    const std::size_t depth = FPath.size();
    std::size_t branchRow = M.Rows;
    for (;;) {
      if (!Force(open, allowed, cost, branchRow)) {
        FPath.resize(depth);
        return;
      }
      if (branchRow == M.Rows) {
        Record(cost);
        FPath.resize(depth);
        return;
      }
      // Row dominance pays only at the root; below, its cost outweighs the rows it saves.
      if (DropDominatedColumns(open, allowed))
        continue;
      bool changed = false;
      if (!Bound(open, allowed, cost, changed)) {
        FPath.resize(depth);
        return;
      }
      if (!changed)
        break;
    }
    Branch(open, allowed, cost, branchRow);
    FPath.resize(depth);
  }

  // At the root of the first stage, where each column costs 1, a bound on
  // the columns of every cover of the block (or, once columns are fixed, of
  // every cover cheaper than the best).
  void NoteRootBound(double bound) {
    if (FAtRoot)
      FRootBound =
          std::max(FRootBound, static_cast<std::size_t>(std::max(0.0, std::ceil(bound - 1e-6))));
  }

  // Every cover cheaper than the best found costs at most FBest - 1.
  bool Hopeless(double bound) const { return bound > static_cast<double>(FBest) - 1 + 1e-3; }

  // Lower bounds on the cost still to pay; false when they show no better
  // cover is below this node. The Lagrangian bound (rows' prices relaxed,
  // improved by subgradient steps from the prices left by the last node) also
  // fixes columns: one whose reduced cost lifts the bound past the best goes,
  // one whose absence would does so is taken.
  bool Bound(TWords& open, TWords& allowed, std::int64_t& cost, bool& changed) {
    std::size_t needed = 0;
    const std::int64_t rows = LowerBound(open, allowed, needed);
    NoteRootBound(static_cast<double>(cost + rows));
    if (Hopeless(static_cast<double>(cost + rows)) || FPath.size() + needed > FTermLimit)
      return false;
    Compact(open, allowed);
    const double room = static_cast<double>(FBest - cost);
    // The first round always counts: its reduced costs are the ones fixing reads.
    double best = -std::numeric_limits<double>::infinity(), step = 1;
    std::size_t stale = 0;
    // The fewest-literals stage searches deep below a close bound, where a
    // few rounds do; the fewest terms, cut by the budget from 12 variables
    // on, gets better covers from the full rounds.
    const bool brief = !FRootNode && FTermLimit != std::numeric_limits<std::size_t>::max();
    const std::size_t rounds = brief ? 30 : 60, stallAt = brief ? 8 : 20;
    for (std::size_t round = 0; round < rounds && stale < stallAt; ++round) {
      const double bound = Lagrangian();
      if (bound > best + 1e-9) {
        best = bound;
        FBestReduced = FReduced;
        FBestTaken = FTaken;
        FBestDisplaced = FDisplaced;
        FBestReplacement = FReplacement;
        stale = 0;
      } else if (++stale % 4 == 0) {
        step /= 2;
      }
      if (Hopeless(static_cast<double>(cost) + best))
        break;
      double norm = 0;
      for (const double g : FGradient)
        norm += g * g;
      if (norm == 0)
        break;
      const double move = step * (room - bound) / norm;
      for (std::size_t i = 0; i < FGradient.size(); ++i)
        FLocalPrice[i] = std::max(0.0, FLocalPrice[i] + move * FGradient[i]);
    }
    NoteRootBound(static_cast<double>(cost) + best);
    // The next node starts from the prices reached here.
    for (std::size_t i = 0; i < FRowList.size(); ++i)
      FPrice[FRowList[i]] = FLocalPrice[i];
    if (Hopeless(static_cast<double>(cost) + best))
      return false;
    Heuristic(cost);
    // The bound holds for the node as it came; columns taken below must not
    // count twice. A column let in displaces the relaxation's dearest pick
    // when the limit is full; one kept out is replaced by the next best.
    const double base = static_cast<double>(cost) + best;
    for (std::size_t i = 0; i < FColumnList.size(); ++i) {
      const std::size_t c = FColumnList[i];
      const double reduced = FBestReduced[i];
      const bool taken = FBestTaken[i] != 0;
      if (!taken && Hopeless(base + reduced - FBestDisplaced)) {
        Clear(allowed, c);
        changed = true;
      } else if (taken && Hopeless(base - reduced + FBestReplacement) &&
                 CountAnd(M.ColumnRows[c], open) != 0) {
        FPath.push_back(static_cast<std::int32_t>(c));
        cost += FCost[c];
        AndNot(open, M.ColumnRows[c]);
        Clear(allowed, c);
        changed = true;
      }
    }
    return true;
  }

  // A cover of the node from its Lagrangian solution: the columns the
  // relaxation takes, the rest greedily, then each column that others make
  // redundant dropped, dearest first.
  void Heuristic(std::int64_t cost) {
    std::vector<std::size_t> order(FColumnList.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return FBestReduced[a] < FBestReduced[b]; });
    std::vector<std::int32_t> covers(FRowList.size());
    std::vector<std::size_t> picked;
    std::size_t left = FRowList.size();
    auto pick = [&](std::size_t i) {
      picked.push_back(i);
      for (std::size_t k = FColumnStart[i]; k < FColumnStart[i + 1]; ++k)
        left -= covers[static_cast<std::size_t>(FColumnRows[k])]++ == 0 ? 1 : 0;
    };
    for (const std::size_t i : order)
      if (FBestTaken[i] != 0)
        pick(i);
    while (left > 0) {
      std::size_t best = 0, gain = 0;
      for (std::size_t i = 0; i < FColumnList.size(); ++i) {
        std::size_t g = 0;
        for (std::size_t k = FColumnStart[i]; k < FColumnStart[i + 1]; ++k)
          g += covers[static_cast<std::size_t>(FColumnRows[k])] == 0 ? 1 : 0;
        if (g > gain || (g == gain && g > 0 && FCost[FColumnList[i]] < FCost[FColumnList[best]])) {
          best = i;
          gain = g;
        }
      }
      pick(best);
    }
    std::stable_sort(picked.begin(), picked.end(), [&](std::size_t a, std::size_t b) {
      return FCost[FColumnList[a]] > FCost[FColumnList[b]];
    });
    std::int64_t total = cost;
    std::vector<std::int32_t> path = FPath;
    for (const std::size_t i : picked) {
      bool redundant = true;
      for (std::size_t k = FColumnStart[i]; k < FColumnStart[i + 1] && redundant; ++k)
        redundant = covers[static_cast<std::size_t>(FColumnRows[k])] > 1;
      if (redundant) {
        for (std::size_t k = FColumnStart[i]; k < FColumnStart[i + 1]; ++k)
          --covers[static_cast<std::size_t>(FColumnRows[k])];
        continue;
      }
      total += FCost[FColumnList[i]];
      path.push_back(static_cast<std::int32_t>(FColumnList[i]));
    }
    if (total < FBest && path.size() <= FTermLimit) {
      FBest = total;
      FBestPath = std::move(path);
    }
  }

  // The node's open rows and allowed columns as a compact list of columns
  // over row positions, so the subgradient rounds stream through memory.
  void Compact(const TWords& open, const TWords& allowed) {
    FRowList.clear();
    FLocalPrice.clear();
    ForBits(open, [&](std::size_t r) {
      FRowPosition[r] = static_cast<std::int32_t>(FRowList.size());
      FRowList.push_back(r);
      FLocalPrice.push_back(FPrice[r]);
    });
    FColumnList.clear();
    FColumnStart.assign(1, 0);
    FColumnRows.clear();
    ForBits(allowed, [&](std::size_t c) {
      for (const std::int32_t r : M.ColumnRowList[c])
        if (Test(open, static_cast<std::size_t>(r)))
          FColumnRows.push_back(FRowPosition[static_cast<std::size_t>(r)]);
      FColumnList.push_back(c);
      FColumnStart.push_back(FColumnRows.size());
    });
    FGradient.resize(FRowList.size());
    FReduced.resize(FColumnList.size());
    FTaken.resize(FColumnList.size());
  }

  // One evaluation of the Lagrangian at the current prices; leaves the
  // reduced costs, the columns taken and the subgradient. A limit on the
  // terms stays in the relaxation: it takes at most that many columns, those
  // of most negative reduced cost, which bounds at least as high as any price
  // on the limit would.
  double Lagrangian() {
    const std::size_t room = FTermLimit == std::numeric_limits<std::size_t>::max()
                                 ? FTermLimit
                                 : FTermLimit - FPath.size();
    double bound = 0;
    for (std::size_t i = 0; i < FLocalPrice.size(); ++i) {
      bound += FLocalPrice[i];
      FGradient[i] = 1;
    }
    FNegative.clear();
    for (std::size_t i = 0; i < FColumnList.size(); ++i) {
      double reduced = static_cast<double>(FCost[FColumnList[i]]);
      for (std::size_t k = FColumnStart[i]; k < FColumnStart[i + 1]; ++k)
        reduced -= FLocalPrice[static_cast<std::size_t>(FColumnRows[k])];
      FReduced[i] = reduced;
      FTaken[i] = 0;
      if (reduced < 0)
        FNegative.push_back(i);
    }
    KeepCheapest(room);
    for (const std::size_t i : FNegative) {
      FTaken[i] = 1;
      bound += FReduced[i];
      for (std::size_t k = FColumnStart[i]; k < FColumnStart[i + 1]; ++k)
        FGradient[static_cast<std::size_t>(FColumnRows[k])] -= 1;
    }
    return bound;
  }

  // Cuts the columns of negative reduced cost down to the room's cheapest,
  // and notes what a change to them would cost: FDisplaced, the dearest one
  // kept when the room is full (a column let in replaces it), FReplacement,
  // the cheapest one cut (it takes the place of one kept out).
  void KeepCheapest(std::size_t room) {
    FDisplaced = 0;
    FReplacement = 0;
    const auto byReduced = [&](std::size_t a, std::size_t b) { return FReduced[a] < FReduced[b]; };
    if (FNegative.size() > room) {
      std::nth_element(FNegative.begin(), FNegative.begin() + static_cast<std::ptrdiff_t>(room),
                       FNegative.end(), byReduced);
      FReplacement = FReduced[FNegative[room]];
      FNegative.resize(room);
    }
    if (FNegative.size() == room)
      FDisplaced = room == 0
                       ? -std::numeric_limits<double>::infinity()
                       : FReduced[*std::max_element(FNegative.begin(), FNegative.end(), byReduced)];
  }

  // Takes the columns of rows that have only one; false when a row has none.
  // Leaves in branchRow the open row with fewest columns (M.Rows when none).
  bool Force(TWords& open, TWords& allowed, std::int64_t& cost, std::size_t& branchRow) {
    for (bool forced = true; forced;) {
      forced = false;
      branchRow = M.Rows;
      std::size_t fewest = std::numeric_limits<std::size_t>::max();
      FOrder.clear();
      bool dead = false;
      ForBits(TWords(open), [&](std::size_t row) {
        if (dead || !Test(open, row))
          return;
        std::size_t count = 0;
        std::int32_t only = -1;
        for (const std::int32_t c : M.RowColumns[row])
          if (Allowed(allowed, c)) {
            ++count;
            only = c;
          }
        if (count == 0) {
          dead = true;
        } else if (count == 1) {
          FPath.push_back(only);
          cost += FCost[static_cast<std::size_t>(only)];
          AndNot(open, M.ColumnRows[static_cast<std::size_t>(only)]);
          forced = true;
        } else {
          FOrder.emplace_back(count, row);
          if (count < fewest) {
            fewest = count;
            branchRow = row;
          }
        }
      });
      if (dead || cost >= FBest || FPath.size() > FTermLimit)
        return false;
    }
    return true;
  }

  // The rows picked greedily so that no two share a column each need a
  // column of their own.
  std::int64_t LowerBound(const TWords& open, const TWords& allowed, std::size_t& rows) {
    rows = 0;
    std::sort(FOrder.begin(), FOrder.end());
    ++FEpoch;
    std::int64_t bound = 0;
    for (const auto& [count, row] : FOrder) {
      if (!Test(open, row))
        continue;
      bool free = true;
      std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
      for (const std::int32_t c : M.RowColumns[row])
        if (Allowed(allowed, c)) {
          free = free && FStamp[static_cast<std::size_t>(c)] != FEpoch;
          cheapest = std::min(cheapest, FCost[static_cast<std::size_t>(c)]);
        }
      if (!free)
        continue;
      bound += cheapest;
      ++rows;
      for (const std::int32_t c : M.RowColumns[row])
        FStamp[static_cast<std::size_t>(c)] = FEpoch;
    }
    return bound;
  }

  // Tries the row's columns in the order of their reduced costs at this
  // node: the Lagrangian's favourites first, each excluded from later tries.
  void Branch(const TWords& open, TWords allowed, std::int64_t cost, std::size_t row) {
    for (std::size_t i = 0; i < FColumnList.size(); ++i)
      FReducedOf[FColumnList[i]] = FBestReduced[i];
    std::vector<std::pair<double, std::int32_t>> columns;
    for (const std::int32_t c : M.RowColumns[row])
      if (Allowed(allowed, c))
        columns.emplace_back(FReducedOf[static_cast<std::size_t>(c)], c);
    std::sort(columns.begin(), columns.end());
    FAtRoot = false;
    FRootNode = false;
    const std::size_t depth = FPath.size();
    for (const auto& [key, c] : columns) {
      const auto cc = static_cast<std::size_t>(c);
      if (FCut)
        break;
      if (cost + FCost[cc] >= FBest)
        continue;
      TWords rest = open;
      AndNot(rest, M.ColumnRows[cc]);
      Clear(allowed, cc);
      FPath.push_back(c);
      Search(std::move(rest), allowed, cost + FCost[cc]);
      FPath.resize(depth);
    }
  }

  const TCoverMatrix& M;
  TLimit& FLimit;
  std::vector<std::uint32_t> FStamp;
  std::uint32_t FEpoch = 0;
  std::vector<std::size_t> FSize;
  std::vector<std::uint32_t> FSeen;
  std::vector<double> FReducedOf;
  std::vector<double> FPrice, FLocalPrice, FGradient, FReduced, FBestReduced;
  std::vector<std::size_t> FNegative;
  std::vector<char> FTaken, FBestTaken;
  double FDisplaced = 0, FReplacement = 0, FBestDisplaced = 0, FBestReplacement = 0;
  std::vector<std::size_t> FRowList, FColumnList, FColumnStart;
  std::vector<std::int32_t> FRowPosition, FColumnRows;
  std::uint32_t FSeenEpoch = 0;
  std::vector<std::pair<std::size_t, std::size_t>> FOrder;
  std::vector<std::int32_t> FPath, FBestPath;
  std::int64_t FBest = 0;
  bool FCut = false;
  std::uint32_t FTicks = 0;
  bool FAtRoot = false;
  bool FRootNode = false; // the node searched first, in either stage
  std::size_t FRootBound = 0;
  std::vector<std::int64_t> FCost;
  std::size_t FTermLimit = 0;
};

} // namespace

TCoverSolution SolveCover(const TCoverMatrix& matrix, TLimit& limit) {
  return TCoverSolver(matrix, limit).Solve();
}

} // namespace qd
