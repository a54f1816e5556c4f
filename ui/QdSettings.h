// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the program remembers between runs, under one QSettings scope.
#pragma once

#include "parser/QdParser.h"

namespace qd {

// The notation chosen with Формула → Расширенная запись; classic at first.
TSyntax StoredSyntax();
void StoreSyntax(TSyntax syntax);

} // namespace qd
