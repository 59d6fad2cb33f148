// Watching what a module does with its heap.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace sim {

// From now on the module's allocations are counted and can be made to fail ("malloc", "_aligned_malloc"). A
// write just beyond a block, or a block freed with a secret still in it, is a violation.
void WatchHeap(HMODULE module);

// Names bytes that must be wiped before their memory is freed. Only the latest few are remembered.
void WatchSecret(std::span<const uint8_t> secret);

// Whether a block that is still allocated has one of them in it.
bool HeapHoldsSecret();

// The size of the watched block that begins there, if one does.
std::optional<size_t> WatchedBlockSize(const void* block);

struct HeapUse {
  size_t blocks = 0;
  size_t bytes = 0;
  size_t peak_bytes = 0;  // since the last call
};

HeapUse TakeHeapUse();

}  // namespace sim
