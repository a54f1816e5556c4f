// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "FormFixture.h"
#include "analysis/QdNormalForms.h"
#include "analysis/QdNumerals.h"
#include "analysis/QdTruthVector.h"
#include "document/QdDocument.h"
#include "parser/QdParser.h"
#include "ui/QdAnalysisWindow.h"
#include "ui/QdControls.h"
#include "ui/QdPlacement.h"
#include "views/QdKarnaughView.h"

namespace qd {
namespace {

// Waits for the analysis the last change started, until its result is shown:
// however busy the machine, the typing pause and the work are waited out.
bool WaitForResult(TAnalysisWindow& window) {
  QSignalSpy shown(&window, &TAnalysisWindow::ResultShown);
  return window.Pending() && shown.wait(60000);
}

// Answers the next message box with the given button as soon as it is up,
// and keeps what it said.
class TAnswer {
public:
  explicit TAnswer(QMessageBox::StandardButton button) {
    QObject::connect(&FPoll, &QTimer::timeout, [this, button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr)
        return;
      FPoll.stop();
      Text = box->text();
      box->button(button)->click();
    });
    FPoll.start(10);
  }
  QString Text;

private:
  QTimer FPoll;
};

// The whole of a widget lies inside the scroll area's visible part.
bool InView(const TAnalysisWindow& window, const QWidget* widget) {
  const QWidget* viewport = window.ScrollArea()->viewport();
  return widget->isVisible() &&
         viewport->rect().contains(QRect(widget->mapTo(viewport, QPoint(0, 0)), widget->size()));
}

QString Joined(const char* op, int count) {
  QStringList names;
  for (int i = 0; i < count; ++i)
    names << QString(QChar('a' + i));
  return names.join(QString::fromLatin1(op));
}

QPushButton* ButtonIn(QWidget* section, const QString& text) {
  for (QPushButton* button : section->findChildren<QPushButton*>())
    if (button->text() == text)
      return button;
  return nullptr;
}

QLabel* LabelWith(const QWidget& window, const QString& part) {
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->text().contains(part))
      return label;
  return nullptr;
}

QString Thin() { return QString::fromUtf8(DigitGroupSeparator); }

// Thirty variables in ands of three, one negated in each: not monotone, so
// its minimisation takes its whole budget.
std::string Thirty() {
  std::string text;
  for (int i = 0; i < 30; ++i)
    text += std::string(i ? (i % 3 ? " & " : " | ") : "") + (i % 3 == 2 ? "!v" : "v") +
            static_cast<char>('a' + i % 26) + static_cast<char>('a' + i / 26);
  return text;
}

class AnalysisWindowTest : public testing::Test {
protected:
  void SetUp() override {
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, 20000));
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
  EXPECT_FALSE(Window.Pending()); // an error starts nothing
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

// "Сохранить отчёт…" writes what the window shows, the comparison with it,
// in the format the chosen file's suffix names; it waits for a result.
TEST_F(AnalysisWindowTest, SavesTheReportInTheFormatOfTheFilesSuffix) {
  EXPECT_FALSE(Window.SaveReportButton()->isEnabled());
  Window.SetNotation(TNotation::Unicode);
  Window.FollowText(QStringLiteral("a -> b"), true);
  ASSERT_TRUE(WaitForResult(Window));
  QTest::keyClicks(Window.ComparisonEdit(), QStringLiteral("b -> a"));
  ASSERT_TRUE(WaitForResult(Window));
  ASSERT_TRUE(Window.SaveReportButton()->isEnabled());

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("отчёт.md"));
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      // The name field takes a chosen file only while it has no focus, which
      // it gets as the dialog opens: accept once it holds ours.
      if (dialog->selectedFiles().value(0) != path) {
        if (QWidget* focused = dialog->focusWidget())
          focused->clearFocus();
        dialog->selectFile(path);
        return;
      }
      static_cast<QDialog*>(dialog)->accept(); // the file dialog's own, which checks the name
    }
  });
  answer.start();
  Window.SaveReportButton()->click();
  answer.stop();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString markdown = QString::fromUtf8(file.readAll());
  for (const char* expected :
       {"# Анализ формулы\n", "`a → b`", "## СДНФ — 3 члена", "`¬a ∧ ¬b ∨ ¬a ∧ b ∨ a ∧ b`",
        "## Карта Карно", "## Сравнение с формулой", "`b → a`", "Формулы не равносильны"})
    EXPECT_TRUE(markdown.contains(QString::fromUtf8(expected))) << expected;

  EXPECT_TRUE(Window.SaveReportTo(dir.filePath(QStringLiteral("отчёт.tex"))).isEmpty());
  EXPECT_TRUE(Window.SaveReportTo(dir.filePath(QStringLiteral("отчёт.docx")))
                  .contains(QStringLiteral(".html, .md или .tex")));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("отчёт.docx"))));
  EXPECT_FALSE(Window.SaveReportTo(dir.filePath(QStringLiteral("нет/отчёт.html"))).isEmpty());
}

