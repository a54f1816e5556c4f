// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small pieces of the program's Russian texts.
#pragma once

#include <QString>
#include <cstdint>

#include "analysis/QdNumerals.h"

namespace qd {

// "1 строка", "3 строки", "5 строк": the count with the form of the word
// Russian takes after it.
// The digits are not grouped: the main window's messages quote counts whole.
inline QString CountOf(std::uint64_t count, const char* one, const char* few, const char* many) {
  return QString::number(count) + QChar(u' ') + QString::fromUtf8(WordAfter(count, one, few, many));
}

// Text as one word for a POSIX shell: in single quotes, each quote inside
// closed, escaped and reopened, so nothing in it is expanded.
inline QString ShellWord(const QString& text) {
  QString quoted = text;
  quoted.replace(QChar(u'\''), QStringLiteral("'\\''"));
  return QChar(u'\'') + quoted + QChar(u'\'');
}

} // namespace qd
