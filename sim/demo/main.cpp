// Usage: pinpad_demo d3d11|d3d9 [PICTURE]
//
// Runs the example host on the simulated firmware and driver. With a PICTURE nobody need attend: the
// autopilot enters the PIN and saves a screenshot there, and the exit code is 0 only if the applet received
// that PIN.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "sim/base/simulator.h"
#include "sim/demo/autopilot.h"
#include "sim/demo/example.h"
#include "sim/display/machine.h"
#include "sim/firmware/firmware.h"

namespace {

constexpr char kPin[] = "271828";

const char* g_picture;
bool g_pinEntered;

// Called by the dialog's own message loop, once it has nothing else to do.
void CALLBACK RunAutopilot(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  const HWND dialog = FindWindowW(DIALOG_CLASS, nullptr);
  try {
    sim::demo::EnterPin(dialog, kPin, g_picture);
    g_pinEntered = true;
    std::printf("The applet received the PIN %s. The picture is %s.\n", kPin, g_picture);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "The PIN entry failed: %s\n", failure.what());
  }
  PostMessageW(dialog, WM_CLOSE, 0, 0);
}

// Prints whatever the simulator holds against the run.
bool RanCleanly(sim::Api api) {
  std::vector<std::string> faults = sim::TakeViolations();
  for (const std::string& name : sim::LiveComObjects()) {
    faults.push_back("an " + name + " was never released");
  }
  if (sim::OpenHostSessions() != 0) faults.push_back("the applet instance was never closed");
  if (sim::PresentingApi() != api) faults.push_back("the chosen renderer showed nothing");

  for (const std::string& fault : faults) std::fprintf(stderr, "Simulator: %s\n", fault.c_str());
  return faults.empty();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view renderer = argc > 1 ? argv[1] : "";
  if (argc > 3 || (renderer != "d3d11" && renderer != "d3d9")) {
    std::fputs("Usage: pinpad_demo d3d11|d3d9 [PICTURE]\n", stderr);
    return EXIT_FAILURE;
  }
  const bool use_d3d9 = renderer == "d3d9";
  const bool attended = argc == 2;

  sim::Reset();
  sim::Attach(GetModuleHandleW(L"jexQiv64.dll"));
  sim::InstallHostLibrary();
  sim::ConfigureFirmware({.pin = kPin});

  if (attended) {
    std::printf("The simulated applet accepts the PIN %s. Escape ends the demo.\n", kPin);
    std::fflush(stdout);
  } else {
    g_picture = argv[2];
    SetTimer(nullptr, 0, USER_TIMER_MINIMUM, RunAutopilot);
  }
  RunPinDialog(use_d3d9 ? QIV_LOAD_D3D9 : QIV_LOAD_DEFAULT);

  const bool clean = RanCleanly(use_d3d9 ? sim::Api::D3D9 : sim::Api::D3D11);
  return clean && (attended || g_pinEntered) ? EXIT_SUCCESS : EXIT_FAILURE;
}
