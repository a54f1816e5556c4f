// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen scaled to 150 %: the views draw at the screen's own
// resolution, so no picture is stretched on its way to the screen and lines
// keep one width wherever they lie.
#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <set>

#include "FormFixture.h"
#include "PixelRuns.h"
#include "ui/QdControls.h"

namespace qd {
namespace {

constexpr double Scale = 1.5;
const QColor CircleColor(128, 128, 192);

class DenseTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    RecomposeTimer()->stop();
  }

  // What the widget shows, in the screen's pixels.
  static QImage Shown(QWidget* widget) {
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), Scale);
    EXPECT_EQ(image.size(), DeviceSize(widget->size(), Scale));
    return image;
  }

  // A picture made at unit pixels and stretched by 1.5 repeats every other
  // unit row: screen rows 3k and 3k + 1 then always match. Counts the pairs
  // that differ, rows (or columns) alike.
  static int UnrepeatedPairs(const QImage& image, bool rows) {
    const int length = rows ? image.height() : image.width();
    const int across = rows ? image.width() : image.height();
    int differing = 0;
    for (int k = 0; 3 * k + 1 < length; ++k)
      for (int i = 0; i < across; ++i) {
        const QRgb a = rows ? image.pixel(i, 3 * k) : image.pixel(3 * k, i);
        const QRgb b = rows ? image.pixel(i, 3 * k + 1) : image.pixel(3 * k + 1, i);
        if (a != b) {
          ++differing;
          break;
        }
      }
    return differing;
  }
};

TEST_F(DenseTest, EveryViewIsDrawnAtTheScreensResolution) {
  ComposeAtOnce()->setChecked(true); // the truth region drawn at every change
  Form->SetEditorText(QStringLiteral("(a & b) | !c"));
  struct TView {
    const char* Name;
    int Tab;
    QWidget* Widget;
  };
  for (const TView& view :
       {TView{"diagram", 0, &Form->Diagram()}, TView{"tree", 1, Form->Tree().viewport()},
        TView{"table", 2, Form->Table().viewport()}}) {
    SCOPED_TRACE(view.Name);
    Tabs()->Select(view.Tab);
    QApplication::processEvents();
    const QImage shown = Shown(view.Widget);
    EXPECT_GT(UnrepeatedPairs(shown, true), 5);
    EXPECT_GT(UnrepeatedPairs(shown, false), 5);
  }
}

TEST_F(DenseTest, CircleOutlinesKeepOneWidthAndTheRegionFollowsThem) {
  ComposeAtOnce()->setChecked(true);
  Form->SetEditorText(QStringLiteral("a & b"));
  QApplication::processEvents();
  const QImage shown = Shown(&Form->Diagram());
  for (const TCircle& c : Form->Document().Circles) {
    const int y = static_cast<int>((c.Y + 0.5) * Scale);
    EXPECT_EQ(Runs(shown, CircleColor.rgb(), -1, y), std::set<int>{2}) << "row " << y;
  }
  // Inside both circles the region's colour, well outside them white, in
  // the screen's pixels.
  const TCircle& a = Form->Document().Circles[0];
  const TCircle& b = Form->Document().Circles[1];
  const int mx = static_cast<int>((a.X + b.X + 1) / 2.0 * Scale);
  const int my = static_cast<int>((a.Y + b.Y + 1) / 2.0 * Scale);
  EXPECT_NE(At(shown, mx, my), QColor(Qt::white));
  EXPECT_EQ(At(shown, 2, 2), QColor(Qt::white));
  // A copied picture stays at the view's own size.
  EXPECT_EQ(Form->Diagram().Picture().size(), Form->Diagram().size());
}

// The grid's pitches are whole numbers of screen pixels, so every line of
// the table has one width, and a click lands in the cell drawn under it.
TEST_F(DenseTest, TableLinesKeepOneWidthAndClicksFindTheirCell) {
  Form->SetEditorText(QStringLiteral("a & b | c & d | e"));
  Form->SelectTab(TTab::Table);
  QApplication::processEvents();
  TDrawGrid* grid = &Form->Table();
  const double unit = grid->UnitScale();
  EXPECT_DOUBLE_EQ(unit * (TDrawGrid::ColWidth + TDrawGrid::LineWidth),
                   std::round(unit * (TDrawGrid::ColWidth + TDrawGrid::LineWidth)));
  const QImage shown = Shown(grid->viewport());
  const QColor line(192, 192, 192);
  for (int row : {2, 3, 4}) {
    const TRect cell = grid->CellRect(0, row);
    const int y = static_cast<int>((cell.Top + cell.Bottom) / 2 * unit);
    EXPECT_EQ(Runs(shown, line.rgb(), -1, y), std::set<int>{2}) << "row " << row;
  }
  // A click in the middle of a far cell, in the window's own coordinates.
  const TRect far = grid->CellRect(5, 7);
  const double toWindow = unit / Scale;
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    QPoint(static_cast<int>((far.Left + far.Right) / 2 * toWindow),
                           static_cast<int>((far.Top + far.Bottom) / 2 * toWindow)));
  EXPECT_EQ(grid->CurrentCol(), 5);
  EXPECT_EQ(grid->CurrentRow(), 7);
  EXPECT_EQ(Form->Document().SelectedRow(), 6);
}

// The button pictures are 16-pixel drawings: at 150 % each pixel must be a
// 2 x 2 block of its own colour, not a blend of its neighbours.
TEST_F(DenseTest, ButtonPicturesGrowByWholePixels) {
  QImage picture(QStringLiteral(":/pictures/clear.xpm"));
  picture = picture.convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(picture.size(), QSize(16, 16));
  const QImage shown = Shown(ClearButton());
  auto matchesAt = [&](int left, int top) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const QRgb p = picture.pixel(x, y);
        if (qAlpha(p) != 255)
          continue; // shows the button behind it
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            if (shown.pixel(left + 2 * x + dx, top + 2 * y + dy) != (p | 0xFF000000u))
              return false;
      }
    return true;
  };
  bool found = false;
  for (int top = 0; top + 32 <= shown.height() && !found; ++top)
    for (int left = 0; left + 32 <= shown.width() && !found; ++left)
      found = matchesAt(left, top);
  EXPECT_TRUE(found);
}

} // namespace
} // namespace qd

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "1.5");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
