// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QdCanvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "venn/QdCombiner.h"

namespace qd {
namespace {

using i64 = std::int64_t;

// Pixels keep a full alpha whatever the raster operation did to the top byte.
constexpr std::uint32_t Opaque = 0xFF000000u;

std::uint32_t ToPixel(QColor color) { return Opaque | (color.rgb() & 0x00FFFFFFu); }

// A box with rounded corners: EW x EH is the ellipse that cuts the corners,
// 0 x 0 for square ones and the box's own size for an ellipse. Every row of a
// non-empty shape is one span, symmetric about the box's centre both ways.
struct TShape {
  i64 X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, EW = 0, EH = 0;

  bool Empty() const { return X1 >= X2 || Y1 >= Y2; }

  // Columns [l, r) of row y; false when the row misses the shape.
  bool Span(i64 y, i64& l, i64& r) const {
    if (Empty() || y < Y1 || y >= Y2)
      return false;
    const i64 j = std::min(y - Y1, Y2 - 1 - y); // rows from the nearer edge
    i64 inset = 0;
    // The middle row (two rows for an even height) always spans the full width.
    if (EW > 0 && 2 * j + 2 < EH)
      inset = CornerInset(j);
    l = X1 + inset;
    r = X2 - inset;
    return true;
  }

  // How far row j of the corner ellipse lies in from its side: a pixel is in
  // when its centre is inside the ellipse, but every row keeps its middle
  // pixel(s) so that thin ellipses still touch all four sides of their box.
  i64 CornerInset(i64 j) const {
    const double a = EW / 2.0, b = EH / 2.0;
    const double dy = (b - (static_cast<double>(j) + 0.5)) / b;
    const double hx = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    const auto s = static_cast<i64>(std::ceil(a - hx - 0.5 - 1e-9));
    return std::clamp<i64>(s, 0, (EW - 1) / 2);
  }
};

TShape MakeShape(i64 x1, i64 y1, i64 x2, i64 y2, i64 ew, i64 eh) {
  TShape s;
  s.X1 = std::min(x1, x2);
  s.X2 = std::max(x1, x2);
  s.Y1 = std::min(y1, y2);
  s.Y2 = std::max(y1, y2);
  s.EW = std::clamp<i64>(ew, 0, s.X2 - s.X1);
  s.EH = std::clamp<i64>(eh, 0, s.Y2 - s.Y1);
  if (s.EW == 0 || s.EH == 0)
    s.EW = s.EH = 0;
  return s;
}

// The shape moved outward by d pixels on every side (inward for d < 0); the
// corners grow with it, so a wide pen gets round joins. Shrunk past its
// centre it is empty.
TShape Grown(const TShape& s, i64 d) {
  if (s.X2 - s.X1 + 2 * d <= 0 || s.Y2 - s.Y1 + 2 * d <= 0)
    return TShape();
  return MakeShape(s.X1 - d, s.Y1 - d, s.X2 + d, s.Y2 + d, s.EW + 2 * d, s.EH + 2 * d);
}

// Columns [l, r) of row y that lie within distance Radius of a segment. An
// even width is sampled half a pixel right of and below the pixel centres, so
// that it comes out exactly w pixels wide, the extra half on the top-left.
struct TCapsule {
  double X0, Y0, X1, Y1, Radius, Shift;

