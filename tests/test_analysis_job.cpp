// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's worker: stopped, by "Отменить" or by a newer request,
// a worker returns without a result, and so ends its thread and frees its
// memory, whichever phase it was in.
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "parser/QdParser.h"
#include "ui/QdAnalysisJob.h"

namespace qd {
namespace {

// Thirty variables in ten ands of three, one negated in each so that the
// function is not monotone (whose forms come in one walk): its table takes a
// second, the rest of the analysis tens of seconds, most of it on the
// minimal КНФ.
QString Thirty() {
  QString text;
  for (int i = 0; i < 30; ++i)
    text += QString(i == 0  ? ""
                    : i % 3 ? " & "
                            : " | ") +
            (i % 3 == 2 ? "!v" : "v") + QChar('a' + i % 26) + QChar('a' + i / 26);
  return text;
}

struct TStopCase {
  const char* Name;
  double At; // the progress at which it stops
  std::function<void(TAnalysisJobs&)> Stop;
  bool Finishes; // with the newer request's result
};

void PrintTo(const TStopCase& c, std::ostream* os) { *os << c.Name; }

// The formula as the document hands it over: text, names and parsed tree.
TParsedFormula Parsed(const QString& text) {
  TParseResult parsed = ParseExpression(text.toStdString());
  return {text, std::move(parsed.Names), std::move(parsed.Tree)};
}

void Cancel(TAnalysisJobs& jobs) { jobs.Cancel(); }
void StartSmall(TAnalysisJobs& jobs) { jobs.Start(Parsed(QStringLiteral("a & b")), {}); }

class AnalysisJobStop : public testing::TestWithParam<TStopCase> {};

// Stopped past its table, in the Zhegalkin polynomial, the minimal ДНФ and
// the minimal КНФ, where the work once went on for up to half a minute after
// the stop. Waiting for the workers to return allows far more than the few
// milliseconds a stopped worker takes.
TEST_P(AnalysisJobStop, WorkerReturnsWithoutAResult) {
  TAnalysisJobs jobs;
  QSignalSpy finished(&jobs, &TAnalysisJobs::Finished);
  QSignalSpy cancelled(&jobs, &TAnalysisJobs::Cancelled);
  double progress = 0;
  QObject::connect(&jobs, &TAnalysisJobs::Progress, [&](double fraction) { progress = fraction; });
  jobs.Start(Parsed(Thirty()), {});
  ASSERT_TRUE(QTest::qWaitFor([&] { return progress >= GetParam().At; }, 120000));
  GetParam().Stop(jobs);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !jobs.Working(); }, 10000));
  EXPECT_FALSE(jobs.Running());
  if (GetParam().Finishes) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.empty(); }, 10000));
    ASSERT_EQ(finished.size(), 1);
    const auto result = finished.front().at(0).value<std::shared_ptr<const TAnalysisResult>>();
    EXPECT_EQ(result->Formula, QStringLiteral("a & b"));
  } else {
    QCoreApplication::processEvents(); // what the stopped worker posted
    EXPECT_EQ(finished.size(), 0);
    EXPECT_EQ(cancelled.size(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stops, AnalysisJobStop,
    testing::Values(TStopCase{"CancelledInPolynomial", 0.15, Cancel, false},
                    TStopCase{"CancelledInMinimalDnf", 0.6, Cancel, false},
                    TStopCase{"NewerRequestInMinimalCnf", 0.85, StartSmall, true}),
    [](const testing::TestParamInfo<TStopCase>& info) { return info.param.Name; });

} // namespace
} // namespace qd
