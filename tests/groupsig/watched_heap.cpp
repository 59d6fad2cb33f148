/*
 * Counts the calloc calls, can refuse one by its number, and keeps a list of the blocks not yet
 * freed. While a WatchedHeap exists, g_watching leads both wrappers to it: __wrap_calloc asks
 * Grant before it allocates and then records the block with Remember, and __wrap_free drops it
 * with Forget.
 */
#include "watched_heap.h"

#include <algorithm>
#include <cstdlib>

namespace qiv::test {
namespace {

constexpr size_t kLargestBlock = size_t{1} << 24;

WatchedHeap* g_watching = nullptr;

}  // namespace

WatchedHeap::WatchedHeap(int failing) : m_failing(failing) {
  g_watching = this;
}

WatchedHeap::~WatchedHeap() {
  g_watching = nullptr;
}

bool WatchedHeap::Grant(size_t size) {
  m_lastRequest = size;
  // A refused request is counted too. The default of -1 matches no number, which leaves the size
  // limit.
  return m_allocations++ != m_failing && size <= kLargestBlock;
}

void WatchedHeap::Remember(void* block) {
  if (m_liveCount == kMaxLiveBlocks) std::abort();
  m_live[m_liveCount++] = block;
}

void WatchedHeap::Forget(void* block) {
  // A block that was never recorded leaves the count as it is.
  m_liveCount = static_cast<int>(std::remove(m_live, m_live + m_liveCount, block) - m_live);
}

// The linker's --wrap gives these their names.
extern "C" {

void* __real_calloc(size_t count, size_t size);
void __real_free(void* block);

void* __wrap_calloc(size_t count, size_t size) {
  if (!g_watching) return __real_calloc(count, size);
  if (!g_watching->Grant(count * size)) return nullptr;
  void* const block = __real_calloc(count, size);
  g_watching->Remember(block);
  return block;
}

void __wrap_free(void* block) {
  if (g_watching) g_watching->Forget(block);
  __real_free(block);
}
}

}  // namespace qiv::test
