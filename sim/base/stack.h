// The stack of a thread that calls into the simulator, and a stack of the simulator's own.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>

namespace sim {

// Runs `work` on a stack of the simulator's own, on the calling thread. Whatever the simulator copies there,
// keys and input included, stays off the caller's stack, which the simulator searches for what the library
// left behind. Work that is already on that stack runs in place. An exception of `work` reaches the caller.
void RunOnOwnStack(const std::function<void()>& work);

template <typename Work>
std::invoke_result_t<Work&> OnOwnStack(Work work) {
  if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
    RunOnOwnStack(work);
  } else {
    std::invoke_result_t<Work&> result{};
    RunOnOwnStack([&] { result = work(); });
    return result;
  }
}

// While the work of RunOnOwnStack runs, the parts of the stack that its caller left; empty elsewhere.
//
// The live part: the frames of the calls that led to RunOnOwnStack, up to `top`, or to the base of the stack.
std::span<const uint8_t> CallerLiveStack(const void* top = nullptr);
// The dead part: the memory that has been committed below those frames, where calls that returned left what
// they wrote. It leaves out the little that the change of stacks takes.
std::span<uint8_t> CallerDeadStack();

}  // namespace sim
