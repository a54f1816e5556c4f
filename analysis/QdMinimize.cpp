// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdMinimize.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
#include <optional>

namespace qd {

namespace {

using TClock = std::chrono::steady_clock;
using TWords = std::vector<std::uint64_t>;

// Rows of a 64-row word whose row-number bit p is 0.
constexpr std::uint64_t LowZero[6] = {0x5555555555555555ull, 0x3333333333333333ull,
                                      0x0F0F0F0F0F0F0F0Full, 0x00FF00FF00FF00FFull,
                                      0x0000FFFF0000FFFFull, 0x00000000FFFFFFFFull};

// Past this many variables the primes are not even tried: their enumeration
// costs about 3^n bit operations.
constexpr std::int32_t MaxPrimeVariables = 20;
// The covering problem is built only when its bit matrix stays this small.
constexpr std::uint64_t MaxMatrixWords = std::uint64_t{1} << 24;
constexpr std::size_t MaxPrimes = 400000;

std::size_t WordCount(std::int32_t variables) {
  return variables > 6 ? std::size_t{1} << (variables - 6) : 1;
}

// Words between two looks at the limit in a pass over a table.
constexpr std::size_t CheckWords = std::size_t{1} << 16;

// Of the progress of work against a budget, the share that the budget's time
// takes; a cover grown from the rows once it is out has the rest.
constexpr double BudgetShare = 0.9;

// The end of the work: the caller's stop flag, and a time budget when there
// is one. Work against a budget reports the share of it spent as progress.
class TLimit {
public:
  TLimit(const TWorkControl& control, std::optional<std::chrono::milliseconds> budget)
      : FControl(control), FStart(TClock::now()), FBudget(budget) {}

  bool Over() {
    if (FOver)
      return true;
    FOver = FControl.Stopped();
    if (!FOver && FBudget) {
      const std::chrono::duration<double> spent = TClock::now() - FStart;
      FOver = spent >= *FBudget;
      Report(BudgetShare * (FOver ? 1 : spent / *FBudget));
    }
    return FOver;
  }
  bool Stopped() const { return FControl.Stopped(); }
  TWorkControl StopOnly() const { return {FControl.Stop, {}}; }
  void Report(double fraction) const {
    if (FControl.Progress)
      FControl.Progress(fraction);
  }

private:
  const TWorkControl& FControl;
  TClock::time_point FStart;
  std::optional<std::chrono::milliseconds> FBudget;
  bool FOver = false;
};

// At the rows whose bit p (< 6) is 0: the row's bit AND its partner's.
std::uint64_t PairAnd(std::uint64_t x, std::int32_t p) { return x & (x >> (1 << p)) & LowZero[p]; }

// Packs the bits at rows whose bit p (< 6) is 0 into the low 32 bits, in order.
std::uint64_t GatherLow(std::uint64_t t, std::int32_t p) {
  for (std::int32_t j = p; j < 5; ++j)
    t = (t | (t >> (1 << j))) & LowZero[j + 1];
  return t;
}

// Enumerates the cubes that are implicants by the sets D of variables they
// leave out. For each D the implicants form a function of the other
// variables: A_D(r) says the cube through r free in D lies inside f. Then
// A_{D+v} is A_D AND its copy with v flipped, with v dropped from the rows, and
// a cube is prime when no A_{D+v} holds on it. The sets are walked depth first,
// each grown only by variables above its highest, so the memory is about three
// tables and every set with an implicant is visited once.
class TPrimeFinder {
public:
  TPrimeFinder(const TTruthVector& f, TLimit& limit, std::size_t maxPrimes)
      : F(f), N(f.VariableCount), FLimit(limit), FMaxPrimes(maxPrimes),
        FLevels(static_cast<std::size_t>(N) + 1) {}

  // False when the limit or the prime count cut the enumeration short.
  bool Run() {
    const TWorkControl stop = FLimit.StopOnly();
    bool taken = AssignZeros(FNonPrime, WordCount(N), stop);
    for (std::int32_t depth = 1; depth <= N && taken; ++depth)
      taken = AssignZeros(FLevels[static_cast<std::size_t>(depth)], WordCount(N - depth), stop);
    if (taken)
      Visit(F.Words.data(), N, 0, 0);
    return taken && !FCut;
  }

