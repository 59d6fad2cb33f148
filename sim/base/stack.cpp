#include "sim/base/stack.h"

#include <windows.h>

#include <exception>

namespace sim {
namespace {

// SwitchToFiber writes less than half of this below the frame that calls it.
constexpr size_t kSwitchRoom = 256;
constexpr size_t kOwnStackSize = 1 << 20;

struct Stack {
  const uint8_t* limit;  // the lowest committed byte
  const uint8_t* base;   // just above the highest
};

// The simulator's own stack on one thread, and what the frame that switched to it left behind.
struct OwnStack {
  void* fiber = nullptr;
  void* caller = nullptr;  // the thread itself
  bool running = false;
  const std::function<void()>* work = nullptr;
  std::exception_ptr* failure = nullptr;
  Stack callers_stack{};
  const uint8_t* switched_at = nullptr;  // in the frame that switched
};

thread_local OwnStack t_own;

// The stack is reserved as one allocation: pages that are only reserved, guard pages, and then the committed
// ones, from the stack's limit up to its base. `here` lies in a frame, so in the last of those runs.
Stack CurrentStack(const void* here) {
  MEMORY_BASIC_INFORMATION pages{};
  VirtualQuery(here, &pages, sizeof pages);
  const auto* run = static_cast<const uint8_t*>(pages.AllocationBase);
  for (;;) {
    VirtualQuery(run, &pages, sizeof pages);
    if (here < run + pages.RegionSize) return {run, run + pages.RegionSize};
    run += pages.RegionSize;
  }
}

// The vector registers that no call preserves pass unchanged through the switch of stacks, and the caller may
// spill them into its stack later: the unwinding of an exception saves them all. The work copies keys through
// them.
void ForgetScratchRegisters() {
  asm volatile(
      "pxor %%xmm0, %%xmm0\n\t"
      "pxor %%xmm1, %%xmm1\n\t"
      "pxor %%xmm2, %%xmm2\n\t"
      "pxor %%xmm3, %%xmm3\n\t"
      "pxor %%xmm4, %%xmm4\n\t"
      "pxor %%xmm5, %%xmm5"
      :
      :
      : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5");
}

void WINAPI RunWork(void*) {
  for (;;) {
    try {
      (*t_own.work)();
    } catch (...) {
      *t_own.failure = std::current_exception();
    }
    ForgetScratchRegisters();
    SwitchToFiber(t_own.caller);
  }
}

}  // namespace

void RunOnOwnStack(const std::function<void()>& work) {
  OwnStack& own = t_own;
  if (own.running) return work();
  if (!own.fiber) own.fiber = CreateFiberEx(0, kOwnStackSize, 0, RunWork, nullptr);
  if (!own.fiber) return work();
  // Only the simulator turns a thread into a fiber, and it switches back to the one that it made.
  if (!own.caller && !IsThreadAFiber()) own.caller = ConvertThreadToFiber(nullptr);
  if (!own.caller) return work();

  std::exception_ptr failure;
  const uint8_t here = 0;
  own.work = &work;
  own.failure = &failure;
  own.callers_stack = CurrentStack(&here);
  own.switched_at = &here;
  own.running = true;
  SwitchToFiber(own.fiber);
  own.running = false;
  if (failure) std::rethrow_exception(failure);
}

std::span<const uint8_t> CallerLiveStack(const void* top) {
  const OwnStack& own = t_own;
  if (!own.running) return {};
  const auto* end = top ? static_cast<const uint8_t*>(top) : own.callers_stack.base;
  if (end < own.switched_at) return {};
  return {own.switched_at, end};
}

std::span<uint8_t> CallerDeadStack() {
  const OwnStack& own = t_own;
  if (!own.running) return {};
  // The caller waits in the switch; nothing else runs on its stack until the work is done.
  auto* const low = const_cast<uint8_t*>(own.callers_stack.limit);
  return {low, own.switched_at - kSwitchRoom};
}

}  // namespace sim
