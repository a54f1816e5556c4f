// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's part in functions by their values and systems of functions.
#include <QPushButton>

#include "ui/QdFunctionDialog.h"
#include "ui/QdMainWindow.h"
#include "ui/QdSystemWindow.h"

namespace qd {

void TMainWindow::ShowFunctionDialog() {
  if (FFunctionDialog == nullptr) {
    FFunctionDialog = new TFunctionDialog(this);
    connect(FFunctionDialog, &TFunctionDialog::InsertIntoEditor, this,
            &TMainWindow::ReplaceEditorText);
  }
  FFunctionDialog->SetSyntax(FDocument->Syntax());
  FFunctionDialog->show();
  FFunctionDialog->raise();
  FFunctionDialog->activateWindow();
}

void TMainWindow::ShowSystem() {
  if (FSystem == nullptr) {
    FSystem = new TSystemWindow(this);
    connect(FSystem->FromEditorButton(), &QPushButton::clicked, this,
            [this] { FSystem->AddFunction(FDocument->Text()); });
  }
  FSystem->SetSyntax(FDocument->Syntax());
  FSystem->show();
  FSystem->raise();
  FSystem->activateWindow();
}

} // namespace qd