// Thirty variables take a while: the progress bar appears, the event loop
// keeps serving timers while the work runs, and cancelling ends the work.
// How long the loop may wait is measured in bench_window.
TEST_F(AnalysisWindowTest, LongWorkCanBeCancelledAndTheLoopIsServed) {
  Window.FollowText(QString::fromStdString(Thirty()), true);
  Window.AnalyseNow();
  ASSERT_TRUE(Window.Busy());
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ticks += Window.Busy() ? 1 : 0; });
  tick.start(10);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Window.CancelButton()->isVisible() && ticks >= 5; }, 60000));
  tick.stop();
  EXPECT_TRUE(Window.Busy());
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
  // Greyed by colour: the text takes the disabled colour while enabled.
  auto greyed = [form] {
    const QPalette& p = form->palette();
    return p.color(QPalette::Active, QPalette::WindowText) ==
           p.color(QPalette::Disabled, QPalette::WindowText);
  };
  EXPECT_FALSE(greyed());
  Window.FollowText(QString::fromStdString(Thirty()), true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window.CancelButton()->isVisible(); }, 5000));
  EXPECT_TRUE(greyed());
  QTest::mouseClick(Window.CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(Window.Busy());
  EXPECT_TRUE(greyed());
  EXPECT_EQ(Window.FormText(QStringLiteral("Минимальная ДНФ")), QStringLiteral("a & b"));
  Window.FollowText(QStringLiteral("a | b"), true);
  ASSERT_TRUE(WaitForResult(Window));
  EXPECT_FALSE(greyed());
  EXPECT_EQ(Window.FormText(QStringLiteral("Минимальная ДНФ")), QStringLiteral("a | b"));
}

