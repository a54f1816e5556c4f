#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "FormFixture.h"
#include "ui/QdAnalysisWindow.h"
#include "ui/QdControls.h"
#include "views/QdKarnaughView.h"

namespace qd {
namespace {

// Waits for the analysis that the last change started.
bool WaitForResult(TAnalysisWindow& window, int timeoutMs = 20000) {
  QTest::qWait(TAnalysisWindow::TypingPauseMs + 50);
  return QTest::qWaitFor([&] { return !window.Busy(); }, timeoutMs);
}

std::string Thirty() {
  std::string text;
  for (int i = 0; i < 30; ++i)
    text += std::string(i ? (i % 3 ? " & " : " | ") : "") + "v" + static_cast<char>('a' + i % 26) +
            static_cast<char>('a' + i / 26);
  return text;
}

class AnalysisWindowTest : public testing::Test {
protected:
  void SetUp() override {
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  }
  TAnalysisWindow Window;
};

TEST_F(AnalysisWindowTest, ShowsVerdictAndForms) {
  Window.FollowText(QStringLiteral("a -> b"), true);
  ASSERT_TRUE(WaitForResult(Window));
  EXPECT_EQ(Window.VerdictText(), QStringLiteral("Формула выполнима и опровержима"));
  EXPECT_EQ(Window.FormText(QStringLiteral("СДНФ")), QStringLiteral("!a & !b | !a & b | a & b"));
  EXPECT_EQ(Window.FormText(QStringLiteral("СКНФ")), QStringLiteral("!a | b"));
  EXPECT_EQ(Window.FormText(QStringLiteral("Минимальная ДНФ")), QStringLiteral("!a | b"));
  EXPECT_EQ(Window.FormText(QStringLiteral("Полином Жегалкина")),
            QStringLiteral("1 xor a xor a & b"));
  Window.FollowText(QStringLiteral("a | !a"), true);
  ASSERT_TRUE(WaitForResult(Window));
  EXPECT_EQ(Window.VerdictText(), QStringLiteral("Формула тождественно истинна"));
  EXPECT_TRUE(Window.FormText(QStringLiteral("СКНФ")).startsWith(QStringLiteral("не существует")));
}

TEST_F(AnalysisWindowTest, ErrorKeepsTheLastResultMarked) {
  Window.FollowText(QStringLiteral("a & b"), true);
  ASSERT_TRUE(WaitForResult(Window));
  Window.FollowText(QStringLiteral("a & "), false);
  QTest::qWait(TAnalysisWindow::TypingPauseMs + 50);
  EXPECT_FALSE(Window.Busy());
  EXPECT_EQ(Window.FormText(QStringLiteral("Минимальная ДНФ")), QStringLiteral("a & b"));
  const auto labels = Window.findChildren<QLabel*>();
  const bool marked = std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
    return label->isVisible() && label->text().contains(QStringLiteral("последней верной"));
  });
  EXPECT_TRUE(marked);
}

TEST_F(AnalysisWindowTest, KarnaughCellClickSelectsItsRow) {
  Window.FollowText(QStringLiteral("a & b | c & d"), true);
  ASSERT_TRUE(WaitForResult(Window));
  TKarnaughView* map = Window.KarnaughView();
  ASSERT_TRUE(map->isVisible());
  QSignalSpy rows(&Window, &TAnalysisWindow::RowClicked);
  QTest::mouseClick(map, Qt::LeftButton, {}, map->CellRect(0b1011).center());
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.last().at(0).toLongLong(), 0b1011);
}

TEST_F(AnalysisWindowTest, ComparesWithASecondFormula) {
  Window.FollowText(QStringLiteral("a -> b"), true);
  ASSERT_TRUE(WaitForResult(Window));
  QTest::keyClicks(Window.ComparisonEdit(), QStringLiteral("!a | b"));
  ASSERT_TRUE(WaitForResult(Window));
  EXPECT_TRUE(Window.ComparisonVerdict().contains(QStringLiteral("Формулы равносильны")))
      << Window.ComparisonVerdict().toStdString();
  Window.ComparisonEdit()->clear();
  QTest::keyClicks(Window.ComparisonEdit(), QStringLiteral("b -> a"));
  ASSERT_TRUE(WaitForResult(Window));
  const QString verdict = Window.ComparisonVerdict();
  EXPECT_TRUE(verdict.contains(QStringLiteral("Формулы не равносильны")));
  EXPECT_TRUE(verdict.contains(QStringLiteral("<a href=\"row:1\">a = 0, b = 1</a>: первая = 1, "
                                              "вторая = 0")))
      << verdict.toStdString();
}

// Thirty variables take a while: the progress bar appears, the event loop
// keeps answering, and cancelling ends the work.
TEST_F(AnalysisWindowTest, LongWorkCanBeCancelledAndNeverBlocks) {
  Window.FollowText(QString::fromStdString(Thirty()), true);
  QTest::qWait(TAnalysisWindow::TypingPauseMs + 20);
  ASSERT_TRUE(Window.Busy());
  // The longest gap between ticks of a 10 ms timer while the work runs.
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, worst = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    worst = std::max(worst, clock.elapsed() - last);
    last = clock.elapsed();
  });
  tick.start(10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window.CancelButton()->isVisible(); }, 5000));
  QTest::qWait(300);
  tick.stop();
  EXPECT_LE(worst, 50) << "the event loop stalled for " << worst << " ms";
  EXPECT_TRUE(Window.ProgressBar()->isVisible());
  QTest::mouseClick(Window.CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(Window.Busy());
  EXPECT_FALSE(Window.CancelButton()->isVisible());
}

