#include "core/QdNodePool.h"

#include <mutex>
#include <new>
#include <vector>

#include "core/QdCore.h"

#if defined(QD_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
// Free slots are poisoned, so a node used after it was freed is still caught.
#define QD_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QD_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QD_POISON(p, n) ((void)(p), (void)(n))
#define QD_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace qd {
namespace {

// A free slot links to the next one of its batch; the first slot of a batch
// in the shared store also links to the next batch.
struct TSlot {
  TSlot* Next;
  TSlot* NextBatch;
  std::size_t BatchCount;
};
static_assert(NodeSlotSize % alignof(TSlot) == 0 && NodeSlotSize >= sizeof(TSlot));

// Slots travel between a thread and the shared store in lists of this many,
// so the lock is taken once per batch, not once per node.
constexpr std::size_t BatchSlots = 1024;
constexpr std::size_t BlockSlots = 16 * BatchSlots;

// Blocks are never handed back to the heap, so a slot stays valid whichever
// thread frees it, and every slot, free or not, stays reachable from here: the
// leak checker sees memory kept for reuse, not memory lost.
struct TSharedStore {
  std::mutex Mutex;
  std::vector<void*> Blocks;
  TSlot* Batches = nullptr;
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
thread_local constinit TThreadCache Cache;

// Runs under the store's lock.
void PushBatch(TSharedStore& shared, TSlot* head, std::size_t count) {
  QD_UNPOISON(head, NodeSlotSize);
  head->NextBatch = shared.Batches;
  head->BatchCount = count;
  QD_POISON(head, NodeSlotSize);
  shared.Batches = head;
}

void GiveBack(TSlot* head, std::size_t count) noexcept {
  if (head == nullptr)
    return;
  TSharedStore& shared = Shared();
  const std::lock_guard lock(shared.Mutex);
  PushBatch(shared, head, count);
}

// A finished thread's free slots go back to the shared store.
struct TCacheReturn {
  bool Armed = false;
  ~TCacheReturn() {
    GiveBack(Cache.Free, Cache.FreeCount);
    GiveBack(Cache.Spare, BatchSlots);
    Cache = {};
  }
};
thread_local TCacheReturn CacheReturn;

// Links a new block's slots into batches: the first for the caller, the rest
// for the shared store. Runs under the store's lock.
TSlot* CarveBlock(TSharedStore& shared) {
  shared.Blocks.reserve(shared.Blocks.size() + 1);
  auto* const block = static_cast<char*>(::operator new(BlockSlots* NodeSlotSize));
  shared.Blocks.push_back(block);
  TSlot* first = nullptr;
  for (std::size_t b = 0; b < BlockSlots / BatchSlots; ++b) {
    char* const begin = block + b * BatchSlots * NodeSlotSize;
    TSlot* next = nullptr;
    for (std::size_t i = BatchSlots; i-- > 0;) {
      auto* const slot = reinterpret_cast<TSlot*>(begin + i * NodeSlotSize);
      slot->Next = next;
      next = slot;
    }
    if (b == 0)
      first = next;
    else
      PushBatch(shared, next, BatchSlots);
  }
  QD_POISON(block, BlockSlots * NodeSlotSize);
  return first;
}

[[gnu::noinline]] void Refill(TThreadCache& cache) {
  CacheReturn.Armed = true;
  if (cache.Spare != nullptr) {
    cache.Free = cache.Spare;
    cache.FreeCount = BatchSlots;
    cache.Spare = nullptr;
    return;
  }
  TSharedStore& shared = Shared();
  const std::lock_guard lock(shared.Mutex);
  if (shared.Batches == nullptr) {
    cache.Free = CarveBlock(shared);
    cache.FreeCount = BatchSlots;
    return;
  }
  TSlot* const head = shared.Batches;
  QD_UNPOISON(head, NodeSlotSize);
  shared.Batches = head->NextBatch;
  cache.Free = head;
  cache.FreeCount = head->BatchCount;
  QD_POISON(head, NodeSlotSize);
}

[[gnu::noinline]] void Spill(TThreadCache& cache) {
  CacheReturn.Armed = true;
  GiveBack(cache.Spare, BatchSlots);
  cache.Spare = cache.Free;
  cache.Free = nullptr;
  cache.FreeCount = 0;
}

} // namespace

void* AllocateNodeSlot() {
  TThreadCache& cache = Cache;
  if (cache.Free == nullptr) [[unlikely]]
    Refill(cache);
  TSlot* const slot = cache.Free;
  QD_UNPOISON(slot, NodeSlotSize);
  cache.Free = slot->Next;
  --cache.FreeCount;
  return slot;
}

void FreeNodeSlot(void* slot) noexcept {
  TThreadCache& cache = Cache;
  if (cache.FreeCount == BatchSlots) [[unlikely]]
    Spill(cache);
  auto* const free = static_cast<TSlot*>(slot);
  free->Next = cache.Free;
  cache.Free = free;
  ++cache.FreeCount;
  QD_POISON(free, NodeSlotSize);
}

} // namespace qd
