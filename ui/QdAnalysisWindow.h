// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Анализ формулы": what the analysis says of the editor's formula,
// recomputed off the GUI thread as the formula changes, beside a comparison
// with a second formula.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/QdReportDocument.h"
#include "parser/QdPrinter.h"
#include "ui/QdAnalysisJob.h"

class QHBoxLayout;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTextEdit;
class QToolButton;
class QVBoxLayout;

namespace qd {

class TAnalysisBases;
class TAnalysisSteps;
class TTokenHighlighter;
class TKarnaughView;
class TQuendleDocument;

class TAnalysisWindow : public QWidget {
  Q_OBJECT

public:
  explicit TAnalysisWindow(QWidget* parent = nullptr);
  ~TAnalysisWindow() override;

  // Follows the editor: a well-formed text, given with the document's tree
  // and names of it, is analysed after a short pause in typing; with no tree
  // (an error) the last valid formula's results stay, marked.
  void Follow(const QString& text, std::shared_ptr<const TExpression> tree, const TNames& names);
  // The document's text, with its parse when valid.
  void FollowDocument(const TQuendleDocument& document);
  // A text alone, parsed here, for callers without a document.
  void FollowText(const QString& text, bool valid);
  void SetSelectedRow(qint64 row);
  // The comparison opened and scrolled into view, its verdict with it, and
  // the cursor in the second formula's field (F3).
  void FocusComparison();
  // The properties: the view back at the top (F2).
  void ShowProperties();
  // Starts on the current texts at once, without the typing pause.
  void AnalyseNow();
  // Shows an analysis made elsewhere, as if it had just arrived.
  void ShowResult(std::shared_ptr<const TAnalysisResult> result);

  // Pause after the last change before the analysis starts, and the time a
  // job may run before its progress bar shows.
  static constexpr int TypingPauseMs = 250;
  static constexpr int ProgressDelayMs = 300;
  // A form longer than this many characters is copied only after a question;
  // past the limit not at all (the command line writes it to a file).
  static constexpr std::uint64_t AskBeforeCopyChars = 100000;
  static constexpr std::uint64_t MaxCopiedChars = std::uint64_t{1} << 24;

  // For tests and the manual's figures.
  QString VerdictText() const;
  QString FormText(const QString& title) const; // the shown text of a section's formula
  QString ComparisonVerdict() const;
  QString VectorText() const;
  TKarnaughView* KarnaughView() const { return FKarnaugh; }
  QTextEdit* ComparisonEdit() const { return FComparisonEdit; }
  QPushButton* CancelButton() const { return FCancel; }
  QProgressBar* ProgressBar() const { return FProgress; }
  bool Busy() const { return FJobs.Running(); }
  // A change waits for the typing pause or its analysis runs.
  bool Pending() const { return FTypingPause.isActive() || FJobs.Running(); }
  QScrollArea* ScrollArea() const { return FScroll; }
  const TAnalysisResult* Result() const { return FResult.get(); }
  // A worker, current or stopped, has not yet returned and freed its memory.
  bool Working() const { return FJobs.Working(); }
  // A section's whole box, header included, by its title as first shown.
  QWidget* Section(const QString& title) const;
  // The notation the formulas are shown and copied in; the editor always
  // gets ASCII.
  void SetNotation(TNotation notation);
  TNotation Notation() const { return FNotation; }
  QComboBox* NotationChoice() const { return FNotationChoice; }
  // The report of the result shown, as a document; empty while there is none.
  std::optional<QString> ReportDocumentText(TReportFormat format) const;
  // Writes it in the format the file's suffix names; the error, or empty.
  QString SaveReportTo(const QString& path) const;
  QPushButton* SaveReportButton() const { return FSaveReport; }

signals:
  // A row chosen here; -1 (Esc) clears the main window's selection.
  void RowClicked(qint64 row);
  void InsertIntoEditor(const QString& formula);
  void ResultShown();

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct TFormSection;
  QWidget* AddSection(const QString& title, QWidget* content);
  TFormSection& AddFormSection(const QString& title);
  QWidget* BuildClassification();
  QHBoxLayout* BuildVectorRow();
  QWidget* BuildPost();
  QWidget* BuildKarnaugh();
  QWidget* BuildComparison();
  void AddShortcuts();
  void Escape();
  void PlaceBesideOwner();
  void Restart();
  QWidget* ViewAnchor() const;
  void Settle();
  void KeepView();
  void RevealComparison();
  void FillSections(const TAnalysisResult& result);
  void ShowTableResult(const TAnalysisResult& result);
  void ShowVector(const TTruthVector* function);
  void ShowComparison(const TAnalysisResult& result);
  void ShowBusy(bool busy);
  void ShowForm(TFormSection& section, const TCappedForm& form, const QString& title,
                const QString& missing);
  bool HasTable() const;
  TTruthVector AnalysedTable() const;
  QToolButton* CopyAsButton(TFormSection& section);
  QString Printed(const QString& formula, TNotation notation) const;
  QString WholeForm(const TFormSection& section) const;
  std::uint64_t WholeFormLength(const TFormSection& section) const;
  std::optional<QString> AskedWholeForm(const TFormSection& section, const QString& action);
  void HighlightComparison();
  QString RowLink(std::uint64_t row, const QString& text) const;
  void ChooseRow(qint64 row);
  void SaveReport();

  TAnalysisJobs FJobs;
  QTimer FTypingPause, FProgressDelay;
  QTimer FRevealComparison, FKeepView; // once the sections are laid out
  QPointer<QWidget> FAnchor;
  int FAnchorOffset = 0;
  TParsedFormula FFormula; // the last valid formula followed
  QString FShownFormula;
  std::shared_ptr<const TAnalysisResult> FResult;

  qint64 FSelectedRow = -1;
  bool FPlaced = false;
  TSyntax FSyntax = TSyntax::Classic; // the editor's
  TNotation FNotation = TNotation::Ascii;
  QComboBox* FNotationChoice = nullptr;

  QLabel* FHeader = nullptr;
  QLabel* FStale = nullptr;
  QProgressBar* FProgress = nullptr;
  QPushButton* FCancel = nullptr;
  QScrollArea* FScroll = nullptr;
  QWidget* FSections = nullptr;
  QVBoxLayout* FSectionLayout = nullptr;
  QLabel* FVerdict = nullptr;
  QLabel* FCount = nullptr;
  QLabel* FExamples = nullptr;
  QLabel* FBeyondTable = nullptr;
  QLabel* FVector = nullptr; // "f = (0110 1001), номер 105"
  QPushButton* FCopyVector = nullptr;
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
  QWidget* FComparisonSection = nullptr;
  TAnalysisSteps* FSteps = nullptr;
  QPushButton* FSaveReport = nullptr;
  TAnalysisBases* FBases = nullptr;
};

} // namespace qd
