// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/QdPaintBox.h"

#include <QPainter>

#include "views/QdDrawing.h"

namespace qd {

// Runs one drawing routine, Paint, for the screen, for a picture at a chosen scale, or for another
// painter through the canvas's recorder. Screen and picture share FBuffer, which Render refits and
// clears before each drawing.
TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TPaintBox::Render(double scale) {
  FitBuffer(FBuffer, size(), scale, palette().color(QPalette::Window));
  TCanvas canvas(FBuffer);
  canvas.SetScale(scale);
  canvas.SetFont(font());
  Paint(canvas);
}

void TPaintBox::Record(QPainter& painter) {
  QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  image.fill(palette().color(QPalette::Window));
  // The image's own fill happens outside the canvas and so is not recorded; the painter needs its
  // background separately.
  painter.fillRect(image.rect(), palette().color(QPalette::Window));
  TCanvas canvas(image);
  canvas.SetFont(font());
  canvas.SetRecorder(&painter);
  Paint(canvas);
}

QImage TPaintBox::Picture(double scale) {
  Render(scale);
  return BufferPicture(FBuffer, size(), scale);
}

void TPaintBox::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0)
    return;
  // Drawn at the screen's own resolution, so nothing is stretched on the way.
  const double scale = devicePixelRatioF();
  Render(scale);
  QPainter painter(this);
  ShowBuffer(painter, FBuffer, scale);
}

} // namespace qd
