// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Satisfiability past the truth table's reach, through the CaDiCaL solver.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "analysis/QdClassify.h"
#include "analysis/QdTruthVector.h"

namespace qd {

// Trees Tseitin-encoded into one incremental solver. Gates are hashed on
// (kind, inputs) after and/xor normalisation, so a formula and a rewrite of it
// (De Morgan, implication as disjunction, double negation) share their gates.
// The walk recurses once per tree level, within the parser's depth bound.
class TSatEncoder {
public:
  explicit TSatEncoder(std::int32_t columnCount);
  ~TSatEncoder();
  TSatEncoder(const TSatEncoder&) = delete;
  TSatEncoder& operator=(const TSatEncoder&) = delete;

  // The literal that is true exactly when the tree is; columns maps each
  // variable index to its column (identity when empty).
  int Encode(const TExpression& tree, std::span<const std::int32_t> columns = {});

  // Whether all the literals can be true together; on success model holds
  // each column's value. Empty when stopped.
  std::optional<bool> Solve(std::span<const int> assumptions, std::vector<bool>* model,
                            const TWorkControl& control = {});

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// Tautology, contradiction or neither, with an example row of each value that
// exists (as column values). Empty when stopped.
struct TSatClassification {
  TFunctionClass Class = TFunctionClass::Contingent;
  std::optional<std::vector<bool>> TrueExample, FalseExample;
};
std::optional<TSatClassification> ClassifyBySat(const TExpression& tree, std::int32_t variableCount,
                                                const TWorkControl& control = {});

} // namespace qd