  TCubes Primes;

private:
  void Visit(const std::uint64_t* x, std::int32_t m, std::uint32_t dropped, std::int32_t firstP) {
    if (Cut())
      return;
    std::fill_n(FNonPrime.begin(), WordCount(m), 0);
    // A pass over a large table takes milliseconds: the limit is looked at
    // after each.
    for (std::int32_t p = 0; p < m; ++p) {
      MarkPairs(x, m, p);
      if (Cut())
        return;
    }
    Emit(x, m, dropped);
    if (m == 0)
      return; // no variable left to drop
    std::uint64_t* child = FLevels[static_cast<std::size_t>(N - m + 1)].data();
    const std::int32_t droppedCount = std::popcount(dropped);
    for (std::int32_t p = firstP; p < m && !Cut(); ++p)
      if (Child(x, m, p, child))
        Visit(child, m - 1, dropped | (std::uint32_t{1} << (p + droppedCount)), p);
  }

  // Whether the limit or the prime count ended the enumeration.
  bool Cut() {
    FCut = FCut || FLimit.Over() || Primes.size() > FMaxPrimes;
    return FCut;
  }

  // Marks both rows of every pair along p that are in an implicant.
  void MarkPairs(const std::uint64_t* x, std::int32_t m, std::int32_t p) {
    const std::size_t words = WordCount(m);
    if (p < 6) {
      for (std::size_t w = 0; w < words; ++w) {
        const std::uint64_t t = PairAnd(x[w], p);
        FNonPrime[w] |= t | (t << (1 << p));
      }
      return;
    }
    const std::size_t half = std::size_t{1} << (p - 6);
    for (std::size_t base = 0; base < words; base += 2 * half)
      for (std::size_t i = base; i < base + half; ++i) {
        const std::uint64_t t = x[i] & x[i + half];
        FNonPrime[i] |= t;
        FNonPrime[i + half] |= t;
      }
  }

  // A_{D+v} into out, v at position p among the remaining variables; true when not empty.
  bool Child(const std::uint64_t* x, std::int32_t m, std::int32_t p, std::uint64_t* out) const {
    const std::size_t words = WordCount(m);
    std::uint64_t any = 0;
    if (p >= 6) {
      const std::size_t half = std::size_t{1} << (p - 6);
      std::size_t j = 0;
      for (std::size_t base = 0; base < words; base += 2 * half)
        for (std::size_t i = base; i < base + half; ++i)
          any |= out[j++] = x[i] & x[i + half];
    } else if (m <= 6) {
      any = out[0] = GatherLow(PairAnd(x[0], p), p);
    } else {
      for (std::size_t j = 0; j < words / 2; ++j)
        any |= out[j] =
            GatherLow(PairAnd(x[2 * j], p), p) | (GatherLow(PairAnd(x[2 * j + 1], p), p) << 32);
    }
    return any != 0;
  }

  void Emit(const std::uint64_t* x, std::int32_t m, std::uint32_t dropped) {
    std::uint32_t positions[32];
    std::int32_t count = 0;
    for (std::int32_t bit = 0; bit < N; ++bit)
      if (!(dropped >> bit & 1))
        positions[count++] = std::uint32_t{1} << bit;
    const std::uint32_t care = ((std::uint32_t{1} << N) - 1) & ~dropped;
    for (std::size_t w = 0; w < WordCount(m) && !(w % CheckWords == 0 && Cut()); ++w)
      for (std::uint64_t primes = x[w] & ~FNonPrime[w]; primes != 0; primes &= primes - 1) {
        const std::uint64_t row = (w << 6) | static_cast<std::uint64_t>(std::countr_zero(primes));
        std::uint32_t value = 0;
        for (std::int32_t p = 0; p < m; ++p)
          if (row >> p & 1)
            value |= positions[p];
        Primes.push_back({care, value});
      }
  }

