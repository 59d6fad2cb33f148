#include "glympath/x509/arena.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "crypto/context.h"

namespace qiv {
namespace {

constexpr uint64_t kMinBlockSize = 512;
constexpr uint64_t kMaxBlockSize = std::numeric_limits<uint32_t>::max();

void* TakeFromBlock(X509Arena& block, uint64_t size, uint32_t alignment) {
  const uint64_t start = RoundUp<uint64_t>(block.used, alignment);
  if (start + size > block.size) return nullptr;
  block.used = static_cast<uint32_t>(start + size);
  return reinterpret_cast<uint8_t*>(&block) + start;
}

}  // namespace

UniqueX509Arena X509ArenaCreate(uint64_t size, uint32_t alignment) {
  if (size > kMaxBlockSize) return nullptr;
  const uint64_t block_size = RoundUp(std::max(size + sizeof(X509Arena), kMinBlockSize), alignment);
  if (block_size > kMaxBlockSize) return nullptr;

  void* const memory = std::memset(::operator new(block_size), 0, block_size);
  return UniqueX509Arena(new (memory)
                             X509Arena{nullptr, static_cast<uint32_t>(block_size), sizeof(X509Arena)});
}

void* X509ArenaAlloc(uint64_t size, uint32_t alignment, X509Arena* arena) {
  if (size > kMaxBlockSize) return nullptr;

  X509Arena* last = arena;
  while (last->next) last = last->next;
  if (void* const memory = TakeFromBlock(*last, size, alignment)) return memory;

  last->next = X509ArenaCreate(size + alignment, alignment).release();
  return last->next ? TakeFromBlock(*last->next, size, alignment) : nullptr;
}

void X509ArenaFree(X509Arena* arena) {
  while (arena) ::operator delete(std::exchange(arena, arena->next));
}

}  // namespace qiv
