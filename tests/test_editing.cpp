// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The live editing flow and the Venn diagram, through the real window.
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include "FormFixture.h"
#include "ui/QdControls.h"
#include "views/QdDrawGrid.h"

namespace qd {
namespace {

class EditingTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    RecomposeTimer()->stop(); // ticks would compose behind the tests' backs
  }
  // The highlighting lies on the editor's layout, over the text's own format.
  QTextCharFormat FormatAt(int index) {
    const QTextBlock block = Form->Editor().document()->findBlock(index);
    const int at = index - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
      if (at >= range.start && at < range.start + range.length)
        return range.format;
    return QTextCharFormat();
  }
  QColor StatusColor() { return StatusLine()->palette().color(QPalette::Text); }
  QString Status() { return StatusLine()->toPlainText(); }
  QColor Bitmap(int x, int y) { return At(Form->Diagram().Bitmap->Image(), x, y); }
};

const QColor Region(175, 175, 255), Purple(150, 80, 228), Red(255, 0, 0), Grey(192, 192, 128);

TEST_F(EditingTest, StartUpShowsTheParsedInitialExpression) {
  EXPECT_EQ(Status(), QStringLiteral("Выражение составлено верно"));
  EXPECT_EQ(StatusColor(), QColor(0, 128, 0));
  EXPECT_EQ(Form->Document().Names, (TNames{"a", "b", "c"}));
  EXPECT_EQ(Form->Document().Circles.size(), 3u);
  EXPECT_EQ(Form->Table().ColCount(), 4);
  EXPECT_EQ(Form->Table().RowCount(), 9);
  for (int i : {0, 4, 8})
    EXPECT_EQ(FormatAt(i).foreground().color(), Purple) << i;
  for (int i : {2, 6})
    EXPECT_EQ(FormatAt(i).fontWeight(), QFont::Bold) << i;
  EXPECT_NE(FormatAt(0).fontWeight(), QFont::Bold);
  // The first diagram is composed although the check box is off.
  EXPECT_EQ(Bitmap(316, 189), Region);
  EXPECT_EQ(Bitmap(0, 0), QColor(Qt::white));
  EXPECT_EQ(Bitmap(631, 377), QColor(Qt::white));
  EXPECT_EQ(DiagramHint()->text(),
            QStringLiteral("Вы можете перетаскивать части диаграммы мышью."));
}

TEST_F(EditingTest, SecondEquivalenceIsMarkedAndTheRestGreyed) {
  Form->SetEditorText(QStringLiteral("a = b = c"));
  EXPECT_EQ(Status(), QStringLiteral("знак эквивалентности неассоциативен. Используйте скобки для "
                                     "группировки частей выражения"));
  EXPECT_EQ(StatusColor(), QColor(192, 0, 0));
  EXPECT_EQ(Form->Document().ErrorStart, 6);
  EXPECT_EQ(Form->Document().ErrorEnd, 7);
  const QTextCharFormat mark = FormatAt(6);
  EXPECT_EQ(mark.foreground().color(), Red);
  EXPECT_EQ(mark.fontWeight(), QFont::Bold);
  EXPECT_TRUE(mark.fontUnderline());
  for (int i : {7, 8})
    EXPECT_EQ(FormatAt(i).foreground().color(), Grey) << i;
  EXPECT_EQ(FormatAt(0).foreground().color(), Purple);
  EXPECT_FALSE(FormatAt(5).fontUnderline());
  // The views keep the last valid expression.
  EXPECT_EQ(Form->Document().Names, (TNames{"a", "b", "c"}));
}

TEST_F(EditingTest, ErrorAtTheEndMarksNothing) {
  Form->SetEditorText(QStringLiteral("a & b & c &"));
  EXPECT_EQ(Status(), QStringLiteral("Ожидается операнд"));
  EXPECT_EQ(Form->Document().ErrorStart, 11);
  EXPECT_EQ(Form->Document().ErrorEnd, 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_NE(FormatAt(i).foreground().color(), Red) << i;
    EXPECT_NE(FormatAt(i).foreground().color(), Grey) << i;
  }
}

