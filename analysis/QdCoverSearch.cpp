// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdCoverSearch.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace qd {

namespace {

// A search this long means a pathological table; the best cover found is kept.
constexpr std::uint64_t NodeLimit = 100'000;

// Terms first, then literals: the order of the minimal forms.
struct TCost {
  std::size_t Terms = 0;
  std::size_t Literals = 0;
  friend auto operator<=>(const TCost&, const TCost&) = default;
};

// One node: the columns still open, the candidates still allowed, and the
// cover so far.
struct TNode {
  TCoverColumns Open;
  std::vector<bool> Allowed;
  std::vector<std::size_t> Chosen;
  TCost Cost;
};

class TSearch {
public:
  TSearch(const std::vector<TCoverColumns>& columns, const std::vector<std::size_t>& literals);
  TCoverSearch Run(const TCoverColumns& open, const std::vector<std::size_t>& start);

private:
  void Take(TNode& node, std::size_t prime) const;
  bool TakeForced(TNode& node) const;
  std::size_t IndependentColumns(const TNode& node) const;
  std::size_t Allowed(const TNode& node, std::size_t column) const;
  void Branch(TNode node);

  const std::vector<TCoverColumns>& FColumns;
  const std::vector<std::size_t>& FLiterals;
  std::vector<std::vector<std::size_t>> FOn; // per column: the candidates on it
  std::size_t FFewestLiterals = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> FBest;
  TCost FBestCost{std::numeric_limits<std::size_t>::max(), 0};
  std::uint64_t FNodes = 0;
};

TSearch::TSearch(const std::vector<TCoverColumns>& columns,
                 const std::vector<std::size_t>& literals)
    : FColumns(columns), FLiterals(literals), FOn(256) {
  for (std::size_t p = 0; p < columns.size(); ++p) {
    FFewestLiterals = std::min(FFewestLiterals, literals[p]);
    for (std::size_t c = 0; c < 256; ++c)
      if (columns[p][c])
        FOn[c].push_back(p);
  }
}

void TSearch::Take(TNode& node, std::size_t prime) const {
  node.Open &= ~FColumns[prime];
  node.Chosen.push_back(prime);
  node.Cost.Terms += 1;
  node.Cost.Literals += FLiterals[prime];
}

std::size_t TSearch::Allowed(const TNode& node, std::size_t column) const {
  return static_cast<std::size_t>(std::count_if(FOn[column].begin(), FOn[column].end(),
                                                [&](std::size_t p) { return node.Allowed[p]; }));
}

// A column left one allowed candidate takes it; false when one has none.
bool TSearch::TakeForced(TNode& node) const {
  for (bool again = true; again;) {
    again = false;
    for (std::size_t c = 0; c < 256; ++c) {
      if (!node.Open[c])
        continue;
      const std::size_t count = Allowed(node, c);
      if (count == 0)
        return false;
      if (count == 1) {
        Take(node, *std::find_if(FOn[c].begin(), FOn[c].end(),
                                 [&](std::size_t p) { return node.Allowed[p]; }));
        again = true;
      }
    }
  }
  return true;
}

// Open columns no two of which share an allowed candidate: each needs a
// prime of its own. The most constrained columns are tried first.
std::size_t TSearch::IndependentColumns(const TNode& node) const {
  std::vector<std::pair<std::size_t, std::size_t>> order;
  for (std::size_t c = 0; c < 256; ++c)
    if (node.Open[c])
      order.emplace_back(Allowed(node, c), c);
  std::sort(order.begin(), order.end());
  TCoverColumns blocked;
  std::size_t count = 0;
  for (const auto& [size, c] : order) {
    if (blocked[c])
      continue;
    ++count;
    for (const std::size_t p : FOn[c])
      if (node.Allowed[p])
        blocked |= FColumns[p];
  }
  return count;
}

// Each allowed candidate on the most constrained column in turn, those
// tried before it no longer allowed, so no cover is met twice.
void TSearch::Branch(TNode node) {
  if (++FNodes > NodeLimit || !TakeForced(node))
    return;
  if (node.Open.none()) {
    if (node.Cost < FBestCost) {
      FBest = node.Chosen;
      FBestCost = node.Cost;
    }
    return;
  }
  const std::size_t more = IndependentColumns(node);
  if (TCost{node.Cost.Terms + more, node.Cost.Literals + more * FFewestLiterals} >= FBestCost)
    return;
  std::size_t column = 0, fewest = std::numeric_limits<std::size_t>::max();
  for (std::size_t c = 0; c < 256; ++c)
    if (node.Open[c] && Allowed(node, c) < fewest) {
      fewest = Allowed(node, c);
      column = c;
    }
  std::vector<std::pair<std::size_t, std::size_t>> order; // (rank, candidate): most columns first
  for (const std::size_t p : FOn[column])
    if (node.Allowed[p])
      order.emplace_back(256 * (256 - (FColumns[p] & node.Open).count()) + FLiterals[p], p);
  std::sort(order.begin(), order.end());
  for (const auto& [rank, p] : order) {
    TNode child = node;
    Take(child, p);
    Branch(std::move(child));
    node.Allowed[p] = false;
  }
}

TCoverSearch TSearch::Run(const TCoverColumns& open, const std::vector<std::size_t>& start) {
  if (!start.empty()) {
    FBest = start;
    FBestCost = {start.size(), 0};
    for (const std::size_t p : start)
      FBestCost.Literals += FLiterals[p];
  }
  Branch({open, std::vector<bool>(FColumns.size(), true), {}, {}});
  return {FBest, FNodes <= NodeLimit};
}

} // namespace

TCoverSearch CheapestCover(const std::vector<TCoverColumns>& columns,
                           const std::vector<std::size_t>& literals, const TCoverColumns& open,
                           const std::vector<std::size_t>& start) {
  return TSearch(columns, literals).Run(open, start);
}

} // namespace qd
