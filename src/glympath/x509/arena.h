// The memory of one certificate parse: a chain of heap blocks that is released in one step.
#pragma once

#include <cstdint>
#include <memory>

namespace qiv {

// The header of a block. Allocations follow it; the first block stands for the whole chain.
struct X509Arena {
  X509Arena* next;
  uint32_t size;
  uint32_t used;
};
static_assert(sizeof(X509Arena) == 16);

void X509ArenaFree(X509Arena* arena);

struct X509ArenaDeleter {
  void operator()(X509Arena* arena) const { X509ArenaFree(arena); }
};
using UniqueX509Arena = std::unique_ptr<X509Arena, X509ArenaDeleter>;

// A first block with room for `size` bytes, or null when no block can be that large.
UniqueX509Arena X509ArenaCreate(uint64_t size, uint32_t alignment);

// Zero-filled memory, aligned from the start of its block, or null when no block can be that large.
void* X509ArenaAlloc(uint64_t size, uint32_t alignment, X509Arena* arena);

}  // namespace qiv
