// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface the views paint on: classic raster semantics over a
// QImage. State (pen, brush, font, copy mode) persists until changed; boxes
// include their left and top edges and exclude the right and bottom ones;
// nothing is anti-aliased.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

class QPainter;

namespace qd {

class TMask;

// Raster operations of block transfers (classic codes).
enum TCopyMode : std::uint32_t {
  cmSrcCopy = 0x00CC0020,   // S
  cmSrcAnd = 0x008800C6,    // S and D
  cmSrcPaint = 0x00EE0086,  // S or D
  cmSrcInvert = 0x00660046, // S xor D
  cmSrcErase = 0x00440328,  // S and not D
  cmDstInvert = 0x00550009, // not D; the source is not read
};

struct TRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TCanvas {
public:
  // Draws on image, which must outlive the canvas; it is converted to RGB32.
  explicit TCanvas(QImage& image);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // Pen: solid black, 1 pixel at first.
  void SetPenColor(QColor color);
  void SetPenWidth(std::int32_t width);
  void SetPenClear(bool clear);
  QColor PenColor() const;
  std::int32_t PenWidth() const;
  // Brush: solid white at first. Setting a colour makes the brush solid;
  // making it clear also sets its colour to white.
  void SetBrushColor(QColor color);
  void SetBrushClear();
  QColor BrushColor() const;
  bool BrushClear() const;
  // Font: the face and pixel size given by the owner, window-text colour;
  // it is always drawn and measured without smoothing.
  void SetFont(const QFont& font);
  const QFont& Font() const;
  void SetFontColor(QColor color);
  QColor FontColor() const;
  void SetFontPixelSize(std::int32_t pixels);
  void SetFontBold(bool bold);
  void SetCopyMode(TCopyMode mode);
  TCopyMode CopyMode() const;

  void FillRect(const TRect& box); // brush, no outline
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t w,
                 std::int32_t h);
  void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void MoveTo(std::int32_t x, std::int32_t y);
  void LineTo(std::int32_t x, std::int32_t y); // end point left out
  void TextOut(std::int32_t x, std::int32_t y, const QString& text);
  std::int32_t TextWidth(const QString& text) const;
  std::int32_t TextHeight(const QString& text) const;               // the line height
  void Draw(std::int32_t x, std::int32_t y, const QImage& picture); // through the copy mode
  // 0 bits become the font colour, 1 bits the brush colour, then the copy mode applies.
  void Draw(std::int32_t x, std::int32_t y, const TMask& mask);
  void CopyRect(const TRect& dest, const QImage& source, const TRect& sourceBox);

  // Also draws every shape, line and text onto recorder (an SVG generator's
  // painter, say) in this surface's coordinates, so the same drawing steps
  // give a vector picture; pictures drawn with cmSrcCopy go along as images,
  // other raster work stays in the image only. Null stops recording.
  void SetRecorder(QPainter* recorder);
  QPainter* Recorder() const;

  // Pixels per unit of the coordinates the drawing calls take: a high-density
  // screen or a zoom draws the same steps at its own resolution instead of
  // stretching a picture. At a scale other than 1 every box maps its edges to
  // the nearest pixel edge, pens are scale times as wide (rounded, at least 1
  // pixel) and fonts scale times as large, so nothing is stretched after
  // drawing; sizes and text measures come back in units. The recorder always
  // gets units.
  void SetScale(double scale);
  double Scale() const;

  QImage& Image();
  // In units: the image's size divided by the scale, rounded.
  std::int32_t Width() const;
  std::int32_t Height() const;

private:
  struct TState;
  std::unique_ptr<TState> F;
};

// The pixels a surface at `scale` needs to cover `units`; at a scale of 1 or
// more its Width() and Height() then give the units back.
QSize DeviceSize(QSize units, double scale);

// An off-screen colour picture (32 bits per pixel) with a surface of its own.
class TBitmap {
public:
  TBitmap(std::int32_t width = 0, std::int32_t height = 0);
  // The surface refers to this object's image, so a bitmap stays where it is.
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  void SetSize(std::int32_t width, std::int32_t height); // the surface's state survives
  std::int32_t Width() const;
  std::int32_t Height() const;
  TCanvas& Canvas();
  const QImage& Image() const;

private:
  QImage FImage;
  std::unique_ptr<TCanvas> FCanvas;
};

} // namespace qd
