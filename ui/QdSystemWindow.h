// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Полнота системы": a list of functions, each a formula or a
// vector, edited in place; their Post table with the witness of each ✗ on
// hover; the verdict and, for a complete system, all its bases.
#pragma once

#include <QWidget>

#include "analysis/QdCompleteness.h"
#include "parser/QdParser.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace qd {

class TSystemWindow : public QWidget {
  Q_OBJECT

public:
  explicit TSystemWindow(QWidget* parent = nullptr);

  // Appends a function and checks the system again.
  void AddFunction(const QString& text);
  // A new empty row, its text being edited.
  void AddRow();
  void RemoveCurrentRow();
  // The editor's notation, in which the formulas are read; a change checks
  // the system again.
  void SetSyntax(TSyntax syntax);

  // For tests.
  QTableWidget* Table() const { return FTable; }
  QString VerdictText() const;
  QString BasesText() const;
  QPushButton* FromEditorButton() const { return FFromEditor; }

private:
  void Check();
  void ShowClasses(int row, const std::array<TPostMembership, 5>& classes);
  void ClearClasses(int row, const QString& why);
  void NumberRows();

  QTableWidget* FTable = nullptr;
  QPushButton* FAdd = nullptr;
  QPushButton* FRemove = nullptr;
  QPushButton* FFromEditor = nullptr;
  QLabel* FVerdict = nullptr;
  QLabel* FBases = nullptr;
  bool FFilling = false; // the window's own changes to the table are no edits
  TSyntax FSyntax = TSyntax::Classic;
};

} // namespace qd
