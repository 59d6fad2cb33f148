// Making a call fail. Every call to Windows, the driver, the firmware or the allocator that can fail passes
// here under its name: "GetClientRect", "ID3D11Device::CreateTexture2D", "KYH_SendAndRecv2", "malloc".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Fault {
  size_t skip = 0;                               // so many matching calls succeed first
  size_t times = 1;                              // then so many fail
  std::optional<int64_t> result = std::nullopt;  // with this result, or else the call's usual one
};

inline constexpr size_t kAlways = SIZE_MAX;
inline constexpr std::string_view kAnyCall = "*";

void FailCall(std::string_view name, Fault fault = {});
void ClearFaults();

// Runs an action once, just before the next call of that name goes on: what another process might do at that
// moment. The action may call anything.
void BeforeCall(std::string_view name, std::function<void()> action);

// The names of the fallible calls since the last Reset() or TakeCalls(), in order.
std::vector<std::string> TakeCalls();

// For the simulator's parts: records a call and, when it is to fail, tells with what. The name must live for
// good.
std::optional<int64_t> InjectedFault(std::string_view name, int64_t usual_failure);

}  // namespace sim
