// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "AnalysisSupport.h"
#include "analysis/QdMinimize.h"
#include "views/QdKarnaughView.h"

namespace qd {
namespace {

struct TMap {
  TParsed Parsed;
  TTruthVector Function;
  TCubes Loops;
};

TMap MapOf(const std::string& text) {
  TMap map{Parse(text), TTruthVector(0), {}};
  map.Function =
      *ComputeTruthVector(*map.Parsed.Tree, static_cast<std::int32_t>(map.Parsed.Names.size()));
  map.Loops = MinimalDnf(map.Function).Terms;
  return map;
}

// Every cell maps back to its row, for each size of map, and each cell's
// row is the one Gray-code order puts there.
TEST(KarnaughView, CellsAndRowsAgree) {
  for (const char* text : {"a & b", "a | b & c", "a & b | c & d", "a xor b xor c xor d xor e",
                           "a & b & c | d & e & f"}) {
    TMap map = MapOf(text);
    TKarnaughView view;
    view.resize(500, 400);
    view.SetFunction(map.Function, map.Parsed.Names, map.Loops);
    for (std::uint64_t row = 0; row < map.Function.RowCount(); ++row) {
      const QRect cell = view.CellRect(row);
      ASSERT_FALSE(cell.isEmpty()) << text;
      EXPECT_EQ(view.RowAt(cell.center()), static_cast<std::int64_t>(row)) << text;
    }
  }
  // Four variables: the second row of cells is ab = 01, the third column cd = 11.
  TMap map = MapOf("a & b | c & d");
  TKarnaughView view;
  view.resize(400, 300);
  view.SetFunction(map.Function, map.Parsed.Names, map.Loops);
  const QRect first = view.CellRect(0);
  EXPECT_EQ(view.RowAt(first.center() + QPoint(2 * first.width(), first.height())), 0b0111);
}

// The four corners of a four-variable map are one loop (!b & !d), found at
// each corner; it is drawn in its colour at the corners, open at the edges.
TEST(KarnaughView, LoopsWrapAroundTheEdges) {
  TMap map = MapOf("a & b & c & d | !b & !d");
  ASSERT_EQ(map.Loops.size(), 2u);
  TKarnaughView view;
  view.resize(400, 300);
  view.SetFunction(map.Function, map.Parsed.Names, map.Loops);
  const int corners = map.Loops[0].Literals() == 2 ? 0 : 1;
  for (const std::uint64_t row : {0b0000u, 0b0010u, 0b1000u, 0b1010u}) {
    const QRect cell = view.CellRect(row);
    EXPECT_EQ(view.LoopAt(cell.center()), corners) << row;
  }
  EXPECT_EQ(view.LoopAt(view.CellRect(0b1111).center()), 1 - corners);
  EXPECT_EQ(view.LoopAt(view.CellRect(0b0101).center()), -1);
  // In the top-left cell the corner loop is open upwards and to the left:
  // its line crosses the cell's middle on the right, not on the left.
  const QRect topLeft = view.CellRect(0);
  const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  auto crossed = [&](int from, int to) {
    for (int x = from; x < to; ++x)
      if (image.pixelColor(x, topLeft.center().y() + topLeft.height() / 4) ==
          TKarnaughView::LoopColour(corners))
        return true;
    return false;
  };
  EXPECT_TRUE(crossed(topLeft.center().x(), topLeft.right()));
  EXPECT_FALSE(crossed(topLeft.left(), topLeft.center().x()));
}

TEST(KarnaughView, HoverAndClickReportRowsAndLoops) {
  TMap map = MapOf("a & b | !a & !b & c");
  TKarnaughView view;
  view.resize(400, 300);
  view.SetFunction(map.Function, map.Parsed.Names, map.Loops);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QSignalSpy rows(&view, &TKarnaughView::RowHovered);
  QSignalSpy loops(&view, &TKarnaughView::LoopHovered);
  QSignalSpy clicks(&view, &TKarnaughView::RowClicked);
  const QPoint inside = view.CellRect(0b110).center();
  QTest::mouseMove(&view, inside);
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows.last().at(0).toLongLong(), 0b110);
  ASSERT_FALSE(loops.isEmpty());
  EXPECT_GE(loops.last().at(0).toInt(), 0);
  EXPECT_EQ(view.HoveredLoop(), loops.last().at(0).toInt());
  QTest::mouseClick(&view, Qt::LeftButton, {}, inside);
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks.last().at(0).toLongLong(), 0b110);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&view, &leave);
  EXPECT_EQ(view.HoveredLoop(), -1);
  EXPECT_EQ(rows.last().at(0).toLongLong(), -1);
}

TEST(KarnaughView, OnlyTwoToSixVariables) {
  for (const int n : {0, 1, 7, 12})
    EXPECT_FALSE(TKarnaughView::Supports(n)) << n;
  TMap map = MapOf("a");
  TKarnaughView view;
  view.resize(300, 200);
  view.SetFunction(map.Function, map.Parsed.Names, map.Loops);
  EXPECT_TRUE(view.CellRect(0).isEmpty());
  EXPECT_EQ(view.RowAt({50, 50}), -1);
}

} // namespace
} // namespace qd
