#include "sim/display/machine.h"

#include <utility>

#include "sim/base/state.h"

namespace sim {
namespace {

// Empty until it is first asked for: the size of the screen is not to be had while a DLL loads.
struct Arranged {
  std::optional<Machine> machine;
};

const OnReset kReset([] { *Locked<Arranged>() = {}; });

Machine DefaultMachine() {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const RECT screen{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  return {.adapters = {Adapter{.outputs = {Monitor{.bounds = screen, .primary = true}}}}};
}

}  // namespace

Machine CurrentMachine() {
  if (auto machine = Locked<Arranged>()->machine) return std::move(*machine);
  const Machine machine = DefaultMachine();
  SetMachine(machine);
  return machine;
}

void SetMachine(Machine machine) {
  Locked<Arranged>()->machine = std::move(machine);
}

}  // namespace sim
