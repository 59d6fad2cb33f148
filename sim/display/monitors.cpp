/*
 * Answers the two Windows monitor queries from the simulated machine instead of the real one.
 * AllOutputs reads the current machine and lists its outputs with names and handles; FindMonitor
 * picks one for a window, and DescribeMonitor looks a handle up again. The list is rebuilt on each
 * call, so a handle is worth only what the machine holds at that moment.
 */
#include "sim/display/monitors.h"

#include <algorithm>

#include "sim/base/faults.h"
#include "sim/base/imports.h"
#include "sim/base/simulator.h"
#include "sim/display/rectangles.h"

namespace sim {
namespace {

constexpr uintptr_t kFirstHandle = 0x10000;
constexpr uintptr_t kHandlesPerAdapter = 0x100;

// Output 2 of adapter 1 gets 0x10102. Handles stay distinct while an adapter has at most 256
// outputs. An index out of range throws.
HMONITOR HandleOf(const Machine& machine, size_t adapter, size_t output) {
  if (!machine.adapters.at(adapter).outputs.at(output)) return nullptr;
  return reinterpret_cast<HMONITOR>(kFirstHandle + adapter * kHandlesPerAdapter + output);
}

std::vector<Output> OutputsWithMonitor() {
  std::vector<Output> outputs = AllOutputs();
  std::erase_if(outputs, [](const Output& output) { return !output.monitor; });
  return outputs;
}

// The area that two rectangles share, or else the square of their distance, negated.
int64_t Closeness(const RECT& a, const RECT& b) {
  const RECT common = Intersection(a, b);
  if (!IsEmpty(common)) return int64_t{Width(common)} * Height(common);
  // A negative side of the intersection is the gap on that axis: a gap of 30 across and none down
  // gives -900. Any overlap is positive and so beats any gap, while rectangles that merely touch
  // give 0.
  const int64_t across = std::min<LONG>(Width(common), 0);
  const int64_t down = std::min<LONG>(Height(common), 0);
  return -(across * across + down * down);
}

HMONITOR FindMonitor(HWND window, DWORD fallback) {
  const Inside inside;
  if (InjectedFault("MonitorFromWindow", 0)) {
    SetLastError(ERROR_GEN_FAILURE);
    return nullptr;
  }
  const std::vector<Output> outputs = OutputsWithMonitor();
  if (outputs.empty()) return nullptr;

  RECT frame{};
  GetWindowRect(window, &frame);
  const auto closeness = [&](const Output& output) { return Closeness(frame, output.monitor->bounds); };
  const auto closest = std::ranges::max_element(outputs, {}, closeness);
  // Zero does not count as an overlap, so a window that only touches a monitor is left to the
  // fallback.
  if (closeness(*closest) > 0 || fallback == MONITOR_DEFAULTTONEAREST) return closest->monitor_handle;
  if (fallback == MONITOR_DEFAULTTONULL) return nullptr;

  const auto is_primary = [](const Output& output) { return output.monitor->primary; };
  // Since true ranks above false, this finds the first primary monitor, or the first monitor of
  // all if none is primary.
  return std::ranges::max_element(outputs, {}, is_primary)->monitor_handle;
}

BOOL FailWith(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL DescribeMonitor(HMONITOR handle, MONITORINFO* info) {
  const Inside inside;
  if (InjectedFault("GetMonitorInfoW", FALSE)) return FailWith(ERROR_GEN_FAILURE);

  // The caller's cbSize tells which of the two structures it passed, and the name may be written
  // only into the larger one.
  const bool wants_name = info->cbSize == sizeof(MONITORINFOEXW);
  if (!wants_name && info->cbSize != sizeof(MONITORINFO)) return FailWith(ERROR_INVALID_PARAMETER);
  const std::vector<Output> outputs = OutputsWithMonitor();
  // Outputs without a monitor, whose handle is null, have been removed, so a null handle matches
  // nothing.
  const auto output = std::ranges::find(outputs, handle, &Output::monitor_handle);
  if (output == outputs.end()) return FailWith(ERROR_INVALID_MONITOR_HANDLE);

  info->rcMonitor = output->monitor->bounds;
  info->rcWork = output->monitor->work_area;
  info->dwFlags = output->monitor->primary ? MONITORINFOF_PRIMARY : 0;
  if (wants_name) {
    lstrcpynW(static_cast<MONITORINFOEXW*>(info)->szDevice, output->device_name.c_str(), CCHDEVICENAME);
  }
  return TRUE;
}

const Redirect kCalls[] = {
    {"MonitorFromWindow", FindMonitor},
    {"GetMonitorInfoW", DescribeMonitor},
};

}  // namespace

HMONITOR MonitorHandle(size_t adapter, size_t output) {
  return HandleOf(CurrentMachine(), adapter, output);
}

std::vector<Output> AllOutputs() {
  const Machine machine = CurrentMachine();
  std::vector<Output> outputs;
  for (size_t a = 0; a < machine.adapters.size(); ++a) {
    const Adapter& adapter = machine.adapters[a];
    for (size_t o = 0; o < adapter.outputs.size(); ++o) {
      // Numbers run on across adapters and count outputs without a monitor: after an adapter with
      // two outputs, the next one begins at DISPLAY3.
      const std::wstring name = LR"(\\.\DISPLAY)" + std::to_wstring(outputs.size() + 1);
      outputs.push_back({a, adapter, name, adapter.outputs[o], HandleOf(machine, a, o)});
    }
  }
  return outputs;
}

}  // namespace sim
