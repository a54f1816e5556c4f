// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// When the minimiser's work ends: the caller's stop flag and a time budget.
#pragma once

#include <chrono>
#include <optional>

#include "analysis/QdTruthVector.h"

namespace qd {

// Of the progress of work against a budget, the share that the budget's time
// takes; a cover grown from the rows once it is out has the rest.
inline constexpr double BudgetShare = 0.9;

// The end of the work: the caller's stop flag, and a time budget when there
// is one. Work against a budget reports the share of it spent as progress.
class TLimit {
public:
  TLimit(const TWorkControl& control, std::optional<std::chrono::milliseconds> budget)
      : FControl(control), FStart(std::chrono::steady_clock::now()), FBudget(budget) {}

  bool Over() {
    if (FOver)
      return true;
    FOver = FControl.Stopped();
    if (!FOver && FBudget) {
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - FStart;
      FOver = spent >= *FBudget;
      Report(BudgetShare * (FOver ? 1 : spent / *FBudget));
    }
    return FOver;
  }
  // Over, without reporting progress: for work that reports its own.
  bool Expired() {
    if (!FOver)
      FOver =
          FControl.Stopped() || (FBudget && std::chrono::steady_clock::now() - FStart >= *FBudget);
    return FOver;
  }
  bool Stopped() const { return FControl.Stopped(); }
  bool Timed() const { return FBudget.has_value(); }
  // The share of the budget spent so far; 0 without a budget.
  double SpentShare() const {
    if (!FBudget)
      return 0;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - FStart;
    return spent / *FBudget;
  }
  TWorkControl StopOnly() const { return {FControl.Stop, {}}; }
  void Report(double fraction) const {
    if (FControl.Progress)
      FControl.Progress(fraction);
  }

private:
  const TWorkControl& FControl;
  std::chrono::steady_clock::time_point FStart;
  std::optional<std::chrono::milliseconds> FBudget;
  bool FOver = false;
};

} // namespace qd