  const TTruthVector& F;
  const std::int32_t N;
  TLimit& FLimit;
  const std::size_t FMaxPrimes;
  bool FCut = false;
  TWords FNonPrime;
  std::vector<TWords> FLevels; // A_D of the set being grown, one table per depth
};

std::uint64_t CountTrue(const TTruthVector& f) {
  std::uint64_t count = 0;
  for (const std::uint64_t word : f.Words)
    count += static_cast<std::uint64_t>(std::popcount(word & f.ValidBits()));
  return count;
}

// The rows of one 64-row word that agree with the cube on its first six bits.
std::uint64_t LowMask(const TCube& cube, const TTruthVector& f) {
  std::uint64_t mask = f.ValidBits();
  for (std::int32_t bit = 0; bit < 6 && bit < f.VariableCount; ++bit)
    if (cube.Care >> bit & 1)
      mask &= (cube.Value >> bit & 1) ? ~LowZero[bit] : LowZero[bit];
  return mask;
}

// Calls visit(word) for every word the cube meets, until it returns false.
template <class TVisit> void ForCubeWords(const TCube& cube, std::int32_t n, TVisit&& visit) {
  if (n <= 6) {
    visit(std::size_t{0});
    return;
  }
  const std::uint32_t value = cube.Value >> 6;
  const std::uint32_t free = ~(cube.Care >> 6) & ((std::uint32_t{1} << (n - 6)) - 1);
  std::uint32_t subset = 0;
  do {
    if (!visit(static_cast<std::size_t>(value | subset)))
      return;
    subset = (subset - free) & free;
  } while (subset != 0);
}

// Whether the cube takes in a row of f.
bool Meets(const TCube& cube, const TTruthVector& f) {
  const std::uint64_t mask = LowMask(cube, f);
  bool meets = false;
  ForCubeWords(cube, f.VariableCount, [&](std::size_t w) {
    meets = (f.Words[w] & mask) != 0;
    return !meets;
  });
  return meets;
}

bool Inside(const TCube& cube, const TTruthVector& f) {
  const std::uint64_t mask = LowMask(cube, f);
  bool inside = true;
  ForCubeWords(cube, f.VariableCount, [&](std::size_t w) {
    inside = (~f.Words[w] & mask) == 0;
    return inside;
  });
  return inside;
}

// A cover that needs no list of primes: each true row not yet covered grows
// into a prime by dropping literals while the cube stays inside f, then cubes
// that others cover are dropped. Once stopped it either gives up (abandon) or
// grows cubes only inside their 64-row word, which costs a few operations per
// cube. Its progress is the share of the true rows covered (the first rows
// can take most of the time, when they start many cubes), from a given start.
class TExpander {
public:
  // Cubes grow inside upper and cover the rows of on.
  TExpander(const TTruthVector& upper, const TTruthVector& on, std::uint64_t trueRows,
            TLimit& limit, bool abandon, double progressFrom)
      : F(upper), On(on), FTrueRows(static_cast<double>(trueRows)), FLimit(limit),
        FAbandon(abandon), FProgressFrom(progressFrom) {}

  // Empty when given up.
  TCubes Cover() {
    if (!AssignZeros(FCovered, F.Words.size(), FAbandon ? FLimit.StopOnly() : TWorkControl{}))
      return {};
    const std::uint32_t all = (std::uint32_t{1} << F.VariableCount) - 1;
    for (std::size_t w = 0; w < F.Words.size(); ++w)
      for (std::uint64_t open = On.Words[w]; (open &= ~FCovered[w]) != 0;) {
        TCube cube{all, static_cast<std::uint32_t>((w << 6) | std::countr_zero(open))};
        Grow(cube);
        if (GivenUp())
          return {};
        Mark(cube);
        FCubes.push_back(cube);
        FLimit.Report(FProgressFrom +
                      (1 - FProgressFrom) * static_cast<double>(FCoveredRows) / FTrueRows);
      }
    if (F.VariableCount <= MaxPrimeVariables && !FLimit.Stopped())
      DropRedundant();
    return std::move(FCubes);
  }

private:
  bool GivenUp() const { return FAbandon && FLimit.Stopped(); }

  void Grow(TCube& cube) {
    const std::int32_t wordBits = FLimit.Stopped() ? std::min(F.VariableCount, 6) : 32;
    for (std::int32_t bit = 0; bit < F.VariableCount && bit < wordBits && !GivenUp(); ++bit) {
      const std::uint32_t drop = std::uint32_t{1} << bit;
      const TCube wider{cube.Care & ~drop, cube.Value & ~drop};
      if (Inside(wider, F))
        cube = wider;
    }
  }

