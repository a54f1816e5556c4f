// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small drawing helpers the views share.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

#include "surface/QdCanvas.h"

namespace qd {

// A view's off-screen pixels. FitBuffer makes buffer the pixels that cover
// `units` at `scale`, filled with colour; its ratio stays 1 while a surface
// draws in it. ShowBuffer hands it to the screen at the ratio it was drawn
// for, pixel for pixel. BufferPicture copies out the part covering `units`,
// carrying the scale as its ratio.
void FitBuffer(QImage& buffer, QSize units, double scale, QColor fill);
void ShowBuffer(QPainter& painter, QImage& buffer, double scale);
QImage BufferPicture(const QImage& buffer, QSize units, double scale);

// Draws text centred on (x, y) in the surface's font.
void TextOutCentred(std::int32_t x, std::int32_t y, const QString& text, TCanvas& canvas);

// A mark that reads on white and on the truth colours alike.
inline const QColor SelectionColor(224, 96, 0);

} // namespace qd
