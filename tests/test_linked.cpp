// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The three views linked through the document's selected row, through the real window.
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <random>

#include "FormFixture.h"
#include "ui/QdControls.h"
#include "views/QdDiagramView.h"
#include "views/QdDrawing.h"

namespace qd {
namespace {

class LinkedTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    RecomposeTimer()->stop();
  }
  QString RowStatus() { return RowStatusLabel()->text(); }
  // Whether colour shows anywhere in the box of image around (x, y).
  static bool Near(const QImage& image, int x, int y, int reach, QColor colour) {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (x + dx >= 0 && y + dy >= 0 && x + dx < image.width() && y + dy < image.height() &&
            At(image, x + dx, y + dy) == colour)
          return true;
    return false;
  }
  // A point inside the given circle only: the middle of the stretch of such
  // points on the ray from the picture's centre through the circle's centre.
  QPoint InsideOnly(int circle) {
    const TCircles& circles = Form->Document().Circles;
    const QPointF centre(Form->Diagram().width() / 2, Form->Diagram().height() / 2);
    QPointF ray = QPointF(circles[circle].X, circles[circle].Y) - centre;
    ray /= std::hypot(ray.x(), ray.y());
    int first = -1, last = -1;
    for (int t = 0; t < 400; ++t) {
      const QPoint p = (centre + ray * t).toPoint();
      int inside = 0;
      for (const TCircle& c : circles)
        inside += PointInCircle(c, p.x(), p.y()) ? 1 : 0;
      if (inside == 1 && PointInCircle(circles[circle], p.x(), p.y())) {
        first = first < 0 ? t : first;
        last = t;
      }
    }
    return (centre + ray * ((first + last) / 2)).toPoint();
  }
};

TEST_F(LinkedTest, TableClicksAndArrowsSelectARowAndTheStatusReadsIt) {
  Form->SetEditorText(QStringLiteral("a & b | c"));
  Form->SelectTab(TTab::Table);
  TDrawGrid* grid = &Form->Table();
  const TRect cell = grid->CellRect(1, 6); // row number 5: a = 1, b = 0, c = 1
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
  EXPECT_EQ(Form->Document().SelectedRow(), 5);
  EXPECT_EQ(RowStatus(), QStringLiteral("a = 1, b = 0, c = 1 → истина"));
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(Form->Document().SelectedRow(), 6);
  EXPECT_EQ(RowStatus(), QStringLiteral("a = 1, b = 1, c = 0 → истина"));
  QTest::keyClick(grid, Qt::Key_Up);
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(RowStatus(), QStringLiteral("a = 1, b = 0, c = 0 → ложь"));
  // The selected row is framed in the selection colour, the others are not.
  const QImage image = grid->viewport()->grab().toImage();
  const TRect selected = grid->CellRect(2, 5), other = grid->CellRect(2, 7);
  EXPECT_EQ(At(image, selected.Left + 20, selected.Top), SelectionColor);
  EXPECT_NE(At(image, other.Left + 20, other.Top), SelectionColor);
}

