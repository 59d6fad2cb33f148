// Counts and fails the allocations of the group-signature library, in both builds.
#pragma once

#include <cstddef>

namespace qiv::test {

// Watches calloc and free for as long as it lives.
class WatchedHeap {
 public:
  // Allocation number `failing`, counted from 0, fails. So does any that is larger than a test could mean.
  explicit WatchedHeap(int failing = -1);
  WatchedHeap(const WatchedHeap&) = delete;
  ~WatchedHeap();

  int Allocations() const { return m_allocations; }
  int LiveBlocks() const { return m_liveCount; }
  size_t LastRequest() const { return m_lastRequest; }

  // For the wrappers of the two functions.
  bool Grant(size_t size);
  void Remember(void* block);
  void Forget(void* block);

 private:
  // Not a container that grows: that would call free from inside free.
  static constexpr int kMaxLiveBlocks = 256;

  int m_failing;
  int m_allocations = 0;
  size_t m_lastRequest = 0;
  void* m_live[kMaxLiveBlocks];
  int m_liveCount = 0;
};

}  // namespace qiv::test
