// The drawing of the three views, apart from the window that shows them, so
// the help manual's illustrations come from the same code.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <limits>
#include <string>

#include "core/QdCore.h"
#include "surface/QdCanvas.h"
#include "venn/QdCombiner.h"

namespace qd {

// A 64-bit coordinate clamped into 32 bits: far-dragged circles stay drawable.
inline std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

inline QString FromUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Puts the circles on their ring for a w x h picture; drag offsets stay.
void LayoutCircles(TCircles& circles, std::int32_t w, std::int32_t h);

// Lays the circles out and draws the diagram into bitmap: the truth region
// when composed, else a white picture; then the labels, measured in
// windowFont. The bitmap's surface keeps its settings between calls.
void ComposeDiagramBitmap(TBitmap& bitmap, TExpression& expression, const TNames& names,
                          TCircles& circles, bool composed, const QFont& windowFont);

// The diagram as shown: the bitmap, then the outlines, thick for hovered circles.
void PaintDiagram(TCanvas& canvas, const QImage& bitmap, const TCircles& circles,
                  const std::bitset<256>& hoverSet);

// The expression tree stretched over a w x h surface.
void PaintTree(TCanvas& canvas, TExpression& expression, const TNames& names, std::int32_t w,
               std::int32_t h);

// One cell of the truth table with colCount columns (the names, then the result).
void DrawTruthTableCell(TCanvas& canvas, TExpression& expression, const TNames& names,
                        std::int32_t colCount, std::int32_t col, std::int32_t row,
                        const TRect& rect);

// Draws text centred on (x, y) in the surface's font.
void TextOutCentred(std::int32_t x, std::int32_t y, const QString& text, TCanvas& canvas);

} // namespace qd