// A cancelled formula typed again is analysed again, also while an earlier
// formula's results are shown.
TEST_F(AnalysisWindowTest, ACancelledFormulaTypedAgainStartsAgain) {
  Window.FollowText(QStringLiteral("a & b"), true);
  ASSERT_TRUE(WaitForResult(Window));
  const QString thirty = QString::fromStdString(Thirty());
  Window.FollowText(thirty, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window.CancelButton()->isVisible(); }, 5000));
  QTest::mouseClick(Window.CancelButton(), Qt::LeftButton);
  ASSERT_FALSE(Window.Busy());
  Window.FollowText(thirty, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window.CancelButton()->isVisible(); }, 5000));
  EXPECT_TRUE(Window.Busy());
  QTest::mouseClick(Window.CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(Window.Busy());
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

// Counts past four digits are grouped by a narrow no-break space, and the
// words agree with the numbers before them.
TEST_F(AnalysisWindowTest, NumbersAreGroupedAndWordsAgree) {
  Window.FollowText(Joined(" | ", 14), true);
  ASSERT_TRUE(WaitForResult(Window));
  const QString thin = Thin();
  EXPECT_NE(LabelWith(Window, QStringLiteral("Истинны 16") + thin + QStringLiteral("383 из 16") +
                                  thin + QStringLiteral("384 строк")),
            nullptr);
  EXPECT_EQ(Window.Section(QStringLiteral("СДНФ"))->findChild<QToolButton*>()->text(),
            QStringLiteral("СДНФ — 16") + thin + QStringLiteral("383 члена"));
  EXPECT_TRUE(Window.FormText(QStringLiteral("СДНФ"))
                  .endsWith(QStringLiteral(" … ещё 16") + thin + QStringLiteral("183 члена")))
      << Window.FormText(QStringLiteral("СДНФ")).toStdString();
  EXPECT_EQ(Window.Section(QStringLiteral("Минимальная ДНФ"))->findChild<QToolButton*>()->text(),
            QStringLiteral("Минимальная ДНФ — 14 членов"));
  Window.FollowText(QStringLiteral("a & b"), true);
  ASSERT_TRUE(WaitForResult(Window));
  EXPECT_NE(LabelWith(Window, QStringLiteral("Истинна 1 из 4 строк")), nullptr);
  EXPECT_EQ(Window.Section(QStringLiteral("СКНФ"))->findChild<QToolButton*>()->text(),
            QStringLiteral("СКНФ — 3 члена"));
}

// A сокращённая ДНФ cut short by its time budget says so, with the number
// of primes found by then.
TEST_F(AnalysisWindowTest, MissingReducedDnfSaysHowManyPrimesWereFound) {
  Window.FollowText(QStringLiteral("a & b | c"), true);
  ASSERT_TRUE(WaitForResult(Window));
  auto cut = std::make_shared<TAnalysisResult>(*Window.Result());
  cut->Report->ReducedDnf = TCappedForm{};
  cut->Report->ReducedDnf.Exists = false;
  cut->Report->ReducedDnfFound = 15;
  Window.ShowResult(cut);
  EXPECT_EQ(Window.FormText(QStringLiteral("Сокращённая ДНФ")),
            QStringLiteral("не построена: за отведённое время найдено 15 простых импликант, "
                           "построение прервано"));
  EXPECT_FALSE(
      ButtonIn(Window.Section(QStringLiteral("Сокращённая ДНФ")), QStringLiteral("Копировать"))
          ->isEnabled());
}

// Past the table kept with a result, a whole form is read from the table
// computed again: the СДНФ of 25 variables with 512 true rows, shown cut at
// 200 terms, is copied whole.
TEST_F(AnalysisWindowTest, WholeFormOfALargeTableComesFromTheTreeAgain) {
  const QString text = Joined(" & ", 16) + QStringLiteral(" & (") + Joined(" | ", 25).mid(64) +
                       QStringLiteral(" | 1)");
  Window.FollowText(text, true);
  ASSERT_TRUE(WaitForResult(Window));
  ASSERT_EQ(Window.Result()->Names.size(), 25u);
  EXPECT_EQ(Window.Result()->Function, nullptr);
  QPushButton* copy =
      ButtonIn(Window.Section(QStringLiteral("СДНФ")), QStringLiteral("Копировать"));
  ASSERT_NE(copy, nullptr);
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(copy, Qt::LeftButton);
  const TParseResult parsed = ParseExpression(text.toStdString());
  const TTruthVector f = *ComputeTruthVector(*parsed.Tree, 25);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            SdnfText(f, parsed.Names, ~std::uint64_t{0}).Text);
  EXPECT_EQ(QGuiApplication::clipboard()->text().count(QStringLiteral(" | ")), 511);
}

