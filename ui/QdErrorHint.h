// Hints for the common mistakes behind a parse error.
#pragma once

#include <QString>

namespace qd {

// A short hint for a common mistake at the error's place in text (0-based
// character index), or an empty text.
QString ErrorHint(const QString& text, qsizetype errorIndex);

} // namespace qd