  bool Span(i64 y, i64& l, i64& r) const {
    const double py = static_cast<double>(y) + Shift;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    auto unite = [&](double a, double b) {
      if (a <= b) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
      }
    };
    for (const auto& [cx, cy] : {std::pair{X0, Y0}, std::pair{X1, Y1}}) {
      const double dy = py - cy;
      if (std::abs(dy) <= Radius) {
        const double h = std::sqrt(Radius * Radius - dy * dy);
        unite(cx - h, cx + h);
      }
    }
    const double dx = X1 - X0, dy = Y1 - Y0;
    const double len2 = dx * dx + dy * dy;
    if (len2 > 0) {
      // With u = x - X0: 0 <= u*dx + c*dy <= len2 and |u*dy - c*dx| <= Radius*len.
      const double c = py - Y0, len = std::sqrt(len2);
      double a = -HUGE_VAL, b = HUGE_VAL;
      auto within = [&](double k, double m, double from, double to) {
        if (k == 0) {
          if (m < from || m > to)
            a = HUGE_VAL;
          return;
        }
        double u1 = (from - m) / k, u2 = (to - m) / k;
        if (u1 > u2)
          std::swap(u1, u2);
        a = std::max(a, u1);
        b = std::min(b, u2);
      };
      within(dx, c * dy, 0, len2);
      within(dy, -c * dx, -Radius * len, Radius * len);
      unite(X0 + a, X0 + b);
    }
    if (lo > hi)
      return false;
    l = static_cast<i64>(std::ceil(lo - Shift));
    r = static_cast<i64>(std::floor(hi - Shift)) + 1;
    return l < r;
  }
};

template <class Op> void CombineRow(std::uint32_t* d, const std::uint32_t* s, i64 n, Op op) {
  for (i64 i = 0; i < n; ++i)
    d[i] = op(s[i], d[i]) | Opaque;
}

template <class Op> void CombineColour(std::uint32_t* d, std::uint32_t colour, i64 n, Op op) {
  for (i64 i = 0; i < n; ++i)
    d[i] = op(colour, d[i]) | Opaque;
}

// n pixels from a packed row of bits starting at bit `first`; 0 bits take
// `zero`, 1 bits `one`. Whole words of equal bits go through the fast loop.
template <class Op>
void CombineBits(std::uint32_t* d, const std::uint64_t* bits, i64 first, i64 n, std::uint32_t zero,
                 std::uint32_t one, Op op) {
  const std::uint32_t flip = zero ^ one;
  while (n > 0) {
    const int shift = static_cast<int>(first & 63);
    const i64 count = std::min<i64>(64 - shift, n);
    const std::uint64_t all = count == 64 ? ~0ull : (1ull << count) - 1;
    const std::uint64_t word = (bits[first >> 6] >> shift) & all;
    if (word == all) {
      CombineColour(d, one, count, op);
    } else if (word == 0) {
      CombineColour(d, zero, count, op);
    } else {
      for (i64 i = 0; i < count; ++i) {
        const auto bit = static_cast<std::uint32_t>((word >> i) & 1);
        d[i] = op(zero ^ (flip & (0u - bit)), d[i]) | Opaque;
      }
    }
    d += count;
    first += count;
    n -= count;
  }
}

// Calls f with the bitwise operation of a source-reading copy mode.
template <class F> void WithSourceOp(TCopyMode mode, F&& f) {
  using u32 = std::uint32_t;
  switch (mode) {
  case cmSrcAnd:
    f([](u32 s, u32 d) { return s & d; });
    break;
  case cmSrcPaint:
    f([](u32 s, u32 d) { return s | d; });
    break;
  case cmSrcInvert:
    f([](u32 s, u32 d) { return s ^ d; });
    break;
  case cmSrcErase:
    f([](u32 s, u32 d) { return s & ~d; });
    break;
  default: // SRCCOPY, and codes this surface does not know
    f([](u32 s, u32) { return s; });
    break;
  }
}

// The picture itself when its pixels are 32-bit RGB already, else its RGB32
// copy kept in `converted`.
const QImage& PixelsOf(const QImage& picture, QImage& converted) {
  if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32)
    return picture;
  converted = picture.convertToFormat(QImage::Format_RGB32);
  return converted;
}

// Unsigned floor of (a * b + c) / d and its remainder, exact for any 32-bit
// coordinates.
void MulAddDiv(i64 a, i64 b, i64 c, i64 d, i64& quotient, i64& remainder) {
  const unsigned __int128 n =
      static_cast<unsigned __int128>(a) * static_cast<unsigned __int128>(b) +
      static_cast<unsigned __int128>(c);
  quotient = static_cast<i64>(n / static_cast<unsigned __int128>(d));
  remainder = static_cast<i64>(n % static_cast<unsigned __int128>(d));
}

// The pixel edge nearest to coordinate v in units at scale; DeviceSize and
// every drawing call map through it, so buffers and boxes agree.
i64 PixelEdge(double v, double scale) { return static_cast<i64>(std::floor(v * scale + 0.5)); }

} // namespace

struct TCanvas::TState {
  explicit TState(QImage& image) : Image(image) {
    Font.setPixelSize(11);
    Sharpen();
  }

  QImage& Image;
  QColor PenColor = Qt::black;
  std::int32_t PenWidth = 1;
  bool PenClear = false;
  QColor BrushColor = Qt::white;
  bool BrushClear = false;
  QFont Font;
  QColor FontColor = Qt::black;
  TCopyMode Mode = cmSrcCopy;
  std::int32_t PenX = 0, PenY = 0;
  QPainter* Recorder = nullptr;
  double Scale = 1.0;
  QFont DeviceFont; // Font at the scale

  bool Scaled() const { return Scale != 1.0; }

  // The pixel edge nearest to unit coordinate v.
  i64 Edge(double v) const { return Scaled() ? PixelEdge(v, Scale) : static_cast<i64>(v); }

  // Where the centre of unit pixel v falls, with pixel centres at integers.
  double Centre(i64 v) const { return (static_cast<double>(v) + 0.5) * Scale - 0.5; }

