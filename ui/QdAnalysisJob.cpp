// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdAnalysisJob.h"

#include <QMetaObject>
#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <utility>

#include "analysis/QdProgress.h"
#include "parser/QdParser.h"

namespace qd {

namespace {

std::optional<TParsedFormula> ParseText(const QString& text, TSyntax syntax) {
  TParseResult parsed = ParseExpression(text.toStdString(), TWithEcho::Yes, syntax);
  if (!parsed.Ok)
    return std::nullopt;
  return TParsedFormula{text, std::move(parsed.Names), std::move(parsed.Tree)};
}

// The whole analysis of one request; empty when stopped.
std::shared_ptr<TAnalysisResult> Compute(const TParsedFormula& formula, const QString& comparand,
                                         const TWorkControl& control) {
  auto result = std::make_shared<TAnalysisResult>();
  result->Formula = formula.Text;
  result->Tree = formula.Tree;
  if (!formula.Tree)
    return result;
  auto second = comparand.trimmed().isEmpty() ? std::nullopt : ParseText(comparand, formula.Syntax);
  // A comparison by table evaluates two formulas over the rows, about a
  // sixth of what the analysis does.
  TPhasedProgress progress(control, {6, second ? 1.0 : 0.0});
  result->Names = formula.Names;
  TReportOptions options;
  options.MaxTerms = 200;
  options.Control = progress.Part(0);
  result->Report = Analyze(*formula.Tree, formula.Names, options);
  if (!result->Report)
    return nullptr;
  if (formula.Names.size() <= static_cast<std::size_t>(TAnalysisResult::KeptTableVariables))
    result->Function = result->Report->Function;
  result->Report->Function.reset();
  result->MinDnfTerms = result->Report->MinDnfTerms;
  progress.Finish(0);
  if (second) {
    result->Comparand = comparand;
    result->Comparison =
        Compare(*formula.Tree, formula.Names, *second->Tree, second->Names, progress.Part(1));
    if (!result->Comparison)
      return nullptr;
  }
  return control.Stopped() ? nullptr : result;
}

std::shared_ptr<TAnalysisResult> ComputeValues(const QString& text, const TNames& names,
                                               const TPartialFunction& values,
                                               const TWorkControl& control) {
  auto result = std::make_shared<TAnalysisResult>();
  result->Formula = text;
  result->Names = names;
  TReportOptions options;
  options.MaxTerms = 200;
  options.Control = control;
  result->Report = AnalyzeValues(values, names, options);
  if (!result->Report)
    return nullptr;
  result->Function = result->Report->Function;
  result->MinDnfTerms = result->Report->MinDnfTerms;
  return result;
}

} // namespace

TAnalysisJobs::TAnalysisJobs(QObject* parent) : QObject(parent) {
  qRegisterMetaType<std::shared_ptr<const qd::TAnalysisResult>>();
}

TAnalysisJobs::~TAnalysisJobs() {
  for (auto& job : FJobs)
    job->Stop = true;
  FJobs.clear(); // each jthread joins; a stopped analysis ends within milliseconds
}

void TAnalysisJobs::Start(TParsedFormula formula, const QString& comparand) {
  Launch([formula = std::move(formula), comparand](const TWorkControl& control) {
    return Compute(formula, comparand, control);
  });
}

void TAnalysisJobs::StartValues(const QString& text, TNames names,
                                std::shared_ptr<const TPartialFunction> values) {
  Launch([text, names = std::move(names), values = std::move(values)](const TWorkControl& control) {
    return ComputeValues(text, names, *values, control);
  });
}

void TAnalysisJobs::Launch(TCompute compute) {
  for (auto& job : FJobs)
    job->Stop = true;
  Reap();
  auto job = std::make_unique<TJob>();
  const std::uint64_t generation = ++FGeneration;
  TJob* raw = job.get();
  FRunning = true;
  job->Thread = std::jthread([this, raw, generation, compute = std::move(compute)] {
    // Below the window's own thread, so that typing never waits for the
    // analysis; the threads the analysis starts inherit this (Linux keeps a
    // nice value per thread).
    setpriority(PRIO_PROCESS, 0, 10);
    TWorkControl control{&raw->Stop, [this, generation](double fraction) {
                           QMetaObject::invokeMethod(this, [this, generation, fraction] {
                             if (generation == FGeneration)
                               emit Progress(fraction);
                           });
                         }};
    std::shared_ptr<const TAnalysisResult> result = compute(control);
    raw->Done = true;
    QMetaObject::invokeMethod(this, [this, generation, result] {
      Reap();
#if defined(__GLIBC__)
      // What a worker freed stays with its thread's arena: after a large
      // analysis tens of MB, more when the threads were scheduled unevenly.
      malloc_trim(0);
#endif
      if (generation != FGeneration)
        return;
      FRunning = false;
      if (result)
        emit Finished(result);
      else
        emit Cancelled();
    });
  });
  FJobs.push_back(std::move(job));
}

bool TAnalysisJobs::Working() const {
  return std::any_of(FJobs.begin(), FJobs.end(),
                     [](const std::unique_ptr<TJob>& job) { return !job->Done.load(); });
}

void TAnalysisJobs::Cancel() {
  if (!FRunning)
    return;
  for (auto& job : FJobs)
    job->Stop = true;
  ++FGeneration; // whatever the stopped job posts is now stale
  FRunning = false;
  emit Cancelled();
}

// Joins the jobs whose threads are done, never waiting on a running one.
void TAnalysisJobs::Reap() {
  FJobs.remove_if([](const std::unique_ptr<TJob>& job) { return job->Done.load(); });
}

} // namespace qd
