// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the analysis window's sections for the manual, taken from a
// window of their own that is never put on the screen.
#pragma once

#include <QImage>
#include <QString>

namespace qd {

// The section with the given title (as the window first shows it) once the
// analysis of formula, compared with comparand when that is not empty, has
// arrived: width x height, the section at the top. Null when a formula does
// not parse, the section does not exist or the answer takes longer than
// waitMs.
QImage RenderAnalysisSection(const QString& section, const QString& formula,
                             const QString& comparand, int width, int height, int waitMs = 3000);

} // namespace qd
