// The window "Анализ формулы": what the analysis says of the editor's formula,
// recomputed off the GUI thread as the formula changes, beside a comparison
// with a second formula.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "ui/QdAnalysisJob.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QToolButton;
class QVBoxLayout;

namespace qd {

class TTokenHighlighter;
class TKarnaughView;

class TAnalysisWindow : public QWidget {
  Q_OBJECT

public:
  explicit TAnalysisWindow(QWidget* parent = nullptr);
  ~TAnalysisWindow() override;

  // Follows the editor: a well-formed text is analysed after a short pause
  // in typing; with an error the last valid formula's results stay, marked.
  void FollowText(const QString& text, bool valid);
  void SetSelectedRow(qint64 row);
  void FocusComparison();
  // Starts on the current texts at once, without the typing pause.
  void AnalyseNow();

  // Pause after the last change before the analysis starts, and the time a
  // job may run before its progress bar shows.
  static constexpr int TypingPauseMs = 250;
  static constexpr int ProgressDelayMs = 300;

  // For tests and the manual's figures.
  QString VerdictText() const;
  QString FormText(const QString& title) const; // the shown text of a section's formula
  QString ComparisonVerdict() const;
  TKarnaughView* KarnaughView() const { return FKarnaugh; }
  QTextEdit* ComparisonEdit() const { return FComparisonEdit; }
  QPushButton* CancelButton() const { return FCancel; }
  QProgressBar* ProgressBar() const { return FProgress; }
  bool Busy() const { return FJobs.Running(); }
  const TAnalysisResult* Result() const { return FResult.get(); }
  // A section's whole box, header included, by its title as first shown.
  QWidget* Section(const QString& title) const;

signals:
  void RowClicked(qint64 row);
  void InsertIntoEditor(const QString& formula);
  void ResultShown();

private:
  struct TFormSection;
  QWidget* AddSection(const QString& title, QWidget* content);
  TFormSection& AddFormSection(const QString& title);
  void Restart();
  void ShowResult(std::shared_ptr<const TAnalysisResult> result);
  void ShowBusy(bool busy);
  void ShowForm(TFormSection& section, const TCappedForm& form, const QString& title,
                const QString& missing);
  QString WholeForm(const TFormSection& section) const;
  void HighlightComparison();
  QString RowLink(std::uint64_t row, const QString& text) const;

  TAnalysisJobs FJobs;
  QTimer FTypingPause, FProgressDelay;
  QString FFormula, FShownFormula;
  bool FFormulaValid = false;
  std::shared_ptr<const TAnalysisResult> FResult;

  QLabel* FHeader = nullptr;
  QLabel* FStale = nullptr;
  QProgressBar* FProgress = nullptr;
  QPushButton* FCancel = nullptr;
  QWidget* FSections = nullptr;
  QVBoxLayout* FSectionLayout = nullptr;
  QLabel* FVerdict = nullptr;
  QLabel* FCount = nullptr;
  QLabel* FExamples = nullptr;
  QLabel* FBeyondTable = nullptr;
  std::vector<std::unique_ptr<TFormSection>> FForms;
  std::vector<std::pair<QString, QWidget*>> FSectionBoxes;
  QTableWidget* FPost = nullptr;
  QWidget* FKarnaughSection = nullptr;
  TKarnaughView* FKarnaugh = nullptr;
  QLabel* FKarnaughNote = nullptr;
  QTextEdit* FComparisonEdit = nullptr;
  TTokenHighlighter* FComparisonHighlighter = nullptr; // owned by the edit
  QString FComparisonText;
  QLabel* FComparisonError = nullptr;
  QLabel* FComparison = nullptr;
};

} // namespace qd