  i64 DevicePen() const {
    return std::max<i64>(1, std::llround(static_cast<double>(PenWidth) * Scale));
  }

  // A shape in units as pixels; an ellipse stays the ellipse of its box.
  TShape Mapped(const TShape& s) const {
    const i64 x1 = Edge(static_cast<double>(s.X1)), x2 = Edge(static_cast<double>(s.X2));
    const i64 y1 = Edge(static_cast<double>(s.Y1)), y2 = Edge(static_cast<double>(s.Y2));
    const i64 ew = s.EW == s.X2 - s.X1 ? x2 - x1 : std::llround(static_cast<double>(s.EW) * Scale);
    const i64 eh = s.EH == s.Y2 - s.Y1 ? y2 - y1 : std::llround(static_cast<double>(s.EH) * Scale);
    return MakeShape(x1, y1, x2, y2, ew, eh);
  }

  // A box's outline and fill on the recorder: the stroke lies inside the box
  // as the raster's does.
  template <typename TDrawBox> void RecordShape(i64 x1, i64 y1, i64 x2, i64 y2, TDrawBox draw) {
    if (!Recorder)
      return;
    const double inset = PenClear ? 0.0 : PenWidth / 2.0;
    Recorder->setPen(PenClear
                         ? QPen(Qt::NoPen)
                         : QPen(PenColor, PenWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    Recorder->setBrush(BrushClear ? QBrush(Qt::NoBrush) : QBrush(BrushColor));
    const QRectF box = QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)),
                              QPointF(std::max(x1, x2), std::max(y1, y2)))
                           .adjusted(inset, inset, -inset, -inset);
    if (box.width() > 0 && box.height() > 0)
      draw(box);
  }

  // Measuring and drawing use the same font, never smoothed.
  void Sharpen() {
    Font.setStyleStrategy(QFont::StyleStrategy(Font.styleStrategy() | QFont::NoAntialias));
    DeviceFont = Font;
    if (!Scaled())
      return;
    if (Font.pixelSize() > 0)
      DeviceFont.setPixelSize(
          static_cast<int>(std::max<i64>(1, std::llround(Font.pixelSize() * Scale))));
    else
      DeviceFont.setPointSizeF(Font.pointSizeF() * Scale);
  }

  QFontMetrics DeviceMetrics() const {
    return QFontMetrics(DeviceFont, Image.isNull() ? nullptr : &Image);
  }

  // A measure in pixels as units, rounded up so the pixels fit in it.
  std::int32_t Units(i64 pixels) const {
    if (!Scaled())
      return static_cast<std::int32_t>(pixels);
    return static_cast<std::int32_t>(std::ceil(static_cast<double>(pixels) / Scale - 1e-9));
  }

  // The owner may have put another picture in the image since.
  bool Ready() {
    if (Image.isNull())
      return false;
    if (Image.format() != QImage::Format_RGB32)
      Image.convertTo(QImage::Format_RGB32);
    return !Image.isNull();
  }

  std::uint32_t* Row(i64 y) {
    return reinterpret_cast<std::uint32_t*>(Image.bits() + y * Image.bytesPerLine());
  }

  // Columns [l, r) of row y, clipped to the image.
  void FillSpan(i64 y, i64 l, i64 r, std::uint32_t colour) {
    if (y < 0 || y >= Image.height())
      return;
    l = std::max<i64>(l, 0);
    r = std::min<i64>(r, Image.width());
    if (l < r)
      std::fill(Row(y) + l, Row(y) + r, colour);
  }

  void FillBox(i64 x1, i64 y1, i64 x2, i64 y2, std::uint32_t colour) {
    const i64 top = std::max<i64>(y1, 0), bottom = std::min<i64>(y2, Image.height());
    for (i64 y = top; y < bottom; ++y)
      FillSpan(y, x1, x2, colour);
  }

  void InvertBox(i64 x1, i64 y1, i64 x2, i64 y2) {
    x1 = std::max<i64>(x1, 0);
    x2 = std::min<i64>(x2, Image.width());
    y1 = std::max<i64>(y1, 0);
    y2 = std::min<i64>(y2, Image.height());
    for (i64 y = y1; y < y2 && x1 < x2; ++y)
      for (std::uint32_t *p = Row(y) + x1, *end = Row(y) + x2; p != end; ++p)
        *p = ~*p | Opaque;
  }

  // Outline with the pen, interior with the brush; a clear pen leaves the
  // whole shape to the brush, a clear brush leaves the interior alone.
  void PaintShape(const TShape& shape) {
    if (!Ready() || shape.Empty())
      return;
    const std::uint32_t pen = ToPixel(PenColor), brush = ToPixel(BrushColor);
    const i64 height = Image.height();
    i64 l = 0, r = 0;
    if (PenClear) {
      if (BrushClear)
        return;
      const TShape pixels = Scaled() ? Mapped(shape) : shape;
      for (i64 y = std::max<i64>(pixels.Y1, 0); y < std::min(pixels.Y2, height); ++y)
        if (pixels.Span(y, l, r))
          FillSpan(y, l, r, brush);
      return;
    }
    if (Scaled()) {
      // The outline's outer edge in units, then a ring as wide as the pen in
      // pixels, so every side of a shape gets the same width.
      const TShape outer = Mapped(PenWidth <= 1 ? shape : Grown(shape, PenWidth / 2));
      PaintRings(outer, Grown(outer, -DevicePen()), pen, brush);
      return;
    }
    if (PenWidth <= 1) {
      // The outline is every pixel of the shape with a side neighbour outside it.
      for (i64 y = std::max<i64>(shape.Y1, 0); y < std::min(shape.Y2, height); ++y) {
        if (!shape.Span(y, l, r))
          continue;
        i64 il = l + 1, ir = r - 1, ul = 0, ur = 0, dl = 0, dr = 0;
        if (shape.Span(y - 1, ul, ur) && shape.Span(y + 1, dl, dr)) {
          il = std::max({il, ul, dl});
          ir = std::min({ir, ur, dr});
        } else {
          il = ir = r; // the top and bottom rows are all outline
        }
        PaintRing(y, l, r, il, ir, pen, brush);
      }
      return;
    }
    // A wide pen is centred on the 1-pixel outline: w / 2 pixels outside it,
    // the rest on it and inside.
    const i64 out = PenWidth / 2;
    PaintRings(Grown(shape, out), Grown(shape, out - PenWidth), pen, brush);
  }

  // The pen between outer and inner, the brush inside inner.
  void PaintRings(const TShape& outer, const TShape& inner, std::uint32_t pen,
                  std::uint32_t brush) {
    i64 l = 0, r = 0;
    for (i64 y = std::max<i64>(outer.Y1, 0); y < std::min<i64>(outer.Y2, Image.height()); ++y) {
      if (!outer.Span(y, l, r))
        continue;
      i64 il = 0, ir = 0;
      if (!inner.Span(y, il, ir))
        il = ir = r;
      PaintRing(y, l, r, il, ir, pen, brush);
    }
  }

  // Row y of a shape [l, r) whose interior is [il, ir) (empty when il >= ir).
  void PaintRing(i64 y, i64 l, i64 r, i64 il, i64 ir, std::uint32_t pen, std::uint32_t brush) {
    if (il >= ir) {
      FillSpan(y, l, r, pen);
      return;
    }
    FillSpan(y, l, il, pen);
    if (!BrushClear)
      FillSpan(y, il, ir, brush);
    FillSpan(y, ir, r, pen);
  }

  // Integer line from (x0, y0) towards (x1, y1), the end pixel left out; only
  // the steps that land inside the image are computed.
  void ThinLine(i64 x0, i64 y0, i64 x1, i64 y1, std::uint32_t colour) {
    const i64 w = Image.width(), h = Image.height();
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    // Along the major axis a, the minor axis b follows by rounding, halves away from the start.
    const i64 a0 = steep ? y0 : x0, b0 = steep ? x0 : y0;
    const i64 da = std::abs(steep ? y1 - y0 : x1 - x0), db = std::abs(steep ? x1 - x0 : y1 - y0);
    const i64 sa = (steep ? y1 - y0 : x1 - x0) < 0 ? -1 : 1;
    const i64 sb = (steep ? x1 - x0 : y1 - y0) < 0 ? -1 : 1;
    const i64 limit = steep ? h : w;
    if (da == 0)
      return;
    // Steps i in [first, last) keep the major coordinate inside [0, limit).
    i64 first = 0, last = da;
    if (sa > 0) {
      first = std::max<i64>(first, -a0);
      last = std::min(last, limit - a0);
    } else {
      first = std::max<i64>(first, a0 - limit + 1);
      last = std::min(last, a0 + 1);
    }
    if (first >= last)
      return;
    i64 q = 0, rem = 0;
    MulAddDiv(2 * first, db, da, 2 * da, q, rem);
    for (i64 i = first; i < last; ++i) {
      const i64 a = a0 + sa * i, b = b0 + sb * q;
      const i64 x = steep ? b : a, y = steep ? a : b;
      if (x >= 0 && x < w && y >= 0 && y < h)
        Row(y)[x] = colour;
      rem += 2 * db;
      if (rem >= 2 * da) {
        rem -= 2 * da;
        ++q;
      }
    }
  }

  // A pen of width w > 1: every pixel within w / 2 of the segment, round ends.
  void WideLine(i64 x0, i64 y0, i64 x1, i64 y1, std::uint32_t colour) {
    CapsuleLine({static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1),
                 static_cast<double>(y1), PenWidth / 2.0, PenWidth % 2 ? 0.0 : 0.5},
                colour);
  }

  void CapsuleLine(const TCapsule& capsule, std::uint32_t colour) {
    const double reach = capsule.Radius + 1;
    const i64 top =
        std::max<i64>(static_cast<i64>(std::floor(std::min(capsule.Y0, capsule.Y1) - reach)), 0);
    const i64 bottom = std::min<i64>(
        static_cast<i64>(std::ceil(std::max(capsule.Y0, capsule.Y1) + reach)) + 1, Image.height());
    i64 l = 0, r = 0;
    for (i64 y = top; y < bottom; ++y)
      if (capsule.Span(y, l, r))
        FillSpan(y, l, r, colour);
  }

  // The mask's bits cover its size in units, nearest bit.
  void DrawMaskScaled(std::int32_t x, std::int32_t y, const TMask& mask) {
    const i64 w = mask.Width(), h = mask.Height();
    const i64 l = Edge(x), t = Edge(y), r = Edge(i64{x} + w), b = Edge(i64{y} + h);
    if (Mode == cmDstInvert) {
      InvertBox(l, t, r, b);
      return;
    }
    const i64 left = std::max<i64>(l, 0), right = std::min<i64>(r, Image.width());
    const i64 top = std::max<i64>(t, 0), bottom = std::min<i64>(b, Image.height());
    if (left >= right || top >= bottom)
      return;
    const std::uint32_t zero = ToPixel(FontColor), one = ToPixel(BrushColor);
    WithSourceOp(Mode, [&](auto op) {
      for (i64 row = top; row < bottom; ++row) {
        const std::uint64_t* bits = mask.Row(static_cast<std::int32_t>((row - t) * h / (b - t)));
        std::uint32_t* target = Row(row);
        for (i64 col = left; col < right; ++col) {
          const i64 bit = (col - l) * w / (r - l);
          target[col] = op((bits[bit >> 6] >> (bit & 63)) & 1 ? one : zero, target[col]) | Opaque;
        }
      }
    });
  }

  // The target box [left, right) x [top, bottom) in pixels filled from the
  // source box [sx, sx + sw) x [sy, sy + sh), nearest pixel; where it maps
  // outside the source the target stays as it is. Boxes of one size are a
  // plain block transfer.
  void Stretch(i64 dl, i64 dt, i64 dr, i64 db, const QImage& rgb, i64 sx0, i64 sy0, i64 sw,
               i64 sh) {
    const i64 dw = dr - dl, dh = db - dt;
    if (dw == sw && dh == sh) {
      Blit(dl, dt, rgb, sx0, sy0, sw, sh);
      return;
    }
    const i64 left = std::max<i64>(dl, 0), right = std::min<i64>(dr, Image.width());
    const i64 top = std::max<i64>(dt, 0), bottom = std::min<i64>(db, Image.height());
    if (left >= right || top >= bottom || sw <= 0 || sh <= 0)
      return;
    const QImage* source = &rgb;
    QImage own;
    if (rgb.constBits() == Image.constBits()) {
      own = rgb.copy();
      source = &own;
    }
    auto scale = [](i64 offset, i64 to, i64 from) {
      i64 q = 0, rem = 0;
      MulAddDiv(offset, to, 0, from, q, rem);
      return q;
    };
    WithSourceOp(Mode, [&](auto op) {
      for (i64 y = top; y < bottom; ++y) {
        const i64 sy = sy0 + scale(y - dt, sh, dh);
        if (sy < 0 || sy >= source->height())
          continue;
        const auto* line =
            reinterpret_cast<const std::uint32_t*>(source->constScanLine(static_cast<int>(sy)));
        std::uint32_t* target = Row(y);
        for (i64 x = left; x < right; ++x) {
          const i64 sx = sx0 + scale(x - dl, sw, dw);
          if (sx >= 0 && sx < source->width())
            target[x] = op(line[sx], target[x]) | Opaque;
        }
      }
    });
  }

  // Source pixels [sx, sx + w) x [sy, sy + h) of an RGB32 picture onto (dx, dy).
  void Blit(i64 dx, i64 dy, const QImage& source, i64 sx, i64 sy, i64 w, i64 h) {
    // Clip to the source, then to the target, moving both corners together.
    auto clip = [](i64& from, i64& to, i64& len, i64 limit) {
      if (from < 0) {
        to -= from;
        len += from;
        from = 0;
      }
      len = std::min(len, limit - from);
    };
    clip(sx, dx, w, source.width());
    clip(sy, dy, h, source.height());
    clip(dx, sx, w, Image.width());
    clip(dy, sy, h, Image.height());
    if (w <= 0 || h <= 0)
      return;
    std::uint32_t* target = Row(0);
    QImage own;
    const QImage* from = &source;
    if (source.constBits() == reinterpret_cast<const uchar*>(target)) {
      // Drawing the image onto itself: read from a copy, so overlaps behave.
      own = source.copy(static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(w),
                        static_cast<int>(h));
      from = &own;
      sx = sy = 0;
    }
    if (Mode == cmSrcCopy && from->format() == QImage::Format_RGB32) {
      // Opaque already: a plain copy of each row.
      for (i64 y = 0; y < h; ++y)
        std::memcpy(
            Row(dy + y) + dx,
            reinterpret_cast<const std::uint32_t*>(from->constScanLine(static_cast<int>(sy + y))) +
                sx,
            static_cast<std::size_t>(w) * sizeof(std::uint32_t));
      return;
    }
    WithSourceOp(Mode, [&](auto op) {
      for (i64 y = 0; y < h; ++y) {
        const auto* s =
            reinterpret_cast<const std::uint32_t*>(from->constScanLine(static_cast<int>(sy + y))) +
            sx;
        CombineRow(Row(dy + y) + dx, s, w, op);
      }
    });
  }
};

