// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The proof window: opened from the Анализ menu, verdicts under the lines as
// they are typed, the counterexample's link selecting the row in the main
// window, errors marked, the hint added as a line, and the file read and written.
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "FormFixture.h"
#include "document/QdDocument.h"
#include "ui/QdProofWindow.h"

namespace qd {
namespace {

class ProofWindowTest : public FormTest {
protected:
  TProofWindow& Open() {
    QAction* action = nullptr;
    for (QAction* a : Form->Actions().Analysis->actions())
      if (a->text().contains(QStringLiteral("Доказательство равносильности")))
        action = a;
    EXPECT_NE(action, nullptr);
    action->trigger();
    return *Form->ProofWindow();
  }
  // Waits for the check the last change started.
  static bool WaitForCheck(TProofWindow& window) {
    QSignalSpy checked(&window, &TProofWindow::Checked);
    return window.Pending() && checked.wait(60000);
  }
};

TEST_F(ProofWindowTest, VerdictsAndTheCounterexampleLinkSelectTheRowInTheMainWindow) {
  Form->SetEditorText(QStringLiteral("a | b"));
  TProofWindow& proof = Open();
  proof.SetLines(
      {QStringLiteral("!(a & b)"), QStringLiteral("!a | !b"), QStringLiteral("!a & !b")});
  ASSERT_TRUE(WaitForCheck(proof));
  EXPECT_TRUE(proof.NoteText(2).contains(QStringLiteral("1 → 2: равносильно: закон де Моргана")))
      << proof.NoteText(2).toStdString();
  EXPECT_TRUE(proof.NoteText(3).contains(QStringLiteral("не равносильно")))
      << proof.NoteText(3).toStdString();
  EXPECT_TRUE(proof.NoteText(3).contains(QStringLiteral("различаются при a = 0, b = 1")))
      << proof.NoteText(3).toStdString();
  // a = 0, b = 1 is row 1 of the main window's a | b.
  proof.ChooseCounterexample(2);
  EXPECT_EQ(Form->Document().SelectedRow(), 1);
}

// The lines are read in the editor's notation, and read again when it changes.
TEST_F(ProofWindowTest, LinesFollowTheEditorsNotation) {
  Form->Actions().Extended->setChecked(false);
  TProofWindow& proof = Open();
  proof.SetLines({QStringLiteral("x1 nand x2"), QStringLiteral("!x1 | !x2")});
  ASSERT_TRUE(WaitForCheck(proof));
  EXPECT_TRUE(proof.NoteText(1).contains(QStringLiteral("Ожидалось")))
      << proof.NoteText(1).toStdString();
  Form->Actions().Extended->setChecked(true);
  ASSERT_TRUE(WaitForCheck(proof));
  EXPECT_TRUE(
      proof.NoteText(2).contains(QStringLiteral("1 → 2: равносильно: выражение штриха Шеффера")))
      << proof.NoteText(2).toStdString();
  Form->Actions().Extended->setChecked(false);
}

TEST_F(ProofWindowTest, TypingALineChecksItAndMarksItsError) {
  TProofWindow& proof = Open();
  proof.SetLines({QStringLiteral("a -> b"), QString()});
  ASSERT_TRUE(WaitForCheck(proof));
  TExpressionEditor* second = proof.Editor(1);
  second->setFocus();
  QTest::keyClicks(second, QStringLiteral("!a |"));
  ASSERT_TRUE(proof.Pending());
  ASSERT_TRUE(WaitForCheck(proof));
  EXPECT_FALSE(proof.NoteText(2).isEmpty());
  EXPECT_TRUE(proof.NoteText(2).contains(QStringLiteral("Ожидается операнд")))
      << proof.NoteText(2).toStdString();
  QTest::keyClicks(second, QStringLiteral(" b"));
  ASSERT_TRUE(WaitForCheck(proof));
  EXPECT_TRUE(proof.NoteText(2).contains(QStringLiteral("выражение импликации")))
      << proof.NoteText(2).toStdString();
  // Enter opens a third line below.
  QTest::keyClick(second, Qt::Key_Return);
  EXPECT_EQ(proof.Lines().size(), 3);
}

TEST_F(ProofWindowTest, TheHintIsAddedAsTheNextLineAndReachesTheGoal) {
  TProofWindow& proof = Open();
  proof.SetGoal(QStringLiteral("ДНФ"));
  proof.SetLines({QStringLiteral("!(a -> b)")});
  ASSERT_TRUE(WaitForCheck(proof));
  for (int i = 0; i < 10 && !proof.Check()->Ok(); ++i) {
    proof.ShowHint();
    ASSERT_TRUE(proof.HintText().contains(QStringLiteral("Следующий шаг")))
        << proof.HintText().toStdString();
    proof.AddHintedLine();
    ASSERT_TRUE(WaitForCheck(proof));
  }
  EXPECT_TRUE(proof.Check()->Ok()) << proof.ProofText().toStdString();
  EXPECT_TRUE(proof.GoalText().contains(QStringLiteral("последняя строка — ДНФ")));
  EXPECT_EQ(proof.Lines().size(), 4) << proof.ProofText().toStdString(); // →, де Морган, ¬¬
}

TEST_F(ProofWindowTest, TheFileGivesTheGoalAndTheLines) {
  TProofWindow& proof = Open();
  proof.SetProofText(QStringLiteral("# цель: КНФ\na = b   # начало\n\n(!a | b) & (a | !b)\n"));
  ASSERT_TRUE(WaitForCheck(proof));
  EXPECT_EQ(proof.Goal(), QStringLiteral("КНФ"));
  EXPECT_EQ(proof.Lines(),
            QStringList({QStringLiteral("a = b"), QStringLiteral("(!a | b) & (a | !b)")}));
  EXPECT_TRUE(proof.Check()->Ok());
  EXPECT_EQ(proof.ProofText(), QStringLiteral("# цель: КНФ\na = b\n(!a | b) & (a | !b)\n"));
  EXPECT_TRUE(
      proof.LatexText().contains(QStringLiteral("\\text{равносильно: выражение эквивалентности}")));
}

} // namespace
} // namespace qd
