// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's sections of shown work: collapsed, worked out when
// opened, the covering table as a grid and the triangle with its left side.
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

#include "analysis/QdStepsWriter.h"
#include "document/QdDocument.h"
#include "ui/QdAnalysisWindow.h"

namespace qd {
namespace {

// The spy counts only signals emitted after it is built, so call this right after FollowText,
// before events run. With nothing pending it returns false at once instead of waiting out the
// minute.
bool WaitForResult(TAnalysisWindow& window) {
  QSignalSpy shown(&window, &TAnalysisWindow::ResultShown);
  return window.Pending() && shown.wait(60000);
}

class AnalysisStepsTest : public testing::Test {
protected:
  // A child widget counts as visible only while its window is shown, and the visibility checks
  // below depend on that.
  void SetUp() override {
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, 20000));
  }
  QWidget* Section(const char* title) const { return Window.Section(FromUtf8(title)); }
  // Section may return null and is dereferenced here, so a test should check it first.
  QToolButton* Header(const char* title) const { return Section(title)->findChild<QToolButton*>(); }
  // The note and texts a section shows.
  QString Shown(const char* title) const {
    // Labels are read even when hidden, but edits and browsers only when visible. The texts come
    // grouped by widget kind, not in screen order.
    QStringList texts;
    for (QLabel* label : Section(title)->findChildren<QLabel*>())
      texts << label->text();
    for (QPlainTextEdit* edit : Section(title)->findChildren<QPlainTextEdit*>())
      if (edit->isVisible())
        texts << edit->toPlainText();
    for (QTextBrowser* browser : Section(title)->findChildren<QTextBrowser*>())
      if (browser->isVisible())
        texts << browser->toPlainText();
    return texts.join(QStringLiteral("\n"));
  }
  TAnalysisWindow Window;
};

TEST_F(AnalysisStepsTest, CollapsedUntilOpenedThenTheCoveringTableIsAGrid) {
  Window.FollowText(QStringLiteral("a & b | !a & c | b & c"), true);
  ASSERT_TRUE(WaitForResult(Window));
  for (const char* title : {DnfStepsTitle, CnfStepsTitle, TriangleStepsTitle}) {
    ASSERT_NE(Section(title), nullptr) << title;
    EXPECT_FALSE(Header(title)->isChecked()) << title;
  }
  // findChild also finds hidden widgets, so the grid can be fetched before the section opens.
  auto* grid = Section(DnfStepsTitle)->findChild<QTableWidget*>();
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->isVisible());
  EXPECT_EQ(grid->rowCount(), 0); // nothing worked out while closed

  // No wait follows, so the click itself must fill the grid before it returns.
  Header(DnfStepsTitle)->click();
  EXPECT_TRUE(grid->isVisible());
  ASSERT_EQ(grid->rowCount(), 3);
  ASSERT_EQ(grid->columnCount(), 4);
  QStringList columns, rows;
  for (int c = 0; c < 4; ++c)
    columns << grid->horizontalHeaderItem(c)->text();
  for (int r = 0; r < 3; ++r)
    rows << grid->verticalHeaderItem(r)->text();
  // The true rows: a & b gives 6 and 7, !a & c gives 1 and 3, b & c adds none. Only 0-1 covers 1
  // and only 11- covers 6. Those two cover all four columns, so -11 gets no star.
  EXPECT_EQ(columns, QStringList({"1", "3", "6", "7"}));
  EXPECT_EQ(rows, QStringList({"* 0-1 (!a & c)", "-11 (b & c)", "* 11- (a & b)"}));
  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("×"));
  EXPECT_EQ(grid->item(0, 2)->text(), QString());
  EXPECT_EQ(grid->item(0, 0)->background().color(), QColor(200, 235, 200)); // essential in green
  const QString shown = Shown(DnfStepsTitle);
  EXPECT_TRUE(shown.contains(QStringLiteral("001 + 011 → 0-1"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Минимальная ДНФ: a & b | !a & c")));

  Header(TriangleStepsTitle)->click();
  // The table column is 0 1 0 1 0 0 1 1; xor of neighbours gives this line. Its bracketed first
  // value is the coefficient of c in the polynomial.
  EXPECT_TRUE(Shown(TriangleStepsTitle).contains(QStringLiteral("001 │ [1] 1 1 1 0 1 0")))
      << Shown(TriangleStepsTitle).toStdString();
}

// An open section follows the next formula; past its reach it says why.
TEST_F(AnalysisStepsTest, OpenSectionsFollowAndSayWhyPastTheirReach) {
  Window.FollowText(QStringLiteral("a xor b"), true);
  ASSERT_TRUE(WaitForResult(Window));
  Header(CnfStepsTitle)->click();
  Header(TriangleStepsTitle)->click();
  EXPECT_TRUE(
      Shown(CnfStepsTitle).contains(QStringLiteral("Минимальная КНФ: (a | b) & (!a | !b)")));
  // The sections are not clicked again: left open, they must update themselves. Letters a to i
  // make nine variables, the 9 given to both notes.
  Window.FollowText(QStringLiteral("a & b & c & d & e & f & g & h & i"), true);
  ASSERT_TRUE(WaitForResult(Window));
  EXPECT_TRUE(Shown(CnfStepsTitle).contains(FromUtf8(GluingNotShown(9))));
  EXPECT_FALSE(Section(CnfStepsTitle)->findChild<QTableWidget*>()->isVisible());
  EXPECT_TRUE(Shown(TriangleStepsTitle).contains(FromUtf8(TriangleNotShown(9))));
}

} // namespace
} // namespace qd
