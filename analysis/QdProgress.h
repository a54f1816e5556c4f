// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One run's progress made of parts of known expected cost: each part reports
// its own fraction, 0 to 1, and the whole rises from 0 to 1 through all of
// them, never going back.
#pragma once

#include <optional>
#include <vector>

#include "analysis/QdTruthVector.h"

namespace qd {

class TPhasedProgress {
public:
  // costs: the expected cost of each part, in any one unit.
  TPhasedProgress(const TWorkControl& whole, std::vector<double> costs);
  TPhasedProgress(const TPhasedProgress&) = delete;
  TPhasedProgress& operator=(const TPhasedProgress&) = delete;

  // The whole's stop flag, with progress mapped into the part's share (or
  // the shares of the parts from part through last, done together); valid
  // while this object lives.
  TWorkControl Part(std::size_t part, std::optional<std::size_t> last = std::nullopt);
  // The part is over, however much of its share it reported.
  void Finish(std::size_t part);

private:
  void Report(double fraction);

  TWorkControl FWhole;
  std::vector<double> FStarts; // of each part and, last, the end
  double FLast = 0;
};

} // namespace qd