// A missing ")" marks its "(" as well as the error's place at the end; the
// text between keeps its colours, and a bracket that is closed is not marked.
TEST_F(EditingTest, UnclosedBracketIsMarkedBesideTheError) {
  Form->SetEditorText(QStringLiteral("a & (b | c"));
  EXPECT_EQ(Status(), QStringLiteral("Ожидалось: \"закрывающая скобка\", a найдено: \"конец "
                                     "выражения\""));
  const QTextCharFormat open = FormatAt(4);
  EXPECT_EQ(open.foreground().color(), Red);
  EXPECT_EQ(open.fontWeight(), QFont::Bold);
  EXPECT_TRUE(open.fontUnderline());
  EXPECT_EQ(FormatAt(5).foreground().color(), Purple);
  EXPECT_FALSE(FormatAt(7).fontUnderline());
  Form->SetEditorText(QStringLiteral("a & (b | c) &"));
  EXPECT_EQ(Status(), QStringLiteral("Ожидается операнд"));
  EXPECT_NE(FormatAt(4).foreground().color(), Red);
  EXPECT_FALSE(FormatAt(4).fontUnderline());
}

TEST_F(EditingTest, SpansCountCharactersNotEditorUnits) {
  // The emoji takes two editor units; the mark must cover the b after it.
  Form->SetEditorText(QString::fromUtf8("\xF0\x9F\x98\x80 b"));
  EXPECT_EQ(Form->Document().ErrorStart, 0);
  EXPECT_EQ(Form->Document().ErrorEnd, 1);
  EXPECT_EQ(FormatAt(0).foreground().color(), Red);
  EXPECT_EQ(FormatAt(1).foreground().color(), Red);
  EXPECT_EQ(FormatAt(3).foreground().color(), Grey);
  Form->SetEditorText(QString::fromUtf8("\xF0\x9F\x98\x80 & я & x"));
  EXPECT_EQ(Form->Document().ErrorStart, 0);
}

TEST_F(EditingTest, TypingKeepsTheCaretAtItsCharacter) {
  Form->Editor().setFocus();
  QTextCursor cursor = Form->Editor().textCursor();
  cursor.setPosition(4); // before b
  Form->Editor().setTextCursor(cursor);
  QTest::keyClicks(&Form->Editor(), QStringLiteral("x"));
  EXPECT_EQ(Form->Editor().toPlainText(), QStringLiteral("a & xb & c"));
  EXPECT_EQ(Form->Editor().textCursor().position(), 5);
  QTest::keyClicks(&Form->Editor(), QStringLiteral("=")); // an error now
  EXPECT_EQ(Form->Editor().textCursor().position(), 6);
  // Cyrillic letters cannot go through keyClicks; send them as key events.
  QTest::sendKeyEvent(QTest::Click, &Form->Editor(), Qt::Key_unknown, QStringLiteral("ж"), {});
  EXPECT_EQ(Form->Editor().toPlainText(), QStringLiteral("a & x=жb & c"));
  EXPECT_EQ(Form->Editor().textCursor().position(), 7);
}

TEST_F(EditingTest, PastedNulLosesNoText) {
  QMimeData data;
  data.setText(QString::fromUtf8("a & b", 5) + QChar(0) + QStringLiteral(" | c"));
  Form->Editor().selectAll();
  Form->Editor().insertFromMimeData(&data);
  EXPECT_EQ(Form->Editor().toPlainText(),
            QStringLiteral("a & b") + QChar(QChar::ReplacementCharacter) + QStringLiteral(" | c"));
  EXPECT_EQ(Status(),
            QStringLiteral("Ожидалось: \"конец выражения\", a найдено: \"неизвестный символ\""));
  EXPECT_EQ(Form->Document().ErrorStart, 5);
}