// The results of an earlier formula stay greyed while a newer one is
// analysed and after that analysis is cancelled (they were once shown plain
// again then), until a newer result replaces them.
TEST_F(AnalysisWindowTest, StaleResultsStayGreyed) {
  Window.FollowText(QStringLiteral("a & b"), true);
  ASSERT_TRUE(WaitForResult(Window));
  QWidget* form = Window.Section(QStringLiteral("Минимальная ДНФ"));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isEnabled());
  Window.FollowText(QString::fromStdString(Thirty()), true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window.CancelButton()->isVisible(); }, 5000));
  EXPECT_FALSE(form->isEnabled());
  QTest::mouseClick(Window.CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(Window.Busy());
  EXPECT_FALSE(form->isEnabled());
  EXPECT_EQ(Window.FormText(QStringLiteral("Минимальная ДНФ")), QStringLiteral("a & b"));
  Window.FollowText(QStringLiteral("a | b"), true);
  ASSERT_TRUE(WaitForResult(Window));
  EXPECT_TRUE(form->isEnabled());
  EXPECT_EQ(Window.FormText(QStringLiteral("Минимальная ДНФ")), QStringLiteral("a | b"));
}

TEST_F(AnalysisWindowTest, BeyondTheTableOnlyTheSolverAnswers) {
  std::string text = Thirty() + " | vz & !vz & vy";
  Window.FollowText(QString::fromStdString(text), true);
  ASSERT_TRUE(WaitForResult(Window));
  EXPECT_EQ(Window.VerdictText(), QStringLiteral("Формула выполнима и опровержима"));
  const auto labels = Window.findChildren<QLabel*>();
  const bool why = std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
    return label->isVisible() && label->text().contains(QStringLiteral("решателем SAT"));
  });
  EXPECT_TRUE(why);
  EXPECT_FALSE(Window.KarnaughView()->isVisible());
}

// Through the main window: F2 opens the window, which follows the editor;
// a row chosen there is the document's selected row.
class AnalysisFromFormTest : public FormTest {
protected:
  TAnalysisWindow& Open() {
    Form->activateWindow();
    QTest::keyClick(Form->ExpressionEdit, Qt::Key_F2);
    EXPECT_NE(Form->AnalysisWindow, nullptr);
    EXPECT_TRUE(Form->AnalysisWindow->isVisible());
    return *Form->AnalysisWindow;
  }
  void Type(const QString& text) {
    Form->ExpressionEdit->setFocus();
    Form->ExpressionEdit->selectAll();
    QTest::keyClicks(Form->ExpressionEdit, text);
  }
};

TEST_F(AnalysisFromFormTest, FollowsTheEditor) {
  TAnalysisWindow& window = Open();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Анализ формулы"));
  Type(QStringLiteral("a & !a"));
  ASSERT_TRUE(WaitForResult(window));
  EXPECT_EQ(window.VerdictText(), QStringLiteral("Формула тождественно ложна"));
  Type(QStringLiteral("(a -> b) & (b -> c) -> (a -> c)"));
  ASSERT_TRUE(WaitForResult(window));
  EXPECT_EQ(window.VerdictText(), QStringLiteral("Формула тождественно истинна"));
}

TEST_F(AnalysisFromFormTest, RowChosenInTheWindowIsSelectedInTheTable) {
  TAnalysisWindow& window = Open();
  Type(QStringLiteral("a & b | c"));
  ASSERT_TRUE(WaitForResult(window));
  TKarnaughView* map = window.KarnaughView();
  QTest::mouseClick(map, Qt::LeftButton, {}, map->CellRect(0b101).center());
  EXPECT_EQ(Form->Document->SelectedRow(), 0b101);
  EXPECT_EQ(map->grab().isNull(), false);
}

TEST_F(AnalysisFromFormTest, IntoTheEditorIsOneUndoableEdit) {
  TAnalysisWindow& window = Open();
  Type(QStringLiteral("a & b | a & !b"));
  ASSERT_TRUE(WaitForResult(window));
  const auto buttons = window.findChildren<QPushButton*>();
  QPushButton* intoEditor = nullptr;
  for (QPushButton* button : buttons) // the first is the СДНФ's, the fourth the minimal ДНФ's
    if (button->text() == QStringLiteral("В редактор") && button->parentWidget()->isVisible())
      intoEditor = intoEditor ? intoEditor : button;
  ASSERT_NE(intoEditor, nullptr);
  QTest::mouseClick(intoEditor, Qt::LeftButton);
  EXPECT_EQ(Form->ExpressionEdit->toPlainText(), QStringLiteral("a & !b | a & b"));
  Form->ExpressionEdit->setFocus();
  QTest::keyClick(Form->ExpressionEdit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Form->ExpressionEdit->toPlainText(), QStringLiteral("a & b | a & !b"));
}

TEST_F(AnalysisFromFormTest, F3FocusesTheComparison) {
  Form->activateWindow();
  QTest::keyClick(Form->ExpressionEdit, Qt::Key_F3);
  ASSERT_NE(Form->AnalysisWindow, nullptr);
  EXPECT_TRUE(Form->AnalysisWindow->isVisible());
  // The comparison field is the one that takes the keys once the window is active.
  EXPECT_EQ(Form->AnalysisWindow->focusWidget(), Form->AnalysisWindow->ComparisonEdit());
}

} // namespace
} // namespace qd
