#include "sim/base/faults.h"

#include <algorithm>
#include <utility>

#include "sim/base/state.h"

namespace sim {
namespace {

struct Faults {
  std::vector<std::pair<std::string, Fault>> planned;
  std::vector<std::pair<std::string, std::function<void()>>> actions;
  std::vector<std::string_view> calls;
};

std::function<void()> TakeAction(std::string_view name) {
  const Locked<Faults> faults;
  auto& actions = faults->actions;
  const auto action = std::ranges::find(actions, name, [](const auto& entry) { return entry.first; });
  if (action == actions.end()) return {};
  std::function<void()> taken = std::move(action->second);
  actions.erase(action);
  return taken;
}

const OnReset kReset([] { *Locked<Faults>() = {}; });

}  // namespace

void FailCall(std::string_view name, Fault fault) {
  Locked<Faults>()->planned.emplace_back(name, fault);
}

void ClearFaults() {
  Locked<Faults>()->planned.clear();
}

void BeforeCall(std::string_view name, std::function<void()> action) {
  Locked<Faults>()->actions.emplace_back(name, std::move(action));
}

std::vector<std::string> TakeCalls() {
  const auto calls = std::exchange(Locked<Faults>()->calls, {});
  return {calls.begin(), calls.end()};
}

std::optional<int64_t> InjectedFault(std::string_view name, int64_t usual_failure) {
  if (const std::function<void()> action = TakeAction(name)) action();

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