// A form of more than 100 000 characters is copied only after a question
// that gives its size; past the limit it is not copied at all.
TEST_F(AnalysisWindowTest, LongFormsAskBeforeTheyAreCopied) {
  Window.FollowText(Joined(" xor ", 13), true);
  ASSERT_TRUE(WaitForResult(Window));
  QClipboard* clipboard = QGuiApplication::clipboard();
  QPushButton* copy =
      ButtonIn(Window.Section(QStringLiteral("СКНФ")), QStringLiteral("Копировать"));
  ASSERT_NE(copy, nullptr);
  const std::string whole =
      SknfText(*Window.Result()->Function, Window.Result()->Names, ~std::uint64_t{0}).Text;
  const QString size = QString::fromStdString(Grouped(QString::fromStdString(whole).size()));
  const QString question = QStringLiteral("Текст формы «СКНФ» — ") + size +
                           QStringLiteral(" знаков. Скопировать его целиком?");
  clipboard->setText(QStringLiteral("до"));
  {
    TAnswer no(QMessageBox::No);
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(no.Text, question);
  }
  EXPECT_EQ(clipboard->text(), QStringLiteral("до"));
  {
    TAnswer yes(QMessageBox::Yes);
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(yes.Text, question);
  }
  EXPECT_EQ(clipboard->text(), QString::fromStdString(whole));
  {
    // A short form goes without a question.
    TAnswer none(QMessageBox::Ok);
    QTest::mouseClick(
        ButtonIn(Window.Section(QStringLiteral("Полином Жегалкина")), QStringLiteral("Копировать")),
        Qt::LeftButton);
    EXPECT_EQ(none.Text, QString());
  }
  EXPECT_EQ(clipboard->text(), Joined(" xor ", 13));

  // 2^18 clauses of 19 variables: over 20 million characters.
  Window.FollowText(Joined(" xor ", 19), true);
  ASSERT_TRUE(WaitForResult(Window));
  clipboard->setText(QStringLiteral("до"));
  TAnswer ok(QMessageBox::Ok);
  QTest::mouseClick(copy, Qt::LeftButton);
  EXPECT_TRUE(ok.Text.contains(QStringLiteral(" знаков: это слишком много.")))
      << ok.Text.toStdString();
  EXPECT_TRUE(ok.Text.contains(QStringLiteral("quendle --analyze '") + Joined(" xor ", 19) +
                               QStringLiteral("' --max-terms 262144")))
      << ok.Text.toStdString();
  EXPECT_EQ(clipboard->text(), QStringLiteral("до"));
}

// F3 brings the comparison into view with the cursor in its field, F2 goes
// back to the top; Esc clears the chosen row, and with none it closes.
TEST_F(AnalysisWindowTest, KeysMoveAroundTheWindow) {
  Window.resize(560, 400);
  Window.FollowText(QStringLiteral("a & b | c"), true);
  ASSERT_TRUE(WaitForResult(Window));
  Window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window, 20000));
  QWidget* comparison = Window.Section(QStringLiteral("Сравнение с формулой"));
  ASSERT_FALSE(InView(Window, comparison));
  QTest::keyClick(&Window, Qt::Key_F3);
  EXPECT_EQ(QApplication::focusWidget(), Window.ComparisonEdit());
  ASSERT_TRUE(QTest::qWaitFor([&] { return InView(Window, comparison); }, 20000));

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
  EXPECT_EQ(Window.ScrollArea()->verticalScrollBar()->value(), 0);
  QCoreApplication::processEvents(); // a pending move of the view has its turn
  EXPECT_EQ(Window.ScrollArea()->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(Window.ScrollArea()->isAncestorOf(QApplication::focusWidget()));

  QSignalSpy rows(&Window, &TAnalysisWindow::RowClicked);
  Window.SetSelectedRow(3);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.last().at(0).toLongLong(), -1);
  EXPECT_TRUE(Window.isVisible());
  Window.SetSelectedRow(-1); // as the main window answers
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(rows.size(), 1);
  EXPECT_FALSE(Window.isVisible());
}

// A new analysis while the second formula is typed leaves the view where it
// was and the cursor in the field.
TEST_F(AnalysisWindowTest, ReanalysisKeepsTheViewAndTheFocus) {
  Window.resize(560, 400);
  Window.FollowText(QStringLiteral("a & b | c"), true);
  ASSERT_TRUE(WaitForResult(Window));
  Window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window, 20000));
  Window.FocusComparison();
  QWidget* comparison = Window.Section(QStringLiteral("Сравнение с формулой"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return InView(Window, comparison); }, 20000));
  const int scrolled = Window.ScrollArea()->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  QTest::keyClicks(Window.ComparisonEdit(), QStringLiteral("c | a"));
  ASSERT_TRUE(WaitForResult(Window));
  EXPECT_EQ(QApplication::focusWidget(), Window.ComparisonEdit());
  ASSERT_TRUE(QTest::qWaitFor([&] { return InView(Window, comparison); }, 20000));
  // The first formula changes in the main window.
  Window.FollowText(QStringLiteral("a | b & c"), true);
  ASSERT_TRUE(WaitForResult(Window));
  EXPECT_EQ(QApplication::focusWidget(), Window.ComparisonEdit());
  ASSERT_TRUE(QTest::qWaitFor([&] { return InView(Window, comparison); }, 20000));
  QTest::keyClicks(Window.ComparisonEdit(), QStringLiteral(" & b"));
  EXPECT_EQ(Window.ComparisonEdit()->toPlainText(), QStringLiteral("c | a & b"));
}

