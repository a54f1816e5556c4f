// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// For the loops that count bits over a whole table or matrix: the baseline
// x86-64 target has no popcnt instruction and calls a library routine for
// every word (a fifth of a 30-variable analysis), so such a loop is also
// compiled for processors with one, and the loader picks the clone.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QD_POPCNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define QD_POPCNT_CLONES
#endif
