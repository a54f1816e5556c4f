// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdSettings.h"

#include <QSettings>

namespace qd {

namespace {

// Named here rather than by the application's name, which the command line
// and the window set differently.
QSettings Settings() { return QSettings(QStringLiteral("quendle"), QStringLiteral("quendle")); }

const QString ExtendedKey = QStringLiteral("notation/extended");
const QString OutputKey = QStringLiteral("notation/output");

} // namespace

TSyntax StoredSyntax() {
  return Settings().value(ExtendedKey, false).toBool() ? TSyntax::Extended : TSyntax::Classic;
}

void StoreSyntax(TSyntax syntax) { Settings().setValue(ExtendedKey, syntax == TSyntax::Extended); }

TNotation StoredNotation() {
  // A value written by another version, or by hand, falls back to ASCII.
  return NotationByName(Settings().value(OutputKey).toString().toStdString())
      .value_or(TNotation::Ascii);
}

void StoreNotation(TNotation notation) {
  static constexpr const char* Names[] = {"ascii", "unicode", "latex"};
  Settings().setValue(OutputKey, QString::fromLatin1(Names[static_cast<int>(notation)]));
}

} // namespace qd
