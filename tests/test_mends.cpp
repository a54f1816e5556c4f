// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small mends of the window seen in use, through the real window.
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

#include "FormFixture.h"
#include "ui/QdApplication.h"
#include "ui/QdControls.h"

namespace qd {
namespace {

// Drives the real window with formulas, sizes, scroll positions and events, then checks what a
// user would see: pixels in grabbed pictures, control rectangles, texts and visibility. The tests
// share only the fixture: its Form and the accessors for single controls. Where a picture is
// compared with a reference, the test draws that reference itself with the same canvas class and
// font, so the result doesn't hang on a stored image. A test that needs the circles laid out asks
// for it with ComposeNow, because SetUp stops the timer.
class MendTest : public FormTest {
protected:
  // The base SetUp runs first because the window and its timer must exist before the timer can be
  // stopped. Stopping it keeps a pending recomposition from changing the picture halfway through a
  // test.
  void SetUp() override {
    FormTest::SetUp();
    RecomposeTimer()->stop();
  }
  // The layout's line wraps add no line breaks to the plain text, so the message compares equal at
  // any window width.
  QString Status() { return StatusLine()->toPlainText(); }
};

TEST_F(MendTest, FocusFrameNeverLandsOnTheHeader) {
  // Five variables give 32 rows, enough to scroll the table.
  Form->SetEditorText(QStringLiteral("a & b & c & d & e"));
  Form->SelectTab(TTab::Table);
  TDrawGrid* grid = &Form->Table();
  grid->setFocus();
  grid->SetCurrent(0, 5);
  // The current row one above the first visible row.
  grid->SetTopRow(6);
  // If the grid had not scrolled to row 6, row 5 would not lie just behind the header and the
  // pixel checks below would prove nothing.
  ASSERT_EQ(grid->TopRow(), 6);
  const QImage image = grid->viewport()->grab().toImage();
  const TRect header = grid->CellRect(0, 0);
  // The whole left edge is checked rather than one point, so a dotted frame can't slip through
  // between its dots.
  for (int y = header.Top; y < header.Bottom; ++y)
    EXPECT_EQ(At(image, header.Left, y), QColor(192, 220, 192)) << y;
  // On the bottom line only black is ruled out, as the exact colour there is not what is tested;
  // two pixels at each end are left out.
  for (int x = header.Left + 2; x < header.Right - 2; ++x)
    EXPECT_NE(At(image, x, header.Bottom - 1), QColor(Qt::black)) << x;
}

TEST_F(MendTest, SmallestWindowKeepsTheControlsApart) {
  // Qt raises a size below the window's minimum to that minimum, so this gives the smallest window
  // a user can reach.
  Form->resize(1, 1);
  // Lets pending layout work finish before any geometry is read.
  QApplication::processEvents();
  const QSize client = Form->centralWidget()->size();
  EXPECT_GT(client.width(), 300);
  EXPECT_GT(client.height(), 200);
  // QRect's right() is the last column inside the rectangle, so controls that touch still pass: a
  // right edge at 99 and a left edge at 100 are apart, while a shared column is not.
  auto apart = [this](QWidget* left, QWidget* right) {
    return InClient(left).right() < InClient(right).left();
  };
  EXPECT_TRUE(apart(&Form->Editor(), ClearButton()));
  EXPECT_TRUE(apart(StatusCaption(), StatusLine()));
  EXPECT_TRUE(apart(DiagramHint(), ComposeAtOnce()));
  Form->Diagram().ComposeNow(); // the longer status text
  EXPECT_TRUE(apart(DiagramHint(), ComposeAtOnce()));
  // The tab bar has at least the width it asks for, so no tab has to be cut or scrolled.
  EXPECT_LE(Tabs()->sizeHint().width(), Tabs()->width());
  EXPECT_LT(InClient(&Form->Diagram()).bottom(), InClient(ComposeAtOnce()).top());
  EXPECT_GT(Form->Diagram().height(), 100);
}

TEST_F(MendTest, LongLabelStaysInsideTheDiagram) {
  const QString name = QStringLiteral("averyveryverylongvariablename");
  Form->SetEditorText(name);
  Form->Diagram().ComposeNow();
  const QImage& bitmap = Form->Diagram().Bitmap->Image();
  // The whole label is there: as many dark pixels as the name drawn alone.
  QImage alone(bitmap.width(), 60, QImage::Format_RGB32);
  TCanvas canvas(alone);
  // The font comes from the diagram's own canvas; with another one the two pixel counts could not
  // be compared.
  canvas.SetFont(Form->Diagram().Bitmap->Canvas().Font());
  canvas.SetBrushColor(Qt::white);
  canvas.FillRect({0, 0, alone.width(), alone.height()});
  canvas.TextOut(5, 5, name);
  // Counting dark pixels makes the comparison independent of where the diagram puts the label. It
  // works only while nothing else in the diagram, outlines and fills included, is darker than grey
  // level 96.
  auto dark = [](const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        count += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
    return count;
  };
  // Without this, two pictures with no text at all would count as equal.
  ASSERT_GT(dark(alone), 50);
  EXPECT_EQ(dark(bitmap), dark(alone));
}

TEST_F(MendTest, ShortenedHeaderEndsWithAnEllipsis) {
  const QString name = QStringLiteral("averyveryverylongname");
  Form->SetEditorText(name + QStringLiteral(" | b"));
  Form->SelectTab(TTab::Table);
  TDrawGrid* grid = &Form->Table();
  const TRect cell = grid->CellRect(0, 0);
  // QImage's equality also compares the pixel format, so the grab is brought to the format of the
  // expected picture.
  const QImage image = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The longest start of the name that fits with the ellipsis, drawn as the header draws it.
  QImage expected(cell.Right - cell.Left, cell.Bottom - cell.Top, QImage::Format_RGB32);
  TCanvas canvas(expected);
  canvas.SetFont(grid->font());
  QString shown;
  // Tries ever shorter starts of the name and stops at the first that leaves more than one pixel
  // at the left. In a cell 64 wide, a text of 62 gives 32 - 31 = 1 and is refused; one of 60 gives
  // 32 - 30 = 2 and is taken.
  for (qsizetype n = name.size() - 1; n > 0 && shown.isEmpty(); --n) {
    const QString candidate = name.left(n) + QChar(0x2026);
    if (expected.width() / 2 - canvas.TextWidth(candidate) / 2 > 1)
      shown = candidate;
  }
  ASSERT_FALSE(shown.isEmpty());
  canvas.SetBrushColor(QColor(192, 220, 192));
  canvas.FillRect({0, 0, expected.width(), expected.height()});
  canvas.SetFontColor(Qt::black);
  canvas.TextOut(expected.width() / 2 - canvas.TextWidth(shown) / 2,
                 expected.height() / 2 - canvas.TextHeight(shown) / 2, shown);
  // The match is pixel for pixel, so the background, font, centring and cut of the name must all
  // agree with the header's.
  EXPECT_EQ(image.copy(cell.Left, cell.Top, expected.width(), expected.height()), expected);
}

TEST_F(MendTest, AfterAnErrorTheViewsSayTheyShowTheLastValidFormula) {
  EXPECT_FALSE(StaleNote()->isVisible());
  Form->SetEditorText(QStringLiteral("a & b &"));
  EXPECT_TRUE(StaleNote()->isVisible());
  EXPECT_EQ(StaleNote()->text(), QStringLiteral("показана последняя верная формула"));
  // It lies over the views' area, in every view but the manual.
  const QRect views = InClient(&Form->Diagram());
  EXPECT_TRUE(views.contains(InClient(StaleNote())));
  for (int tab : {1, 2}) {
    Tabs()->Select(tab);
    EXPECT_TRUE(StaleNote()->isVisible()) << tab;
  }
  // The formula is still wrong here, so it is the manual alone that hides the note.
  Form->SelectTab(TTab::Help);
  EXPECT_FALSE(StaleNote()->isVisible());
  Form->SelectTab(TTab::Diagram);
  // Corrected only after returning to the diagram; on the manual's page the note would be hidden
  // whatever the formula.
  Form->SetEditorText(QStringLiteral("a & b"));
  EXPECT_FALSE(StaleNote()->isVisible());
}

TEST_F(MendTest, CommonMistakesGetAHintAfterTheMessage) {
  // The status is compared whole: the parser's message, then a dash and the hint if there is one.
  // Neighbouring cases mark the limits of a hint: "a && b" gets one but "a & & b" does not, and "a
  // = > b" gets the arrow hint without the advice to switch on the extended notation.
  struct Case {
    const char* name;
    const char* text;
    const char* status;
  } cases[] = {
      {"Cyrillic name", "a & б", "Ожидается операнд — русские буквы в именах не допускаются"},
      {"Cyrillic letter inside a name", "xж & y",
       "Ожидалось: \"конец выражения\", a найдено: \"неизвестный символ\" — русские буквы в "
       "именах не допускаются"},
      {"arrow written =>", "a => b",
       "Ожидается операнд — импликация пишется -> или imp; чтобы писать =>, включите Формула → "
       "Расширенная запись"},
      {"arrow written = >", "a = > b", "Ожидается операнд — импликация пишется -> или imp"},
      {"name after a 1", "1a & b",
       "Ожидалось: \"конец выражения\", a найдено: \"имя переменной\" — имя переменной не может "
       "начинаться с цифры"},
      {"name starting with 2", "2x | y",
       "Ожидается операнд — имя переменной не может начинаться с цифры"},
      {"xor written ^", "a ^ b",
       "Ожидалось: \"конец выражения\", a найдено: \"неизвестный символ\" "
       "— исключающее или пишется xor; чтобы писать ^, включите Формула → Расширенная запись"},
      {"equivalence written <->", "a <-> b",
       "Ожидалось: \"конец выражения\", a найдено: \"неизвестный символ\" — эквивалентность "
       "пишется =, ~ или equ; чтобы писать <->, включите Формула → Расширенная запись"},
      {"and written &&", "a && b",
       "Ожидается операнд — и пишется & или and; чтобы писать &&, включите Формула → Расширенная "
       "запись"},
      {"or written ||", "a || b",
       "Ожидается операнд — или пишется | или or; чтобы писать ||, включите Формула → Расширенная "
       "запись"},
      {"and written ∧", "a ∧ b",
       "Ожидалось: \"конец выражения\", a найдено: \"неизвестный символ\" — и пишется & или and; "
       "чтобы писать ∧, включите Формула → Расширенная запись"},
      {"or written ∨", "(a ∨ b)",
       "Ожидалось: \"закрывающая скобка\", a найдено: \"неизвестный символ\" — или пишется | "
       "или or; чтобы писать ∨, включите Формула → Расширенная запись"},
      {"not written ¬", "¬a",
       "Ожидается операнд — отрицание пишется ! или not; чтобы писать ¬, включите Формула → "
       "Расширенная запись"},
      {"indexed name", "x1 & x_12",
       "Ожидалось: \"конец выражения\", a найдено: \"Истина\" — x1: чтобы писать индексы, включите "
       "Формула → Расширенная запись"},
      {"indexed name with an underscore", "x_12",
       "Ожидалось: \"конец выражения\", a найдено: \"Истина\" — x_12: чтобы писать индексы, "
       "включите Формула → Расширенная запись"},
      {"no index hint for y2a", "y2a",
       "Ожидалось: \"конец выражения\", a найдено: \"неизвестный символ\" — имя переменной не "
       "может начинаться с цифры"},
      {"Sheffer stroke", "a ↑ b",
       "Ожидалось: \"конец выражения\", a найдено: \"неизвестный символ\" — ↑: чтобы писать штрих "
       "Шеффера, включите Формула → Расширенная запись"},
      {"Peirce's arrow as a word", "a nor b",
       "Ожидалось: \"конец выражения\", a найдено: \"имя переменной\" — nor: чтобы писать стрелку "
       "Пирса, включите Формула → Расширенная запись"},
      {"no hint", "a & & b", "Ожидается операнд"},
      {"no hint for a spaced pair", "a | | b", "Ожидается операнд"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMimeData data;
    data.setText(QString::fromUtf8(c.text));
    // With everything selected, the pasted text replaces the previous case's formula. It arrives
    // as one insertion, so no half-typed formula comes between.
    Form->Editor().selectAll();
    Form->Editor().insertFromMimeData(&data);
    EXPECT_EQ(Status(), QString::fromUtf8(c.status));
  }
}

// A message longer than the status line wraps at its words: the line shows
// its beginning with a mark that more follows, the tooltip holds all of it
// and the wheel scrolls to the rest. A message that fits has neither.
TEST_F(MendTest, LongStatusWrapsInsideItsBox) {
  Form->resize(1, 1); // the narrowest status line
  QApplication::processEvents();
  Form->SetEditorText(QStringLiteral("a = b = c"));
  TStatusEdit* status = StatusLine();
  const QString message = Status();
  const int width = status->viewport()->width();
  // The message must be too wide for one line, otherwise the checks on wrapping would have nothing
  // to test.
  ASSERT_GT(QFontMetrics(status->font()).horizontalAdvance(message), width);
  // The message is a single paragraph, so the first block's layout holds all its wrapped lines.
  QTextLayout* layout = status->document()->firstBlock().layout();
  ASSERT_GT(layout->lineCount(), 1);
  for (int i = 0; i < layout->lineCount(); ++i)
    EXPECT_LE(layout->lineAt(i).naturalTextWidth(), width) << i;
  EXPECT_TRUE(status->MoreMark().isVisible());
  EXPECT_EQ(status->toolTip(), message);
  EXPECT_EQ(status->verticalScrollBar()->value(), 0);
  // An angle delta of -120 is one notch of an ordinary wheel, turned towards the user, which
  // scrolls down. The event goes to the viewport, where a scroll area receives its wheel events.
  QWheelEvent wheel(QPointF(5, 5), status->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(status->viewport(), &wheel);
  EXPECT_GT(status->verticalScrollBar()->value(), 0);
  // Back to the start, so that the Down key's step is measured from 0 and must be exactly 1.
  status->verticalScrollBar()->setValue(0);
  QTest::keyClick(status, Qt::Key_Down);
  EXPECT_EQ(status->verticalScrollBar()->value(), 1);

  // The line is still scrolled by one step here, so the short message must also undo what the long
  // one left: the mark, the tooltip and the scroll position.
  Form->SetEditorText(QStringLiteral("a"));
  EXPECT_EQ(Status(), QStringLiteral("Выражение составлено верно"));
  EXPECT_FALSE(status->MoreMark().isVisible());
  EXPECT_TRUE(status->toolTip().isEmpty());
  EXPECT_EQ(status->verticalScrollBar()->value(), 0);
}

// The window face reads evenly: inside a word no letter stands apart from
// its neighbour by a blank column more than the others ("си мвол").
TEST_F(MendTest, LettersStandEvenly) {
  const QFont face = Form->font();
  for (const char* word : {"символ", "эквивалентности", "диаграммы", "неизвестный", "Формула"}) {
    SCOPED_TRACE(word);
    QImage image(300, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(face);
    painter.setPen(Qt::black);
    painter.drawText(5, 20, QString::fromUtf8(word));
    painter.end();
    // Scans the picture column by column: gap counts the blank columns since the last ink, widest
    // keeps the largest gap closed by further ink. With ink in columns 5 to 8 and 10, column 9
    // gives a gap of 1, which passes; a second blank column would give 2 and fail.
    int first = -1, last = -1, gap = 0, widest = 0;
    for (int x = 0; x < image.width(); ++x) {
      bool ink = false;
      for (int y = 0; y < image.height(); ++y)
        ink = ink || qGray(image.pixel(x, y)) < 200;
      if (!ink) {
        ++gap;
        continue;
      }
      // The blank margin before the first letter is not a gap between letters. The margin after
      // the last one never counts either, as no ink follows to close it.
      if (first >= 0)
        widest = std::max(widest, gap);
      first = first < 0 ? x : first;
      last = x;
      gap = 0;
    }
    // A word that drew nothing would leave both at -1 and widest at 0, and would pass the next
    // check unnoticed.
    ASSERT_GT(last, first);
    EXPECT_LE(widest, 1);
  }
  // The drop-down menus use the face of the menu bar.
  for (QMenu* menu : {Form->Actions().Formula, Form->Actions().Examples})
    EXPECT_EQ(menu->font().family(), face.family());
}

} // namespace
} // namespace qd
