// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A control that draws itself on a drawing surface, at the screen's own
// resolution, through Paint; subclasses draw and take their own mouse work.
#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

#include "surface/QdCanvas.h"

namespace qd {

class TPaintBox : public QWidget {
  Q_OBJECT

public:
  explicit TPaintBox(QWidget* parent);
  // What the box shows now, drawn afresh; at a scale other than 1 in that
  // many pixels per unit, the image carrying the scale as its ratio.
  QImage Picture(double scale = 1.0);
  // The same drawing steps replayed on painter (a vector device) over a
  // surface of the box's size.
  void Record(QPainter& painter);

protected:
  // Draws the box onto canvas, the size of the box in units.
  virtual void Paint(TCanvas& canvas) = 0;
  void paintEvent(QPaintEvent* event) override;

private:
  void Render(double scale);
  QImage FBuffer;
};

} // namespace qd
