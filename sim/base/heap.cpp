#include "sim/base/heap.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "sim/base/faults.h"
#include "sim/base/imports.h"
#include "sim/base/secret_watch.h"
#include "sim/base/simulator.h"
#include "sim/base/state.h"

namespace sim {
namespace {

constexpr std::string_view kFence = "end of the block";

struct Heap {
  std::unordered_map<const void*, size_t> sizes;
  size_t bytes = 0;
  size_t peak_bytes = 0;
};

void* Remember(void* block, size_t size) {
  if (!block) return nullptr;
  kFence.copy(static_cast<char*>(block) + size, kFence.size());
  const Locked<Heap> heap;
  heap->sizes[block] = size;
  heap->bytes += size;
  heap->peak_bytes = std::max(heap->peak_bytes, heap->bytes);
  return block;
}

void Forget(void* block) {
  size_t size = 0;
  {
    const Locked<Heap> heap;
    const auto entry = heap->sizes.extract(block);
    if (!entry) return;  // from before the watch began
    size = entry.mapped();
    heap->bytes -= size;
  }

  // The block is its caller's alone now, and the secrets have a lock of their own.
  const std::string_view content(static_cast<char*>(block), size + kFence.size());
  if (!content.ends_with(kFence)) ReportViolation("a write went beyond the end of a heap block");
  if (HoldsSecret({static_cast<const uint8_t*>(block), size})) {
    ReportViolation("a heap block was freed with a secret in it");
  }
}

bool Refuses(std::string_view name, size_t size) {
  return InjectedFault(name, 0) || size > SIZE_MAX - kFence.size();
}

void* Allocate(size_t size) {
  const Inside inside;
  // Zeroed, so that a secret which someone else left in this memory is not laid at the module's door.
  return Refuses("malloc", size) ? nullptr : Remember(std::calloc(size + kFence.size(), 1), size);
}

void* AllocateAligned(size_t size, size_t alignment) {
  const Inside inside;
  if (Refuses("_aligned_malloc", size)) return nullptr;
  void* block = _aligned_malloc(size + kFence.size(), alignment);
  return Remember(block ? std::memset(block, 0xCD, size) : nullptr, size);
}

void Free(void* block) {
  const Inside inside;
  Forget(block);
  std::free(block);
}

void FreeAligned(void* block) {
  const Inside inside;
  Forget(block);
  _aligned_free(block);
}

// Only the runtime's own start-up code resizes blocks; such a block leaves the watch.
void* Resize(void* block, size_t size) {
  Forget(block);
  return std::realloc(block, size);
}

const Redirect kCalls[] = {
    {"malloc", Allocate, ImportSet::Heap},
    {"realloc", Resize, ImportSet::Heap},
    {"free", Free, ImportSet::Heap},
    {"_aligned_malloc", AllocateAligned, ImportSet::Heap},
    {"_aligned_free", FreeAligned, ImportSet::Heap},
};

}  // namespace

void WatchHeap(HMODULE module) {
  RedirectImports(module, ImportSet::Heap);
}

void VisitHeapBlocks(const std::function<void(std::span<const uint8_t>)>& visit) {
  const Locked<Heap> heap;
  for (const auto& [block, size] : heap->sizes) visit({static_cast<const uint8_t*>(block), size});
}

std::optional<size_t> WatchedBlockSize(const void* block) {
  const Locked<Heap> heap;
  const auto entry = heap->sizes.find(block);
  if (entry == heap->sizes.end()) return std::nullopt;
  return entry->second;
}

HeapUse TakeHeapUse() {
  const Locked<Heap> heap;
  const HeapUse use{heap->sizes.size(), heap->bytes, heap->peak_bytes};
  heap->peak_bytes = heap->bytes;
  return use;
}

}  // namespace sim
