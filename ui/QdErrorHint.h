// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hints for the common mistakes in a formula, shown after the parser's
// message in the status line.
#pragma once

#include <QString>

#include "parser/QdParser.h"

namespace qd {

// A short hint for a common mistake at the error's place in text (an index
// of its UTF-16 units), or an empty text. In the classic notation, what the
// extended notation would take gets a hint to switch it on.
QString ErrorHint(const QString& text, qsizetype errorIndex, TSyntax syntax = TSyntax::Classic);

} // namespace qd