// Tab reaches the row links, the Post table and the Karnaugh map; Enter or
// Space on a link chooses its row, and on the map the arrows move a framed
// cell whose row Enter chooses.
TEST_F(AnalysisWindowTest, KeyboardReachesLinksTableAndMap) {
  Window.resize(560, 900);
  Window.FollowText(QStringLiteral("a & b | c & d"), true);
  ASSERT_TRUE(WaitForResult(Window));
  Window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window, 20000));
  QLabel* examples = LabelWith(Window, QStringLiteral("Пример истинной строки"));
  ASSERT_NE(examples, nullptr);
  auto* post = Window.findChild<QTableWidget*>();
  TKarnaughView* map = Window.KarnaughView();
  QSignalSpy rows(&Window, &TAnalysisWindow::RowClicked);
  Window.ShowProperties();
  bool linkChosen = false, postReached = false, mapReached = false;
  for (int i = 0; i < 60; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    postReached = postReached || focus == post;
    mapReached = mapReached || focus == map;
    if (focus == examples && !linkChosen) {
      EXPECT_TRUE(InView(Window, examples));
      QTest::keyClick(examples, Qt::Key_Return);
      QTest::keyClick(examples, Qt::Key_Space);
      linkChosen = true;
    }
  }
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows.at(0).at(0).toLongLong(), 0b0011); // the first true row: c = d = 1
  EXPECT_EQ(rows.at(1).at(0).toLongLong(), 0b0011);
  EXPECT_TRUE(postReached);
  EXPECT_TRUE(mapReached);

  map->setFocus(Qt::TabFocusReason);
  const QImage focused = map->grab().toImage();
  QTest::keyClick(map, Qt::Key_Right);
  QTest::keyClick(map, Qt::Key_Down);
  QTest::keyClick(map, Qt::Key_Down);
  QTest::keyClick(map, Qt::Key_Up);
  EXPECT_EQ(map->CursorRow(), 0b0101); // Gray codes: the second row and the second column
  QTest::keyClick(map, Qt::Key_Return);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows.last().at(0).toLongLong(), 0b0101);
  // The cell under the cursor is framed only while the map has the focus.
  const QRect cell = map->CellRect(0b0101);
  const QImage framed = map->grab().toImage().copy(cell);
  examples->setFocus();
  EXPECT_NE(map->grab().toImage().copy(cell), framed);
  EXPECT_NE(focused.copy(map->CellRect(0)), QImage());
}

// Where the window opens: beside the main window when there is room, inside
// the screen's free area always, else where it covers the least.
TEST(Placement, BesideTheOwnerInsideTheScreen) {
  const QRect screen(0, 0, 1920, 1040);
  const struct {
    const char* Name;
    QRect Owner;
    QSize Frame;
    QPoint Expected;
  } cases[] = {
      {"room on the right", {100, 100, 700, 600}, {560, 640}, {800, 100}},
      {"no room right, room left", {1000, 100, 700, 600}, {560, 640}, {440, 100}},
      {"near the bottom: pulled up", {100, 600, 700, 400}, {560, 640}, {800, 400}},
      {"taller than the screen: at the top", {100, 100, 700, 600}, {560, 1200}, {800, 0}},
      {"no room beside, room below", {200, 0, 1600, 500}, {560, 500}, {200, 500}},
      {"no room anywhere: least overlap at the right edge",
       {100, 50, 1500, 950},
       {560, 640},
       {1360, 50}},
      {"screen with an offset", {1920 + 100, 100, 700, 600}, {560, 640}, {1920 + 800, 100}},
  };
  for (const auto& c : cases) {
    const QRect area = c.Owner.left() >= 1920 ? screen.translated(1920, 0) : screen;
    EXPECT_EQ(PlaceBeside(c.Owner, c.Frame, area), c.Expected) << c.Name;
  }
}

