/*
 * One shared atomic slot holds the id of the thread using the device. Construction swaps its own
 * id in, and destruction clears the slot. An id found there counts only while that thread still
 * runs, since a terminated thread never reaches its destructor.
 */
#include "sim/display/turn.h"

#include <atomic>

#include "platform/handles.h"
#include "sim/base/simulator.h"

namespace sim {
namespace {

constexpr DWORD kNoThread = 0;

std::atomic<DWORD> g_holder = kNoThread;

bool IsRunning(DWORD thread_id) {
  const qiv::UniqueHandle thread(OpenThread(SYNCHRONIZE, FALSE, thread_id));
  return thread && WaitForSingleObject(thread.get(), 0) == WAIT_TIMEOUT;
}

}  // namespace

Turn::Turn() {
  const DWORD other = g_holder.exchange(GetCurrentThreadId());
  if (other != kNoThread && IsRunning(other)) ReportViolation("two threads used the device at once");
}

Turn::~Turn() {
  g_holder = kNoThread;
}

}  // namespace sim