TCanvas::TCanvas(QImage& image) : F(std::make_unique<TState>(image)) { F->Ready(); }

TCanvas::~TCanvas() = default;

void TCanvas::SetPenColor(QColor color) { F->PenColor = color; }
void TCanvas::SetPenWidth(std::int32_t width) { F->PenWidth = std::max(width, 1); }
void TCanvas::SetPenClear(bool clear) { F->PenClear = clear; }
QColor TCanvas::PenColor() const { return F->PenColor; }
std::int32_t TCanvas::PenWidth() const { return F->PenWidth; }

void TCanvas::SetBrushColor(QColor color) {
  F->BrushColor = color;
  F->BrushClear = false;
}

void TCanvas::SetBrushClear() {
  F->BrushColor = Qt::white;
  F->BrushClear = true;
}

QColor TCanvas::BrushColor() const { return F->BrushColor; }
bool TCanvas::BrushClear() const { return F->BrushClear; }

void TCanvas::SetFont(const QFont& font) {
  F->Font = font;
  F->Sharpen();
}

const QFont& TCanvas::Font() const { return F->Font; }
void TCanvas::SetFontColor(QColor color) { F->FontColor = color; }
QColor TCanvas::FontColor() const { return F->FontColor; }

void TCanvas::SetFontPixelSize(std::int32_t pixels) {
  if (pixels > 0)
    F->Font.setPixelSize(pixels);
  F->Sharpen();
}

