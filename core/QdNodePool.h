// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Storage for tree nodes. A parse builds, and the next one frees, hundreds of
// thousands of small nodes; fixed-size slots recycled through per-thread free
// lists cost a few instructions each, where the general heap costs dozens.
#pragma once

#include <cstddef>

namespace qd {

// Leaves and negations take the small slots, binary operators the large ones,
// which a binary node fills exactly; larger objects go to the general heap.
inline constexpr std::size_t SmallNodeSlotSize = 24;
inline constexpr std::size_t NodeSlotSize = 32;

// A slot of the smallest size that holds size bytes (at most NodeSlotSize),
// aligned for a pointer. Any thread may give it back, with the same size, not
// only the one that took it.
void* AllocateNodeSlot(std::size_t size);
void FreeNodeSlot(void* slot, std::size_t size) noexcept;

} // namespace qd
