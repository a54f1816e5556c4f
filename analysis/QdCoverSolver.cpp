// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdCoverSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <queue>
#include <tuple>

#include "analysis/QdLpCover.h"
#include "analysis/QdSubgradient.h"

namespace qd {

namespace {

// Past this many rows a block's fewest-terms search seldom ends within the
// budget; long subgradient rounds at its root, cheap beside the search,
// raise the bound it reports by about 2 % and fix more columns.
constexpr std::size_t LongRootRows = 1000;
// A stage that searches past this many nodes hands its block over to the
// branch and bound on the linear relaxation (QdLpCover), whose exact bounds
// need ten to a hundred times fewer nodes on a gap of several units, but
// cost more each. Only up to MaxLpRows rows (blocks of 11 variables): its
// basis inverse is dense (10 MB there), and at 12 variables its first
// relaxation alone takes most of the budget. At 11 variables it proves 8 of
// 20 forms instead of 5, with bounds 1 % closer, for 3 terms more in all.
constexpr std::size_t StallNodes = 50;
constexpr std::size_t MaxLpRows = 1100;

// The cheapest cover: essential columns and row and column dominance shrink
// the matrix to its cyclic core, which splits into independent blocks. Each
// block is solved twice by branch and bound, first for the fewest terms, then
// for the fewest literals with that many terms, starting from a greedy cover.
// The second stage searches in passes under a rising floor on the literals,
// and improves each cover it meets by local swaps.
// A node takes forced columns, drops dominated ones, bounds by rows that share
// no column and by a Lagrangian relaxation (which also fixes columns and
// suggests covers), and branches on a row with few columns whose columns
// the relaxation finds dearest. Each node starts its subgradient rounds from
// the prices its parent reached.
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
    const std::vector<TWords> blocks = Blocks(open, allowed);
    const std::vector<TWords> blockColumns = ColumnsOfBlocks(blocks, open, allowed);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      const TWords& block = blocks[b];
      const TWords& columns = blockColumns[b];
      // First the fewest terms, then the fewest literals with that many terms.
      Stage(std::vector<std::int64_t>(M.Columns, 1), std::numeric_limits<std::size_t>::max());
      FBest = std::numeric_limits<std::int64_t>::max();
      FBlock = &block;
      FBlockColumns = &columns;
      Greedy(block, columns);
      Run(block, columns);
      atLeast += FCut ? std::min(static_cast<std::size_t>(FRootBound), FBestPath.size())
                      : FBestPath.size();
      if (!FCut) {
        Stage(M.Literals, FBestPath.size());
        Adopt(FBestPath);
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

  // The cheapest cover of the block, from the best one found so far. After
  // long subgradient rounds at the root, each pass looks only for covers
  // that cost at most a floor, which starts at the root's bound: a pass that
  // finds none raises the floor, the first that finds one ends the search
  // with it. A pass prunes against its floor, not against the best cover so
  // far, which the search would improve only late: its tree is the one that
  // proves the optimum, and the passes below it are smaller still.
  void Run(const TWords& block, const TWords& columns) {
    FFloor = 0;
    FRootBound = 0;
    FStalled = false;
    FStageStart = FNodes;
    FLpFits = CountAnd(block, block) <= MaxLpRows;
    if (FLimit.Over()) {
      FCut = true;
      return;
    }
    if (!Counted()) {
      if (CountAnd(block, block) > LongRootRows) {
        RootRounds(block, columns);
        if (Ended())
          return;
      }
      SearchFromRoot(block, columns);
      if (FStalled)
        SolveByRelaxation(block, columns);
      return;
    }
    RootRounds(block, columns);
    std::vector<std::int32_t> best = FBestPath;
    std::int64_t bestCost = FBest;
    while (!FCut && !FStalled && FFloor < bestCost) {
      FBest = FFloor + 1;
      FBestPath.clear();
      const std::int64_t floor = FFloor;
      SearchFromRoot(block, columns);
      // A block has open rows, so every cover of it has a column.
      if (!FBestPath.empty()) {
        best = FBestPath;
        bestCost = FBest;
        break;
      }
      if (!FCut && !FStalled)
        FFloor = std::max(FFloor, floor + 1);
    }
    FBest = bestCost;
    FBestPath = std::move(best);
    if (FStalled && FBest > FFloor)
      SolveByRelaxation(block, columns);
  }

  // The block as a sparse matrix for the branch and bound on the linear
  // relaxation, which takes over when this search stalls, from its best cover.
  void SolveByRelaxation(const TWords& block, const TWords& columns) {
    FStalled = false;
    std::vector<std::int32_t> local(M.Rows, -1);
    TSparseMatrix matrix;
    ForBits(block, [&](std::size_t r) { local[r] = static_cast<std::int32_t>(matrix.RowCount++); });
    std::vector<std::int32_t> global, position(M.Columns, -1);
    std::vector<std::int64_t> cost;
    ForBits(columns, [&](std::size_t c) {
      for (const std::int32_t r : M.ColumnRowList[c])
        if (local[static_cast<std::size_t>(r)] >= 0)
          matrix.Rows.push_back(static_cast<std::uint32_t>(local[static_cast<std::size_t>(r)]));
      position[c] = static_cast<std::int32_t>(global.size());
      global.push_back(static_cast<std::int32_t>(c));
      cost.push_back(FCost[c]);
      matrix.Start.push_back(matrix.Rows.size());
    });
    std::vector<std::uint32_t> incumbent;
    for (const std::int32_t c : FBestPath) {
      if (position[static_cast<std::size_t>(c)] < 0) {
        FCut = true; // not a cover of the block alone: nothing is proved
        return;
      }
      incumbent.push_back(static_cast<std::uint32_t>(position[static_cast<std::size_t>(c)]));
    }
    std::optional<std::size_t> count;
    if (Counted())
      count = FTermLimit;
    const TLpCover found = LpCover(matrix, cost, count, std::move(incumbent), FLimit);
    FBestPath.clear();
    for (const std::uint32_t c : found.Columns)
      FBestPath.push_back(global[c]);
    FBest = CostOf(FBestPath);
    if (!found.Proved) {
      FCut = true;
      FRootBound = std::max(FRootBound, found.CostAtLeast);
    }
  }

  void SearchFromRoot(const TWords& block, const TWords& columns) {
    FRootFirst = true;
    FRootNode = true;
    Search(block, columns, 0);
  }

  // The root alone, with long subgradient rounds: its bound, prices for
  // the search, and perhaps a cheaper cover.
  void RootRounds(const TWords& block, const TWords& columns) {
    FRootOnly = true;
    SearchFromRoot(block, columns);
    FRootOnly = false;
  }

  // A cover at the floor is the cheapest there is.
  bool Ended() const { return FCut || FStalled || FBest <= FFloor; }

  // The fewest-literals stage, where the limit on the terms is their least.
  bool Counted() const { return FTermLimit != std::numeric_limits<std::size_t>::max(); }

  std::int64_t CostOf(const std::vector<std::int32_t>& cover) const {
    std::int64_t cost = 0;
    for (const std::int32_t c : cover)
      cost += FCost[static_cast<std::size_t>(c)];
    return cost;
  }

  // A cover cheaper than the best becomes the best, polished first in the
  // fewest-literals stage.
  void Adopt(std::vector<std::int32_t> cover) {
    if (Counted())
      Polish(cover);
    FBest = CostOf(cover);
    FBestPath = std::move(cover);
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

  // The allowed columns of each block: those of its rows, all of which lie
  // in the block of any one of them. Found by one row each, as a count of
  // each column's rows in every block had cost a tenth of a second at 16
  // variables, deaf to a stop, when the core splits into many blocks.
  std::vector<TWords> ColumnsOfBlocks(const std::vector<TWords>& blocks, const TWords& open,
                                      const TWords& allowed) const {
    std::vector<std::size_t> blockOf(M.Rows);
    for (std::size_t b = 0; b < blocks.size(); ++b)
      ForBits(blocks[b], [&](std::size_t r) { blockOf[r] = b; });
    std::vector<TWords> columns(blocks.size(), TWords(allowed.size()));
    ForBits(allowed, [&](std::size_t c) {
      const TWords& rows = M.ColumnRows[c];
      for (std::size_t w = 0; w < rows.size(); ++w)
        if (const std::uint64_t mine = rows[w] & open[w]) {
          Set(columns[blockOf[(w << 6) | static_cast<std::size_t>(std::countr_zero(mine))]], c);
          return;
        }
    });
    return columns;
  }

  void Record(std::int64_t cost) {
    if (cost < FBest)
      Adopt(FPath);
  }

  // Local moves on a complete cover of the block, each one cheaper and never
  // with more columns: a column whose rows all have another goes; the rows
  // only one column covers move to a cheaper column; two columns that share
  // rows give way to two cheaper ones (or one). The search's covers are
  // minimal in terms long before they are in literals: these moves find the
  // cheap covers that the bound then has to meet, early.
  void Polish(std::vector<std::int32_t>& cover) {
    FCoverCount.assign(M.Rows, 0);
    FInCover.assign(M.Columns, 0);
    for (const std::int32_t c : cover)
      Count(c, 1);
    for (bool improved = true; improved && !Late();) {
      improved = false;
      for (std::size_t i = 0; i < cover.size(); ++i) {
        const std::int32_t c = cover[i];
        OwnRows(c, -1);
        if (FOwn.empty()) {
          Count(c, -1);
          cover.erase(cover.begin() + static_cast<std::ptrdiff_t>(i--));
          improved = true;
          continue;
        }
        std::int32_t best = c;
        for (const std::int32_t d : M.RowColumns[static_cast<std::size_t>(FOwn[0])])
          if (Usable(d) &&
              FCost[static_cast<std::size_t>(d)] < FCost[static_cast<std::size_t>(best)] &&
              CoversAll(d, FOwn))
            best = d;
        if (best != c) {
          Count(c, -1);
          Count(best, 1);
          cover[i] = best;
          improved = true;
        }
      }
      for (std::size_t i = 0; i < cover.size() && !improved; ++i)
        for (const std::int32_t r : M.ColumnRowList[static_cast<std::size_t>(cover[i])]) {
          const auto row = static_cast<std::size_t>(r);
          if (!Test(*FBlock, row) || FCoverCount[row] != 2)
            continue;
          std::int32_t other = -1;
          for (const std::int32_t d : M.RowColumns[row])
            if (d != cover[i] && FInCover[static_cast<std::size_t>(d)])
              other = d;
          if (other > cover[i] && SwapPair(cover, cover[i], other)) {
            improved = true;
            break;
          }
        }
    }
  }

  // Two columns of the cover replaced by at most two cheaper ones that
  // cover the rows no other column of the cover does.
  bool SwapPair(std::vector<std::int32_t>& cover, std::int32_t a, std::int32_t b) {
    OwnRows(a, b);
    const std::int64_t cost =
        FCost[static_cast<std::size_t>(a)] + FCost[static_cast<std::size_t>(b)];
    for (const std::int32_t d : M.RowColumns[static_cast<std::size_t>(FOwn[0])]) {
      if (!Usable(d) || FCost[static_cast<std::size_t>(d)] >= cost)
        continue;
      FRest.clear();
      for (const std::int32_t r : FOwn)
        if (!Test(M.ColumnRows[static_cast<std::size_t>(d)], static_cast<std::size_t>(r)))
          FRest.push_back(r);
      std::int32_t second = -1;
      if (!FRest.empty())
        for (const std::int32_t e : M.RowColumns[static_cast<std::size_t>(FRest[0])])
          if (e != d && Usable(e) &&
              FCost[static_cast<std::size_t>(d)] + FCost[static_cast<std::size_t>(e)] < cost &&
              CoversAll(e, FRest)) {
            second = e;
            break;
          }
      if (!FRest.empty() && second < 0)
        continue;
      Count(a, -1);
      Count(b, -1);
      Count(d, 1);
      std::erase(cover, b);
      *std::find(cover.begin(), cover.end(), a) = d;
      if (second >= 0) {
        Count(second, 1);
        cover.push_back(second);
      }
      return true;
    }
    return false;
  }

  // Adds a column to the cover being polished (delta 1) or takes it out (-1).
  void Count(std::int32_t c, std::int32_t delta) {
    FInCover[static_cast<std::size_t>(c)] = delta > 0 ? 1 : 0;
    for (const std::int32_t r : M.ColumnRowList[static_cast<std::size_t>(c)])
      if (Test(*FBlock, static_cast<std::size_t>(r)))
        FCoverCount[static_cast<std::size_t>(r)] += delta;
  }

  bool Usable(std::int32_t c) const {
    return Test(*FBlockColumns, static_cast<std::size_t>(c)) &&
           !FInCover[static_cast<std::size_t>(c)];
  }

  bool CoversAll(std::int32_t c, const std::vector<std::int32_t>& rows) const {
    return std::all_of(rows.begin(), rows.end(), [&](std::int32_t r) {
      return Test(M.ColumnRows[static_cast<std::size_t>(c)], static_cast<std::size_t>(r));
    });
  }

  // Into FOwn, the block's rows that columns a and b (b < 0: a alone) cover
  // and no other column of the cover does.
  void OwnRows(std::int32_t a, std::int32_t b) {
    FOwn.clear();
    const auto covers = [&](std::int32_t c, std::size_t row) {
      return c >= 0 && Test(M.ColumnRows[static_cast<std::size_t>(c)], row);
    };
    for (const std::int32_t c : {a, b}) {
      if (c < 0)
        continue;
      for (const std::int32_t r : M.ColumnRowList[static_cast<std::size_t>(c)]) {
        const auto row = static_cast<std::size_t>(r);
        if (!Test(*FBlock, row) || (c == b && covers(a, row)))
          continue;
        const std::int32_t inside = (covers(a, row) ? 1 : 0) + (covers(b, row) ? 1 : 0);
        if (FCoverCount[row] == inside)
          FOwn.push_back(r);
      }
    }
  }

  // Whether the limit is over, looked at every 64 calls: for loops whose
  // steps are too short for a look each.
  bool Late() {
    if (!FCut && (++FTicks & 63) == 0)
      FCut = FLimit.Over();
    return FCut;
  }

  // Each column's open rows are kept up to date as rows get covered, and a
  // heap holds the columns by their open rows (more first), then literals
  // (fewer first), then number; the gains only fall, so an entry whose gain
  // has fallen goes back with its new one. A pass over the columns for each
  // pick had cost a 16-variable block a tenth of a second, deaf to a stop.
  void Greedy(TWords open, const TWords& allowed) {
    FPath.clear();
    std::vector<std::size_t> gains(M.Columns);
    using TEntry = std::tuple<std::size_t, std::int64_t, std::int64_t>; // gain, -literals, -column
    std::priority_queue<TEntry> heap;
    const auto entry = [&](std::size_t c) {
      return TEntry{gains[c], -M.Literals[c], -static_cast<std::int64_t>(c)};
    };
    ForBits(allowed, [&](std::size_t c) {
      gains[c] = CountAnd(M.ColumnRows[c], open);
      if (gains[c] > 0)
        heap.push(entry(c));
    });
    std::int64_t cost = 0;
    while (Any(open)) {
      std::size_t best = 0;
      // Every open row of a block has an allowed column, so the heap holds one.
      for (;;) {
        const auto [gain, literals, column] = heap.top();
        heap.pop();
        best = static_cast<std::size_t>(-column);
        if (gain == gains[best])
          break;
        if (gains[best] > 0)
          heap.push(entry(best));
      }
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
    if (++FNodes - FStageStart > StallNodes && FLpFits) {
      FStalled = true;
      return;
    }
    if (FLimit.Over()) {
      FCut = true;
      return;
    }
    if (Ended())
      return;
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
      if (!Bound(open, allowed, cost, changed) || FRootOnly) {
        FPath.resize(depth);
        return;
      }
      if (!changed)
        break;
    }
    Branch(open, allowed, cost);
    FPath.resize(depth);
  }

  // The first bound at a root, before any column is fixed against the best
  // cover, holds for every cover of the block.
  // Later bounds at the root hold for the covers cheaper than the best.
  void NoteRootBound(double bound) {
    if (!std::isfinite(bound))
      return;
    const auto rounded = static_cast<std::int64_t>(std::ceil(bound - 1e-6));
    if (FRootFirst)
      FFloor = std::max(FFloor, rounded);
    if (FRootNode)
      FRootBound = std::max(FRootBound, rounded);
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
    if (Hopeless(static_cast<double>(cost + rows)) || FPath.size() + needed > FTermLimit) {
      FRootFirst = false;
      return false;
    }
    Compact(open, allowed);
    // The steps aim a little above the best cover in the fewest-literals
    // stage: aimed at it exactly, they shrink to nothing on a close bound.
    const bool counted = Counted();
    const double room =
        static_cast<double>(FBest - cost) + (counted ? 0.003 * static_cast<double>(FBest) : 0);
    // The first round always counts: its reduced costs are the ones fixing reads.
    double best = -std::numeric_limits<double>::infinity(), step = 1;
    std::size_t stale = 0;
    // The fewest-literals stage searches deep below a close bound, where a
    // few rounds do; the fewest terms, cut by the budget from 12 variables
    // on, gets better covers from the full rounds.
    const bool brief = !FRootNode && counted;
    const std::size_t rounds = FRootOnly ? (counted ? 400 : 3000) : brief ? 30 : 60;
    const std::size_t stallAt = FRootOnly ? (counted ? 60 : 200) : brief ? 8 : 20;
    for (std::size_t round = 0; round < rounds && stale < stallAt; ++round) {
      // The long rounds look at the limit as they go, every round at a stop:
      // on a large block sixty rounds take a tenth of a second.
      if ((FRootOnly && round % 16 == 15 && FLimit.Over()) || (round > 0 && FLimit.Stopped())) {
        FCut = true;
        break;
      }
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
      if (!StepPrices(FLocalPrice, FGradient, step, room, bound))
        break;
    }
    NoteRootBound(static_cast<double>(cost) + best);
    FRootFirst = false;
    // The next node starts from the prices reached here.
    for (std::size_t i = 0; i < FRowList.size(); ++i)
      FPrice[FRowList[i]] = FLocalPrice[i];
    if (Hopeless(static_cast<double>(cost) + best))
      return false;
    // Below the root of the fewest-literals stage a cover from the
    // relaxation seldom has few enough terms; one node in eight tries.
    if (!counted || (FNodes & 7) == 0)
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
    // With the count exact the relaxation also takes columns of positive
    // reduced cost to make it up; those are left to the greedy part.
    for (const std::size_t i : order)
      if (FBestTaken[i] != 0 && FBestReduced[i] < 0)
        pick(i);
    while (left > 0) {
      if (FLimit.Stopped())
        return; // a cover half made is none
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
    if (total < FBest && path.size() <= FTermLimit)
      Adopt(std::move(path));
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
  // terms stays in the relaxation. It is the fewest terms of any cover, so
  // the node's covers take exactly the room left: the relaxation takes that
  // many columns, those of least reduced cost even where it is positive,
  // which bounds at least as high as any price on the limit would.
  double Lagrangian() {
    const bool counted = Counted();
    const std::size_t room = counted ? FTermLimit - FPath.size() : FTermLimit;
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
      if (reduced < 0 || counted)
        FNegative.push_back(i);
    }
    // Too few columns left to make up the count: no cover below this node.
    if (counted && FNegative.size() < room)
      return std::numeric_limits<double>::infinity();
    KeepCheapest(room, counted);
    for (const std::size_t i : FNegative) {
      FTaken[i] = 1;
      bound += FReduced[i];
      for (std::size_t k = FColumnStart[i]; k < FColumnStart[i + 1]; ++k)
        FGradient[static_cast<std::size_t>(FColumnRows[k])] -= 1;
    }
    return bound;
  }

  // Cuts the candidate columns down to the room's cheapest, and notes what a
  // change to them would cost: FDisplaced, the dearest one kept when the room
  // is full (a column let in replaces it), FReplacement, the cheapest one cut
  // (it takes the place of one kept out; with the count exact, none left to
  // take it makes that impossible).
  void KeepCheapest(std::size_t room, bool counted) {
    FDisplaced = 0;
    FReplacement = counted ? std::numeric_limits<double>::infinity() : 0;
    if (FNegative.size() > room) {
      const auto [threshold, displaced] = Select(room);
      FReplacement = threshold;
      FDisplaced = displaced;
      // Below the threshold every column stays; ties fill what room is left.
      std::size_t kept = 0;
      FTies.clear();
      for (const std::size_t i : FNegative)
        if (FReduced[i] < threshold)
          FNegative[kept++] = i;
        else if (FReduced[i] == threshold)
          FTies.push_back(i);
      FNegative.resize(kept);
      for (std::size_t t = 0; FNegative.size() < room; ++t)
        FNegative.push_back(FTies[t]);
      return;
    }
    if (FNegative.size() == room) {
      FDisplaced = -std::numeric_limits<double>::infinity();
      for (const std::size_t i : FNegative)
        FDisplaced = std::max(FDisplaced, FReduced[i]);
    }
  }

  // Of the candidates' reduced costs, the one with room others below it and
  // the dearest of those room (minus infinity when room is 0). The prices
  // move little from one round to the next, so the selection first looks in
  // a band around the last threshold and orders only that, on a copy of the
  // costs, which it reads far faster than through the indices.
  std::pair<double, double> Select(std::size_t room) {
    constexpr double none = -std::numeric_limits<double>::infinity();
    if (FBand > 0) {
      const double low = FLastThreshold - FBand, high = FLastThreshold + FBand;
      std::size_t below = 0;
      double dearestBelow = none;
      FCutCosts.clear();
      for (const std::size_t i : FNegative) {
        const double v = FReduced[i];
        if (v < low) {
          ++below;
          dearestBelow = std::max(dearestBelow, v);
        } else if (v <= high) {
          FCutCosts.push_back(v);
        }
      }
      if (below <= room && room < below + FCutCosts.size()) {
        const auto at = FCutCosts.begin() + static_cast<std::ptrdiff_t>(room - below);
        std::nth_element(FCutCosts.begin(), at, FCutCosts.end());
        const double displaced =
            at == FCutCosts.begin()
                ? dearestBelow
                : std::max(dearestBelow, *std::max_element(FCutCosts.begin(), at));
        if (FCutCosts.size() > 64)
          FBand /= 2;
        return {FLastThreshold = *at, displaced};
      }
    }
    FBand = FBand > 0 ? FBand * 2 : 1;
    FCutCosts.clear();
    for (const std::size_t i : FNegative)
      FCutCosts.push_back(FReduced[i]);
    const auto at = FCutCosts.begin() + static_cast<std::ptrdiff_t>(room);
    std::nth_element(FCutCosts.begin(), at, FCutCosts.end());
    const double displaced = room == 0 ? none : *std::max_element(FCutCosts.begin(), at);
    return {FLastThreshold = *at, displaced};
  }

  // Takes the columns of rows that have only one; false when a row has none.
  // Leaves in branchRow an open row with fewest columns (M.Rows when none),
  // and in FOrder every open row with its count of columns.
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

  // Of the open rows with at most BranchSpread columns more than the
  // fewest, the one whose columns have the highest mean reduced cost: each
  // child takes one of them, so each child's bound rises the most. Among
  // rows of fewest columns alone, the first one found would do, but cost
  // a 10-variable search up to ten times more nodes. Reads FOrder, sorted
  // by the count of columns.
  std::size_t BranchRow(const TWords& allowed) const {
    constexpr std::size_t BranchSpread = 2;
    std::size_t row = M.Rows;
    double best = -std::numeric_limits<double>::infinity();
    for (const auto& [count, r] : FOrder) {
      if (count > FOrder.front().first + BranchSpread)
        break;
      double sum = 0;
      for (const std::int32_t c : M.RowColumns[r])
        if (Allowed(allowed, c))
          sum += FReducedOf[static_cast<std::size_t>(c)];
      if (const double mean = sum / static_cast<double>(count); mean > best) {
        best = mean;
        row = r;
      }
    }
    return row;
  }

  // Tries the branch row's columns in the order of their reduced costs at
  // this node: the Lagrangian's favourites first, each excluded from later
  // tries.
  void Branch(const TWords& open, TWords allowed, std::int64_t cost) {
    for (std::size_t i = 0; i < FColumnList.size(); ++i)
      FReducedOf[FColumnList[i]] = FBestReduced[i];
    const std::size_t row = BranchRow(allowed);
    std::vector<std::pair<double, std::int32_t>> columns;
    for (const std::int32_t c : M.RowColumns[row])
      if (Allowed(allowed, c))
        columns.emplace_back(FReducedOf[static_cast<std::size_t>(c)], c);
    std::sort(columns.begin(), columns.end());
    FRootNode = false;
    const std::size_t depth = FPath.size();
    for (const auto& [key, c] : columns) {
      const auto cc = static_cast<std::size_t>(c);
      if (Ended())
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
  std::vector<double> FCutCosts;
  std::vector<std::size_t> FTies;
  double FLastThreshold = 0, FBand = 0; // where the last selection cut, and the band it looks in
  // The cover being polished: how many of its columns cover each row, which
  // columns it holds, and the rows of a move.
  const TWords* FBlock = nullptr;
  const TWords* FBlockColumns = nullptr;
  std::vector<std::int32_t> FCoverCount, FOwn, FRest;
  std::vector<char> FInCover;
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
  bool FRootNode = false;      // the node searched first, in either stage
  bool FRootOnly = false;      // the long rounds at the root, before the passes
  bool FRootFirst = false;     // the root's first bound is still to come
  std::int64_t FFloor = 0;     // no cover of the block costs less
  std::int64_t FRootBound = 0; // nor any cheaper than the best, by the root's bounds

  std::vector<std::int64_t> FCost;
  std::size_t FTermLimit = 0;
  std::size_t FNodes = 0; // nodes searched, which spaces out the heuristic
  std::size_t FStageStart = 0;
  bool FLpFits = false;  // the block is small enough for the relaxation's search
  bool FStalled = false; // past StallNodes; the relaxation's search takes over
};

} // namespace

TCoverSolution SolveCover(const TCoverMatrix& matrix, TLimit& limit) {
  return TCoverSolver(matrix, limit).Solve();
}

} // namespace qd
