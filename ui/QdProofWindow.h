// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Доказательство равносильности": numbered lines, one formula
// each, highlighted as the main editor is. Every edit parses its line; the
// proof is then checked off the GUI thread (a newer edit stops an older
// check, and steps whose lines did not change keep their verdicts), and each
// step's verdict is shown under its second line, a wrong one with the row
// where the two differ as a link to the main window's table.
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <list>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "analysis/QdProofCheck.h"
#include "parser/QdParser.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace qd {

class TExpressionEditor;
class TTokenHighlighter;

class TProofWindow : public QWidget {
  Q_OBJECT

public:
  explicit TProofWindow(QWidget* parent = nullptr);
  ~TProofWindow() override;

  // The proof as lines of text (a "#" starts a comment; blank lines are skipped).
  void SetLines(const QStringList& lines);
  QStringList Lines() const;
  void SetGoal(const QString& goal);
  QString Goal() const;
  // The plain file: the goal comment, then the lines.
  QString ProofText() const;
  void SetProofText(const QString& text);
  QString LatexText() const;
  QString HtmlText() const;
  // The editor's notation, in which the lines and the goal are read; a
  // change reads and checks them again.
  void SetSyntax(TSyntax syntax);

  // For tests: the check shown (empty before the first), its state, and
  // what the window says at a line (1-based, as numbered: the step into it
  // and its error) and of the goal.
  const TProofCheck* Check() const { return FCheck.get(); }
  bool Pending() const { return FPause.isActive() || FRunning; }
  QString NoteText(int row) const;
  QString GoalText() const;
  QString HintText() const;
  TExpressionEditor* Editor(int row) const;
  void ChooseCounterexample(int step); // as a click on the step's link
  void ShowHint();
  void AddHintedLine();

signals:
  // The assignment of a wrong step's counterexample, to select in the main window.
  void AssignmentChosen(const qd::TNames& names, const std::vector<bool>& values);
  void Checked();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct TRow;
  struct TJob {
    std::atomic<bool> Stop{false};
    std::atomic<bool> Done{false};
    std::jthread Thread;
  };
  QWidget* BuildToolbar();
  QWidget* BuildGoal();
  TRow& InsertRow(int at, const QString& text);
  void RemoveRow(int at);
  void DropRow(TRow& row);
  void RowEdited(TRow& row);
  void Renumber();
  void StartCheck();
  void ShowCheck(std::shared_ptr<const TProofCheck> check, std::uint64_t generation);
  void ShowStep(TRow& row, const TProofStep& step);
  void SetStep(TRow& row, const QString& html);
  std::vector<TProofLine> ParsedLines() const;
  std::vector<TRow*> FormulaRows() const;
  TProofGoal ParsedGoal() const;
  int RowIndex(QObject* editor) const;
  void Open();
  void Save();
  void Copy();
  void Export(const QString& filter, const QString& suffix, const QString& text);

  std::vector<std::unique_ptr<TRow>> FRows;
  QScrollArea* FScroll = nullptr;
  QWidget* FRowsBox = nullptr;
  QVBoxLayout* FRowsLayout = nullptr;
  QComboBox* FGoal = nullptr;
  QLabel* FGoalVerdict = nullptr;
  QLabel* FHint = nullptr;
  QLabel* FSummary = nullptr;
  std::optional<std::string> FHinted;
  QTimer FPause;
  TSyntax FSyntax = TSyntax::Classic;
  std::shared_ptr<const TProofCheck> FCheck;
  std::list<std::unique_ptr<TJob>> FJobs;
  std::uint64_t FGeneration = 0;
  bool FRunning = false;
};

} // namespace qd
