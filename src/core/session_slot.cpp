#include "core/session_slot.h"

#include <windows.h>

namespace qiv {
namespace {

// The loader maps this section to the same memory in every process.
__attribute__((section(".shared"), shared)) volatile LONG g_QivSessionCount = 0;

}  // namespace

SessionSlot ClaimSessionSlot() {
  const bool was_free = InterlockedCompareExchange(&g_QivSessionCount, 1, 0) == 0;
  return SessionSlot(was_free ? &g_QivSessionCount : nullptr);
}

void SessionCountLowerer::operator()(volatile long* count) const {
  InterlockedDecrement(count);
}

}  // namespace qiv