// Shift+Down makes a range: the document takes it back to the grid unchanged,
// the range is tinted, the linked views follow its current row, and a plain
// click collapses it.
TEST_F(LinkedTest, ShiftRangeSurvivesTheDocumentAndAPlainClickCollapsesIt) {
  Form->SetEditorText(QStringLiteral("a | b"));
  Form->Diagram().ComposeNow();
  const QPoint onlyA = InsideOnly(0);
  Form->SelectTab(TTab::Table);
  TDrawGrid* grid = &Form->Table();
  auto click = [grid](int row, Qt::KeyboardModifiers modifiers = {}) {
    const TRect cell = grid->CellRect(1, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                      QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
  };
  click(1);
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(grid->Selection().Top, 1);
  EXPECT_EQ(grid->Selection().Bottom, 3);
  EXPECT_EQ(grid->CurrentRow(), 3);
  EXPECT_EQ(Form->Document().SelectedRow(), 2);
  EXPECT_EQ(Form->Document().AnchorRow(), 0);
  EXPECT_EQ(RowStatus(), QStringLiteral("a = 1, b = 0 → истина"));
  // The rows of the range are tinted in the margin of their cells, the current
  // one framed as well; the row below is neither.
  const QImage table = grid->viewport()->grab().toImage();
  for (int row = 1; row <= 4; ++row)
    for (int col = 0; col < 3; ++col) {
      SCOPED_TRACE(testing::Message() << "row " << row << ", column " << col);
      const TRect cell = grid->CellRect(col, row);
      EXPECT_EQ(At(table, cell.Left + 2, (cell.Top + cell.Bottom) / 2),
                row <= 3 ? SelectedRowsColor : QColor(Qt::white));
      EXPECT_EQ(At(table, cell.Left + 20, cell.Top) == SelectionColor, row == 3);
    }
  // The diagram marks the current row's zone: inside a, outside b.
  Form->SelectTab(TTab::Diagram);
  EXPECT_TRUE(Near(Form->VisibleViewPicture(true), onlyA.x(), onlyA.y(), 4, SelectionColor));
  Form->SelectTab(TTab::Table);
  // A new formula over the same variables keeps the range; Shift+Down
  // then extends it from the same anchor.
  Form->SetEditorText(QStringLiteral("a | b | a"));
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Form->Document().FirstSelectedRow(), 0);
  EXPECT_EQ(Form->Document().SelectedRowCount(), 4);
  // A plain click leaves one row, and so does a plain arrow.
  click(2);
  EXPECT_EQ(grid->Selection().Top, 2);
  EXPECT_EQ(grid->Selection().Bottom, 2);
  EXPECT_EQ(Form->Document().SelectedRowCount(), 1);
  click(4, Qt::ShiftModifier);
  EXPECT_EQ(Form->Document().SelectedRowCount(), 3);
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(Form->Document().SelectedRowCount(), 1);
  EXPECT_EQ(Form->Document().SelectedRow(), 2);
  // A row chosen on the diagram starts afresh from there.
  click(1, Qt::ShiftModifier);
  Form->Document().SelectRow(1);
  EXPECT_EQ(grid->Selection().Top, 2);
  EXPECT_EQ(grid->Selection().Bottom, 2);
  // Esc clears the document's selection and leaves the grid no range.
  click(4, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_EQ(Form->Document().SelectedRowCount(), 0);
  EXPECT_EQ(grid->Selection().Top, grid->Selection().Bottom);
  const TRect cleared = grid->CellRect(0, 3);
  EXPECT_EQ(At(grid->viewport()->grab().toImage(), cleared.Left + 2, cleared.Top + 12),
            QColor(Qt::white));
}

// Each key of a range, from row number 5 of 64 with 8 rows a page at most.
TEST_F(LinkedTest, ShiftKeysExtendTheRangeFromItsAnchor) {
  Form->SetEditorText(QStringLiteral("a & b & c & d & e & f"));
  Form->SelectTab(TTab::Table);
  TDrawGrid* grid = &Form->Table();
  const std::int64_t page = grid->VisibleRowCount();
  const struct {
    const char* Name;
    Qt::Key Key;
    std::int64_t First, Count;
  } cases[] = {
      {"Shift+Down", Qt::Key_Down, 5, 2},
      {"Shift+Up", Qt::Key_Up, 4, 2},
      {"Shift+PageDown", Qt::Key_PageDown, 5, page + 1},
      {"Shift+PageUp", Qt::Key_PageUp, std::max<std::int64_t>(5 - page, 0),
       5 - std::max<std::int64_t>(5 - page, 0) + 1},
      {"Shift+Home", Qt::Key_Home, 0, 6},
      {"Shift+End", Qt::Key_End, 5, 59},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->Document().SelectRow(5);
    QTest::keyClick(grid, c.Key, Qt::ShiftModifier);
    EXPECT_EQ(Form->Document().AnchorRow(), 5);
    EXPECT_EQ(Form->Document().FirstSelectedRow(), c.First);
    EXPECT_EQ(Form->Document().SelectedRowCount(), c.Count);
    EXPECT_EQ(grid->Selection().Top, c.First + 1);
    EXPECT_EQ(grid->Selection().Bottom, c.First + c.Count);
    // The current row is in view.
    EXPECT_LE(grid->TopRow(), grid->CurrentRow());
    EXPECT_LT(grid->CurrentRow(), grid->TopRow() + grid->VisibleRowCount());
  }
}

TEST_F(LinkedTest, TreeBadgesCarryTheirValuesOnTheSelectedRow) {
  Form->SetEditorText(QStringLiteral("a & b & c"));
  Form->SelectTab(TTab::Tree);
  const QImage plain = Form->VisibleViewPicture(true);
  const int ux = plain.width() / 6, uy = plain.height() / 4;
  struct Badge {
    const char* name;
    int x, y;
  } badges[] = {{"root and", 4 * ux, uy},
                {"inner and", 2 * ux, 2 * uy},
                {"a", ux, 3 * uy},
                {"b", 3 * ux, 3 * uy},
                {"c", 5 * ux, 2 * uy}};
  const QColor one(0, 128, 0), zero(192, 0, 0);
  for (const Badge& b : badges) {
    SCOPED_TRACE(b.name);
    EXPECT_FALSE(Near(plain, b.x + 22, b.y - 22, 14, one));
    EXPECT_FALSE(Near(plain, b.x + 22, b.y - 22, 14, zero));
  }
  // a = 1, b = 1, c = 0: both ands of a and b hold, the root does not.
  Form->Document().SelectRow(6);
  const QImage marked = Form->VisibleViewPicture(true);
  const bool values[] = {false, true, true, true, false};
  for (std::size_t i = 0; i < std::size(badges); ++i) {
    SCOPED_TRACE(badges[i].name);
    const QColor expected = values[i] ? one : zero;
    EXPECT_TRUE(Near(marked, badges[i].x + 22, badges[i].y - 22, 14, expected));
    EXPECT_FALSE(Near(marked, badges[i].x + 22, badges[i].y - 22, 14, values[i] ? zero : one));
  }
}

// The painter and the value marks find each node's place in the layout by
// counting the nodes walked: a negation on the left and a group on the right
// put every badge and mark where only the right count puts it.
TEST_F(LinkedTest, TreeBadgesAndMarksStandWhereTheLayoutPutsThem) {
  Form->SetEditorText(QStringLiteral("not a & (b | c)"));
  Form->SelectTab(TTab::Tree);
  Form->Document().SelectRow(2); // a = 0, b = 1, c = 0
  const QImage image = Form->VisibleViewPicture(true);
  const int ux = image.width() / 6, uy = image.height() / 4;
  const QColor operatorFill(240, 192, 192), variableFill(128, 0, 0);
  const QColor one(0, 128, 0), zero(192, 0, 0);
  struct Badge {
    const char* name;
    int x, y;
    QColor fill;
    bool value;
  } badges[] = {
      {"and", 2 * ux, uy, operatorFill, true},   {"not", ux, 2 * uy, operatorFill, true},
      {"a", ux, 3 * uy, variableFill, false},    {"or", 4 * ux, 2 * uy, operatorFill, true},
      {"b", 3 * ux, 3 * uy, variableFill, true}, {"c", 5 * ux, 3 * uy, variableFill, false}};
  for (const Badge& b : badges) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(At(image, b.x, b.y - 12), b.fill);
    EXPECT_TRUE(Near(image, b.x + 22, b.y - 22, 14, b.value ? one : zero));
  }
}