// Through the main window: F2 opens the window, which follows the editor;
// a row chosen there is the document's selected row.
class AnalysisFromFormTest : public FormTest {
protected:
  TAnalysisWindow& Open() {
    Form->activateWindow();
    QTest::keyClick(&Form->Editor(), Qt::Key_F2);
    EXPECT_NE(Form->AnalysisWindow(), nullptr);
    EXPECT_TRUE(Form->AnalysisWindow()->isVisible());
    return *Form->AnalysisWindow();
  }
  void Type(const QString& text) {
    Form->Editor().setFocus();
    Form->Editor().selectAll();
    QTest::keyClicks(&Form->Editor(), text);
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

// The window analyses the document's own parse, not a parse of its own; an
// error in the editor leaves the document's last valid tree, and the results
// of it, in place.
TEST_F(AnalysisFromFormTest, AnalysesTheVeryTreeTheDocumentHolds) {
  TAnalysisWindow& window = Open();
  // Whole texts at once: each keystroke of a typed one would be a parse.
  Form->SetEditorText(QStringLiteral("a & b | c"));
  ASSERT_TRUE(WaitForResult(window));
  ASSERT_NE(window.Result(), nullptr);
  const std::shared_ptr<const TExpression> tree = Form->Document().Expression;
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(window.Result()->Tree, tree);
  Form->SetEditorText(QStringLiteral("a & b |"));
  // An error starts no analysis: nothing is waiting to run.
  EXPECT_FALSE(window.Pending());
  EXPECT_EQ(Form->Document().Expression, tree);
  EXPECT_EQ(window.Result()->Tree, tree);
  EXPECT_EQ(window.Result()->Formula, QStringLiteral("a & b | c"));
}

// The row is shown in the main window's views, so that window comes forward.
TEST_F(AnalysisFromFormTest, RowChosenInTheWindowIsSelectedInTheTable) {
  TAnalysisWindow& window = Open();
  Type(QStringLiteral("a & b | c"));
  ASSERT_TRUE(WaitForResult(window));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 10000));
  TKarnaughView* map = window.KarnaughView();
  QTest::mouseClick(map, Qt::LeftButton, {}, map->CellRect(0b101).center());
  EXPECT_EQ(Form->Document().SelectedRow(), 0b101);
  EXPECT_EQ(map->grab().isNull(), false);
  // Not qWaitForWindowActive: a window counts as active while its own
  // transient child has the focus.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == Form.get(); }, 10000));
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
  EXPECT_EQ(Form->Editor().toPlainText(), QStringLiteral("a & !b | a & b"));
  Form->Editor().setFocus();
  QTest::keyClick(&Form->Editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Form->Editor().toPlainText(), QStringLiteral("a & b | a & !b"));
}

TEST_F(AnalysisFromFormTest, F3FocusesTheComparison) {
  Form->activateWindow();
  QTest::keyClick(&Form->Editor(), Qt::Key_F3);
  ASSERT_NE(Form->AnalysisWindow(), nullptr);
  TAnalysisWindow& window = *Form->AnalysisWindow();
  EXPECT_TRUE(window.isVisible());
  // The comparison field is the one that takes the keys once the window is
  // active, and it is in view with its verdict.
  EXPECT_EQ(window.focusWidget(), window.ComparisonEdit());
  QWidget* comparison = window.Section(QStringLiteral("Сравнение с формулой"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return InView(window, comparison); }, 20000));
}

