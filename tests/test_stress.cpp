// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Heavy use through the real window: huge pastes, long typing, wild dragging,
// odd sizes. Each case ends with the window responsive and its memory back
// near where it started.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <fstream>
#include <malloc.h>
#include <string>

#include "FormFixture.h"
#include "analysis/QdReport.h"
#include "parser/QdParser.h"
#include "ui/QdAnalysisWindow.h"
#include "ui/QdControls.h"
#include "views/QdDrawGrid.h"

namespace qd {
namespace {

// Resident memory in MB, after giving freed heap back to the system.
double ResidentMb() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096.0 / (1 << 20);
}

// Resident memory in MB as it stands: what the program gave back itself.
double ResidentAsIsMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096.0 / (1 << 20);
}

// The peak below starts again from the resident size now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double PeakMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

class StressTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    RecomposeTimer()->stop();
    // The manual is not what these cases exercise; load it first so its
    // memory counts in the starting level.
    QApplication::processEvents();
    Before = ResidentMb();
  }
  void TearDown() override {
    // Responsive: a plain keystroke still goes through the whole flow.
    Form->SetEditorText(QStringLiteral("a | b"));
    EXPECT_EQ(StatusLine()->toPlainText(), QStringLiteral("Выражение составлено верно"));
    EXPECT_EQ(Form->Document().Names, (TNames{"a", "b"}));
    Form->Diagram().ComposeNow();
    // What the test put on the clipboard is the test's, not the program's.
    QGuiApplication::clipboard()->clear();
    QApplication::processEvents();
    const double after = ResidentMb();
    RecordProperty("resident_before_mb", QString::number(Before, 'f', 1).toStdString());
    RecordProperty("resident_after_mb", QString::number(after, 'f', 1).toStdString());
    RecordProperty("peak_mb", QString::number(PeakMb(), 'f', 1).toStdString());
    std::printf("memory: before %.1f MB, after %.1f MB, peak %.1f MB\n", Before, after, PeakMb());
#if !defined(QD_ADDRESS_SANITIZER)
    // The address sanitizer holds freed memory back on purpose; there its
    // leak check answers for lost memory instead.
    EXPECT_LT(after - Before, 64.0) << "memory did not come back";
#endif
    FormTest::TearDown();
  }
  void Paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    Form->Editor().setFocus();
    Form->Editor().selectAll();
    QTest::keyClick(&Form->Editor(), Qt::Key_V, Qt::ControlModifier);
  }
  double Before = 0;
};

// A valid text of about `bytes` characters whose tree stays shallow: halves
// joined by "|", each half bracketed, down to short terms.
QString Balanced(qsizetype bytes) {
  if (bytes < 40)
    return QStringLiteral("a & b | not c xor d");
  const QString half = Balanced(bytes / 2 - 6);
  return QStringLiteral("(") + half + QStringLiteral(") | (") + half + QStringLiteral(")");
}

QString Repeat(const QString& s, qsizetype bytes) {
  QString out;
  out.reserve(bytes + s.size());
  while (out.size() < bytes)
    out += s;
  return out;
}