// From four circles on a ring some combinations have no zone: the diagram
// says how many true rows it leaves out, and the status bar says when the
// selected row is one of them.
TEST_F(LinkedTest, RowsWithoutAZoneAreCountedAndNamed) {
  Form->SetEditorText(QStringLiteral("a | b | c | d"));
  Form->Diagram().ComposeNow();
  const TQuendleDocument& document = Form->Document();
  const std::vector<bool> zones =
      RowsWithZones(document.Circles, Form->Diagram().width(), Form->Diagram().height());
  std::uint64_t hidden = 0;
  std::int64_t hiddenRow = -1;
  for (std::int64_t row = 0; row < 16; ++row)
    if (!zones[row] && document.Value(row)) {
      ++hidden;
      hiddenRow = row;
    }
  ASSERT_GT(hidden, 0u);
  EXPECT_EQ(Form->Diagram().HiddenTrueRows(), hidden);
  // The note lies in the diagram's lower left corner.
  const QImage picture = Form->VisibleViewPicture();
  EXPECT_TRUE(Near(picture, 20, picture.height() - 10, 6, QColor(255, 255, 208)));
  Form->Document().SelectRow(hiddenRow);
  EXPECT_TRUE(RowStatus().endsWith(QStringLiteral("в диаграмме у этой строки нет области")));
  Form->Document().SelectRow(0); // every circle left out: the zone outside them all
  EXPECT_FALSE(RowStatus().contains(QStringLiteral("нет области")));
  // Three circles show every combination, and the diagram says nothing.
  Form->SetEditorText(QStringLiteral("a | b | c"));
  Form->Diagram().ComposeNow();
  EXPECT_EQ(Form->Diagram().HiddenTrueRows(), 0u);
  EXPECT_FALSE(
      Near(Form->VisibleViewPicture(), 20, picture.height() - 10, 6, QColor(255, 255, 208)));
}

