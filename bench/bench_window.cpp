// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's hot paths, headless: one keystroke's whole work (the text
// set by code, and a key typed into the editor), a composed
// drag step, full paints of the truth table and the tree, the table with its
// subformula columns scrolled and rebuilt, and how long the
// event loop may wait while the analysis window works.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "analysis/QdReport.h"
#include "ui/QdAnalysisWindow.h"
#include "ui/QdControls.h"
#include "ui/QdMainWindow.h"
#include "views/QdDiagramView.h"
#include "views/QdTableView.h"
#include "views/QdTreeView.h"

namespace {

std::unique_ptr<qd::TMainWindow> NewForm() {
  auto form = std::make_unique<qd::TMainWindow>(nullptr, false);
  form->findChild<QTimer*>(QStringLiteral("recomposeTimer"))->stop();
  form->show();
  QApplication::processEvents();
  return form;
}

// A valid expression of about `length` characters over six variables.
QString Expression(int length) {
  static const char* const Terms[] = {"(a & b)", "not c", "(d -> e)", "(f xor a)", "(b = c)"};
  QString text;
  for (int i = 0; text.size() < length; ++i) {
    // Groups of 50 keep the tree shallow.
    text += i == 0 ? QStringLiteral("(")
                   : (i % 50 == 0 ? QStringLiteral(") | (") : QStringLiteral(" | "));
    text += QString::fromLatin1(Terms[i % 5]);
  }
  return text + QStringLiteral(")");
}

void BM_Keystroke(benchmark::State& state) {
  auto form = NewForm();
  const QString text = Expression(static_cast<int>(state.range(0)));
  form->SetEditorText(text);
  bool space = false;
  for (auto _ : state) {
    // Each iteration is one changed character: parse, echo load, views.
    space = !space;
    form->SetEditorText(space ? text + QStringLiteral(" ") : text);
  }
  state.SetLabel(QString::number(text.size()).toStdString() + " characters");
}

// A real keystroke in the editor, as the user types at the end of the
// text: the key event, the parse, the highlighting, the views and the
// repaint that follows. Typing and erasing a space alternate.
void BM_TypedKeystroke(benchmark::State& state) {
  auto form = NewForm();
  const QString text = Expression(static_cast<int>(state.range(0)));
  form->SetEditorText(text);
  form->Editor().setFocus();
  form->Editor().moveCursor(QTextCursor::End);
  QApplication::processEvents();
  bool space = false;
  for (auto _ : state) {
    space = !space;
    const int key = space ? Qt::Key_Space : Qt::Key_Backspace;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, space ? QStringLiteral(" ") : QString());
    QApplication::sendEvent(&form->Editor(), &press);
    QApplication::processEvents();
  }
  if (form->Editor().Text().size() < text.size())
    state.SkipWithError("the keystrokes did not reach the editor");
  state.SetLabel(QString::number(text.size()).toStdString() + " characters");
}

// A mouse move over widget with buttons held, as the window system sends it.
void MoveMouse(QWidget& widget, Qt::MouseButtons buttons, int x, int y) {
  const QPointF at(x, y);
  QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, buttons,
                   Qt::NoModifier);
  QApplication::sendEvent(&widget, &move);
}

void BM_ComposedDragStep(benchmark::State& state) {
  auto form = NewForm();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  form->resize(form->size() - form->Diagram().size() + QSize(w, h));
  QApplication::processEvents();
  form->SetEditorText(QStringLiteral("(a & b) | (c & d) | (e xor f) | not (a | f)"));
  form->findChild<QCheckBox*>(QStringLiteral("composeAtOnce"))->setChecked(true);
  const int x = form->Document().Circles[0].X, y = form->Document().Circles[0].Y;
  MoveMouse(form->Diagram(), Qt::NoButton, x, y);
  int step = 0;
  for (auto _ : state) {
    ++step;
    MoveMouse(form->Diagram(), Qt::LeftButton, x + step % 2, y);
  }
  state.SetLabel(std::to_string(form->Diagram().Bitmap->Width()) + "x" +
                 std::to_string(form->Diagram().Bitmap->Height()));
}

// About 1000 nodes over 30 variables.
QString Wide1000() {
  QString text;
  for (int i = 0; i < 333; ++i) {
    if (i)
      text += (i % 30 == 0) ? QStringLiteral(") | (") : QStringLiteral(" & ");
    else
      text += QStringLiteral("(");
    text += QStringLiteral("not v") + QChar('a' + i % 30 % 26) + QChar('a' + i % 30 / 26);
  }
  return text + QStringLiteral(")");
}

