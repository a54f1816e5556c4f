// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's work, run off the GUI thread: one job at a time, a
// newer request stopping the older one, progress and results posted back.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <thread>

#include "analysis/QdEquivalence.h"
#include "analysis/QdReport.h"
#include "parser/QdParser.h"

namespace qd {

// A formula as parsed: its text, its names and its tree, shared with the
// document that parsed it.
struct TParsedFormula {
  QString Text;
  TNames Names;
  std::shared_ptr<const TExpression> Tree;
  TSyntax Syntax = TSyntax::Classic; // the second formula is read in it too
};

struct TAnalysisResult {
  QString Formula;
  TNames Names;
  std::shared_ptr<const TExpression> Tree; // the very tree analysed; empty when there was none
  std::optional<TAnalysisReport> Report;
  // From the report, for the Karnaugh map and for copying long forms whole;
  // empty past KeptTableVariables, whose table is computed again from the
  // tree when a whole form is asked for: the window holds no table of
  // hundreds of MB while it shows a result or a newer analysis runs.
  std::shared_ptr<const TTruthVector> Function;
  static constexpr std::int32_t KeptTableVariables = 24; // 2 MB
  TCubes MinDnfTerms;
  QString Comparand; // the second formula, when it parsed
  std::optional<TComparison> Comparison;
};

class TAnalysisJobs : public QObject {
  Q_OBJECT

public:
  explicit TAnalysisJobs(QObject* parent = nullptr);
  ~TAnalysisJobs() override;

  // Stops whatever runs and starts on formula, parsed already, and on the
  // text comparand, parsed by the job; comparand may be empty.
  void Start(TParsedFormula formula, const QString& comparand);
  // The same for a function given by its values, written as text.
  void StartValues(const QString& text, TNames names,
                   std::shared_ptr<const TPartialFunction> values);
  void Cancel();
  bool Running() const { return FRunning; }
  // Whether a worker, the current one or one stopped, has not yet returned;
  // a returned worker has freed its memory.
  bool Working() const;

signals:
  void Progress(double fraction);
  void Finished(std::shared_ptr<const qd::TAnalysisResult> result);
  void Cancelled();

private:
  struct TJob {
    std::atomic<bool> Stop{false};
    std::atomic<bool> Done{false};
    std::jthread Thread;
  };
  void Reap();
  using TCompute =
      std::function<std::shared_ptr<const TAnalysisResult>(const TWorkControl& control)>;
  void Launch(TCompute compute);

  std::list<std::unique_ptr<TJob>> FJobs; // the last one is current
  std::uint64_t FGeneration = 0;
  bool FRunning = false;
};

} // namespace qd
