// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Shortcuts, clipboard, examples, links, exit and the help manual, through the real window.
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include "FormFixture.h"
#include "ui/QdControls.h"
#include "views/QdDrawGrid.h"

namespace qd {
namespace {

// Sends key presses, clicks and menu actions to the form supplied by FormTest and checks what a
// user would notice: the visible view, the picture on the clipboard, the text in the editor and
// the labels of commands. ExpectShown is the common check after a change of tab, with 0 for the
// diagram, 1 for the tree, 2 for the table and 3 for the help. Keys are sent to the editor,
// usually after giving it the focus. The clipboard outlives a single copy, so an old picture could
// pass for a new one where it is not cleared first.
class ShellTest : public FormTest {
protected:
  // Checks both sides of a switch: the chosen view is visible and the others are hidden.
  // ComposeAtOnce and the hint must come and go with the diagram. isVisible also needs the parents
  // to be shown, so the checks work only on a form that is on screen.
  void ExpectShown(int tab) {
    EXPECT_EQ(static_cast<int>(Form->Tab()), tab);
    EXPECT_EQ(Form->Diagram().isVisible(), tab == 0);
    EXPECT_EQ(ComposeAtOnce()->isVisible(), tab == 0);
    EXPECT_EQ(DiagramHint()->isVisible(), tab == 0);
    EXPECT_EQ(Form->Tree().isVisible(), tab == 1);
    EXPECT_EQ(Form->Table().isVisible(), tab == 2);
    EXPECT_EQ(Form->Help().isVisible(), tab == 3);
  }
};

TEST_F(ShellTest, CtrlTabCyclesForwardAndCtrlShiftTabBackward) {
  Form->Editor().setFocus();
  // From tab 0 four presses go once round and wrap to 0. The second loop relies on ending there,
  // since its first step wraps from 0 back to 3.
  for (int expected : {1, 2, 3, 0}) {
    QTest::keyClick(&Form->Editor(), Qt::Key_Tab, Qt::ControlModifier);
    ExpectShown(expected);
  }
  for (int expected : {3, 2, 1, 0}) {
    // Qt delivers Tab with Shift as Key_Backtab, so that is the key to send.
    QTest::keyClick(&Form->Editor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    ExpectShown(expected);
  }
  // Consumed: the editor got no tab character.
  EXPECT_EQ(Form->Editor().toPlainText(), QStringLiteral("a & b & c"));
}

// Counts the key presses that reach a control.
class TKeyCounter : public QObject {
public:
  int Count = 0;
  int Key;
  explicit TKeyCounter(int key) : Key(key) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Key)
      ++Count;
    // False lets the event go on to the control, so counting does not change what the key does.
    return false;
  }
};

TEST_F(ShellTest, EnterWithoutCtrlReachesTheEditor) {
  TKeyCounter counter(Qt::Key_Return);
  // Qt runs the filter installed last first, so the counter sees a press before any filter put on
  // the editor earlier. A count that stays at 1 thus means that the press never got as far as the
  // editor.
  Form->Editor().installEventFilter(&counter);
  Form->Editor().setFocus();
  QTest::keyClick(&Form->Editor(), Qt::Key_Return);
  EXPECT_EQ(counter.Count, 1);
  QTest::keyClick(&Form->Editor(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(counter.Count, 1); // the copy command consumed it
  Form->Editor().removeEventFilter(&counter);
}

TEST_F(ShellTest, TabCharacterInTheEditorTogglesBetweenTheFirstTwoTabs) {
  Form->Editor().setFocus();
  // The key does not step backwards through the tabs: 2 leads to 1, but 3 leads to 0, and after
  // that 0 and 1 swap.
  struct Case {
    int from, to;
  } cases[] = {{2, 1}, {3, 0}, {0, 1}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Tabs()->Select(c.from);
    Form->Editor().setFocus();
    // The text is not reset between cases and gains a tab character in each, so the count is
    // compared with the one just before the key.
    const QString before = Form->Editor().toPlainText();
    QTest::keyClick(&Form->Editor(), Qt::Key_Tab);
    ExpectShown(c.to);
    // The character still goes on to the editor.
    EXPECT_EQ(Form->Editor().toPlainText().count(QChar('\t')), before.count(QChar('\t')) + 1);
  }
}

TEST_F(ShellTest, CopyOnTheDiagramTabPutsThePaintBoxPicture) {
  QGuiApplication::clipboard()->clear();
  Form->Editor().setFocus();
  QTest::keyClick(&Form->Editor(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
  const QImage image = QGuiApplication::clipboard()->image();
  // The size comes first, as the pixels below mean something only in a full picture. The filled
  // middle and the white corner then tell a drawn diagram from a blank image.
  ASSERT_EQ(image.size(), Form->Diagram().size());
  EXPECT_EQ(At(image, image.width() / 2, image.height() / 2), QColor(175, 175, 255));
  EXPECT_EQ(At(image, 1, 1), QColor(Qt::white));
}

TEST_F(ShellTest, CopyButtonOnTheHelpTabPutsTheTruthTable) {
  // The help has no picture of its own to copy, so the button falls back on the table, which is
  // hidden at this moment.
  Form->SelectTab(TTab::Help);
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(CopyPictureButton(), Qt::LeftButton);
  const QImage image = QGuiApplication::clipboard()->image();
  ASSERT_EQ(image.size(), Form->Table().size());
  // Inside the 2-pixel frame: the first header cell's pale green, and the
  // last row's result "истина" in purple.
  EXPECT_EQ(At(image, 4, 4), QColor(192, 220, 192));
  // Column 3 holds the result after a, b and c, and row 8 is the last of 2^3 = 8 rows below header
  // row 0. The 2 skips the frame and the 5 goes inside the cell.
  const TRect last = Form->Table().CellRect(3, 8);
  EXPECT_EQ(At(image, 2 + last.Left + 5, 2 + last.Top + 5), QColor(128, 96, 192));
}

TEST_F(ShellTest, CopiedTreeHasThePaintBoxSizeAfterAResize) {
  Form->SelectTab(TTab::Tree);
  Form->resize(Form->size() + QSize(50, 30));
  // Lets the pending resize and layout events take effect before the picture is taken.
  QApplication::processEvents();
  QTest::mouseClick(CopyPictureButton(), Qt::LeftButton);
  // A fixed size, which depends on the form's starting size and layout as well as on the 50 by 30
  // added above. A change to any of them changes this number.
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(682, 433));
}

// Alt with a menu's underlined letter opens it, as on any desktop; F1 shows
// the manual from any tab.
TEST_F(ShellTest, AltLetterOpensTheMenusAndF1ShowsTheManual) {
  struct Case {
    char16_t letter;
    QMenu* menu;
  } cases[] = {{u'Ф', Form->Actions().Formula},
               {u'А', Form->Actions().Analysis},
               {u'Р', Form->Actions().Edit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString(QChar(c.letter)).toStdString());
    Form->Editor().setFocus();
    // keyClick takes a Qt::Key or a char, and neither carries the text of a Cyrillic letter. The
    // event is therefore spelled out: the key code from the capital letter, the text in lower
    // case.
    QTest::sendKeyEvent(QTest::KeyAction::Click, &Form->Editor(),
                        Qt::Key(QChar(c.letter).unicode()), QString(QChar(c.letter).toLower()),
                        Qt::AltModifier);
    // The menu may open only after further events, so the test waits for it. It also waits for the
    // closing, because an open popup would take the next case's keys.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.menu->isVisible(); }, 5000));
    c.menu->close();
    QTRY_VERIFY(!c.menu->isVisible());
  }
  for (int from : {0, 1, 2}) {
    Tabs()->Select(from);
    Form->Editor().setFocus();
    QTest::keyClick(&Form->Editor(), Qt::Key_F1);
    ExpectShown(3);
  }
}

// The copy command names what it copies: the table, one row or a range.
TEST_F(ShellTest, CopyTableCommandNamesTheSelectedRows) {
  Form->SetEditorText(QStringLiteral("a & b & c"));
  QAction* copy = Form->Actions().CopyTable;
  EXPECT_EQ(copy->text(), QStringLiteral("&Копировать таблицу"));
  // Rows count from 0 here and from 1 in the label, so row 4 reads 5 and rows 4 to 7 read 5–8. A
  // range given backwards reads the same, and -1 clears the selection.
  Form->Document().SelectRow(4);
  EXPECT_EQ(copy->text(), QStringLiteral("&Копировать строку 5"));
  Form->Document().SelectRows(4, 7);
  EXPECT_EQ(copy->text(), QStringLiteral("&Копировать строки 5–8"));
  Form->Document().SelectRows(7, 4);
  EXPECT_EQ(copy->text(), QStringLiteral("&Копировать строки 5–8"));
  Form->Document().SelectRow(-1);
  EXPECT_EQ(copy->text(), QStringLiteral("&Копировать таблицу"));
}

TEST_F(ShellTest, ExamplesFillTheEditorAndKeepTheTab) {
  Form->SelectTab(TTab::Table);
  const struct {
    QAction* item;
    const char* text;
  } cases[] = {{Form->Actions().Example[0], "A and B and C"},
               {Form->Actions().Example[1], "A xor B xor C"},
               {Form->Actions().Example[2], "A and (B or C)"},
               {Form->Actions().Example[3], "not ((A->B) and (C->D) and (E->F))"},
               {Form->Actions().Example[4], "(not c) and (a xor b) or (b equ c)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    c.item->trigger();
    EXPECT_EQ(Form->Editor().toPlainText(), QString::fromUtf8(c.text));
    EXPECT_EQ(StatusLine()->toPlainText(), QStringLiteral("Выражение составлено верно"));
    ExpectShown(2);
  }
  // Names stand in the order of first occurrence, so the last example, which begins with not c,
  // gives c, a, b and not the alphabetical order.
  EXPECT_EQ(Form->Document().Names, (TNames{"c", "a", "b"}));
}

TEST_F(ShellTest, LinksSelectTabsByTheirFirstCharacter) {
  // Only the first character counts, and case matters: b-tree opens tab 1, while B, an empty link
  // and anything else lead to the help. In every row but B the start differs from the target, so a
  // link that does nothing would fail.
  struct Case {
    const char* link;
    int from, to;
  } cases[] = {{"a", 3, 0}, {"b-tree", 3, 1},   {"c", 3, 2}, {"B", 3, 3},
               {"", 1, 3},  {"#grammar", 0, 3}, {"x", 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    Tabs()->Select(c.from);
    OpenHelpLink(Form->Help(), QString::fromUtf8(c.link));
    ExpectShown(c.to);
  }
}

TEST_F(ShellTest, ExitClosesTheWindow) {
  Form->Actions().Exit->trigger();
  // The form is still read after Exit, so closing must hide the window without deleting the
  // object.
  EXPECT_FALSE(Form->isVisible());
}

TEST_F(ShellTest, HelpManualLoadsReadOnlyWithItsIllustrations) {
  // The manual arrives after the window is shown.
  QTRY_VERIFY_WITH_TIMEOUT(!Form->Help().document()->isEmpty(), 20000);
  QTextDocument* document = Form->Help().document();
  EXPECT_TRUE(Form->Help().isReadOnly());
  EXPECT_TRUE(document->toPlainText().contains(QStringLiteral("Таблица истинности")));
  int images = 0, drawn = 0;
  // Pictures sit in the text as fragments with an image format, so every fragment of every block
  // is visited.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat())
        continue;
      ++images;
      // Looked up under the name that the fragment gives. If no picture comes back, the image is
      // null: it passes the placeholder check but is not counted as drawn, and the comparison at
      // the end fails.
      const QVariant resource =
          document->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
      const QImage image = resource.value<QImage>();
      // A figure that could not be drawn is a message framed in dark red.
      const bool placeholder = !image.isNull() && image.pixel(0, 0) == qRgb(192, 0, 0);
      EXPECT_FALSE(placeholder) << format.toImageFormat().name().toStdString();
      if (!image.isNull() && image.width() > 20 && image.height() > 20 && !placeholder)
        ++drawn;
    }
  }
  // Guards the next check, which a manual without pictures would pass as 0 equal to 0.
  EXPECT_GE(images, 20);
  EXPECT_EQ(drawn, images);
  // Following an internal link stays on the help tab.
  Form->SelectTab(TTab::Help);
  OpenHelpLink(Form->Help(), QStringLiteral("#table"));
  ExpectShown(3);
}

} // namespace
} // namespace qd
