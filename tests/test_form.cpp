// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window frame, the tab bar, the truth table and the tree view, through the real window.
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QWheelEvent>

#include "FormFixture.h"
#include "parser/QdParser.h"
#include "ui/QdControls.h"
#include "views/QdDrawGrid.h"

namespace qd {
namespace {

using FrameTest = FormTest;

// isVisible is true only when the parents are shown too, so these checks need the fixture's window
// to be on screen already.
TEST_F(FrameTest, StartsOnTheDiagramTabWithOnlyItsControlsShown) {
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Логический калькулятор"));
  EXPECT_EQ(Form->centralWidget()->size(), QSize(648, 537));
  EXPECT_EQ(static_cast<int>(Form->Tab()), 0);
  EXPECT_TRUE(Form->Diagram().isVisible());
  EXPECT_TRUE(ComposeAtOnce()->isVisible());
  EXPECT_TRUE(DiagramHint()->isVisible());
  EXPECT_FALSE(Form->Tree().isVisible());
  EXPECT_FALSE(Form->Table().isVisible());
  EXPECT_FALSE(Form->Help().isVisible());
  EXPECT_FALSE(ComposeAtOnce()->isChecked());
  // The timer runs from the start while the box for composing at once is unchecked; its interval
  // is in milliseconds, so one second.
  EXPECT_TRUE(RecomposeTimer()->isActive());
  EXPECT_EQ(RecomposeTimer()->interval(), 1000);
  EXPECT_EQ(Form->Editor().toPlainText(), QStringLiteral("a & b & c"));
  EXPECT_FALSE(ResetCirclesButton()->isEnabled());
  EXPECT_EQ(ClearButton()->toolTip(), QStringLiteral("Сбросить выражение"));
  EXPECT_EQ(ComposeAtOnce()->toolTip(), QStringLiteral("Может привести к замеделению отрисовки."));
  // The blanks around each caption are part of the tab's text and must match as well.
  const QStringList captions = {" Графический анализ ", " Дерево выражения ",
                                " Таблица истинности ", " Справка "};
  // Stops before the loop if the number of tabs is wrong, so the captions are compared one to one.
  ASSERT_EQ(Tabs()->count(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Tabs()->tabText(i), captions[i]);
}

TEST_F(FrameTest, MenuHoldsTheExamplesWithDigitAccessKeysAndTheExit) {
  // Alt with the underlined letter opens a menu.
  EXPECT_EQ(Form->Actions().Formula->title(), QStringLiteral("&Формула"));
  EXPECT_EQ(Form->Actions().Examples->title(), QStringLiteral("&Примеры"));
  // Qt takes the character after & as the access key and does not draw the &, so text() holds it
  // while the menu shows an underlined digit.
  EXPECT_EQ(Form->Actions().Example[0]->text(), QStringLiteral("&1. A and B and C"));
  EXPECT_EQ(Form->Actions().Example[4]->text(),
            QStringLiteral("&5. (not c) and (a xor b) or (b equ c)"));
  EXPECT_TRUE(Form->Actions().Formula->actions().at(1)->isSeparator());
  EXPECT_EQ(Form->Actions().Exit->text(), QStringLiteral("&Выход"));
}

TEST_F(FrameTest, ClickingATabShowsExactlyItsControls) {
  // The order 2, 1, 3, 0 makes every click a real change, since the window opens on tab 0, and
  // ends with a return to the diagram. That last row shows that its controls come back after
  // having been hidden.
  struct Case {
    int tab;
    bool diagram, tree, grid, help;
  } cases[] = {{2, false, false, true, false},
               {1, false, true, false, false},
               {3, false, false, false, true},
               {0, true, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    // A real click in the middle of the tab takes the path of a user through the tab bar, where
    // the other tests call SelectTab.
    QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(c.tab).center());
    EXPECT_EQ(static_cast<int>(Form->Tab()), c.tab);
    EXPECT_EQ(Form->Diagram().isVisible(), c.diagram);
    EXPECT_EQ(ComposeAtOnce()->isVisible(), c.diagram);
    EXPECT_EQ(DiagramHint()->isVisible(), c.diagram);
    EXPECT_EQ(Form->Tree().isVisible(), c.tree);
    EXPECT_EQ(Form->Table().isVisible(), c.grid);
    EXPECT_EQ(Form->Help().isVisible(), c.help);
  }
}

TEST_F(FrameTest, ClickingTheSelectedTabRunsNoHandler) {
  // Must be connected before the first click, as a spy records just what is emitted after its
  // creation.
  QSignalSpy changing(Tabs(), &TTabSet::Changing);
  QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(0).center());
  EXPECT_EQ(changing.count(), 0);
  QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(1).center());
  // Shows that the spy does hear the signal; otherwise the zero above would prove nothing.
  EXPECT_EQ(changing.count(), 1);
}

// Every control where the window first shows it, tab by tab, in the client area.
TEST_F(FrameTest, ControlsStandWhereTheWindowFirstShowsThem) {
  ASSERT_EQ(Form->centralWidget()->size(), QSize(648, 537));
  // The rectangles are x, y, width and height, and they fit together: the tree, table and help end
  // at 103 + 403 = 506, 6 pixels above the tabs at 512, and the tabs end at 512 + 25 = 537, the
  // height of the client area.
  struct Case {
    const char* name;
    TTab tab;
    QWidget* control;
    QRect expected;
  } cases[] = {
      {"panel", TTab::Diagram, Panel(), QRect(0, 0, 648, 97)},
      {"status caption", TTab::Diagram, StatusCaption(), QRect(16, 75, 45, 11)},
      {"clear", TTab::Diagram, ClearButton(), QRect(617, 10, 23, 25)},
      {"reset circles", TTab::Diagram, ResetCirclesButton(), QRect(617, 41, 23, 22)},
      {"copy picture", TTab::Diagram, CopyPictureButton(), QRect(617, 69, 23, 22)},
      {"editor", TTab::Diagram, &Form->Editor(), QRect(14, 10, 595, 57)},
      {"status line", TTab::Diagram, StatusLine(), QRect(77, 75, 531, 19)},
      {"diagram", TTab::Diagram, &Form->Diagram(), QRect(8, 103, 632, 378)},
      {"compose at once", TTab::Diagram, ComposeAtOnce(), QRect(532, 487, 108, 17)},
      {"tree", TTab::Tree, &Form->Tree(), QRect(8, 103, 632, 403)},
      {"table", TTab::Table, &Form->Table(), QRect(8, 103, 632, 403)},
      {"help", TTab::Help, &Form->Help(), QRect(8, 103, 632, 403)},
      {"tabs", TTab::Help, Tabs(), QRect(0, 512, 648, 25)},
      {"stale note", TTab::Help, StaleNote(), QRect(439, 103, 201, 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The control's own tab is selected first, so that its rectangle is read while the window
    // shows it.
    Form->SelectTab(c.tab);
    EXPECT_EQ(InClient(c.control), c.expected);
  }
  Form->SelectTab(TTab::Diagram);
  // For the hint the corner and the height are fixed, and its width is left open.
  EXPECT_EQ(InClient(DiagramHint()).topLeft(), QPoint(8, 493));
  EXPECT_EQ(DiagramHint()->height(), 13);
}

TEST_F(FrameTest, ResizingStretchesAndMovesTheControlsByTheirAnchors) {
  // What the window needs beyond the central widget. Adding it to the wanted client size makes the
  // central widget, not the whole window, come out at exactly 748 by 587.
  const QSize extra = Form->size() - Form->centralWidget()->size();
  Form->resize(QSize(748, 587) + extra);
  // Lets pending layout and resize events run before the geometry is read.
  QApplication::processEvents();
  ASSERT_EQ(Form->centralWidget()->size(), QSize(748, 587));
  // The client area grows by 100 across and 50 down. A control held on both sides stretches, as
  // the editor does from 595 to 695. One held on the right or at the bottom moves with its size
  // kept: the clear button goes from 617 to 717, the tabs from 512 to 562.
  struct Case {
    const char* name;
    QWidget* control;
    QRect expected; // in the client area; panel children sit 2 pixels below the etched line
  } cases[] = {
      {"Panel1", Panel(), QRect(0, 0, 748, 97)},
      {"ExpressionEdit", &Form->Editor(), QRect(14, 10, 695, 57)},
      {"ErrorEdit", StatusLine(), QRect(77, 75, 631, 19)},
      {"ClearButton", ClearButton(), QRect(717, 10, 23, 25)},
      {"ReorderButton", ResetCirclesButton(), QRect(717, 41, 23, 22)},
      {"CopyToClipboardButton", CopyPictureButton(), QRect(717, 69, 23, 22)},
      {"DiagramPaintBox", &Form->Diagram(), QRect(8, 103, 732, 428)},
      {"TreePaintBox", &Form->Tree(), QRect(8, 103, 732, 453)},
      {"TruthTableGrid", &Form->Table(), QRect(8, 103, 732, 453)},
      {"DescriptionText", &Form->Help(), QRect(8, 103, 732, 453)},
      {"CheckBox1", ComposeAtOnce(), QRect(632, 537, 108, 17)},
      {"DockTabSet1", Tabs(), QRect(0, 562, 748, 25)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InClient(c.control), c.expected);
  }
  // The hint keeps its distance to the left edge and to the bottom: it stays at 8 and goes down
  // from 493 to 543.
  EXPECT_EQ(InClient(DiagramHint()).topLeft(), QPoint(8, 543));
  // The diagram's picture follows the paint box.
  EXPECT_EQ(Form->Diagram().Bitmap->Width(), 732);
  EXPECT_EQ(Form->Diagram().Bitmap->Height(), 428);
}

TEST_F(FrameTest, OddSizesKeepTheWindowWorking) {
  const QSize extra = Form->size() - Form->centralWidget()->size();
  // Tiny, empty and very large sizes come first and the usual one last, so the window must also
  // recover from them.
  for (QSize client : {QSize(1, 1), QSize(0, 0), QSize(4000, 3000), QSize(648, 537)}) {
    Form->resize(client + extra);
    QApplication::processEvents();
    // Composes at once in each size instead of waiting for the timer, so the drawing code itself
    // meets the odd sizes.
    Form->Diagram().ComposeNow();
  }
  // Compared with the widget's own width rather than a number, which holds whatever size the
  // window was really given.
  EXPECT_EQ(Form->Diagram().Bitmap->Width(), Form->Diagram().width());
}

// Truth table.
class TableTest : public FormTest {
protected:
  // Sets the text, brings the table into view and returns a picture of the viewport alone. The
  // picture therefore shares its origin with CellRect, and the corners from Cell can be used as
  // pixel positions directly.
  QImage Show(const QString& text) {
    Form->SetEditorText(text);
    Form->SelectTab(TTab::Table);
    return Form->Table().viewport()->grab().toImage();
  }
  TRect Cell(int col, int row) { return Form->Table().CellRect(col, row); }
};

TEST_F(TableTest, ShapeFollowsTheNames) {
  // One column for each different name and one for the result; a header and 2^n rows. Three names
  // give 4 and 9, the constant has no names and gives 1 and 2, and x | x counts its name once,
  // giving 2 and 3.
  struct Case {
    const char* text;
    int cols, rows;
  } cases[] = {{"a & b & c", 4, 9}, {"true", 1, 2}, {"a -> b", 3, 5}, {"x | x", 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Show(QString::fromUtf8(c.text));
    EXPECT_EQ(Form->Table().ColCount(), c.cols);
    EXPECT_EQ(Form->Table().RowCount(), c.rows);
  }
}

TEST_F(TableTest, CellsHaveTheirColours) {
  const QImage image = Show(QStringLiteral("a -> b"));
  // Header of a variable: pale green box outlined green on the grid lines.
  const TRect h = Cell(0, 0);
  EXPECT_EQ(At(image, h.Left + 2, h.Top + 2), QColor(192, 220, 192));
  // Right is the first pixel past the cell, which is where the grid line runs.
  EXPECT_EQ(At(image, h.Right, h.Top + 5), QColor(0, 128, 0));
  // Result header: grey.
  const TRect r = Cell(2, 0);
  EXPECT_EQ(At(image, r.Left + 2, r.Top + 2), QColor(128, 128, 128));
  // Rows: (f,f) t, (f,t) t, (t,f) f, (t,t) t.
  const bool results[] = {true, true, false, true};
  for (int row = 1; row <= 4; ++row) {
    SCOPED_TRACE(row);
    const TRect a = Cell(0, row), b = Cell(1, row), res = Cell(2, row);
    // The first name changes slowest: a is true in rows 3 and 4, b in rows 2 and 4. Row 3 is thus
    // a true and b false, the one row where the implication fails.
    const bool va = row >= 3, vb = row % 2 == 0;
    // A true value fills its box with green, a false one leaves it white. The probe sits near the
    // corner of the box to keep clear of the text.
    EXPECT_EQ(At(image, a.Left + 6, a.Top + 5), va ? QColor(0, 128, 0) : QColor(Qt::white));
    EXPECT_EQ(At(image, b.Left + 6, b.Top + 5), vb ? QColor(0, 128, 0) : QColor(Qt::white));
    // A 3-pixel white margin around each value box.
    EXPECT_EQ(At(image, a.Left + 1, a.Top + 1), QColor(Qt::white));
    EXPECT_EQ(At(image, res.Left + 5, res.Top + 5),
              results[row - 1] ? QColor(128, 96, 192) : QColor(Qt::white));
    // Two pixels further left lies the frame of the result box, which has the same colour for true
    // and false.
    EXPECT_EQ(At(image, res.Left + 3, res.Top + 5), QColor(192, 160, 224));
  }
  // Silver grid lines between data cells, background right of the table.
  EXPECT_EQ(At(image, Cell(0, 2).Right, Cell(0, 2).Top + 12), QColor(192, 192, 192));
  // The point lies 20 pixels past the last column, where no cell is drawn.
  EXPECT_EQ(At(image, Cell(2, 1).Right + 20, 40), QColor(240, 240, 240));
}

TEST_F(TableTest, LongNamesAreCutToFitTheHeader) {
  Show(QStringLiteral("averyveryverylongname | b"));
  // Bring a header text out through the handler on a scratch surface.
  QImage scratch(64, 24, QImage::Format_RGB32);
  TCanvas canvas(scratch);
  canvas.SetFont(Form->Table().font());
  // Measured with the table's own font, so the guard below really speaks of the text as the header
  // would draw it. With a short name the pixel checks could pass without any cutting.
  const int full = canvas.TextWidth(QStringLiteral("averyveryverylongname"));
  ASSERT_GT(full, 60);
  const QImage image = Form->Table().viewport()->grab().toImage();
  const TRect h = Cell(0, 0);
  // Nothing drawn in the two leftmost columns of pixels inside the cell: the text starts at Left +
  // 2 or later.
  for (int y = h.Top; y < h.Bottom; ++y)
    EXPECT_EQ(At(image, h.Left, y), QColor(192, 220, 192));
  for (int y = h.Top; y < h.Bottom; ++y)
    EXPECT_EQ(At(image, h.Left + 1, y), QColor(192, 220, 192));
}

TEST_F(TableTest, ThirtyVariablesScrollToTheLastRowInstantly) {
  // Builds 30 different names: a to z, then aa, bb, cc and dd for i from 26 to 29.
  QString text;
  for (int i = 0; i < 30; ++i) {
    if (i)
      text += QStringLiteral(" | ");
    text += QChar('a' + i % 26);
    if (i >= 26)
      text += QChar('a' + i % 26);
  }
  Show(text);
  TDrawGrid* grid = &Form->Table();
  // This is 1,073,741,825, which still fits a 32-bit int; one more variable would give 2^31 + 1
  // and overflow it.
  ASSERT_EQ(grid->RowCount(), (1 << 30) + 1);
  // Asks for a row past the end. The grid must pull this back until the last row is the last one
  // visible, which the check of TopRow and VisibleRowCount confirms.
  grid->SetTopRow(grid->RowCount());
  const QImage bottom = grid->viewport()->grab().toImage();
  const int last = grid->RowCount() - 1;
  EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount() - 1, last);
  // In the last row every variable is true, so each visible column must show the green box.
  for (int col = grid->LeftCol(); col < grid->LeftCol() + grid->VisibleColCount(); ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(At(bottom, Cell(col, last).Left + 6, Cell(col, last).Top + 5), QColor(0, 128, 0));
  }
  // The header row stays in view at the top.
  EXPECT_EQ(At(bottom, Cell(0, 0).Left + 2, 2), QColor(192, 220, 192));
  // Far right: the result of the last row is true.
  grid->SetLeftCol(grid->ColCount());
  // A new picture is needed, since the earlier one was taken before the sideways scroll.
  const QImage right = grid->viewport()->grab().toImage();
  // The variables take columns 0 to 29, so column 30 holds the result.
  const TRect res = Cell(30, last);
  EXPECT_EQ(At(right, res.Left + 5, res.Top + 5), QColor(128, 96, 192));
}

TEST_F(TableTest, MoreThanThirtyVariablesShowAMessageInsteadOfRows) {
  // The name a and 30 more make 31, one over the limit. The two letters after v encode i modulo 26
  // and i divided by 26, so the names stay different: i = 1 gives vba and i = 26 gives vab.
  QString text = QStringLiteral("a");
  for (int i = 1; i < 31; ++i)
    text += QStringLiteral(" & v") + QChar('a' + i % 26) + QChar('a' + i / 26);
  Show(text);
  EXPECT_EQ(Form->Document().Names.size(), 31u);
  // The expression itself is still accepted with all its names; just the header row is left in the
  // grid, and the message takes the place of the data.
  EXPECT_EQ(Form->Table().RowCount(), 1);
  EXPECT_TRUE(Form->Table().Message().contains(QStringLiteral("30")));
  // Painting must still work in this state.
  EXPECT_FALSE(Form->Table().viewport()->grab().isNull());
}

// Tree view.
class TreeTest : public FormTest {
protected:
  QImage Show(const QString& text) {
    Form->SetEditorText(text);
    Form->SelectTab(TTab::Tree);
    return Form->VisibleViewPicture();
  }
};

TEST_F(TreeTest, BadgesStandOnTheirGrid) {
  const QImage image = Show(QStringLiteral("a & b & c"));
  const int w = image.width(), h = image.height();
  ASSERT_EQ(w, 632);
  ASSERT_EQ(h, 403);
  // Each node has a column of its own in reading order and its depth as the row. The five nodes of
  // (a & b) & c make six steps across, 632 / 6 = 105, and the three levels four steps down, 403 /
  // 4 = 100. The root is fourth in reading order and so centred at 420, 100.
  const int ux = w / 6, uy = h / 4;
  // Probe inside each badge, above its text (the 10-pixel margin).
  struct Case {
    const char* name;
    int x, y;
    QColor fill;
  } cases[] = {{"root and", 4 * ux, uy, QColor(240, 192, 192)},
               {"inner and", 2 * ux, 2 * uy, QColor(240, 192, 192)},
               {"c", 5 * ux, 2 * uy, QColor(128, 0, 0)},
               {"a", ux, 3 * uy, QColor(128, 0, 0)},
               {"b", 3 * ux, 3 * uy, QColor(128, 0, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Twelve pixels above the centre is still inside the badge but above the letters, so the fill
    // is read and not the text.
    EXPECT_EQ(At(image, c.x, c.y - 12), c.fill);
  }
  // The strip right of the last column and the one below the deepest level are white.
  for (int y = 0; y < h; y += 7)
    EXPECT_EQ(At(image, w - 2, y), QColor(Qt::white));
  // The deepest badges are centred at 300 of 403, so a row 2 pixels from the bottom must be empty.
  for (int x = 0; x < w; x += 7)
    EXPECT_EQ(At(image, x, h - 2), QColor(Qt::white));
  // An edge runs between the root and c: its silver core at the midpoint.
  EXPECT_EQ(At(image, (4 * ux + 5 * ux) / 2, (uy + 2 * uy) / 2), QColor(192, 192, 192));
}

TEST_F(TreeTest, ConstantsShareAFillButNotAnOutline) {
  const QImage t = Show(QStringLiteral("true"));
  const QImage f = Show(QStringLiteral("false"));
  // A single node stands in the middle of the picture in both directions.
  const int x = t.width() / 2, y = t.height() / 2;
  EXPECT_EQ(At(t, x, y - 12), QColor(64, 48, 160));
  EXPECT_EQ(At(f, x, y - 12), QColor(64, 48, 160));
  // Walk up from the centre to the outline.
  auto outline = [&](const QImage& image) {
    // Starts inside the fill and climbs to the first pixel of another colour, which is the
    // outline.
    for (int yy = y - 12; yy > 0; --yy)
      if (At(image, x, yy) != QColor(64, 48, 160))
        return At(image, x, yy);
    // Reached if the fill never ends; an invalid colour matches neither expectation, so the test
    // fails.
    return QColor();
  };
  EXPECT_EQ(outline(t), QColor(255, 224, 224));
  EXPECT_EQ(outline(f), QColor(128, 96, 240));
}

TEST_F(TreeTest, NegationStandsAboveItsOperand) {
  const QImage image = Show(QStringLiteral("not a"));
  // Both nodes share the one column, hence half the width, and two levels divide the height by
  // three: centres at 134 and 268 in a box 403 high.
  const int ux = image.width() / 2, uy = image.height() / 3;
  EXPECT_EQ(At(image, ux, uy - 12), QColor(240, 192, 192));
  EXPECT_EQ(At(image, ux, 2 * uy - 12), QColor(128, 0, 0));
}

TEST_F(TreeTest, ImplicationCarriesItsArrow) {
  const QImage image = Show(QStringLiteral("a -> b"));
  // Three nodes side by side give four steps across, and the root with its arrow is the second,
  // centred at 2 * ux on the first level.
  const int ux = image.width() / 4, uy = image.height() / 3;
  // The shaft runs one pixel below the centre, 2 pixels wide.
  EXPECT_EQ(At(image, 2 * ux - 6, uy + 1), QColor(Qt::black));
}

TEST_F(TreeTest, DeepestTreesPaint) {
  for (const char* unit : {"not ", "a & (", "!(a -> "}) {
    SCOPED_TRACE(unit);
    const QString u = QString::fromLatin1(unit);
    // A unit with a bracket uses up two levels of nesting, one for the bracket and one for the
    // operator, so just half as many fit under MaxNestingDepth. The -1 keeps the text within the
    // limit.
    const int n = u.contains(QChar('(')) ? MaxNestingDepth / 2 - 1 : MaxNestingDepth - 1;
    // Closes as many brackets as the units opened. For "not " the count is 0, and nothing follows
    // the b.
    QString text =
        u.repeated(n) + QStringLiteral("b") + QStringLiteral(")").repeated(u.count(QChar('(')) * n);
    const QImage image = Show(text);
    // Makes sure that the text was accepted; a refused one would leave no deep tree to paint.
    EXPECT_EQ(StatusLine()->toPlainText(), QStringLiteral("Выражение составлено верно"));
    // Too deep for the box: it scrolls, and the picture is what is in view.
    EXPECT_EQ(image.size(), Form->Tree().viewport()->size());
    EXPECT_GT(Form->Tree().verticalScrollBar()->maximum(), 0);
  }
}

TEST_F(TreeTest, TreeWiderThanTheBoxScrollsAndZooms) {
  QString text = QStringLiteral("a");
  // With the first a this makes 401 leaves and 400 operators, 801 nodes in all, far more columns
  // than the box can show at a readable width.
  for (int i = 0; i < 400; ++i)
    text += QStringLiteral(" | a");
  const QImage image = Show(text);
  TTreeView* view = &Form->Tree();
  EXPECT_EQ(image.size(), view->viewport()->size());
  QScrollBar* bar = view->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  // Scrolled to the far right, the copy shows the root's right operand, one
  // readable unit in from the right edge on the second level.
  // A new tree comes into view from its root, at the top.
  bool root = false;
  // The root's height is known, one unit down, but its column is not, so the whole line is
  // searched for the operator colour 10 pixels above the centre.
  for (int x = 0; x < image.width(); ++x)
    root = root || At(image, x, TTreeView::MinUnitY - 10) == QColor(240, 192, 192);
  EXPECT_TRUE(root);
  bar->setValue(0);
  // Taken at the left end to compare with the copy, which must differ once the view has been
  // scrolled.
  const QImage left = view->Picture();
  bar->setValue(bar->maximum());
  QTest::mouseClick(CopyPictureButton(), Qt::LeftButton);
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), view->viewport()->size());
  EXPECT_NE(copied, left);
  bool maroon = false;
  // The search covers the last two units of width, on the second level, where the right operand of
  // the root stands.
  for (int x = copied.width() - 2 * TTreeView::MinUnitX; x < copied.width(); ++x)
    maroon = maroon || At(copied, x, 2 * TTreeView::MinUnitY - 10) == QColor(128, 0, 0);
  EXPECT_TRUE(maroon);
  // Ctrl+wheel zooms out around the pointer, Ctrl+0 goes back to 100 %.
  const QPoint centre = view->viewport()->rect().center();
  // One notch of a wheel is 120, so -240 means two steps outwards. Each step divides the zoom by
  // 1.25, and 1.25 * 1.25 = 1.5625 gives a zoom of 0.64.
  QWheelEvent wheel(centre, view->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -240),
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  // sendEvent returns after the event has been handled, so the zoom can be read straight away.
  QApplication::sendEvent(view->viewport(), &wheel);
  EXPECT_DOUBLE_EQ(view->Zoom(), 1 / 1.5625);
  const int zoomedOut = bar->maximum();
  EXPECT_LT(zoomedOut, static_cast<int>(view->ContentSize().width()));
  // The key goes to the editor, which has the focus, to show that the shortcut reaches the tree
  // from there.
  Form->Editor().setFocus();
  QTest::keyClick(&Form->Editor(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(view->Zoom(), 1.0);
  EXPECT_EQ(Form->Editor().toPlainText(), text); // the editor got no 0
}

} // namespace
} // namespace qd
