// The outputs of the machine's adapters. This part also answers MonitorFromWindow and GetMonitorInfoW.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/display/machine.h"

namespace sim {

struct Output {
  size_t adapter_index;
  Adapter adapter;
  std::wstring device_name;
  std::optional<Monitor> monitor;
  HMONITOR monitor_handle;
};

// Adapter by adapter.
std::vector<Output> AllOutputs();

}  // namespace sim
