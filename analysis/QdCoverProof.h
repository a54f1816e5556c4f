// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A proof of minimality that needs no list of primes.
#pragma once

#include "analysis/QdCubeRows.h"
#include "analysis/QdMinimizeLimit.h"

namespace qd {

// Whether every term of the cover holds a lone row: a row to cover, in no
// other term, whose neighbours across the term's literals all lie outside
// upper. Any implicant through such a row lies inside its term, so every
// cover needs one term inside each of them, none shared: the cover has the
// fewest terms, and each of its terms the fewest literals. Cheap: a few rows
// are tried per term, and long covers are not tried at all.
bool ProvedByLoneRows(const TRowSet& upper, const TRowSet& on, const TCubes& cover,
                      const TWorkControl& control);

} // namespace qd
