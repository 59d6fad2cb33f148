#include "sim/base/faults.h"

#include <utility>

#include "sim/base/state.h"

namespace sim {
namespace {

struct Faults {
  std::vector<std::pair<std::string, Fault>> planned;
  std::vector<std::string_view> calls;
};

const OnReset kReset([] { *Locked<Faults>() = {}; });

}  // namespace

void FailCall(std::string_view name, Fault fault) {
  Locked<Faults>()->planned.emplace_back(name, fault);
}

void ClearFaults() {
  Locked<Faults>()->planned.clear();
}

std::vector<std::string> TakeCalls() {
  const auto calls = std::exchange(Locked<Faults>()->calls, {});
  return {calls.begin(), calls.end()};
}

std::optional<int64_t> InjectedFault(std::string_view name, int64_t usual_failure) {
  const Locked<Faults> faults;
  faults->calls.push_back(name);
  for (auto& [wanted, fault] : faults->planned) {
    if (wanted != name && wanted != kAnyCall) continue;
    if (fault.skip > 0) {
      --fault.skip;
    } else if (fault.times > 0) {
      --fault.times;
      return fault.result.value_or(usual_failure);
    }
  }
  return std::nullopt;
}

}  // namespace sim
