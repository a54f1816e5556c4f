// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// For the loops that count bits over a whole table or matrix: the baseline
// x86-64 target has no popcnt instruction and calls a library routine for
// every word (a fifth of a 30-variable analysis), so such a loop is also
// compiled for processors with one, and the loader picks the clone.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QD_POPCNT_CLONES __attribute__((target_clones("popcnt", "default")))
// The same for loops that also gain from 256-bit registers.
#define QD_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "popcnt", "default")))
#else
#define QD_POPCNT_CLONES
#define QD_VECTOR_CLONES
#endif
