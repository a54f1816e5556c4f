// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws an expression tree as coloured badges joined by haloed edges.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

#include "core/QdCore.h"
#include "surface/QdCanvas.h"
#include "tree/QdMetric.h"

namespace qd {

// One badge: the label inside a filled, outlined ellipse 10 pixels larger
// than the text on every side, centred on (x, y).
void DrawNodeBadge(TCanvas& canvas, const QString& text, std::int32_t x, std::int32_t y,
                   QColor fontColor, QColor brushColor, QColor penColor);

// Walks a tree from its root, layout being MeasureTree's table of it; X and Y
// are the centre of the node about to be visited and must be set to the
// root's before the walk.
class TTreePainter final : public TExpressionVisitor {
public:
  TTreePainter(const TTreeLayout& layout, const TNames& names, TCanvas& canvas, std::int32_t unitX,
               std::int32_t unitY);

  void VisitBinary(const TBinaryExpression& node) override;
  void VisitUnary(const TUnaryExpression& node) override;
  void VisitConstant(const TConstantExpression& node) override;
  void VisitVariable(const TVariableExpression& node) override;

  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t UnitX;
  std::int32_t UnitY;
  const TTreeLayout& Layout;
  std::size_t Next = 0; // the layout entry of the node about to be visited
  const TNames& Names;
  TCanvas& Canvas;

private:
  void Edge(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
};

} // namespace qd