  void Mark(const TCube& cube) {
    const std::uint64_t mask = LowMask(cube, F);
    ForCubeWords(cube, F.VariableCount, [&](std::size_t w) {
      if (const std::uint64_t fresh = mask & On.Words[w] & ~FCovered[w]) {
        FCovered[w] |= fresh;
        FCoveredRows += static_cast<std::uint64_t>(std::popcount(fresh));
      }
      return true;
    });
  }

  // The rows of on in the cube.
  template <class TVisit> void ForRows(const TCube& cube, TVisit&& visit) {
    const std::uint64_t mask = LowMask(cube, F);
    ForCubeWords(cube, F.VariableCount, [&](std::size_t w) {
      for (std::uint64_t bits = mask & On.Words[w]; bits != 0; bits &= bits - 1)
        visit((w << 6) | static_cast<std::size_t>(std::countr_zero(bits)));
      return true;
    });
  }

  void DropRedundant() {
    std::vector<std::uint32_t> covers(F.RowCount());
    for (const TCube& cube : FCubes)
      ForRows(cube, [&](std::size_t row) { ++covers[row]; });
    for (std::size_t i = FCubes.size(); i-- > 0;) {
      bool redundant = true;
      ForRows(FCubes[i], [&](std::size_t row) { redundant = redundant && covers[row] > 1; });
      if (!redundant)
        continue;
      ForRows(FCubes[i], [&](std::size_t row) { --covers[row]; });
      FCubes.erase(FCubes.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  const TTruthVector& F;
  const TTruthVector& On;
  const double FTrueRows;
  TLimit& FLimit;
  const bool FAbandon;
  const double FProgressFrom;
  TWords FCovered;
  std::uint64_t FCoveredRows = 0;
  TCubes FCubes;
};

bool Test(const TWords& bits, std::size_t i) { return bits[i >> 6] >> (i & 63) & 1; }
void Clear(TWords& bits, std::size_t i) { bits[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
void Set(TWords& bits, std::size_t i) { bits[i >> 6] |= std::uint64_t{1} << (i & 63); }

template <class TVisit> void ForBits(const TWords& bits, TVisit&& visit) {
  for (std::size_t w = 0; w < bits.size(); ++w)
    for (std::uint64_t word = bits[w]; word != 0; word &= word - 1)
      visit((w << 6) | static_cast<std::size_t>(std::countr_zero(word)));
}

std::size_t CountAnd(const TWords& a, const TWords& b) {
  std::size_t count = 0;
  for (std::size_t w = 0; w < a.size(); ++w)
    count += static_cast<std::size_t>(std::popcount(a[w] & b[w]));
  return count;
}

bool Any(const TWords& bits) {
  return std::any_of(bits.begin(), bits.end(), [](std::uint64_t w) { return w != 0; });
}

void AndNot(TWords& a, const TWords& b) {
  for (std::size_t w = 0; w < a.size(); ++w)
    a[w] &= ~b[w];
}

// The rows of f to cover against the primes that cover them.
struct TCoverMatrix {
  std::size_t Rows = 0;
  std::size_t Columns = 0;
  std::vector<TWords> ColumnRows;
  std::vector<std::vector<std::int32_t>> RowColumns;
  std::vector<std::vector<std::int32_t>> ColumnRowList;
  std::vector<std::int64_t> Literals;

  TCoverMatrix(const TTruthVector& f, const TCubes& primes) : Columns(primes.size()) {
    std::vector<std::int32_t> rowOf(f.RowCount(), -1);
    for (std::uint64_t row = 0; row < f.RowCount(); ++row)
      if (f.Row(row))
        rowOf[row] = static_cast<std::int32_t>(Rows++);
    ColumnRows.assign(Columns, TWords((Rows + 63) / 64));
    RowColumns.resize(Rows);
    ColumnRowList.resize(Columns);
    for (std::size_t c = 0; c < Columns; ++c) {
      const TCube& prime = primes[c];
      Literals.push_back(prime.Literals());
      const std::uint32_t free = ~prime.Care & static_cast<std::uint32_t>(f.RowCount() - 1);
      std::uint32_t subset = 0;
      do {
        const std::int32_t at = rowOf[prime.Value | subset];
        subset = (subset - free) & free;
        if (at < 0)
          continue; // an undefined row
        const auto row = static_cast<std::size_t>(at);
        Set(ColumnRows[c], row);
        RowColumns[row].push_back(static_cast<std::int32_t>(c));
        ColumnRowList[c].push_back(at);
      } while (subset != 0);
    }
  }
};

// The cheapest cover: essential columns and row and column dominance shrink
// the matrix to its cyclic core, which splits into independent blocks. Each
// block is solved twice by branch and bound, first for the fewest terms, then
// for the fewest literals with that many terms, starting from a greedy cover.
// A node takes forced columns, drops dominated ones, bounds by rows that share
// no column and by a Lagrangian relaxation (which also fixes columns and
// suggests covers), and branches on the row with fewest columns.
class TCoverSolver {
public:
  TCoverSolver(const TCoverMatrix& matrix, TLimit& limit)
      : M(matrix), FLimit(limit), FStamp(matrix.Columns), FSize(matrix.Columns), FSeen(matrix.Rows),
        FReducedOf(matrix.Columns), FPrice(matrix.Rows), FRowPosition(matrix.Rows) {}

  // The chosen columns; exact when no limit cut the search.
  std::vector<std::int32_t> Solve(bool& exact) {
    TWords open((M.Rows + 63) / 64, ~std::uint64_t{0});
    if (M.Rows % 64)
      open.back() = (std::uint64_t{1} << (M.Rows % 64)) - 1;
    TWords allowed((M.Columns + 63) / 64, ~std::uint64_t{0});
    if (M.Columns % 64)
      allowed.back() = (std::uint64_t{1} << (M.Columns % 64)) - 1;
    std::vector<std::int32_t> chosen;
    Reduce(open, allowed, chosen);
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
      Run(block, columns);
      if (!FCut) {
        Stage(M.Literals, FBestPath.size());
        FBest = 0;
        for (const std::int32_t c : FBestPath)
          FBest += FCost[static_cast<std::size_t>(c)];
        Run(block, columns);
      }
      chosen.insert(chosen.end(), FBestPath.begin(), FBestPath.end());
    }
    exact = !FCut;
    return chosen;
  }

private:
  // Prices start at each row's cheapest share of a column covering it.
  void Stage(std::vector<std::int64_t> cost, std::size_t termLimit) {
    FCost = std::move(cost);
    FTermLimit = termLimit;
    FTermPrice = 0;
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
    if (FLimit.Over())
      FCut = true;
    else
      Search(block, columns, 0);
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

  void Greedy(TWords open, const TWords& allowed) {
    FPath.clear();
    std::int64_t cost = 0;
    while (Any(open)) {
      std::size_t best = 0, gain = 0;
      ForBits(allowed, [&](std::size_t c) {
        const std::size_t g = CountAnd(M.ColumnRows[c], open);
        if (g > gain || (g == gain && g > 0 && M.Literals[c] < M.Literals[best])) {
          best = c;
          gain = g;
        }
      });
      FPath.push_back(static_cast<std::int32_t>(best));
      cost += FCost[best];
      AndNot(open, M.ColumnRows[best]);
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

  // Every cover cheaper than the best found costs at most FBest - 1.
  bool Hopeless(double bound) const { return bound > static_cast<double>(FBest) - 1 + 1e-3; }

  // Lower bounds on the cost still to pay; false when they show no better
  // cover is below this node. The Lagrangian bound (rows' prices relaxed,
  // improved by subgradient steps from the prices left by the last node) also
  // fixes columns: one whose reduced cost lifts the bound past the best goes,
  // one whose absence would does so is taken.
  bool Bound(TWords& open, TWords& allowed, std::int64_t& cost, bool& changed) {
    std::size_t needed = 0;
    if (Hopeless(static_cast<double>(cost + LowerBound(open, allowed, needed))) ||
        FPath.size() + needed > FTermLimit)
      return false;
    Compact(open, allowed);
    const double room = static_cast<double>(FBest - cost);
    double best = -1, step = 1;
    std::size_t stale = 0;
    for (std::size_t round = 0; round < 60 && stale < 20; ++round) {
      const double bound = Lagrangian();
      if (bound > best + 1e-9) {
        best = bound;
        FBestReduced = FReduced;
        stale = 0;
      } else if (++stale % 4 == 0) {
        step /= 2;
      }
      if (Hopeless(static_cast<double>(cost) + best))
        break;
      double norm = FTermGradient * FTermGradient;
      for (const double g : FGradient)
        norm += g * g;
      if (norm == 0)
        break;
      const double move = step * (room - bound) / norm;
      for (std::size_t i = 0; i < FGradient.size(); ++i)
        FLocalPrice[i] = std::max(0.0, FLocalPrice[i] + move * FGradient[i]);
      FTermPrice = std::max(0.0, FTermPrice + move * FTermGradient);
    }
    // The next node starts from the prices reached here.
    for (std::size_t i = 0; i < FRowList.size(); ++i)
      FPrice[FRowList[i]] = FLocalPrice[i];
    if (Hopeless(static_cast<double>(cost) + best))
      return false;
    Heuristic(cost);
    // The bound holds for the node as it came; columns taken below must not count twice.
    const double base = static_cast<double>(cost) + best;
    for (std::size_t i = 0; i < FColumnList.size(); ++i) {
      const std::size_t c = FColumnList[i];
      const double reduced = FBestReduced[i];
      if (reduced >= 0 && Hopeless(base + reduced)) {
        Clear(allowed, c);
        changed = true;
      } else if (reduced < 0 && Hopeless(base - reduced) && CountAnd(M.ColumnRows[c], open) != 0) {
        FPath.push_back(static_cast<std::int32_t>(c));
        cost += FCost[c];
        AndNot(open, M.ColumnRows[c]);
        Clear(allowed, c);
        changed = true;
      }
    }
    return true;
  }

  // A cover of the node from its Lagrangian solution: the columns of negative
  // reduced cost, the rest greedily, then each column that others make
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
      if (FBestReduced[i] < 0)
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
  }

  // One evaluation of the Lagrangian at the current prices; leaves the
  // reduced costs and the subgradient. With a limit on the terms, their
  // count is relaxed too: each column pays the term price, and the terms
  // still allowed are paid back.
  double Lagrangian() {
    const bool limited = FTermLimit != std::numeric_limits<std::size_t>::max();
    const double room = limited ? static_cast<double>(FTermLimit - FPath.size()) : 0;
    double bound = -FTermPrice * room;
    FTermGradient = limited ? -room : 0;
    for (std::size_t i = 0; i < FLocalPrice.size(); ++i) {
      bound += FLocalPrice[i];
      FGradient[i] = 1;
    }
    for (std::size_t i = 0; i < FColumnList.size(); ++i) {
      double reduced = static_cast<double>(FCost[FColumnList[i]]) + FTermPrice;
      for (std::size_t k = FColumnStart[i]; k < FColumnStart[i + 1]; ++k)
        reduced -= FLocalPrice[static_cast<std::size_t>(FColumnRows[k])];
      FReduced[i] = reduced;
      if (reduced < 0) {
        bound += reduced;
        FTermGradient += limited ? 1 : 0;
        for (std::size_t k = FColumnStart[i]; k < FColumnStart[i + 1]; ++k)
          FGradient[static_cast<std::size_t>(FColumnRows[k])] -= 1;
      }
    }
    return bound;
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
  std::vector<std::size_t> FRowList, FColumnList, FColumnStart;
  std::vector<std::int32_t> FRowPosition, FColumnRows;
  std::uint32_t FSeenEpoch = 0;
  std::vector<std::pair<std::size_t, std::size_t>> FOrder;
  std::vector<std::int32_t> FPath, FBestPath;
  std::int64_t FBest = 0;
  bool FCut = false;
  std::vector<std::int64_t> FCost;
  std::size_t FTermLimit = 0;
  double FTermPrice = 0, FTermGradient = 0;
};

TMinimalForm Sorted(TCubes terms, bool exact) {
  std::sort(terms.begin(), terms.end(), CubeListOrder);
  return {std::move(terms), exact};
}

} // namespace

bool CubeListOrder(const TCube& a, const TCube& b) {
  if (a.Literals() != b.Literals())
    return a.Literals() < b.Literals();
  if (a.Value != b.Value)
    return a.Value < b.Value;
  return a.Care > b.Care;
}

TCubes PrimeImplicants(const TTruthVector& f, const TWorkControl& control,
                       std::optional<std::chrono::milliseconds> budget) {
  TPrimeSearch search = SearchPrimeImplicants(f, control, budget);
  return search.Complete ? std::move(search.Primes) : TCubes{};
}

TPrimeSearch SearchPrimeImplicants(const TTruthVector& f, const TWorkControl& control,
                                   std::optional<std::chrono::milliseconds> budget) {
  TLimit limit(control, budget);
  TPrimeFinder finder(f, limit, std::numeric_limits<std::size_t>::max());
  TPrimeSearch search;
  search.Complete = finder.Run();
  std::sort(finder.Primes.begin(), finder.Primes.end(), CubeListOrder);
  search.Primes = std::move(finder.Primes);
  return search;
}

namespace {

// The defined true rows (on) and the rows a term may take in (upper): both f
// itself when no row is undefined.
struct TCoverTask {
  const TTruthVector& Upper;
  const TTruthVector& On;
};

TTruthVector Combined(const TTruthVector& f, const TTruthVector& undefined, bool takeIn) {
  TTruthVector out(f.VariableCount);
  for (std::size_t w = 0; w < f.Words.size(); ++w)
    out.Words[w] = takeIn ? f.Words[w] | undefined.Words[w] : f.Words[w] & ~undefined.Words[w];
  return out;
}

TMinimalForm CoverMinimally(const TCoverTask& task, const TMinimizeOptions& options) {
  const std::uint64_t trueRows = CountTrue(task.On);
  if (trueRows == 0)
    return {{}, true};
  if (CountTrue(task.Upper) == task.Upper.RowCount())
    return {{TCube{}}, true};
  const std::int32_t n = task.On.VariableCount;
  std::optional<std::chrono::milliseconds> budget;
  if (n > 10)
    budget = options.Budget;
  TLimit limit(options.Control, budget);
  const bool abandon = !options.CompleteWhenStopped;
  if (n <= MaxPrimeVariables) {
    TPrimeFinder finder(task.Upper, limit, MaxPrimes);
    const bool complete = finder.Run();
    if (abandon && limit.Stopped())
      return {};
    TCubes& primes = finder.Primes;
    // Primes made of undefined rows only would cover nothing.
    std::erase_if(primes, [&](const TCube& prime) { return !Meets(prime, task.On); });
    if (complete && primes.size() * ((trueRows + 63) / 64) <= MaxMatrixWords) {
      const TCoverMatrix matrix(task.On, primes);
      TCoverSolver solver(matrix, limit);
      bool exact = false;
      TCubes terms;
      for (const std::int32_t c : solver.Solve(exact))
        terms.push_back(primes[static_cast<std::size_t>(c)]);
      return Sorted(std::move(terms), exact);
    }
  }
  // Up to 20 variables the cover follows a search that spent its budget.
  const double from = n <= MaxPrimeVariables && budget ? BudgetShare : 0;
  return Sorted(TExpander(task.Upper, task.On, trueRows, limit, abandon, from).Cover(), false);
}

} // namespace

TMinimalForm MinimalDnf(const TTruthVector& f, const TMinimizeOptions& options) {
  if (!options.Undefined)
    return CoverMinimally({f, f}, options);
  const TTruthVector upper = Combined(f, *options.Undefined, true);
  const TTruthVector on = Combined(f, *options.Undefined, false);
  return CoverMinimally({upper, on}, options);
}

TMinimalForm MinimalCnf(const TTruthVector& f, const TMinimizeOptions& options) {
  TTruthVector negation;
  negation.VariableCount = f.VariableCount;
  negation.Words.clear();
  negation.Words.reserve(f.Words.size()); // filled with looks at the stop flag
  for (std::size_t w = 0; w < f.Words.size(); ++w) {
    if (w % CheckWords == 0 && !options.CompleteWhenStopped && options.Control.Stopped())
      return {};
    negation.Words.push_back(~f.Words[w] & f.ValidBits());
  }
  return MinimalDnf(negation, options);
}

} // namespace qd