TEST_F(StressTest, HugePastes) {
  struct Case {
    const char* name;
    QString text;
    bool valid;
  };
  const qsizetype mb = 1 << 20;
  QString binary;
  for (unsigned i = 0; i < mb; ++i)
    binary += QChar(static_cast<char16_t>(i * 7919u % 600u));
  const Case cases[] = {
      {"valid 1 MB", Balanced(mb), true},
      {"invalid 1 MB", Repeat(QStringLiteral("a & | b = = "), mb), false},
      {"binary with NULs 1 MB", binary, false},
      {"100000-deep nesting",
       Repeat(QStringLiteral("("), 100000) + QStringLiteral("a") +
           Repeat(QStringLiteral(")"), 100000),
       false},
      {"long chain past the depth bound", Repeat(QStringLiteral(" | a & b"), mb).mid(3), false},
      {"valid 10 MB", Balanced(10 * mb), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QElapsedTimer timer;
    timer.start();
    Paste(c.text);
    std::printf("%s: %lld ms\n", c.name, static_cast<long long>(timer.elapsed()));
    EXPECT_EQ(StatusLine()->toPlainText() == QStringLiteral("Выражение составлено верно"), c.valid)
        << StatusLine()->toPlainText().toStdString();
    EXPECT_FALSE(StatusLine()->toPlainText().isEmpty());
  }
}

TEST_F(StressTest, TenThousandKeystrokes) {
  Form->Editor().setFocus();
  QTextCursor end = Form->Editor().textCursor();
  end.movePosition(QTextCursor::End);
  Form->Editor().setTextCursor(end);
  // Type, then take back, so the text stays short and every step re-parses.
  const QString keys = QStringLiteral(" | not (d -> e) & f = 1 ~ g$");
  for (int i = 0; i < 10000; ++i) {
    const QChar c = keys[i % keys.size()];
    if ((i / keys.size()) % 2 == 0)
      QTest::keyClick(&Form->Editor(), c.toLatin1());
    else
      QTest::keyClick(&Form->Editor(), Qt::Key_Backspace);
  }
  EXPECT_FALSE(StatusLine()->toPlainText().isEmpty());
}

TEST_F(StressTest, TenThousandDragSteps) {
  QWidget* box = &Form->Diagram();
  Form->SetEditorText(QStringLiteral("(a & b) | (c xor d) | not (e -> f)"));
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate);
    ComposeAtOnce()->setChecked(immediate);
    const QPoint start(Form->Document().Circles[0].X, Form->Document().Circles[0].Y);
    QTest::mouseMove(box, QPoint(1, 1));
    QTest::mouseMove(box, start);
    QTest::mousePress(box, Qt::LeftButton, {}, start);
    for (int i = 0; i < 5000; ++i) {
      // Wild: far outside the box and back.
      const QPoint p = start + QPoint((i * 37) % 3000 - 1500, (i * 53) % 2000 - 1000);
      QTest::mouseMove(box, p);
    }
    QTest::mouseRelease(box, Qt::LeftButton, {}, start);
    EXPECT_TRUE(ResetCirclesButton()->isEnabled());
    Form->Diagram().ResetCircles();
    EXPECT_EQ(Form->Document().Circles[0].OffsetX, 0);
  }
}

TEST_F(StressTest, ThreeHundredVariables) {
  QString text;
  for (int i = 0; i < 300; ++i)
    text += (i ? QStringLiteral(" xor v") : QStringLiteral("v")) + QChar('a' + i % 26) +
            QChar('a' + i / 26);
  Form->SetEditorText(text);
  ASSERT_EQ(Form->Document().Circles.size(), 300u);
  Form->Diagram().ComposeNow();
  QWidget* box = &Form->Diagram();
  for (const TCircle& c : {Form->Document().Circles[0], Form->Document().Circles[299]}) {
    QTest::mouseMove(box, QPoint(c.X, c.Y));
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(c.X, c.Y));
    QTest::mouseMove(box, QPoint(c.X + 40, c.Y + 40));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(c.X + 40, c.Y + 40));
  }
  for (int tab : {1, 2, 0}) {
    Tabs()->Select(tab);
    EXPECT_FALSE(Form->VisibleViewPicture().isNull());
  }
}

TEST_F(StressTest, WideTablesScrolledToBothEnds) {
  for (int n : {30, 31}) {
    SCOPED_TRACE(n);
    QString text;
    for (int i = 0; i < n; ++i)
      text += (i ? QStringLiteral(" & v") : QStringLiteral("v")) + QChar('a' + i % 26) +
              QChar('a' + i / 26);
    Form->SetEditorText(text);
    Form->SelectTab(TTab::Table);
    TDrawGrid* grid = &Form->Table();
    for (int row : {grid->RowCount(), 0, grid->RowCount()})
      for (int col : {grid->ColCount(), 0}) {
        grid->SetTopRow(row);
        grid->SetLeftCol(col);
        grid->viewport()->repaint();
      }
    Form->Editor().setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_FALSE(grid->grab().isNull());
  }
}

// Thirty variables, in ands of two joined by or, the second of each negated:
// not monotone, so the minimisation runs its whole budget (a monotone
// function's forms come in one quick walk).
QString ThirtyVariables() {
  QString text;
  for (int i = 0; i < 30; ++i)
    text += (i == 0  ? ""
             : i % 2 ? " & !"
                     : " | ") +
            QStringLiteral("v") + QChar('a' + i % 26) + QChar('a' + i / 26);
  return text;
}

