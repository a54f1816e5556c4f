// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdGluingSteps.h"

#include <algorithm>
#include <map>
#include <utility>

namespace qd {

namespace {

// Groups by the number of ones, then the patterns with 0 < 1 < -.
bool RoundOrder(const TCube& a, const TCube& b, std::int32_t n) {
  // A glued variable has its Value bit clear, since Glue drops a variable only from the term where
  // it is 0. So the count sees just the ones written in the pattern.
  const int onesA = __builtin_popcount(a.Value), onesB = __builtin_popcount(b.Value);
  if (onesA != onesB)
    return onesA < onesB;
  // The highest bit is the leftmost digit of the pattern, as in CubePattern. With n = 3, 0-1 comes
  // before -01: the first digits rank 0 and 2.
  for (std::int32_t i = n - 1; i >= 0; --i) {
    const std::uint32_t bit = std::uint32_t{1} << i;
    const int digitA = (a.Care & bit) ? ((a.Value & bit) ? 1 : 0) : 2;
    const int digitB = (b.Care & bit) ? ((b.Value & bit) ? 1 : 0) : 2;
    if (digitA != digitB)
      return digitA < digitB;
  }
  return false;
}

// Fewer literals first, then by the first row in the cube: as the program
// lists the сокращённая ДНФ.
bool PrimeOrder(const TCube& a, const TCube& b) {
  if (a.Literals() != b.Literals())
    return a.Literals() < b.Literals();
  if (a.Value != b.Value)
    return a.Value < b.Value;
  // The last tie-break leaves no two different cubes equal, so the sorted list does not depend on
  // the order they were found in.
  return a.Care > b.Care;
}

using TCubeKey = std::pair<std::uint32_t, std::uint32_t>;

// Value alone would confuse 00 with 0-, which both have Value 0; Care tells them apart.
TCubeKey Key(const TCube& cube) { return {cube.Care, cube.Value}; }

// Glues every pair of the round that differs in one variable, marks the
// glued terms and returns the next round's terms, sorted, with each
// gluing pointing into them.
std::vector<TGluingTerm> Glue(TGluingRound& round, std::int32_t n) {
  std::map<TCubeKey, std::size_t> index;
  for (std::size_t i = 0; i < round.Terms.size(); ++i)
    index[Key(round.Terms[i].Cube)] = i;
  std::vector<TCube> results;
  std::map<TCubeKey, std::size_t> resultIndex;
  for (std::size_t i = 0; i < round.Terms.size(); ++i) {
    const TCube cube = round.Terms[i].Cube;
    for (std::int32_t v = n - 1; v >= 0; --v) {
      const std::uint32_t bit = std::uint32_t{1} << v;
      // Only the term with 0 at v looks for a partner, so 000 and 001 meet once, from 000. A
      // variable already glued away is skipped too.
      if (!(cube.Care & bit) || (cube.Value & bit))
        continue;
      const auto partner = index.find({cube.Care, cube.Value | bit});
      if (partner == index.end())
        continue;
      // 010 and 011 share Care 111; dropping the last bit leaves Care 110, Value 010, the pattern
      // 01-.
      const TCube glued{cube.Care & ~bit, cube.Value};
      // One cube can come from several pairs: 0-- from 0-0 with 0-1 and from 00- with 01-. It is
      // stored once, but each gluing is recorded.
      const auto [at, fresh] = resultIndex.emplace(Key(glued), results.size());
      if (fresh)
        results.push_back(glued);
      round.Gluings.push_back({i, partner->second, at->second});
      round.Terms[i].Glued = round.Terms[partner->second].Glued = true;
    }
  }
  std::vector<std::size_t> order(results.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return RoundOrder(results[a], results[b], n); });
  std::vector<std::size_t> place(results.size());
  std::vector<TGluingTerm> next;
  for (std::size_t i = 0; i < order.size(); ++i) {
    // The inverse of order: with order {2, 0, 1}, result 2 moves to place 0. Gluings hold the old
    // numbers until they are mapped through it.
    place[order[i]] = i;
    next.push_back({results[order[i]], false});
  }
  for (TGluing& gluing : round.Gluings)
    gluing.Result = place[gluing.Result];
  std::sort(round.Gluings.begin(), round.Gluings.end(), [](const TGluing& a, const TGluing& b) {
    return std::pair(a.First, a.Second) < std::pair(b.First, b.Second);
  });
  return next;
}

// The steps on the rows where f has the given value.
TMinimizationSteps StepsOn(const TTruthVector& f, bool value, const TCubes& engine) {
  TMinimizationSteps steps;
  steps.VariableCount = f.VariableCount;
  steps.Clauses = !value;
  steps.Shown = f.VariableCount <= MaxGluingVariables;
  // This return must come before the shift and the row loop below, which count on a small n.
  if (!steps.Shown)
    return steps;
  const std::int32_t n = f.VariableCount;
  const std::uint32_t all = (std::uint32_t{1} << n) - 1;
  std::vector<std::uint64_t> rows;
  std::vector<TGluingTerm> terms;
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    if (f.Row(row) == value) {
      rows.push_back(row);
      terms.push_back({{all, static_cast<std::uint32_t>(row)}, false});
    }
  std::sort(terms.begin(), terms.end(), [n](const TGluingTerm& a, const TGluingTerm& b) {
    return RoundOrder(a.Cube, b.Cube, n);
  });
  TCubes primes;
  // Each round has one literal fewer per term, so there are at most n + 1 rounds. With no matching
  // rows there are none.
  while (!terms.empty()) {
    steps.Rounds.push_back({std::move(terms), {}});
    // Glue sets the Glued marks, so the primes can be collected only after it has run.
    terms = Glue(steps.Rounds.back(), n);
    for (const TGluingTerm& term : steps.Rounds.back().Terms)
      if (!term.Glued)
        primes.push_back(term.Cube);
  }
  std::sort(primes.begin(), primes.end(), PrimeOrder);
  steps.Cover = WorkCoverTable(std::move(primes), std::move(rows), engine);
  return steps;
}

} // namespace

TMinimizationSteps DnfSteps(const TTruthVector& f, const TCubes& engine) {
  return StepsOn(f, true, engine);
}

// A clause is false on the rows of its cube, so a 0 in the pattern reads as the plain variable and
// a 1 as its negation.
TMinimizationSteps CnfSteps(const TTruthVector& f, const TCubes& engine) {
  return StepsOn(f, false, engine);
}

std::string CubePattern(const TCube& cube, std::int32_t variableCount) {
  std::string pattern;
  // With four variables, Care 1101 and Value 0101 give "01-1".
  for (std::int32_t i = variableCount - 1; i >= 0; --i) {
    const std::uint32_t bit = std::uint32_t{1} << i;
    pattern += !(cube.Care & bit) ? '-' : (cube.Value & bit) ? '1' : '0';
  }
  return pattern;
}

} // namespace qd
