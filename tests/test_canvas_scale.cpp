// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface at a scale: the same drawing steps at a screen's own
// resolution, with no stretched pixels.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>

#include <functional>
#include <set>

#include "PixelRuns.h"
#include "surface/QdCanvas.h"

namespace qd {
namespace {

constexpr QRgb Background = 0xFF808080;
const QColor PenRed(200, 0, 0);
const QColor BrushBlue(0, 0, 200);

QImage Blank(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Background);
  return image;
}

void Prepare(TCanvas& canvas, double scale) {
  canvas.SetScale(scale);
  canvas.SetPenColor(PenRed);
  canvas.SetBrushColor(BrushBlue);
}

// Every pixel of the picture made `factor` times as large, nearest pixel.
QImage Upscaled(const QImage& image, int factor) {
  return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

struct TStepsCase {
  const char* Name;
  std::function<void(TCanvas&)> Draw;
};

// At a whole scale the steps that stay on whole units give exactly the
// picture at scale 1 with every pixel made a block.
TEST(CanvasScale, WholeScaleIsTheUnitPictureInBlocks) {
  const std::vector<TStepsCase> cases = {
      {"fill",
       [](TCanvas& c) {
         c.FillRect({3, 2, 17, 11});
       }},
      {"thin rectangle", [](TCanvas& c) { c.Rectangle(2, 3, 15, 12); }},
      {"clear brush",
       [](TCanvas& c) {
         c.SetBrushClear();
         c.Rectangle(1, 1, 19, 14);
       }},
      {"clear pen",
       [](TCanvas& c) {
         c.SetPenClear(true);
         c.Rectangle(5, 5, 9, 13);
       }},
      {"horizontal and vertical lines",
       [](TCanvas& c) {
         c.MoveTo(1, 2);
         c.LineTo(18, 2);
         c.LineTo(18, 13);
         c.MoveTo(3, 14);
         c.LineTo(3, 5);
       }},
      {"blocks", [](TCanvas& c) {
         c.SetCopyMode(cmDstInvert);
         c.CopyRect({2, 2, 9, 7}, QImage(), {0, 0, 1, 1});
       }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int factor : {2, 3}) {
      QImage unit = Blank(20, 15), scaled = Blank(20 * factor, 15 * factor);
      TCanvas one(unit), many(scaled);
      Prepare(one, 1);
      Prepare(many, factor);
      c.Draw(one);
      c.Draw(many);
      EXPECT_EQ(scaled, Upscaled(unit, factor)) << "at scale " << factor;
    }
  }
}

// At 1.5 a unit pixel cannot become a whole block; every line and outline is
// then as wide as its pen in pixels wherever it lies, not 1 or 2 by turns.
TEST(CanvasScale, OddScaleKeepsEveryLineOneWidth) {
  for (int pen : {1, 3}) {
    SCOPED_TRACE(pen);
    const std::set<int> width{pen == 1 ? 2 : 5}; // 1.5 and 4.5 rounded
    QImage boxes = Blank(240, 240);
    TCanvas canvas(boxes);
    Prepare(canvas, 1.5);
    canvas.SetBrushClear();
    canvas.SetPenWidth(pen);
    for (int i = 0; i < 7; ++i) { // boxes at every phase of the 2:3 grid
      const int at = 5 + i * 21;
      canvas.Rectangle(at, at, at + 12, at + 12);
      const int middle = static_cast<int>((at + 6) * 1.5);
      EXPECT_EQ(Runs(boxes, PenRed.rgb(), -1, middle), width) << "box " << i;
      EXPECT_EQ(Runs(boxes, PenRed.rgb(), middle, -1), width) << "box " << i;
    }
    QImage lines = Blank(150, 150);
    TCanvas lineCanvas(lines);
    Prepare(lineCanvas, 1.5);
    lineCanvas.SetPenWidth(pen);
    for (int y = 3; y < 95; y += 7) {
      lineCanvas.MoveTo(5, y);
      lineCanvas.LineTo(90, y);
    }
    for (int x : {60, 61, 62})
      EXPECT_EQ(Runs(lines, PenRed.rgb(), x, -1), width) << "column " << x;
  }
}

TEST(CanvasScale, SizesAndTextComeBackInUnits) {
  // A surface as large as DeviceSize asks gives the units back.
  for (double scale : {1.25, 1.5, 2.0, 3.0})
    for (int units = 1; units < 300; ++units) {
      const QSize pixels = DeviceSize(QSize(units, 7), scale);
      QImage sized = Blank(pixels.width(), pixels.height());
      TCanvas measured(sized);
      measured.SetScale(scale);
      ASSERT_EQ(measured.Width(), units) << "at scale " << scale;
      ASSERT_EQ(measured.Height(), 7) << "at scale " << scale;
    }

  QImage image = Blank(300, 150);
  TCanvas canvas(image);
  QFont font;
  font.setPixelSize(13);
  canvas.SetFont(font);
  const int unitWidth = canvas.TextWidth("a & b -> c"), unitHeight = canvas.TextHeight("a");
  Prepare(canvas, 1.5);
  EXPECT_EQ(canvas.Width(), 200);
  EXPECT_EQ(canvas.Height(), 100);
  // The face is drawn at its own larger size, not stretched: the measures in
  // units stay close to those at scale 1.
  EXPECT_NEAR(canvas.TextWidth("a & b -> c"), unitWidth, unitWidth / 8 + 1);
  EXPECT_NEAR(canvas.TextHeight("a"), unitHeight, unitHeight / 8 + 1);

  // The ink and the box behind it stay inside the measured box.
  canvas.SetFontColor(PenRed);
  canvas.TextOut(10, 20, "a & b -> c");
  const int right = static_cast<int>((10 + canvas.TextWidth("a & b -> c")) * 1.5 + 0.5);
  const int bottom = static_cast<int>((20 + canvas.TextHeight("a")) * 1.5 + 0.5);
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      const bool inside = x >= 15 && x < right && y >= 30 && y < bottom;
      if (p != Background) {
        EXPECT_TRUE(inside) << x << "," << y;
      }
      ink += p == PenRed.rgb();
    }
  EXPECT_GT(ink, 20);
}

TEST(CanvasScale, PictureAtTheSameScaleGoesOverPixelForPixel) {
  QImage picture(15, 9, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, qRgb(x * 16, y * 16, 7));
  picture.setDevicePixelRatio(1.5);
  QImage image = Blank(30, 30);
  TCanvas canvas(image);
  Prepare(canvas, 1.5);
  canvas.Draw(2, 4, picture); // units (2, 4) are pixels (3, 6)
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      ASSERT_EQ(image.pixel(3 + x, 6 + y), picture.pixel(x, y)) << x << "," << y;
  EXPECT_EQ(image.pixel(2, 6), Background);
  EXPECT_EQ(image.pixel(18, 6), Background);

  // A picture at scale 1 covers its size in units.
  QImage plain = Blank(4, 4);
  plain.fill(Qt::black);
  QImage target = Blank(20, 20);
  TCanvas big(target);
  Prepare(big, 2);
  big.Draw(1, 1, plain);
  EXPECT_EQ(target.pixel(2, 2), QColor(Qt::black).rgb());
  EXPECT_EQ(target.pixel(9, 9), QColor(Qt::black).rgb());
  EXPECT_EQ(target.pixel(10, 10), Background);
  EXPECT_EQ(target.pixel(1, 1), Background);
}

} // namespace
} // namespace qd