TEST_F(LinkedTest, DiagramMarksTheZoneOfTheSelectedRow) {
  Form->SetEditorText(QStringLiteral("a | b"));
  Form->Diagram().ComposeNow();
  const QPoint onlyA = InsideOnly(0), onlyB = InsideOnly(1);
  // a = 1, b = 0: inside a, outside b; on the truth colour there.
  Form->Document().SelectRow(2);
  const QImage image = Form->VisibleViewPicture(true);
  EXPECT_TRUE(Near(image, onlyA.x(), onlyA.y(), 4, SelectionColor));
  EXPECT_FALSE(Near(image, onlyB.x(), onlyB.y(), 4, SelectionColor));
  EXPECT_TRUE(Near(image, onlyA.x(), onlyA.y(), 4, QColor(175, 175, 255)));
  // A plain copy leaves the mark out.
  EXPECT_FALSE(Near(Form->VisibleViewPicture(), onlyA.x(), onlyA.y(), 4, SelectionColor));
  // a = 0, b = 0: everything outside both circles, on white.
  Form->Document().SelectRow(0);
  const QImage outside = Form->VisibleViewPicture(true);
  EXPECT_TRUE(Near(outside, 20, 20, 4, SelectionColor));
  EXPECT_FALSE(Near(outside, onlyA.x(), onlyA.y(), 4, SelectionColor));
  // Esc clears the selection and the mark.
  Form->Editor().setFocus();
  QTest::keyClick(&Form->Editor(), Qt::Key_Escape);
  EXPECT_EQ(Form->Document().SelectedRow(), -1);
  EXPECT_FALSE(Near(Form->VisibleViewPicture(true), 20, 20, 4, SelectionColor));
}