// Typing in the main editor moves neither the second formula's field on the
// screen, though the sections above it change, nor the cursor out of it.
TEST_F(AnalysisFromFormTest, TypingInTheEditorKeepsTheComparisonInView) {
  Form->activateWindow();
  QTest::keyClick(&Form->Editor(), Qt::Key_F3);
  TAnalysisWindow& window = *Form->AnalysisWindow();
  QWidget* comparison = window.Section(QStringLiteral("Сравнение с формулой"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return InView(window, comparison); }, 20000));
  QTextEdit* edit = window.ComparisonEdit();
  QWidget* viewport = window.ScrollArea()->viewport();
  const QPoint place = edit->mapTo(viewport, QPoint(0, 0));
  for (const char* text : {"a & b | c", "a & b | c & d", "a"}) {
    Type(QString::fromUtf8(text));
    ASSERT_TRUE(WaitForResult(window));
    EXPECT_EQ(window.focusWidget(), edit) << text;
    // The sections are laid out for the new result; then the field comes back to its place.
    window.ScrollArea()->widget()->layout()->activate();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return edit->mapTo(viewport, QPoint(0, 0)) == place; }, 20000))
        << text;
  }
  EXPECT_TRUE(InView(window, comparison));
}

// Esc in the analysis window clears the row chosen in the main window; with
// no row chosen it closes the analysis window.
TEST_F(AnalysisFromFormTest, EscClearsTheRowThenCloses) {
  TAnalysisWindow& window = Open();
  Type(QStringLiteral("a & b | c"));
  ASSERT_TRUE(WaitForResult(window));
  QTest::mouseClick(window.KarnaughView(), Qt::LeftButton, {},
                    window.KarnaughView()->CellRect(0b011).center());
  ASSERT_EQ(Form->Document().SelectedRow(), 0b011);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 20000));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(Form->Document().SelectedRow(), -1);
  EXPECT_TRUE(window.isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

// The window opens beside the main window, inside the screen's free area.
TEST_F(AnalysisFromFormTest, OpensInsideTheScreenBesideTheMainWindow) {
  TAnalysisWindow& window = Open();
  const QRect available = Form->screen()->availableGeometry();
  const QRect frame = window.frameGeometry();
  EXPECT_TRUE(available.contains(frame))
      << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_EQ(frame.topLeft(), PlaceBeside(Form->frameGeometry(), frame.size(), available));
}

// The notation chosen in the window writes every shown form, the header and
// the copies; "Копировать как" picks one for a copy; the editor gets ASCII.
TEST_F(AnalysisWindowTest, FormsInTheChosenNotation) {
  Window.FollowText(QStringLiteral("!a & b | c"), true);
  ASSERT_TRUE(WaitForResult(Window));
  EXPECT_EQ(Window.FormText(QStringLiteral("Минимальная ДНФ")), QStringLiteral("!a & b | c"));
  Window.NotationChoice()->setCurrentIndex(1);
  EXPECT_EQ(Window.Notation(), TNotation::Unicode);
  EXPECT_EQ(Window.FormText(QStringLiteral("Минимальная ДНФ")), QStringLiteral("¬a ∧ b ∨ c"));
  EXPECT_EQ(Window.FormText(QStringLiteral("Минимальная КНФ")),
            QStringLiteral("(¬a ∨ c) ∧ (b ∨ c)"));
  EXPECT_NE(LabelWith(Window, QStringLiteral("Формула: ¬a ∧ b ∨ c")), nullptr);
  const auto* post = Window.Section(QStringLiteral("Классы Поста"))->findChild<QTableWidget*>();
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->item(4, 2)->text(),
            QStringLiteral("не линейна: в полиноме Жегалкина есть a ∧ b")); // L's witness
  QWidget* min = Window.Section(QStringLiteral("Минимальная ДНФ"));
  ASSERT_NE(min, nullptr);
  ButtonIn(min, QStringLiteral("Копировать"))->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("¬a ∧ b ∨ c"));
  QToolButton* copyAs = nullptr;
  for (QToolButton* button : min->findChildren<QToolButton*>())
    if (button->text() == QStringLiteral("Копировать как"))
      copyAs = button;
  ASSERT_NE(copyAs, nullptr);
  ASSERT_EQ(copyAs->menu()->actions().size(), 3);
  copyAs->menu()->actions().at(2)->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\\neg a \\land b \\lor c"));
  QSignalSpy inserted(&Window, &TAnalysisWindow::InsertIntoEditor);
  ButtonIn(min, QStringLiteral("В редактор"))->click();
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(inserted.front().front().toString(), QStringLiteral("!a & b | c"));
  Window.SetNotation(TNotation::Ascii);
  EXPECT_EQ(Window.NotationChoice()->currentIndex(), 0);
  EXPECT_EQ(Window.FormText(QStringLiteral("Минимальная ДНФ")), QStringLiteral("!a & b | c"));
}

