// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: an error escaping an event handler is shown in the
// standard error box and the program goes on.
#pragma once

#include <QApplication>

namespace qd {

extern const QString ApplicationTitle;

class TQuendleApplication : public QApplication {
public:
  TQuendleApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  // Shows message in the standard error box; used by notify and by handlers
  // that meet a platform failure.
  static void ShowError(const QString& message);
};

// Registers the embedded fonts; returns the window font (Tahoma, 11 pixels).
QFont LoadEmbeddedFonts();

} // namespace qd