void TCanvas::SetFontBold(bool bold) {
  F->Font.setBold(bold);
  F->Sharpen();
}
void TCanvas::SetCopyMode(TCopyMode mode) { F->Mode = mode; }
TCopyMode TCanvas::CopyMode() const { return F->Mode; }

void TCanvas::SetRecorder(QPainter* recorder) { F->Recorder = recorder; }
QPainter* TCanvas::Recorder() const { return F->Recorder; }

void TCanvas::SetScale(double scale) {
  F->Scale = std::isfinite(scale) && scale > 0 ? scale : 1.0;
  F->Sharpen();
}

double TCanvas::Scale() const { return F->Scale; }

void TCanvas::FillRect(const TRect& box) {
  if (F->BrushClear || !F->Ready())
    return;
  if (F->Recorder && box.Right > box.Left && box.Bottom > box.Top)
    F->Recorder->fillRect(QRect(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top),
                          F->BrushColor);
  F->FillBox(F->Edge(box.Left), F->Edge(box.Top), F->Edge(box.Right), F->Edge(box.Bottom),
             ToPixel(F->BrushColor));
}

void TCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  F->RecordShape(x1, y1, x2, y2, [this](const QRectF& box) { F->Recorder->drawRect(box); });
  F->PaintShape(MakeShape(x1, y1, x2, y2, 0, 0));
}

