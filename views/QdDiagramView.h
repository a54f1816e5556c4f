// The Venn diagram of a document: the circles on their ring, the truth
// region composed into an off-screen bitmap, the labels, the outlines (thick
// for hovered circles) and the zone of the selected row.
#pragma once

#include <QFont>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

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

class TDiagramView : public TPaintBox {
public:
  TDiagramView(TQuendleDocument& document, QWidget* parent);

  // The off-screen picture; it takes the box's size.
  std::unique_ptr<TBitmap> Bitmap;

  // Lays out the document's circles and draws the bitmap, composed or
  // plain; false when there is no expression.
  bool Compose(bool composed);
  // Gives the bitmap the box's size; false when the box has no area.
  bool FitBitmap();
  void Paint(TCanvas& canvas);

private:
  // The truth region drawn at the canvas's resolution; its mask is made when
  // first shown after the bitmap was composed, and kept.
  void PaintDenseRegion(TCanvas& canvas);
  TQuendleDocument& FDocument;
  std::unique_ptr<TMask> FDense;
  double FDenseScale = 1.0;
  double FZoneScale = 1.0;
  // The zone of the selected row, kept while nothing it depends on changes.
  QImage FZone;
  TCircles FZoneCircles;
  std::int64_t FZoneRow = -1;
  bool FComposed = false; // how the bitmap was last drawn
};

} // namespace qd
