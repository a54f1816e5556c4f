// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdPlacement.h"

#include <algorithm>

namespace qd {

namespace {

// The frame moved into the area, as far as it fits; a frame larger than the
// area keeps its top-left corner there.
QPoint Inside(QPoint corner, const QSize& frame, const QRect& available) {
  const int right = available.left() + available.width() - frame.width();
  const int bottom = available.top() + available.height() - frame.height();
  return {std::max(available.left(), std::min(corner.x(), right)),
          std::max(available.top(), std::min(corner.y(), bottom))};
}

qint64 Overlap(const QRect& a, const QRect& b) {
  const QRect common = a.intersected(b);
  return common.isEmpty() ? 0 : qint64{common.width()} * common.height();
}

} // namespace

QPoint PlaceBeside(const QRect& owner, const QSize& frame, const QRect& available) {
  const QPoint candidates[] = {
      {owner.left() + owner.width(), owner.top()},
      {owner.left() - frame.width(), owner.top()},
      {owner.left(), owner.top() + owner.height()},
      {owner.left(), owner.top() - frame.height()},
  };
  QPoint best;
  qint64 bestOverlap = -1;
  for (const QPoint& candidate : candidates) {
    const QPoint corner = Inside(candidate, frame, available);
    const qint64 overlap = Overlap(QRect(corner, frame), owner);
    if (bestOverlap < 0 || overlap < bestOverlap) {
      best = corner;
      bestOverlap = overlap;
    }
  }
  return best;
}

} // namespace qd