void TCanvas::RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::int32_t w, std::int32_t h) {
  F->RecordShape(x1, y1, x2, y2, [this, w, h](const QRectF& box) {
    F->Recorder->drawRoundedRect(box, w / 2.0, h / 2.0);
  });
  F->PaintShape(MakeShape(x1, y1, x2, y2, w, h));
}

void TCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const i64 w = std::abs(i64{x2} - x1), h = std::abs(i64{y2} - y1);
  F->RecordShape(x1, y1, x2, y2, [this](const QRectF& box) { F->Recorder->drawEllipse(box); });
  F->PaintShape(MakeShape(x1, y1, x2, y2, w, h));
}

void TCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  F->PenX = x;
  F->PenY = y;
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  const i64 x0 = F->PenX, y0 = F->PenY;
  MoveTo(x, y);
  if (F->PenClear || !F->Ready())
    return;
  if (F->Recorder) {
    // Through the pixels' centres, as the raster walks them.
    F->Recorder->setPen(QPen(F->PenColor, F->PenWidth, Qt::SolidLine, Qt::RoundCap));
    F->Recorder->drawLine(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x + 0.5, y + 0.5));
  }
  if (F->Scaled()) {
    // Between the pixels where the units' centres fall.
    const std::uint32_t colour = ToPixel(F->PenColor);
    const i64 pen = F->DevicePen();
    if (pen <= 1) {
      F->ThinLine(std::llround(F->Centre(x0)), std::llround(F->Centre(y0)),
                  std::llround(F->Centre(x)), std::llround(F->Centre(y)), colour);
      return;
    }
    double ex = F->Centre(x), ey = F->Centre(y);
    const i64 steps = std::max(std::abs(x - x0), std::abs(y - y0));
    if (F->PenWidth <= 1) {
      // A thin line leaves its end point out: stop at the last unit it covers.
      if (steps == 0)
        return;
      const double back = 1.0 / static_cast<double>(steps);
      ex -= (ex - F->Centre(x0)) * back;
      ey -= (ey - F->Centre(y0)) * back;
    }
    F->CapsuleLine({F->Centre(x0), F->Centre(y0), ex, ey, pen / 2.0, 0.0}, colour);
    return;
  }
  if (F->PenWidth <= 1)
    F->ThinLine(x0, y0, x, y, ToPixel(F->PenColor));
  else
    F->WideLine(x0, y0, x, y, ToPixel(F->PenColor));
}

