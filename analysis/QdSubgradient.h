// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The step both covering relaxations take on their rows' prices.
#pragma once

#include <algorithm>
#include <vector>

namespace qd {

// Moves the prices along the subgradient by step times the distance from
// the bound to the target over the gradient's squared length, none below 0.
// False when the gradient is zero: the relaxation's columns cover every row
// once, and no step can raise the bound.
inline bool StepPrices(std::vector<double>& prices, const std::vector<double>& gradient,
                       double step, double target, double bound) {
  double norm = 0;
  for (const double g : gradient)
    norm += g * g;
  if (norm == 0)
    return false;
  const double move = step * (target - bound) / norm;
  for (std::size_t i = 0; i < gradient.size(); ++i)
    prices[i] = std::max(0.0, prices[i] + move * gradient[i]);
  return true;
}

} // namespace qd
