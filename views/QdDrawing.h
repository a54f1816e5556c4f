// Small drawing helpers the views share.
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "surface/QdCanvas.h"

namespace qd {

// A 64-bit coordinate clamped into 32 bits: far-dragged circles stay drawable.
inline std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Draws text centred on (x, y) in the surface's font.
void TextOutCentred(std::int32_t x, std::int32_t y, const QString& text, TCanvas& canvas);

// A mark that reads on white and on the truth colours alike.
inline const QColor SelectionColor(224, 96, 0);

} // namespace qd
