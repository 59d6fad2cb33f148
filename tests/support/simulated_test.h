// The fixture of every test that runs on the simulator.
#pragma once

#include <gmock/gmock.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/manifest.h"

namespace qiv::test {

// Resets the simulator and attaches it to a module: by default the test program, for code that is linked into
// it. At the end of the test every trace event must have matched the manifest, the simulator must have seen
// no violation, and no COM object may be left.
class SimulatedTest : public testing::Test {
 protected:
  explicit SimulatedTest(HMODULE module = GetModuleHandleW(nullptr));
  ~SimulatedTest() override;

  // Each gives what has been written since it was last called.
  static std::vector<TraceEvent> TakeEvents();
  static std::vector<std::string> TakeEventTitles();
  static std::string TakeDebugOutput();

  // Takes what the simulator has seen go wrong, and names the first few of them when there was anything.
  static testing::AssertionResult NoViolations();
};

}  // namespace qiv::test
