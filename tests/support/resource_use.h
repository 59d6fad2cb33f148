// What the process holds, for finding leaks.
#pragma once

#include <cstddef>
#include <ostream>

namespace qiv::test {

struct ResourceUse {
  // The heap is that of the modules under sim::WatchHeap.
  static ResourceUse Now();

  bool operator==(const ResourceUse&) const = default;

  size_t heap_blocks;
  size_t heap_bytes;
  size_t handles;
  size_t gdi_objects;
  size_t com_objects;
};

std::ostream& operator<<(std::ostream& out, const ResourceUse& use);

}  // namespace qiv::test
