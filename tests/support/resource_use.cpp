#include "support/resource_use.h"

#include <windows.h>

#include "sim/base/heap.h"
#include "sim/base/simulator.h"

namespace qiv::test {
namespace {

// Wine answers 0 to GetProcessHandleCount and GetGuiResources. But it hands out handles from the bottom of
// their tables, so trying the low values counts them.

size_t CountHandles() {
  constexpr uintptr_t kLastHandle = 0x400;
  size_t count = 0;
  for (uintptr_t value = 4; value <= kLastHandle; value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  }
  return count;
}

size_t CountGdiObjects() {
  size_t count = 0;
  for (uintptr_t index = 1; index <= UINT16_MAX; ++index) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++count;
  }
  return count;
}

}  // namespace

ResourceUse ResourceUse::Now() {
  const sim::HeapUse heap = sim::TakeHeapUse();
  return {heap.blocks, heap.bytes, CountHandles(), CountGdiObjects(), sim::LiveComObjects().size()};
}

std::ostream& operator<<(std::ostream& out, const ResourceUse& use) {
  return out << use.heap_bytes << " heap bytes in " << use.heap_blocks << " blocks, " << use.handles
             << " handles, " << use.gdi_objects << " GDI objects, " << use.com_objects << " COM objects";
}

}  // namespace qiv::test
