/*
 * Holds the argument checks that device objects share, and turns a refused call into a reported
 * violation plus an error code.
 */
#include "sim/display/device_child.h"

#include "sim/base/heap.h"

namespace sim {

HRESULT Refuse(std::string_view what, HRESULT result) {
  ReportViolation(std::string(what));
  return result;
}

bool CanRead(const void* memory, size_t size) {
  // For a block of unknown size the fallback equals the request, so only null fails.
  return memory && size <= WatchedBlockSize(memory).value_or(size);
}

bool IsMultiple(size_t size, size_t alignment) {
  return alignment == 0 || size % alignment == 0;
}

bool IsAligned(const void* memory, size_t alignment) {
  return IsMultiple(reinterpret_cast<uintptr_t>(memory), alignment);
}

}  // namespace sim
