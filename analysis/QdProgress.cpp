// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdProgress.h"

#include <algorithm>

namespace qd {

TPhasedProgress::TPhasedProgress(const TWorkControl& whole, std::vector<double> costs)
    : FWhole(whole), FStarts(costs.size() + 1, 0) {
  for (std::size_t i = 0; i < costs.size(); ++i)
    FStarts[i + 1] = FStarts[i] + std::max(0.0, costs[i]);
  const double total = FStarts.back() > 0 ? FStarts.back() : 1;
  for (double& start : FStarts)
    start /= total;
}

TWorkControl TPhasedProgress::Part(std::size_t part, std::optional<std::size_t> last) {
  TWorkControl control{FWhole.Stop, {}};
  if (FWhole.Progress)
    control.Progress = [this, part, end = last.value_or(part) + 1](double fraction) {
      const double from = FStarts[part], to = FStarts[end];
      Report(from + std::clamp(fraction, 0.0, 1.0) * (to - from));
    };
  return control;
}

void TPhasedProgress::Finish(std::size_t part) {
  if (FWhole.Progress)
    Report(FStarts[part + 1]);
}

// At most a thousand reports a run: a progress bar shows no finer step, and
// each report may cross threads.
void TPhasedProgress::Report(double fraction) {
  constexpr double Step = 1e-3;
  if (fraction < FLast + Step && !(fraction >= 1 && FLast < 1))
    return;
  FLast = std::min(fraction, 1.0);
  FWhole.Progress(FLast);
}

} // namespace qd
