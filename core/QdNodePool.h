// Storage for tree nodes. A parse builds, and the next one frees, hundreds of
// thousands of small nodes; fixed-size slots recycled through per-thread free
// lists cost a few instructions each, where the general heap costs dozens.
#pragma once

#include <cstddef>

namespace qd {

// Every node class fits one slot; larger objects go to the general heap.
inline constexpr std::size_t NodeSlotSize = 40;

// A slot of NodeSlotSize bytes, aligned for a pointer. Any thread may give it
// back, not only the one that took it.
void* AllocateNodeSlot();
void FreeNodeSlot(void* slot) noexcept;

} // namespace qd