void TCanvas::TextOut(std::int32_t x, std::int32_t y, const QString& text) {
  if (!F->Ready())
    return;
  if (!F->BrushClear)
    F->FillBox(F->Edge(x), F->Edge(y), F->Edge(i64{x} + TextWidth(text)),
               F->Edge(i64{y} + TextHeight(text)), ToPixel(F->BrushColor));
  if (text.isEmpty())
    return;
  QPainter painter(&F->Image);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(F->DeviceFont);
  painter.setPen(QColor::fromRgb(ToPixel(F->FontColor)));
  painter.drawText(QPointF(static_cast<double>(F->Edge(x)),
                           static_cast<double>(F->Edge(y) + painter.fontMetrics().ascent())),
                   text);
  if (QPainter* recorder = F->Recorder) {
    if (!F->BrushClear)
      recorder->fillRect(QRectF(x, y, TextWidth(text), TextHeight(text)), F->BrushColor);
    recorder->setFont(F->Font);
    recorder->setPen(F->FontColor);
    recorder->drawText(QPointF(x, y + QFontMetrics(F->Font, &F->Image).ascent()), text);
  }
}

std::int32_t TCanvas::TextWidth(const QString& text) const {
  return F->Units(F->DeviceMetrics().horizontalAdvance(text));
}

std::int32_t TCanvas::TextHeight(const QString&) const {
  return F->Units(F->DeviceMetrics().height());
}

void TCanvas::Draw(std::int32_t x, std::int32_t y, const QImage& picture) {
  if (!F->Ready() || picture.isNull())
    return;
  if (F->Recorder && F->Mode == cmSrcCopy)
    F->Recorder->drawImage(x, y, picture); // a ratio other than 1 shrinks it to its units
  if (F->Scaled() || picture.devicePixelRatio() != 1.0) {
    // The picture covers its size in units, its pixels over its own ratio;
    // one drawn at this surface's scale goes over pixel for pixel.
    const double ratio = picture.devicePixelRatio();
    const i64 w = std::llround(picture.width() / ratio), h = std::llround(picture.height() / ratio);
    if (F->Mode == cmDstInvert) {
      F->InvertBox(F->Edge(x), F->Edge(y), F->Edge(x + w), F->Edge(y + h));
      return;
    }
    QImage converted;
    const QImage& rgb = PixelsOf(picture, converted);
    F->Stretch(F->Edge(x), F->Edge(y), F->Edge(x + w), F->Edge(y + h), rgb, 0, 0, picture.width(),
               picture.height());
    return;
  }
  if (F->Mode == cmDstInvert) {
    F->InvertBox(x, y, i64{x} + picture.width(), i64{y} + picture.height());
    return;
  }
  QImage converted;
  F->Blit(x, y, PixelsOf(picture, converted), 0, 0, picture.width(), picture.height());
}

