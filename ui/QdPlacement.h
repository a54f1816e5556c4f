// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window opened from another goes on the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace qd {

// The top-left corner for a frame of the given size: inside the available
// area, beside the owner (right, then left, below, above) where there is
// room, else where it covers the least of the owner.
QPoint PlaceBeside(const QRect& owner, const QSize& frame, const QRect& available);

} // namespace qd
