// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Widths of lines in a picture, for checks that every line keeps one width.
#pragma once

#include <QImage>
#include <set>

namespace qd {

// The lengths of the runs of `colour` along pixel row y (or column x).
inline std::set<int> Runs(const QImage& image, QRgb colour, int x, int y) {
  std::set<int> runs;
  const bool row = y >= 0;
  const int length = row ? image.width() : image.height();
  int run = 0;
  for (int i = 0; i <= length; ++i) {
    if (i < length && (row ? image.pixel(i, y) : image.pixel(x, i)) == colour) {
      ++run;
    } else if (run > 0) {
      runs.insert(run);
      run = 0;
    }
  }
  return runs;
}

} // namespace qd
