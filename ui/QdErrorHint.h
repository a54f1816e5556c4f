// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hints for the common mistakes in a formula, shown after the parser's
// message in the status line.
#pragma once

#include <QString>

namespace qd {

// A short hint for a common mistake at the error's place in text (an index
// of its UTF-16 units), or an empty text.
QString ErrorHint(const QString& text, qsizetype errorIndex);

} // namespace qd
