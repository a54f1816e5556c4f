// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/QdDrawing.h"

#include <QPainter>

namespace qd {

// Sizes and clears an off-screen image in device pixels, then shows it or copies it out at the
// scale it was drawn for. The image's ratio is 1 for drawing and the scale for showing, so a frame
// runs FitBuffer, drawing, ShowBuffer in that order.
void FitBuffer(QImage& buffer, QSize units, double scale, QColor fill) {
  // At least one unit each way, since a painter cannot open on a null image.
  const QSize pixels = DeviceSize(units.expandedTo(QSize(1, 1)), scale);
  if (buffer.size() != pixels)
    buffer = QImage(pixels, QImage::Format_RGB32);
  buffer.setDevicePixelRatio(1);
  buffer.fill(fill);
}

void ShowBuffer(QPainter& painter, QImage& buffer, double scale) {
  buffer.setDevicePixelRatio(scale);
  painter.drawImage(QPointF(0, 0), buffer);
}

QImage BufferPicture(const QImage& buffer, QSize units, double scale) {
  const QSize pixels = DeviceSize(units, scale);
  QImage picture = buffer.copy(0, 0, pixels.width(), pixels.height());
  picture.setDevicePixelRatio(scale);
  return picture;
}

void TextOutCentred(std::int32_t x, std::int32_t y, const QString& text, TCanvas& canvas) {
  const std::int32_t th = canvas.TextHeight(text), tw = canvas.TextWidth(text);
  canvas.TextOut(x - tw / 2, y - th / 2, text);
}

} // namespace qd
