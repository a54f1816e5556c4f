// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How long a form's whole text is, in characters, counted without writing it:
// a СКНФ of millions of clauses is asked about before it is copied.
#pragma once

#include <cstdint>

#include "analysis/QdCube.h"
#include "analysis/QdTruthVector.h"

namespace qd {

// Characters (code points) of SdnfText (value true) or SknfText (false) of f
// with every term; 0 when the form does not exist.
std::uint64_t PerfectFormLength(const TTruthVector& f, const TNames& names, bool value);

// Characters of DnfText and CnfText of the cubes.
std::uint64_t DnfLength(const TCubes& terms, const TNames& names);
std::uint64_t CnfLength(const TCubes& clauses, const TNames& names);

// Characters of ZhegalkinText of the coefficients with every monomial.
std::uint64_t ZhegalkinLength(const TTruthVector& coefficients, const TNames& names);

} // namespace qd
