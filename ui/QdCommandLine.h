// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: the truth table, the analysis and the
// comparison of formulas, printed without starting the window system, and
// the views' pictures, drawn off screen.
#pragma once

namespace qd {

// True when the arguments ask for the command line rather than the window:
// any argument starting with "--" (Qt's own window options take one dash).
bool IsCommandLine(int argc, char* argv[]);

// Runs it and returns the exit code: 0 done (equivalent, a proof right), 1 not
// equivalent (a proof step wrong),
// 2 a parse error or bad usage, 3 output (or a picture file) that could not be written.
int RunCommandLine(int argc, char* argv[]);

} // namespace qd
