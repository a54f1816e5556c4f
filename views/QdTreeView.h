// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The expression tree of a document: badges joined by edges, stretched over
// the view while it fits, else laid out at a readable size and scrolled.
// Ctrl+wheel zooms. With a row selected, every badge carries its node's value.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <cstdint>
#include <memory>

#include "document/QdDocument.h"
#include "surface/QdCanvas.h"
#include "tree/QdMetric.h"

namespace qd {

// The tree laid out over a contentW x contentH area, drawn onto canvas with
// the area's point (dx, dy) at the canvas's top-left corner; layout is
// MeasureTree's table of expression. With row >= 0 a 1 or 0 mark beside each
// badge gives its node's value on that row.
void PaintTreeAt(TCanvas& canvas, const TExpression& expression, const TTreeLayout& layout,
                 const TNames& names, std::int32_t contentW, std::int32_t contentH, std::int32_t dx,
                 std::int32_t dy, std::int64_t row = -1);

// The expression tree stretched over a w x h surface, measured here.
void PaintTree(TCanvas& canvas, const TExpression& expression, const TNames& names, std::int32_t w,
               std::int32_t h);

// The document's tree, wired to it: measured again when the expression
// changes, redrawn when the selected row does.
class TTreeView : public QAbstractScrollArea {
  Q_OBJECT

public:
  TTreeView(const TQuendleDocument& document, QWidget* parent);

  // Closest badges, in pixels, before the tree scrolls instead of shrinking.
  static constexpr std::int32_t MinUnitX = 30;
  static constexpr std::int32_t MinUnitY = 44;
  static constexpr double MinZoom = 0.25, MaxZoom = 4.0;

  double Zoom() const { return FZoom; }
  // Keeps the point of the tree at the view's point `around` in place.
  void SetZoom(double zoom, QPoint around);
  void SetZoom(double zoom) { SetZoom(zoom, viewport()->rect().center()); }
  // The tree's size at zoom 1.
  QSize ContentSize() const;
  // Where the view is scrolled, in pixels of the zoomed tree; a picture
  // of another view keeps the same part in sight.
  QPoint ScrollPosition() const;
  void SetScrollPosition(QPoint position);
  // Scrolls to the root, at the top.
  void ShowRoot();
  // Draws what the view shows onto a surface of the viewport's size.
  void Paint(TCanvas& canvas);
  // What the view shows now, drawn afresh; at a scale other than 1 in that
  // many pixels per unit, the image carrying the scale as its ratio.
  QImage Picture(double scale = 1.0);
  // The same drawing steps replayed on painter, a vector device.
  void Record(QPainter& painter);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  // After the expression changed: measures it again.
  void ExpressionChanged();
  void Render(QPainter* recorder, double scale);
  void UpdateScrollBars();
  void Measure();
  const TQuendleDocument& FDocument;
  // The tree shown and its layout, kept together so that the layout is
  // always of the tree it is drawn with.
  std::shared_ptr<const TExpression> FTree;
  TTreeLayout FLayout;
  double FZoom = 1.0;
  std::int64_t FColumns = 2, FLevels = 1, FRootColumn = 1;
  QImage FBuffer;
};

} // namespace qd