// The editor keeps the text as typed: undo and redo walk back and forth by
// whole words and whole pastes, and every step is parsed again.
TEST_F(EditingTest, UndoAndRedoStepByWordsAndPastes) {
  Form->SetEditorText(QStringLiteral("a"));
  QTextEdit* edit = &Form->Editor();
  edit->setFocus();
  edit->moveCursor(QTextCursor::End);
  QTest::keyClicks(edit, QStringLiteral(" & bb"));
  ASSERT_EQ(edit->toPlainText(), QStringLiteral("a & bb"));
  EXPECT_EQ(Form->Document().Names, (TNames{"a", "bb"}));
  struct Step {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
  } steps[] = {
      {"undo the word", Qt::Key_Z, Qt::ControlModifier, "a & "},
      {"undo the operator", Qt::Key_Z, Qt::ControlModifier, "a "},
      {"redo with Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "a & "},
      {"redo with Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, "a & bb"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    QTest::keyClick(edit, static_cast<Qt::Key>(step.key), step.modifiers);
    EXPECT_EQ(edit->toPlainText(), QString::fromUtf8(step.text));
  }
  EXPECT_EQ(Status(), QStringLiteral("Выражение составлено верно"));
  EXPECT_EQ(Form->Document().Names, (TNames{"a", "bb"}));
  // The highlighting came back with the text.
  EXPECT_EQ(FormatAt(4).foreground().color(), Purple);

  // A paste over a selection is one step, and its undo brings the old text back.
  QGuiApplication::clipboard()->setText(QStringLiteral("x | y"));
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("x | y"));
  EXPECT_EQ(Form->Document().Names, (TNames{"x", "y"}));
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("a & bb"));
  EXPECT_EQ(Form->Document().Names, (TNames{"a", "bb"}));
}

// A non-breaking space and the two Unicode separators are not spaces or line
// breaks to the parser: each is an unknown character where it was typed.
TEST_F(EditingTest, SeparatorsReachTheParserAsThemselves) {
  const struct {
    const char* name;
    char16_t character;
  } cases[] = {
      {"no-break space", 0x00A0}, {"line separator", 0x2028}, {"paragraph separator", 0x2029}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = QStringLiteral("a") + QChar(c.character) + QStringLiteral("b");
    QMimeData data;
    data.setText(text);
    Form->Editor().selectAll();
    Form->Editor().insertFromMimeData(&data);
    EXPECT_EQ(Form->Document().Text(), text);
    EXPECT_EQ(Status(),
              QStringLiteral("Ожидалось: \"конец выражения\", a найдено: \"неизвестный символ\""));
    EXPECT_EQ(Form->Document().ErrorStart, 1);
    EXPECT_EQ(Form->Document().ErrorEnd, 2);
  }
  // A line break stays a line break: white space between two operands.
  QMimeData lines;
  lines.setText(QStringLiteral("a &\nb"));
  Form->Editor().selectAll();
  Form->Editor().insertFromMimeData(&lines);
  EXPECT_EQ(Form->Document().Text(), QStringLiteral("a &\nb"));
  EXPECT_EQ(Status(), QStringLiteral("Выражение составлено верно"));
}

