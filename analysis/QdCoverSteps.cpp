// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdCoverSteps.h"

#include "analysis/QdCoverSearch.h"

#include <algorithm>
#include <utility>

namespace qd {

namespace {

using TColumns = TCoverColumns;

class TCoverWork {
public:
  TCoverWork(TCoverTable& table, const TCubes& engine);
  void Run();

private:
  TColumns Open(std::size_t prime) const { return FColumns[prime] & FOpen; }
  std::size_t Literals(std::size_t prime) const {
    return static_cast<std::size_t>(FTable.Primes[prime].Literals());
  }
  std::vector<std::size_t> StandingOn(std::size_t column) const;
  void Choose(std::size_t prime, TCoverReason reason, std::size_t column);
  void Strike(std::size_t prime, TCoverReason reason, std::size_t by);
  void ChooseEssentials();
  bool ChooseOnlyLeft();
  bool StrikeDominatedRows();
  bool StrikeDominatedPrimes();
  void Search();
  std::vector<std::size_t> EngineCover() const;

  TCoverTable& FTable;
  const TCubes& FEngine;
  std::vector<TColumns> FColumns; // per prime: the columns it covers
  TColumns FOpen;
  std::vector<bool> FStanding;          // neither chosen nor struck
  std::vector<std::size_t> FCandidates; // the primes left to the search
};

TCoverWork::TCoverWork(TCoverTable& table, const TCubes& engine)
    : FTable(table), FEngine(engine), FColumns(table.Primes.size()),
      FStanding(table.Primes.size(), true) {
  for (std::size_t p = 0; p < table.Primes.size(); ++p)
    for (std::size_t c = 0; c < table.Rows.size(); ++c)
      FColumns[p][c] = table.Covers(p, c);
  for (std::size_t c = 0; c < table.Rows.size(); ++c)
    FOpen[c] = true;
}

std::vector<std::size_t> TCoverWork::StandingOn(std::size_t column) const {
  std::vector<std::size_t> primes;
  for (std::size_t p = 0; p < FColumns.size(); ++p)
    if (FStanding[p] && FColumns[p][column])
      primes.push_back(p);
  return primes;
}

void TCoverWork::Choose(std::size_t prime, TCoverReason reason, std::size_t column) {
  TCoverStep step{reason, prime, column, 0, {}};
  for (std::size_t c = 0; c < FTable.Rows.size(); ++c)
    if (Open(prime)[c])
      step.Covered.push_back(c);
  FOpen &= ~FColumns[prime];
  FStanding[prime] = false;
  FTable.Chosen.push_back(prime);
  FTable.Steps.push_back(std::move(step));
}

void TCoverWork::Strike(std::size_t prime, TCoverReason reason, std::size_t by) {
  FStanding[prime] = false;
  FTable.Steps.push_back({reason, prime, 0, by, {}});
}

// On the whole table: a column with one prime needs it in every cover.
void TCoverWork::ChooseEssentials() {
  for (std::size_t c = 0; c < FTable.Rows.size(); ++c) {
    std::size_t count = 0, only = 0;
    for (std::size_t p = 0; p < FColumns.size(); ++p)
      if (FColumns[p][c]) {
        ++count;
        only = p;
      }
    if (count == 1 && FStanding[only])
      Choose(only, TCoverReason::Essential, c);
  }
}

bool TCoverWork::ChooseOnlyLeft() {
  bool chose = false;
  for (std::size_t c = 0; c < FTable.Rows.size(); ++c) {
    if (!FOpen[c])
      continue;
    const auto primes = StandingOn(c);
    if (primes.size() == 1) {
      Choose(primes.front(), TCoverReason::OnlyLeft, c);
      chose = true;
    }
  }
  return chose;
}

// A column whose primes include all of another open column's is covered
// whenever that one is; of two with the same primes the later goes.
bool TCoverWork::StrikeDominatedRows() {
  const std::size_t columns = FTable.Rows.size();
  std::vector<std::vector<std::size_t>> primes(columns);
  for (std::size_t c = 0; c < columns; ++c)
    if (FOpen[c])
      primes[c] = StandingOn(c);
  bool struck = false;
  for (std::size_t r = 0; r < columns; ++r)
    for (std::size_t s = 0; s < columns && FOpen[r]; ++s) {
      if (s == r || !FOpen[s] || (primes[s] == primes[r] && s > r))
        continue;
      if (std::includes(primes[r].begin(), primes[r].end(), primes[s].begin(), primes[s].end())) {
        FOpen[r] = false;
        FTable.Steps.push_back({TCoverReason::RowDominated, 0, r, s, {}});
        struck = true;
      }
    }
  return struck;
}

// A prime whose open columns another covers, with no more literals, can be
// swapped for it in any cover; of two alike the later goes.
bool TCoverWork::StrikeDominatedPrimes() {
  bool struck = false;
  for (std::size_t p = 0; p < FColumns.size(); ++p) {
    if (!FStanding[p])
      continue;
    const TColumns mine = Open(p);
    if (mine.none()) {
      Strike(p, TCoverReason::PrimeUseless, 0);
      struck = true;
      continue;
    }
    for (std::size_t q = 0; q < FColumns.size(); ++q) {
      if (q == p || !FStanding[q] || Literals(q) > Literals(p))
        continue;
      const TColumns theirs = Open(q);
      const bool alike = theirs == mine && Literals(q) == Literals(p);
      if ((mine & ~theirs).none() && !(alike && q > p)) {
        Strike(p, TCoverReason::PrimeDominated, q);
        struck = true;
        break;
      }
    }
  }
  return struck;
}

void TCoverWork::Run() {
  ChooseEssentials();
  while (FOpen.any()) {
    if (ChooseOnlyLeft())
      continue;
    // Both kinds of dominance are struck in the same round.
    const bool rows = StrikeDominatedRows();
    const bool primes = StrikeDominatedPrimes();
    if (!rows && !primes)
      break;
  }
  if (FOpen.any())
    Search();
}

// The program's cover carried through the steps: a struck prime swapped for
// the one that struck it, a useless one dropped. Each swap keeps a minimal
// cover, so what it holds beyond the chosen primes is a cheapest cover of
// the open columns; empty when it is no cover (the program's form was not
// minimal, or not made of these primes).
std::vector<std::size_t> TCoverWork::EngineCover() const {
  std::vector<bool> in(FTable.Primes.size());
  for (const TCube& cube : FEngine) {
    const auto at = std::find(FTable.Primes.begin(), FTable.Primes.end(), cube);
    if (at == FTable.Primes.end())
      return {};
    in[static_cast<std::size_t>(at - FTable.Primes.begin())] = true;
  }
  for (const TCoverStep& step : FTable.Steps)
    if (step.Reason == TCoverReason::PrimeDominated || step.Reason == TCoverReason::PrimeUseless) {
      in[step.By] = in[step.By] || (in[step.Prime] && step.Reason == TCoverReason::PrimeDominated);
      in[step.Prime] = false;
    }
  std::vector<std::size_t> cover;
  TColumns covered;
  for (std::size_t i = 0; i < FCandidates.size(); ++i)
    if (in[FCandidates[i]]) {
      cover.push_back(i);
      covered |= FColumns[FCandidates[i]];
    }
  return (FOpen & ~covered).none() ? cover : std::vector<std::size_t>{};
}

void TCoverWork::Search() {
  for (std::size_t c = 0; c < FTable.Rows.size(); ++c)
    if (FOpen[c])
      FTable.SearchRows.push_back(c);
  std::vector<TCoverColumns> columns;
  std::vector<std::size_t> literals;
  for (std::size_t p = 0; p < FColumns.size(); ++p)
    if (FStanding[p] && Open(p).any()) {
      FCandidates.push_back(p);
      columns.push_back(Open(p));
      literals.push_back(Literals(p));
    }
  FTable.SearchPrimes = FCandidates;
  std::size_t fewest = FCandidates.size() + 1;
  for (const std::size_t c : FTable.SearchRows)
    if (const std::size_t on = StandingOn(c).size(); on < fewest) {
      fewest = on;
      FTable.BranchRow = c;
    }
  const std::vector<std::size_t> engine = EngineCover();
  const TCoverSearch found = CheapestCover(columns, literals, FOpen, engine);
  FTable.SearchComplete = found.Complete;
  FTable.FromEngine = !engine.empty() && found.Primes == engine;
  for (const std::size_t i : found.Primes)
    Choose(FCandidates[i], TCoverReason::Search, 0);
}

} // namespace

TCoverTable WorkCoverTable(TCubes primes, std::vector<std::uint64_t> rows, const TCubes& engine) {
  TCoverTable table;
  table.Primes = std::move(primes);
  table.Rows = std::move(rows);
  TCoverWork(table, engine).Run();
  return table;
}

} // namespace qd
