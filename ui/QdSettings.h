// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the program remembers between runs, under one QSettings scope.
#pragma once

#include "parser/QdParser.h"
#include "parser/QdPrinter.h"

namespace qd {

// The notation chosen with Формула → Расширенная запись; classic at first.
TSyntax StoredSyntax();
void StoreSyntax(TSyntax syntax);

// The notation the analysis window writes formulas in; ASCII at first.
TNotation StoredNotation();
void StoreNotation(TNotation notation);

} // namespace qd
