// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/QdNodePool.h"

#include <atomic>
#include <iterator>
#include <mutex>
#include <new>

#include "core/QdCore.h"

namespace qd {
namespace {

// A free slot links to the next one of its batch; the first slot of a batch
// in the shared store also links to the next batch.
struct TSlot {
  TSlot* Next;
  TSlot* NextBatch;
  std::size_t BatchCount;
};

// Each size class keeps its own lists: leaves in small slots, the rest in large.
constexpr std::size_t SlotSizes[] = {SmallNodeSlotSize, NodeSlotSize};
constexpr std::size_t Classes = std::size(SlotSizes);
static_assert(SmallNodeSlotSize % alignof(TSlot) == 0 && SmallNodeSlotSize >= sizeof(TSlot) &&
              NodeSlotSize % alignof(TSlot) == 0);

constexpr std::size_t ClassOf(std::size_t size) { return size > SmallNodeSlotSize ? 1 : 0; }

// Slots travel between a thread and the shared store in lists of this many,
// so the lock is taken once per batch, not once per node.
constexpr std::size_t BatchSlots = 1024;
constexpr std::size_t BlockSlots = 16 * BatchSlots;

// The pool is one region of memory, taken when first needed and never handed
// back, so a slot stays valid whichever thread frees it, and every slot, free
// or not, stays reachable: the leak checker sees memory kept for reuse, not
// memory lost. Once the region is used up, nodes come from the general heap,
// so the memory of a huge tree still goes back when it is freed.
constexpr std::size_t RegionBytes = std::size_t{8} << 20;
constinit std::atomic<char*> Region{nullptr};

bool InRegion(const void* slot) {
  const char* const region = Region.load(std::memory_order_acquire);
  return region != nullptr && static_cast<const char*>(slot) >= region &&
         static_cast<const char*>(slot) < region + RegionBytes;
}

struct TSharedStore {
  std::mutex Mutex;
  char* Unused = nullptr; // the start of the region's part not yet carved
  TSlot* Batches[Classes] = {};
};

TSharedStore& Shared() {
  static auto* const store = new TSharedStore; // outlives every thread's last free
  return *store;
}

// Free holds up to BatchSlots slots; Spare is empty or one full batch, so a
// thread that alternates between building and freeing a tree seldom locks.
struct TThreadCache {
  TSlot* Free = nullptr;
  std::size_t FreeCount = 0;
  TSlot* Spare = nullptr;
};
thread_local constinit TThreadCache Caches[Classes];

// Runs under the store's lock.
void PushBatch(TSharedStore& shared, std::size_t cls, TSlot* head, std::size_t count) {
  head->NextBatch = shared.Batches[cls];
  head->BatchCount = count;
  shared.Batches[cls] = head;
}

void GiveBack(std::size_t cls, TSlot* head, std::size_t count) noexcept {
  if (head == nullptr)
    return;
  TSharedStore& shared = Shared();
  const std::lock_guard lock(shared.Mutex);
  PushBatch(shared, cls, head, count);
}

// A finished thread's free slots go back to the shared store.
struct TCacheReturn {
  bool Armed = false;
  ~TCacheReturn() {
    for (std::size_t cls = 0; cls < Classes; ++cls) {
      GiveBack(cls, Caches[cls].Free, Caches[cls].FreeCount);
      GiveBack(cls, Caches[cls].Spare, BatchSlots);
      Caches[cls] = {};
    }
  }
};
thread_local TCacheReturn CacheReturn;

// Links a new block's slots into batches: the first for the caller, the rest
// for the shared store; none when the region is used up. Runs under the
// store's lock.
TSlot* CarveBlock(TSharedStore& shared, std::size_t cls) {
  if (Region.load(std::memory_order_relaxed) == nullptr) {
    shared.Unused = static_cast<char*>(::operator new(RegionBytes));
    Region.store(shared.Unused, std::memory_order_release);
  }
  const std::size_t size = SlotSizes[cls];
  char* const block = shared.Unused;
  if (static_cast<std::size_t>(Region.load(std::memory_order_relaxed) + RegionBytes - block) <
      BlockSlots * size)
    return nullptr;
  shared.Unused += BlockSlots * size;
  TSlot* first = nullptr;
  for (std::size_t b = 0; b < BlockSlots / BatchSlots; ++b) {
    char* const begin = block + b * BatchSlots * size;
    TSlot* next = nullptr;
    for (std::size_t i = BatchSlots; i-- > 0;) {
      auto* const slot = reinterpret_cast<TSlot*>(begin + i * size);
      slot->Next = next;
      next = slot;
    }
    if (b == 0)
      first = next;
    else
      PushBatch(shared, cls, next, BatchSlots);
  }
  return first;
}

// Whether the cache has slots again.
bool Refill(TThreadCache& cache, std::size_t cls) {
  CacheReturn.Armed = true;
  if (cache.Spare != nullptr) {
    cache.Free = cache.Spare;
    cache.FreeCount = BatchSlots;
    cache.Spare = nullptr;
    return true;
  }
  TSharedStore& shared = Shared();
  const std::lock_guard lock(shared.Mutex);
  if (shared.Batches[cls] == nullptr) {
    cache.Free = CarveBlock(shared, cls);
    cache.FreeCount = cache.Free != nullptr ? BatchSlots : 0;
    return cache.Free != nullptr;
  }
  TSlot* const head = shared.Batches[cls];
  shared.Batches[cls] = head->NextBatch;
  cache.Free = head;
  cache.FreeCount = head->BatchCount;
  return true;
}

void Push(TThreadCache& cache, void* slot) noexcept {
  auto* const free = static_cast<TSlot*>(slot);
  free->Next = cache.Free;
  cache.Free = free;
  ++cache.FreeCount;
}

// The slow paths of the two calls below, kept out of line so that the fast
// paths save no registers.
[[gnu::noinline]] void* RefillAndAllocate(TThreadCache& cache, std::size_t cls) {
  if (!Refill(cache, cls))
    return ::operator new(SlotSizes[cls]);
  TSlot* const slot = cache.Free;
  cache.Free = slot->Next;
  --cache.FreeCount;
  return slot;
}

[[gnu::noinline]] void SpillAndFree(TThreadCache& cache, std::size_t cls, void* slot) noexcept {
  CacheReturn.Armed = true;
  GiveBack(cls, cache.Spare, BatchSlots);
  cache.Spare = cache.Free;
  cache.Free = nullptr;
  cache.FreeCount = 0;
  Push(cache, slot);
}

} // namespace

// Under the address sanitizer every node comes from the general heap, so the
// leak checker sees each lost tree and a freed node is caught on use.
void* AllocateNodeSlot(std::size_t size) {
#if defined(QD_ADDRESS_SANITIZER)
  return ::operator new(size);
#endif
  const std::size_t cls = ClassOf(size);
  TThreadCache& cache = Caches[cls];
  TSlot* const slot = cache.Free;
  if (slot == nullptr) [[unlikely]]
    return RefillAndAllocate(cache, cls);
  cache.Free = slot->Next;
  --cache.FreeCount;
  return slot;
}

void FreeNodeSlot(void* slot, std::size_t size) noexcept {
#if defined(QD_ADDRESS_SANITIZER)
  (void)size;
  ::operator delete(slot);
  return;
#endif
  if (!InRegion(slot)) [[unlikely]] {
    ::operator delete(slot);
    return;
  }
  const std::size_t cls = ClassOf(size);
  TThreadCache& cache = Caches[cls];
  if (cache.FreeCount == BatchSlots) [[unlikely]]
    SpillAndFree(cache, cls, slot);
  else
    Push(cache, slot);
}

} // namespace qd