void BM_TablePaint(benchmark::State& state) {
  auto form = NewForm();
  form->SetEditorText(Wide1000());
  form->SelectTab(qd::TTab::Table);
  qd::TDrawGrid* grid = &form->Table();
  grid->SetTopRow(grid->RowCount() / 2);
  for (auto _ : state)
    grid->viewport()->repaint();
  state.SetLabel(std::to_string(form->Document().Names.size()) + " variables");
}

void BM_TreePaint(benchmark::State& state) {
  auto form = NewForm();
  form->SetEditorText(Wide1000());
  form->SelectTab(qd::TTab::Tree);
  for (auto _ : state)
    form->Tree().repaint();
}

// Thirty variables in `terms` terms "(va & !vh)", grouped by fifty: a
// column for each term, negation and chain link, thousands in all.
QString ManySubformulas(int terms) {
  auto name = [](int i) { return QStringLiteral("v") + QChar('a' + i % 26) + QChar('a' + i / 26); };
  QString text = QStringLiteral("(");
  for (int i = 0; i < terms; ++i) {
    if (i)
      text += i % 50 == 0 ? QStringLiteral(") | (") : QStringLiteral(" | ");
    text += QStringLiteral("(") + name(i % 30) + QStringLiteral(" & !") +
            name((i / 30 + i / 900) % 30) + QStringLiteral(")");
  }
  return text + QStringLiteral(")");
}

// Scrolling the table with its subformula columns: each step a page down
// and a few columns across, then a paint of the screen. Only the rows in
// view are computed, a 64-row word of every column at a time.
void BM_SubformulaTableScroll(benchmark::State& state) {
  auto form = NewForm();
  form->SetEditorText(ManySubformulas(static_cast<int>(state.range(0))));
  form->SelectTab(qd::TTab::Table);
  form->Table().SetLook({true, false, false});
  qd::TDrawGrid* grid = &form->Table();
  std::int64_t step = 0;
  for (auto _ : state) {
    ++step;
    grid->SetTopRow(
        static_cast<std::int32_t>(step * 7919 * grid->VisibleRowCount() % (grid->RowCount() - 1)) +
        1);
    grid->SetLeftCol(static_cast<std::int32_t>(step * 37 % grid->ColCount()));
    grid->viewport()->repaint();
  }
  state.SetLabel(std::to_string(form->Document().Names.size()) + " variables, " +
                 std::to_string(grid->ColCount()) + " columns");
}

// One keystroke with the columns shown: the parse, the columns built again
// from the new tree, and the paint.
void BM_SubformulaKeystroke(benchmark::State& state) {
  auto form = NewForm();
  form->SelectTab(qd::TTab::Table);
  form->Table().SetLook({true, false, false});
  const QString text = ManySubformulas(static_cast<int>(state.range(0)));
  bool space = false;
  for (auto _ : state) {
    space = !space;
    form->SetEditorText(space ? text + QStringLiteral(" ") : text);
  }
  state.SetLabel(QString::number(text.size()).toStdString() + " characters, " +
                 std::to_string(form->Table().ColCount()) + " columns");
}

// Thirty variables, "va & vb | vc & ...": the analysis builds a table of 2^30 rows.
QString Thirty() {
  QString text;
  for (int i = 0; i < 30; ++i)
    text += (i ? (i % 3 ? QStringLiteral(" & ") : QStringLiteral(" | ")) : QString()) +
            QStringLiteral("v") + QChar('a' + i % 26) + QChar('a' + i / 26);
  return text;
}

// The analysis of thirty variables runs off the GUI thread; for up to a
// second of it a 10 ms timer ticks. The counter is the longest time between
// two ticks (or the start and the first): how long a key or a paint might
// wait meanwhile.
void BM_AnalysisEventLoopGap(benchmark::State& state) {
  qd::TAnalysisWindow window;
  window.show();
  QApplication::processEvents();
  window.FollowText(Thirty(), true);
  qint64 worst = 0;
  for (auto _ : state) {
    QEventLoop loop;
    QObject::connect(&window, &qd::TAnalysisWindow::ResultShown, &loop, &QEventLoop::quit);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      worst = std::max(worst, clock.elapsed() - last);
      last = clock.elapsed();
    });
    window.AnalyseNow();
    clock.start();
    tick.start(10);
    loop.exec();
    tick.stop();
    if (!window.Busy())
      state.SkipWithError("the analysis ended before the second was over");
    window.CancelButton()->click();
  }
  state.counters["longest_gap_ms"] = static_cast<double>(worst);
}

} // namespace

BENCHMARK(BM_AnalysisEventLoopGap)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedKeystroke)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposedDragStep)->Args({632, 378})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablePaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreePaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubformulaTableScroll)->Arg(1000)->Arg(7000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubformulaKeystroke)->Arg(7000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qd::UseOneHeap();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
