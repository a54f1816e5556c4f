// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Venn diagram of a document: the circles on their ring, the truth
// region composed into an off-screen bitmap, the labels, the outlines (thick
// for hovered circles) and the zone of the selected row.
#pragma once

#include <QFont>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/QdTruthVector.h"
#include "document/QdDocument.h"
#include "surface/QdCanvas.h"
#include "views/QdPaintBox.h"

namespace qd {

// Puts the circles on their ring for a w x h picture; drag offsets stay.
void LayoutCircles(TCircles& circles, std::int32_t w, std::int32_t h);

// Lays the circles out and draws the diagram into bitmap: the truth region
// when composed, else a white picture; then the labels, measured in
// windowFont and kept inside the picture. The bitmap's surface keeps its
// settings between calls.
void ComposeDiagramBitmap(TBitmap& bitmap, const TExpression& expression, const TNames& names,
                          TCircles& circles, bool composed, const QFont& windowFont);

// The two steps of ComposeDiagramBitmap: the circles laid out and the truth
// region (or white), then the labels on canvas in its face and colours.
void ComposeDiagramRegion(TBitmap& bitmap, const TExpression& expression, const TNames& names,
                          TCircles& circles, bool composed);
// The truth region (or white) for circles already laid out.
void PaintDiagramRegion(TBitmap& bitmap, const TExpression& expression, const TNames& names,
                        const TCircles& circles, bool composed);
void DrawDiagramLabels(TCanvas& canvas, const TNames& names, const TCircles& circles,
                       const QFont& windowFont);

// The diagram as shown: the bitmap (unless null), then the outlines, thick for hovered circles.
void PaintDiagram(TCanvas& canvas, const QImage& bitmap, const TCircles& circles,
                  const std::bitset<256>& hoverSet);

// Hatches the zone of row (inside the circles of the variables that are 1,
// outside the others) and outlines its edge.
void MarkZone(QImage& image, const TCircles& circles, std::int64_t row);

// The circles in the pixels of a picture at scale: each centre on the pixel
// under its unit's centre, the radius scaled, offsets folded into the centre.
TCircles ScaledCircles(const TCircles& circles, double scale);

// The diagram of a document, wired to it: it recomposes when the expression
// or its own size changes and marks the selected row. Its mouse work is its
// own: hovering outlines circles, dragging moves them, a click selects the
// row whose zone was clicked.
// Which rows have a zone on a w x h picture: row r has one when some pixel's
// assignment (variable i is 1 inside circle i) is r. From four circles on a
// ring some combinations have none. One entry per row; n is at most
// MaxZoneCircles.
std::vector<bool> RowsWithZones(const TCircles& circles, std::int32_t w, std::int32_t h);
inline constexpr std::size_t MaxZoneCircles = 20;

class TDiagramView : public TPaintBox {
  Q_OBJECT

public:
  TDiagramView(TQuendleDocument& document, QWidget* parent);

  // The off-screen picture; it takes the box's size.
  std::unique_ptr<TBitmap> Bitmap;

  // Lays out the document's circles and draws the bitmap, composed or
  // plain; false when there is no expression.
  bool Compose(bool composed);
  // Gives the bitmap the box's size; false when the box has no area.
  bool FitBitmap();
  // Composes the truth region now and shows it.
  void ComposeNow();
  // Puts every circle back on its ring.
  void ResetCircles();
  // Whether a drag composes the region at every step or draws the circles
  // alone until the button is released; composing can be slow.
  void SetComposeWhileDragging(bool on) { FComposeWhileDragging = on; }
  // Whether row has a zone in the diagram as last composed; from four
  // circles some rows have none. Every row has one past MaxZoneCircles,
  // where they are not counted.
  bool HasZone(std::int64_t row) const;
  // The true rows with no zone; the diagram says how many.
  std::uint64_t HiddenTrueRows() const { return FHiddenTrue; }
  // Whether the hovered circles are outlined thick and the selected row's
  // zone is hatched; a picture may leave them out.
  void SetShowMarks(bool on) { FShowMarks = on; }

signals:
  // The region was drawn (composed) or the circles alone wait for it.
  void CompositionChanged(bool composed);
  // A drag moved a circle off its ring, or all went back.
  void CirclesMoved(bool moved);
  // The row whose zone the mouse is over (-1 outside every table), and the
  // mouse leaving the diagram.
  void PointHovered(qint64 row);
  void PointLeft();

protected:
  void Paint(TCanvas& canvas) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  // Composes when forced or while dragging composes; tells how it drew.
  void Recompose(bool force);
  void ExpressionChanged();
  void Drag(QPoint to);
  // The truth region drawn at the canvas's resolution; its mask is made when
  // first shown after the bitmap was composed, and kept.
  void PaintDenseRegion(TCanvas& canvas);
  void PaintZone(TCanvas& canvas);
  void CountHiddenRows();
  void PaintHiddenNote(TCanvas& canvas);
  TQuendleDocument& FDocument;
  std::unique_ptr<TMask> FDense;
  double FDenseScale = 1.0;
  double FZoneScale = 1.0;
  // The zone of the selected row, kept while nothing it depends on changes.
  QImage FZone;
  TCircles FZoneCircles;
  std::int64_t FZoneRow = -1;
  bool FComposed = false; // how the bitmap was last drawn
  bool FComposeWhileDragging = false;
  std::optional<TTruthVector> FTruth; // of the expression, for counting hidden rows
  std::vector<bool> FZones;           // rows with a zone, when counted
  std::uint64_t FHiddenTrue = 0;
  bool FShowMarks = true;
  QPoint FLastMouse;
  QPoint FPressed{-1, -1}; // where a left press began, for telling a click
};

} // namespace qd