TEST_F(LinkedTest, HoverShowsThePointsRowAndAClickSelectsIt) {
  // Six variables: 64 rows, so the table must scroll to show the chosen one.
  Form->SetEditorText(QStringLiteral("a & b & c & d & e & f"));
  QWidget* box = &Form->Diagram();
  const QPoint onlyC = InsideOnly(2);
  QTest::mouseMove(box, onlyC);
  EXPECT_EQ(RowStatus(), QStringLiteral("a = 0, b = 0, c = 1, d = 0, e = 0, f = 0 → ложь"));
  const QPoint centre(box->width() / 2, box->height() / 2); // inside all six
  QTest::mouseMove(box, centre);
  EXPECT_EQ(RowStatus(), QStringLiteral("a = 1, b = 1, c = 1, d = 1, e = 1, f = 1 → истина"));
  QTest::mouseClick(box, Qt::LeftButton, {}, centre);
  EXPECT_EQ(Form->Document().SelectedRow(), 63);
  TDrawGrid* grid = &Form->Table();
  Form->SelectTab(TTab::Table);
  EXPECT_EQ(grid->CurrentRow(), 64);
  EXPECT_LE(grid->TopRow(), 64);
  EXPECT_LT(64, grid->TopRow() + grid->VisibleRowCount());
  // A drag is not a click: the selection stays.
  Form->SelectTab(TTab::Diagram);
  QTest::mousePress(box, Qt::LeftButton, {}, onlyC);
  QTest::mouseMove(box, onlyC + QPoint(30, 0));
  QTest::mouseRelease(box, Qt::LeftButton, {}, onlyC + QPoint(30, 0));
  EXPECT_EQ(Form->Document().SelectedRow(), 63);
}

TEST_F(LinkedTest, SelectionSurvivesTypingWhileTheVariablesStay) {
  Form->Document().SelectRow(5);
  Form->Editor().setFocus();
  Form->Editor().moveCursor(QTextCursor::End);
  QTest::keyClicks(&Form->Editor(), QStringLiteral(" | a"));
  EXPECT_EQ(Form->Document().SelectedRow(), 5);
  EXPECT_EQ(RowStatus(), QStringLiteral("a = 1, b = 0, c = 1 → истина"));
  QTest::keyClicks(&Form->Editor(), QStringLiteral(" &")); // an error keeps it too
  EXPECT_EQ(Form->Document().SelectedRow(), 5);
  QTest::keyClicks(&Form->Editor(), QStringLiteral(" d"));
  EXPECT_EQ(Form->Document().SelectedRow(), -1);
  EXPECT_EQ(RowStatus(), QString());
}

TEST_F(LinkedTest, LeavingTheDiagramClearsTheHover) {
  QWidget* box = &Form->Diagram();
  const QPoint onlyA = InsideOnly(0);
  QTest::mouseMove(box, onlyA);
  ASSERT_TRUE(Form->Document().HoverSet[0]);
  const TCircle& a = Form->Document().Circles[0];
  // The thick outline reaches two pixels outside the thin one.
  const QPoint rim(a.X - a.Radius - 2, a.Y);
  EXPECT_EQ(At(Form->VisibleViewPicture(true), rim.x(), rim.y()), QColor(128, 128, 192));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(box, &leave);
  EXPECT_TRUE(Form->Document().HoverSet.none());
  EXPECT_EQ(At(Form->VisibleViewPicture(true), rim.x(), rim.y()), QColor(Qt::white));
  EXPECT_EQ(box->cursor().shape(), Qt::ArrowCursor);
}

} // namespace
} // namespace qd

namespace qd {
namespace {

// The rows with a zone, found run by run, are those that some pixel's
// assignment gives, over random circles partly off the picture.
TEST(DiagramZones, RowsWithZonesAgreeWithEveryPixel) {
  std::mt19937 random(5);
  for (int round = 0; round < 40; ++round) {
    const std::size_t n = 1 + round % 7;
    const std::int32_t w = 40 + static_cast<std::int32_t>(random() % 40), h = 30;
    TCircles circles(n);
    for (TCircle& c : circles) {
      c.X = static_cast<std::int32_t>(random() % 80) - 20;
      c.Y = static_cast<std::int32_t>(random() % 60) - 15;
      c.Radius = static_cast<std::int32_t>(random() % 25);
      c.OffsetX = static_cast<std::int32_t>(random() % 7) - 3;
    }
    std::vector<bool> expected(std::size_t{1} << n);
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) {
        std::size_t row = 0;
        for (const TCircle& c : circles)
          row = (row << 1) | (PointInCircle(c, x, y) ? 1 : 0);
        expected[row] = true;
      }
    SCOPED_TRACE(round);
    EXPECT_EQ(RowsWithZones(circles, w, h), expected);
  }
}

} // namespace
} // namespace qd