// Far past 100,000 characters the text stays highlighted where it is seen
// and edited: at the caret after loading, after moving to the end and after typing there.
TEST_F(EditingTest, TwoHundredThousandCharactersKeepTheirHighlighting) {
  // Groups of fifty terms keep the tree shallow.
  QString text = QStringLiteral("(");
  for (int i = 1; text.size() < 200000; ++i)
    text += i % 50 == 0 ? QStringLiteral("alpha & beta) | (") : QStringLiteral("alpha & beta | ");
  text += QStringLiteral("omega)");
  Form->SetEditorText(text);
  ASSERT_EQ(Status(), QStringLiteral("Выражение составлено верно"));
  QTextEdit* edit = &Form->Editor();
  EXPECT_EQ(FormatAt(1).foreground().color(), Purple); // alpha
  EXPECT_EQ(FormatAt(7).fontWeight(), QFont::Bold);    // &
  EXPECT_NE(FormatAt(6).foreground().color(), Purple); // the space
  edit->setFocus();
  edit->moveCursor(QTextCursor::End);
  QApplication::processEvents();
  const int omega = static_cast<int>(text.size()) - 6;
  EXPECT_EQ(FormatAt(omega).foreground().color(), Purple);
  EXPECT_EQ(FormatAt(omega - 2).fontWeight(), QFont::Bold); // the last |
  // Typing at the end: an error there is marked, the text before it is not greyed.
  QTest::keyClicks(edit, QStringLiteral(" & "));
  EXPECT_EQ(Status(), QStringLiteral("Ожидается операнд"));
  EXPECT_EQ(FormatAt(omega).foreground().color(), Purple);
  // The space, then "& ": two steps back to the text as loaded.
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Form->Document().Text() == text);
  EXPECT_EQ(Status(), QStringLiteral("Выражение составлено верно"));
}

// Setting the text by code is one edit, parsed once, that leaves no undo
// history and the caret at the start; a line break in it stays one, even
// where a typed paragraph separator stood before.
TEST_F(EditingTest, SettingTheTextIsOneEditWithoutHistory) {
  TExpressionEditor* edit = &Form->Editor();
  edit->setFocus();
  edit->moveCursor(QTextCursor::End);
  edit->InsertPlain(QStringLiteral(" | x") + QChar(QChar::ParagraphSeparator) +
                    QStringLiteral("y"));
  ASSERT_TRUE(edit->document()->isUndoAvailable());
  QSignalSpy parsed(&Form->Document(), &TQuendleDocument::Parsed);
  Form->SetEditorText(QStringLiteral("p &\nq"));
  EXPECT_EQ(parsed.count(), 1);
  EXPECT_EQ(edit->Text(), QStringLiteral("p &\nq"));
  EXPECT_EQ(Form->Document().Names, (TNames{"p", "q"}));
  EXPECT_FALSE(edit->document()->isUndoAvailable());
  EXPECT_EQ(edit->textCursor().position(), 0);
}

TEST_F(EditingTest, EnterBreaksNoLine) {
  Form->Editor().setFocus();
  QTest::keyClick(&Form->Editor(), Qt::Key_Return);
  EXPECT_EQ(Form->Editor().toPlainText(), QStringLiteral("a & b & c"));
}

TEST_F(EditingTest, FailedParseKeepsTheViewsAndASuccessfulOneReplacesThem) {
  const TExpression* before = Form->Document().Expression.get();
  Form->SetEditorText(QStringLiteral("a & (b"));
  EXPECT_EQ(Form->Document().Expression.get(), before);
  Form->SetEditorText(QStringLiteral("x | y"));
  EXPECT_NE(Form->Document().Expression.get(), before);
  EXPECT_EQ(Form->Document().Names, (TNames{"x", "y"}));
  EXPECT_EQ(Form->Table().RowCount(), 5);
}

TEST_F(EditingTest, ClearButtonOnAnEmptyEditorResetsTheViewsToFalse) {
  Form->SetEditorText(QString());
  EXPECT_FALSE(ClearButton()->isEnabled());
  EXPECT_EQ(Form->Document().Names.size(), 3u);     // the empty text fails; a & b & c stays
  QTest::mouseClick(ClearButton(), Qt::LeftButton); // disabled: nothing happens
  emit ClearButton()->clicked();                    // the handler runs as a click would run it
  EXPECT_EQ(Form->Editor().toPlainText(), QString());
  EXPECT_TRUE(Form->Document().Names.empty());
  auto* constant = dynamic_cast<const TConstantExpression*>(Form->Document().Expression.get());
  ASSERT_NE(constant, nullptr);
  EXPECT_FALSE(constant->Value);
  EXPECT_EQ(Form->Table().ColCount(), 1);
  EXPECT_EQ(Form->Table().RowCount(), 2);
  EXPECT_EQ(Status(), QStringLiteral("Ожидается операнд"));
  EXPECT_EQ(StatusColor(), QColor(192, 0, 0));
  EXPECT_FALSE(ClearButton()->isEnabled());
}