void TCanvas::Draw(std::int32_t x, std::int32_t y, const TMask& mask) {
  if (!F->Ready())
    return;
  const i64 w = mask.Width(), h = mask.Height();
  if (F->Scaled()) {
    F->DrawMaskScaled(x, y, mask);
    return;
  }
  if (F->Mode == cmDstInvert) {
    F->InvertBox(x, y, x + w, y + h);
    return;
  }
  const i64 left = std::max<i64>(x, 0), right = std::min<i64>(x + w, F->Image.width());
  const i64 top = std::max<i64>(y, 0), bottom = std::min<i64>(y + h, F->Image.height());
  if (left >= right || top >= bottom)
    return;
  const std::uint32_t zero = ToPixel(F->FontColor), one = ToPixel(F->BrushColor);
  WithSourceOp(F->Mode, [&](auto op) {
    for (i64 row = top; row < bottom; ++row)
      CombineBits(F->Row(row) + left, mask.Row(static_cast<std::int32_t>(row - y)), left - x,
                  right - left, zero, one, op);
  });
}

void TCanvas::CopyRect(const TRect& dest, const QImage& source, const TRect& sourceBox) {
  if (!F->Ready())
    return;
  // The target in pixels; the source box in the source's units, its pixels
  // over its own ratio.
  const i64 left = F->Edge(dest.Left), top = F->Edge(dest.Top);
  const i64 right = F->Edge(dest.Right), bottom = F->Edge(dest.Bottom);
  const i64 dw = right - left, dh = bottom - top;
  if (dw <= 0 || dh <= 0)
    return;
  if (F->Mode == cmDstInvert) {
    F->InvertBox(left, top, right, bottom);
    return;
  }
  const double ratio = source.isNull() ? 1.0 : source.devicePixelRatio();
  auto pixels = [ratio](std::int32_t v) { return ratio == 1.0 ? i64{v} : std::llround(v * ratio); };
  const i64 sl = pixels(sourceBox.Left), st = pixels(sourceBox.Top);
  const i64 sw = pixels(sourceBox.Right) - sl, sh = pixels(sourceBox.Bottom) - st;
  if (source.isNull() || sw <= 0 || sh <= 0)
    return;
  QImage converted;
  F->Stretch(left, top, right, bottom, PixelsOf(source, converted), sl, st, sw, sh);
}

QImage& TCanvas::Image() { return F->Image; }
std::int32_t TCanvas::Width() const {
  return F->Scaled() ? static_cast<std::int32_t>(std::floor(F->Image.width() / F->Scale + 0.5))
                     : F->Image.width();
}

std::int32_t TCanvas::Height() const {
  return F->Scaled() ? static_cast<std::int32_t>(std::floor(F->Image.height() / F->Scale + 0.5))
                     : F->Image.height();
}

QSize DeviceSize(QSize units, double scale) {
  if (scale == 1.0)
    return units;
  return QSize(static_cast<int>(PixelEdge(units.width(), scale)),
               static_cast<int>(PixelEdge(units.height(), scale)));
}

namespace {

QImage WhiteImage(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0)
    return QImage();
  QImage image(width, height, QImage::Format_RGB32);
  if (!image.isNull())
    image.fill(Qt::white);
  return image;
}

} // namespace

TBitmap::TBitmap(std::int32_t width, std::int32_t height)
    : FImage(WhiteImage(width, height)), FCanvas(std::make_unique<TCanvas>(FImage)) {}

void TBitmap::SetSize(std::int32_t width, std::int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FImage.width() && height == FImage.height())
    return;
  if (!FImage.isNull() && FImage.format() != QImage::Format_RGB32)
    FImage.convertTo(QImage::Format_RGB32);
  QImage next = WhiteImage(width, height);
  // The part both sizes share keeps its pixels.
  const int rows = std::min(next.height(), FImage.height());
  const auto bytes = static_cast<std::size_t>(std::min(next.width(), FImage.width())) * 4;
  for (int y = 0; y < rows; ++y)
    std::memcpy(next.scanLine(y), FImage.constScanLine(y), bytes);
  FImage = std::move(next);
}

std::int32_t TBitmap::Width() const { return FImage.width(); }
std::int32_t TBitmap::Height() const { return FImage.height(); }
TCanvas& TBitmap::Canvas() { return *FCanvas; }
const QImage& TBitmap::Image() const { return FImage; }

} // namespace qd