// "В базисе" shows the six forms with their sizes in the window's notation,
// each copied as shown or as asked; a constant of no variables has no form
// in a basis without constants, and nothing to copy.
TEST_F(AnalysisWindowTest, FormsInTheBases) {
  Window.FollowText(QStringLiteral("a -> b"), true);
  ASSERT_TRUE(WaitForResult(Window));
  QWidget* section = Window.Section(QStringLiteral("В базисе"));
  ASSERT_NE(section, nullptr);
  EXPECT_TRUE(section->isVisible());
  const std::pair<const char*, const char*> forms[] = {
      {"nand", "a nand (b nand b)"},      {"nor", "((a nor a) nor b) nor ((a nor a) nor b)"},
      {"and-not", "!(a & !b)"},           {"or-not", "!a | b"},
      {"zhegalkin", "1 xor a xor a & b"}, {"imp-not", "a -> b"}};
  for (const auto& [key, text] : forms) {
    const auto* label = section->findChild<QLabel*>(QString::fromLatin1(key));
    ASSERT_NE(label, nullptr) << key;
    EXPECT_EQ(label->text(), QString::fromLatin1(text)) << key;
  }
  EXPECT_NE(LabelWith(*section, QStringLiteral("штрих Шеффера ↑ — 2 операции")), nullptr);
  EXPECT_NE(LabelWith(*section, QStringLiteral("→ и ¬ — 1 операция")), nullptr);
  Window.SetNotation(TNotation::Unicode);
  EXPECT_EQ(section->findChild<QLabel*>(QStringLiteral("nand"))->text(),
            QStringLiteral("a ↑ (b ↑ b)"));
  ButtonIn(section, QStringLiteral("Копировать"))->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a ↑ (b ↑ b)"));
  QList<QToolButton*> copyAs;
  for (QToolButton* button : section->findChildren<QToolButton*>())
    if (button->text() == QStringLiteral("Копировать как"))
      copyAs << button;
  ASSERT_EQ(copyAs.size(), 6);
  copyAs.at(1)->menu()->actions().at(0)->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("((a nor a) nor b) nor ((a nor a) nor b)"));
  Window.SetNotation(TNotation::Ascii);
  Window.FollowText(QStringLiteral("1"), true);
  ASSERT_TRUE(WaitForResult(Window));
  EXPECT_TRUE(section->findChild<QLabel*>(QStringLiteral("nand"))
                  ->text()
                  .startsWith(QStringLiteral("не выражается")));
  EXPECT_FALSE(ButtonIn(section, QStringLiteral("Копировать"))->isEnabled());
  EXPECT_EQ(section->findChild<QLabel*>(QStringLiteral("zhegalkin"))->text(), QStringLiteral("1"));
}

// A form cut at the window's 200 terms is shown cut and copied whole: the
// parity of 9 has 256 terms.
TEST_F(AnalysisWindowTest, BasesCopyTheWholeForm) {
  const QString parity = Joined(" xor ", 9);
  Window.FollowText(parity, true);
  ASSERT_TRUE(WaitForResult(Window));
  QWidget* section = Window.Section(QStringLiteral("В базисе"));
  ASSERT_NE(section, nullptr);
  EXPECT_TRUE(section->findChild<QLabel*>(QStringLiteral("nand"))
                  ->text()
                  .endsWith(QStringLiteral(" … ещё 56 членов")));
  ButtonIn(section, QStringLiteral("Копировать"))->click();
  const TParseResult copied = ParseExpression(QGuiApplication::clipboard()->text().toStdString(),
                                              TWithEcho::No, TSyntax::Extended);
  ASSERT_TRUE(copied.Ok) << copied.Error;
  const TParseResult original = ParseExpression(parity.toStdString());
  EXPECT_EQ(ComputeTruthVector(*copied.Tree, 9)->Words,
            ComputeTruthVector(*original.Tree, 9)->Words);
}

} // namespace
} // namespace qd
