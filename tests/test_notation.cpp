// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Формула → Расширенная запись: the notation the editor reads, remembered
// between runs. The test's settings live in a directory of its own run.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>

#include "FormFixture.h"
#include "document/QdDocument.h"
#include "ui/QdAnalysisWindow.h"
#include "ui/QdSettings.h"

namespace qd {
namespace {

class NotationTest : public FormTest {
protected:
  QString Status() { return StatusLine()->toPlainText(); }
};

TEST_F(NotationTest, ExtendedNotationIsChosenInTheMenuAndRememberedBetweenRuns) {
  QAction* extended = Form->Actions().Extended;
  ASSERT_NE(extended, nullptr);
  EXPECT_TRUE(extended->isCheckable());
  EXPECT_EQ(extended->text(), QStringLiteral("&Расширенная запись"));
  EXPECT_FALSE(extended->isChecked());
  EXPECT_TRUE(Form->Actions().Formula->actions().contains(extended));

  Form->SetEditorText(QStringLiteral("x10 ↑ x2"));
  EXPECT_FALSE(Form->Document().Valid());
  EXPECT_EQ(Status(), QStringLiteral("Ожидалось: \"конец выражения\", a найдено: \"Истина\" — "
                                     "x10: чтобы писать индексы, включите Формула → "
                                     "Расширенная запись"));
  extended->trigger();
  EXPECT_TRUE(Form->Document().Valid());
  EXPECT_EQ(Form->Document().Names, (TNames{"x2", "x10"}));
  EXPECT_EQ(Status(), QStringLiteral("Выражение составлено верно"));

  // The next run starts in the notation chosen last.
  auto next = std::make_unique<TMainWindow>(nullptr, false);
  EXPECT_TRUE(next->Actions().Extended->isChecked());
  EXPECT_EQ(next->Document().Syntax(), TSyntax::Extended);
  next->Actions().Extended->trigger();
  EXPECT_EQ(next->Document().Syntax(), TSyntax::Classic);
  next.reset();
  next = std::make_unique<TMainWindow>(nullptr, false);
  EXPECT_FALSE(next->Actions().Extended->isChecked());
  EXPECT_EQ(next->Document().Syntax(), TSyntax::Classic);
}

// The analysis window's notation, chosen by the user, is the next run's;
// a choice made by the program itself is not remembered.
TEST_F(NotationTest, AnalysisNotationIsRememberedBetweenRuns) {
  Form->ShowAnalysis(false);
  TAnalysisWindow* window = Form->AnalysisWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Notation(), TNotation::Ascii);
  window->SetNotation(TNotation::Latex); // not the user's choice
  auto next = std::make_unique<TMainWindow>(nullptr, false);
  next->ShowAnalysis(false);
  EXPECT_EQ(next->AnalysisWindow()->Notation(), TNotation::Ascii);

  QComboBox* choice = window->NotationChoice();
  choice->setFocus();
  QTest::keyClick(choice, Qt::Key_Up); // LaTeX → Unicode, as the user picks it
  EXPECT_EQ(window->Notation(), TNotation::Unicode);
  next = std::make_unique<TMainWindow>(nullptr, false);
  next->ShowAnalysis(false);
  EXPECT_EQ(next->AnalysisWindow()->Notation(), TNotation::Unicode);
  EXPECT_EQ(next->AnalysisWindow()->NotationChoice()->currentIndex(), 1);
  StoreNotation(TNotation::Ascii); // the other suites start from the default
}

// In the extended notation no hint offers it again; "+" says what to write.
TEST_F(NotationTest, ExtendedNotationMessages) {
  Form->Actions().Extended->trigger();
  Form->SetEditorText(QStringLiteral("a ^ b == c"));
  EXPECT_EQ(Status(), QStringLiteral("Ожидается операнд — эквивалентность пишется =, ~ или equ"));
  Form->SetEditorText(QStringLiteral("a + b"));
  EXPECT_EQ(Status(), QStringLiteral("Знак + не используется: он означает то ИЛИ, то сложение по "
                                     "модулю 2. Пишите ∨ (или) либо ⊕ (xor)"));
  Form->Actions().Extended->trigger(); // back to the classic notation for the next test
}

} // namespace
} // namespace qd