// The analysis window holds no copy of a 30-variable table beside the
// analysis: its peak is the engine's own (the table and the minimisation's
// working memory) and the drawing of the result (some 35 MB of laid-out
// forms), and the result it shows, also while a newer analysis runs, keeps
// no table of 128 MB.
TEST_F(StressTest, ThirtyVariableAnalysisInTheWindowHoldsNoExtraTable) {
  const QString text = ThirtyVariables();
  TParseResult parsed = ParseExpression(text.toStdString());
  ResetPeak();
  const double engineIdle = ResidentMb();
  ASSERT_TRUE(Analyze(*parsed.Tree, parsed.Names));
  const double engine = PeakMb() - engineIdle;
  // The main window's own views of the formula count in the idle level.
  Form->SetEditorText(text);
  QApplication::processEvents();
  const double idle = ResidentMb();
  ResetPeak();
  for (const QString& formula : {text, text + QStringLiteral(" | vab")}) {
    Form->SetEditorText(formula);
    if (Form->AnalysisWindow() == nullptr)
      Form->ShowAnalysis(false);
    TAnalysisWindow* window = Form->AnalysisWindow();
    ASSERT_NE(window, nullptr);
    QSignalSpy result(window, &TAnalysisWindow::ResultShown);
    ASSERT_TRUE(result.wait(300000));
    EXPECT_EQ(window->Result()->Names.size(), 30u);
    // What the window holds, not what the allocator keeps of the GUI
    // thread's freed layouts: that part varies with how busy the machine is.
    const double asIs = ResidentAsIsMb();
    const double held = ResidentMb();
    std::printf("window: idle %.1f MB, result shown %.1f MB (%.1f MB as is)\n", idle, held, asIs);
#if !defined(QD_ADDRESS_SANITIZER)
    EXPECT_LT(held, idle + 64);
#endif
  }
  std::printf("30 variables: the engine adds %.1f MB at its peak, the window %.1f MB\n", engine,
              PeakMb() - idle);
#if !defined(QD_ADDRESS_SANITIZER)
  // The engine's own peak shifts by tens of MB with how its threads are
  // scheduled; a second table would add 128 MB.
  EXPECT_LT(PeakMb() - idle, engine + 96);
  // The table, the primes' tables (32 MB) and the two covers' pieces and
  // terms: a working vector the table's size would pass this.
  EXPECT_LT(engine, 128 + 96);
  // The whole window with the analysis under the 300 MB of its budget.
  EXPECT_LT(PeakMb(), 300);
#endif
}

// "Отменить" in the midst of a 30-variable analysis: once its worker has
// returned, the program is back near the memory of the idle window, without
// being asked to give memory back. A finished analysis goes first: the
// memory its workers freed must not stay with them either.
TEST_F(StressTest, CancelledAnalysisGivesItsMemoryBack) {
  Form->ShowAnalysis(false);
  TAnalysisWindow* window = Form->AnalysisWindow();
  ASSERT_NE(window, nullptr);
  {
    QSignalSpy result(window, &TAnalysisWindow::ResultShown);
    Form->SetEditorText(ThirtyVariables());
    ASSERT_TRUE(result.wait(300000));
  }
  Form->SetEditorText(QStringLiteral("a"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Working(); }, 60000));
  QApplication::processEvents();
  const double idle = ResidentMb();
  for (const int permille : {30, 150, 500}) { // in the table, the forms, the minimisation
    SCOPED_TRACE(permille);
    Form->SetEditorText(ThirtyVariables());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return window->CancelButton()->isVisible() && window->ProgressBar()->value() >= permille;
        },
        300000));
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Working(); }, 60000));
    std::printf("cancelled at %d ‰: idle %.1f MB, after %.1f MB\n", permille, idle,
                ResidentAsIsMb());
#if !defined(QD_ADDRESS_SANITIZER)
    EXPECT_LT(ResidentAsIsMb(), idle * 1.1);
#endif
    Form->SetEditorText(QStringLiteral("a"));
  }
}

TEST_F(StressTest, OddWindowSizesAndCopiesOnEveryTab) {
  const QSize extra = Form->size() - Form->centralWidget()->size();
  for (QSize client : {Form->minimumSizeHint(), QSize(1, 1), QSize(4000, 3000), QSize(648, 537)}) {
    Form->resize(client + extra);
    QApplication::processEvents();
    Form->Diagram().ComposeNow();
    for (int tab = 0; tab < 4; ++tab) {
      Tabs()->Select(tab);
      QTest::mouseClick(CopyPictureButton(), Qt::LeftButton);
      const QImage image = QGuiApplication::clipboard()->image();
      if (tab < 2 && Form->Diagram().width() > 0 && Form->Diagram().height() > 0) {
        EXPECT_FALSE(image.isNull());
      }
    }
  }
}

} // namespace
} // namespace qd