TEST_F(EditingTest, ClickOnTheStatusLinePutsTheCaretBeforeTheError) {
  Form->SetEditorText(QStringLiteral("a & & b"));
  StatusLine()->setFocus();
  QTest::mouseClick(StatusLine()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(Form->Editor().hasFocus());
  EXPECT_EQ(Form->Editor().textCursor().position(), 4);
  EXPECT_FALSE(Form->Editor().textCursor().hasSelection());
}

// Diagram layout: the home centres for the design-size bitmap and a small one.
struct TLayoutCase {
  const char* name;
  const char* text;
  int width, height;
  int radius;
  std::vector<QPoint> centres;
};

class DiagramLayout : public EditingTest, public testing::WithParamInterface<TLayoutCase> {};

TEST_P(DiagramLayout, HomeCentres) {
  const TLayoutCase& c = GetParam();
  Form->SetEditorText(QString::fromUtf8(c.text));
  Form->Diagram().Bitmap->SetSize(c.width, c.height);
  Form->Diagram().Compose(false);
  ASSERT_EQ(Form->Document().Circles.size(), c.centres.size());
  for (std::size_t i = 0; i < c.centres.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(QPoint(Form->Document().Circles[i].X, Form->Document().Circles[i].Y), c.centres[i]);
    EXPECT_EQ(Form->Document().Circles[i].Radius, c.radius);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DiagramLayout,
    testing::Values(
        TLayoutCase{"One", "a", 632, 378, 94, {{316, 189}}},
        TLayoutCase{"Two", "a & b", 632, 378, 94, {{269, 189}, {362, 188}}},
        TLayoutCase{"Three", "a & b & c", 632, 378, 94, {{274, 189}, {336, 152}, {337, 225}}},
        TLayoutCase{"Four",
                    "a & b & c & d",
                    632,
                    378,
                    94,
                    {{279, 189}, {315, 152}, {352, 188}, {316, 225}}},
        TLayoutCase{"SmallThree", "a & b & c", 100, 100, 25, {{39, 50}, {55, 40}, {55, 59}}},
        TLayoutCase{"Tiny", "a | b", 3, 50, 0, {{1, 25}, {1, 25}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(EditingTest, WithoutTheCheckBoxAnEditShowsThePlainDiagramUntilTheTick) {
  Form->SetEditorText(QStringLiteral("a | b"));
  EXPECT_EQ(DiagramHint()->text(), QStringLiteral("Выполняем композицию..."));
  EXPECT_EQ(Bitmap(316, 189), QColor(Qt::white));
  Form->Diagram().ComposeNow();
  EXPECT_EQ(DiagramHint()->text(),
            QStringLiteral("Вы можете перетаскивать части диаграммы мышью."));
  EXPECT_EQ(Bitmap(316, 189), Region);
  EXPECT_EQ(Bitmap(2, 2), QColor(Qt::white));
}

TEST_F(EditingTest, WithTheCheckBoxAnEditComposesAtOnce) {
  ComposeAtOnce()->setChecked(true);
  Form->SetEditorText(QStringLiteral("not a"));
  EXPECT_EQ(DiagramHint()->text(),
            QStringLiteral("Вы можете перетаскивать части диаграммы мышью."));
  EXPECT_EQ(Bitmap(316, 189), QColor(Qt::white)); // inside a
  EXPECT_EQ(Bitmap(3, 3), Region);                // outside a
}

TEST_F(EditingTest, OutlinesAndLabelsAppearOnScreen) {
  const QImage picture = Form->VisibleViewPicture();
  ASSERT_EQ(picture.size(), QSize(632, 378));
  const TCircle& a = Form->Document().Circles[0];
  // The outline's box is one pixel smaller on the right and bottom than the disc's.
  EXPECT_EQ(At(picture, a.X - a.Radius, a.Y), QColor(128, 128, 192));
  // Label of a: left of its circle, in the window-text colour.
  bool dark = false;
  for (int x = 0; x < a.X - a.Radius; ++x)
    for (int y = a.Y - 10; y < a.Y + 10; ++y)
      dark = dark || At(picture, x, y) == QColor(Qt::black);
  EXPECT_TRUE(dark);
}

class DragTest : public EditingTest {
protected:
  // A point inside circle 0 only.
  QPoint InsideA() {
    return QPoint(Form->Document().Circles[0].X - 60, Form->Document().Circles[0].Y);
  }
};

TEST_F(DragTest, DraggingMovesExactlyTheCirclesUnderThePointer) {
  QWidget* box = &Form->Diagram();
  QTest::mouseMove(box, InsideA());
  EXPECT_TRUE(Form->Document().HoverSet[0]);
  EXPECT_FALSE(Form->Document().HoverSet[1]);
  EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);
  QTest::mousePress(box, Qt::LeftButton, {}, InsideA());
  QTest::mouseMove(box, InsideA() + QPoint(30, 20));
  EXPECT_EQ(Form->Document().Circles[0].OffsetX, 30);
  EXPECT_EQ(Form->Document().Circles[0].OffsetY, 20);
  EXPECT_EQ(Form->Document().Circles[1].OffsetX, 0);
  EXPECT_EQ(Form->Document().Circles[2].OffsetY, 0);
  EXPECT_TRUE(ResetCirclesButton()->isEnabled());
  // Dragging without the check box shows the plain diagram until the release.
  EXPECT_EQ(DiagramHint()->text(), QStringLiteral("Выполняем композицию..."));
  // Leaving the box keeps dragging; the release outside still composes.
  QTest::mouseMove(box, QPoint(-40, -40));
  EXPECT_EQ(Form->Document().Circles[0].OffsetX, 30 + (-40 - InsideA().x() - 30));
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(-40, -40));
  EXPECT_EQ(DiagramHint()->text(),
            QStringLiteral("Вы можете перетаскивать части диаграммы мышью."));
}

TEST_F(DragTest, DragMovesTheRegionAndOutline) {
  QWidget* box = &Form->Diagram();
  Form->SetEditorText(QStringLiteral("a"));
  Form->Diagram().ComposeNow();
  const TCircle home = Form->Document().Circles[0];
  ASSERT_EQ(Bitmap(home.X, home.Y), Region);
  QTest::mouseMove(box, QPoint(home.X, home.Y));
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(home.X, home.Y));
  QTest::mouseMove(box, QPoint(home.X + 200, home.Y));
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(home.X + 200, home.Y));
  EXPECT_EQ(Bitmap(home.X - home.Radius + 5, home.Y), QColor(Qt::white));
  EXPECT_EQ(Bitmap(home.X + 200, home.Y), Region);
  // The thick outline of the hovered circle follows it; a plain copy leaves
  // the hover out and has the thin outline.
  const QImage marked = Form->VisibleViewPicture(true);
  EXPECT_EQ(At(marked, home.X + 200 + home.Radius - 1, home.Y), QColor(128, 128, 192));
  EXPECT_EQ(At(marked, home.X + 200 + home.Radius, home.Y), QColor(128, 128, 192));
  const QImage plain = Form->VisibleViewPicture();
  EXPECT_EQ(At(plain, home.X + 200 + home.Radius - 2, home.Y), QColor(128, 128, 192));
  EXPECT_EQ(At(plain, home.X + 200 + home.Radius, home.Y), QColor(Qt::white));
}

TEST_F(DragTest, DraggingNothingMovesNothingButRecomposes) {
  QWidget* box = &Form->Diagram();
  QTest::mouseMove(box, QPoint(5, 5));
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseMove(box, QPoint(50, 50));
  for (const TCircle& c : Form->Document().Circles)
    EXPECT_EQ(QPoint(c.OffsetX, c.OffsetY), QPoint(0, 0));
  EXPECT_FALSE(ResetCirclesButton()->isEnabled());
  EXPECT_EQ(Bitmap(316, 189), QColor(Qt::white)); // plain until the release
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(Bitmap(316, 189), Region);
}

TEST_F(DragTest, ReorderAndASpacePutTheCirclesBack) {
  QWidget* box = &Form->Diagram();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    QTest::mouseMove(box, QPoint(3, 3));
    QTest::mouseMove(box, InsideA());
    QTest::mousePress(box, Qt::LeftButton, {}, InsideA());
    QTest::mouseMove(box, InsideA() + QPoint(7, 9));
    QTest::mouseRelease(box, Qt::LeftButton, {}, InsideA() + QPoint(7, 9));
    ASSERT_EQ(Form->Document().Circles[0].OffsetX, 7);
    ASSERT_TRUE(ResetCirclesButton()->isEnabled());
    if (round == 0) {
      QTest::mouseClick(ResetCirclesButton(), Qt::LeftButton);
      EXPECT_EQ(DiagramHint()->text(),
                QStringLiteral("Вы можете перетаскивать части диаграммы мышью."));
    } else {
      Form->Editor().setFocus();
      QTest::keyClick(&Form->Editor(), Qt::Key_Space);
    }
    for (const TCircle& c : Form->Document().Circles)
      EXPECT_EQ(QPoint(c.OffsetX, c.OffsetY), QPoint(0, 0));
    EXPECT_FALSE(ResetCirclesButton()->isEnabled());
  }
}

TEST_F(DragTest, RightButtonHoversAndItsReleaseComposes) {
  QWidget* box = &Form->Diagram();
  QTest::mouseMove(box, QPoint(5, 5));
  QTest::mousePress(box, Qt::RightButton, {}, QPoint(5, 5));
  QTest::mouseMove(box, InsideA());
  EXPECT_TRUE(Form->Document().HoverSet[0]);
  EXPECT_EQ(Form->Document().Circles[0].OffsetX, 0);
  Form->SetEditorText(QStringLiteral("b & a")); // plain
  QTest::mouseRelease(box, Qt::RightButton, {}, InsideA());
  EXPECT_EQ(Bitmap(316, 189), Region);
}

TEST_F(DragTest, CirclesPastIndex255ShowTheHandButNeverMove) {
  QString text;
  for (int i = 0; i < 300; ++i) {
    if (i)
      text += QStringLiteral(" | ");
    text += QStringLiteral("v") + QChar('a' + i % 26) + QChar('a' + i / 26);
  }
  Form->SetEditorText(text);
  ASSERT_EQ(Form->Document().Circles.size(), 300u);
  QWidget* box = &Form->Diagram();
  const QPoint centre(Form->Document().Circles[299].X, Form->Document().Circles[299].Y);
  QTest::mouseMove(box, centre);
  EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);
  QTest::mousePress(box, Qt::LeftButton, {}, centre);
  QTest::mouseMove(box, centre + QPoint(10, 0));
  QTest::mouseRelease(box, Qt::LeftButton, {}, centre + QPoint(10, 0));
  EXPECT_EQ(Form->Document().Circles[299].OffsetX, 0);
  EXPECT_EQ(Form->Document().Circles[0].OffsetX, 10); // every circle overlaps the centre
}

} // namespace
} // namespace qd
