// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the command line when asked for, otherwise the window.
#include "analysis/QdReport.h"
#include "ui/QdApplication.h"
#include "ui/QdCommandLine.h"
#include "ui/QdMainWindow.h"

int main(int argc, char* argv[]) {
  qd::UseOneHeap();
  if (qd::IsCommandLine(argc, argv))
    return qd::RunCommandLine(argc, argv);
  qd::TQuendleApplication app(argc, argv);
  qd::TMainWindow window;
  window.show();
  return qd::TQuendleApplication::exec();
}
