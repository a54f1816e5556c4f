// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Функция по значениям": a function typed as a vector, row
// numbers or its number, shown at once in a table and a Karnaugh map with
// its undefined rows marked; its СДНФ, minimal ДНФ and КНФ (which choose
// the undefined rows freely) and Zhegalkin polynomial, computed off the GUI
// thread, each put into the editor by a button.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "analysis/QdFunctionValues.h"
#include "ui/QdAnalysisJob.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace qd {

class TKarnaughView;

class TFunctionDialog : public QWidget {
  Q_OBJECT

public:
  // The dialog's own limit: larger functions go through the command line.
  static constexpr std::int32_t MaxVariables = 12;
  // Rows the table lists at most.
  static constexpr int MaxTableRows = 1024;

  enum TForm { fmSdnf, fmMinDnf, fmMinCnf, fmZhegalkin };

  explicit TFunctionDialog(QWidget* parent = nullptr);
  // The editor's notation: names x1…xn and custom indexed names need the
  // extended one.
  void SetSyntax(TSyntax syntax);

  // For tests.
  QLineEdit* Input() const { return FInput; }
  QSpinBox* VariableCount() const { return FCount; }
  QComboBox* NameStyle() const { return FNameStyle; }
  QLineEdit* CustomNames() const { return FCustomNames; }
  QString Message() const;
  QTableWidget* Table() const { return FTable; }
  TKarnaughView* Karnaugh() const { return FKarnaugh; }
  QString FormText(TForm form) const;
  QPushButton* InsertButton(TForm form) const { return FForms[form].Insert; }
  bool Pending() const { return FJobs.Running(); }
  // The function read, while the text is valid.
  const TPartialFunction* Function() const { return FFunction.get(); }

signals:
  void InsertIntoEditor(const QString& formula);
  void ResultShown();

private:
  struct TFormRow {
    QLabel* Text = nullptr;
    QPushButton* Insert = nullptr;
  };
  QWidget* BuildInput();
  QWidget* BuildForms();
  void ApplySyntax();
  void Reread();
  std::optional<TNames> ChosenNames(std::optional<std::int32_t>& n);
  void ShowError(const std::string& where, const std::string& message, std::int32_t start,
                 std::int32_t end);
  void ShowFunction();
  void ShowTable();
  void ShowResult(const TAnalysisResult& result);
  void ClearForms(const QString& text);
  QString WholeForm(TForm form) const;

  QLineEdit* FInput = nullptr;
  QSpinBox* FCount = nullptr;
  QComboBox* FNameStyle = nullptr;
  QLineEdit* FCustomNames = nullptr;
  QLabel* FMessage = nullptr;
  QTableWidget* FTable = nullptr;
  QLabel* FTableNote = nullptr;
  TKarnaughView* FKarnaugh = nullptr;
  std::array<TFormRow, 4> FForms;

  TAnalysisJobs FJobs;
  std::shared_ptr<const TPartialFunction> FFunction;
  TNames FNames;
  TSyntax FSyntax = TSyntax::Classic;
  std::shared_ptr<const TAnalysisResult> FResult;
};

} // namespace qd
