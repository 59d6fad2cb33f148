// Watching what a module does with its heap.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace sim {

// From now on the module's allocations are counted and can be made to fail ("malloc", "_aligned_malloc"). A
// write just beyond a block, or a block freed with a secret still in it (secret_watch.h), is a violation.
void WatchHeap(HMODULE module);

// Shows each block that is still allocated, while no block can come or go.
void VisitHeapBlocks(const std::function<void(std::span<const uint8_t>)>& visit);

// The size of the watched block that begins there, if one does.
std::optional<size_t> WatchedBlockSize(const void* block);

struct HeapUse {
  size_t blocks = 0;
  size_t bytes = 0;
  size_t peak_bytes = 0;  // since the last call
};

HeapUse TakeHeapUse();

}  // namespace sim
