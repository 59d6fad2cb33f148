// The graphics hardware of the simulated machine, as a test arranges it:
//
//   sim::Machine machine = sim::CurrentMachine();
//   machine.d3d11_protection_caps = 0;
//   sim::SetMachine(machine);
//
// After Reset() there is one adapter of the maker, whose primary monitor covers the real screen.
//
// Calls fail under their own names (faults.h): the methods of every interface, and "CreateDXGIFactory",
// "D3D11CreateDevice", "D3D11CreateDeviceAndSwapChain", "Direct3DCreate9Ex", "DXVA2CreateVideoService",
// "MonitorFromWindow" and "GetMonitorInfoW".
//
// What a window shows can be foretold to the pixel. Scaling takes the nearest pixel. A stream covers what
// lies below it by its own alpha times that of its pixel, if its format has one. A presented buffer is
// stretched over the window's client area.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/maker_ids.h"

namespace sim {

enum class Api { D3D11, D3D9 };

// Clockwise; with the values that DXGI and Direct3D 9 give them.
enum class Rotation { None = 1, By90, By180, By270 };

struct Monitor {
  RECT bounds{};  // in desktop coordinates; its size is that of the display mode
  RECT work_area = bounds;
  bool primary = false;
  Rotation rotation = Rotation::None;
};

// DXGI lists an adapter with its outputs; Direct3D 9 lists it once for each output.
struct Adapter {
  std::wstring description = L"Arvex(R) Simulated Graphics";
  uint32_t vendor_id = qiv::kMakerVendorId;
  std::vector<std::optional<Monitor>> outputs = {};  // an output may have no monitor
};

// Content-protection caps.
inline constexpr uint32_t kHardwareProtection = 0x2;
inline constexpr uint32_t kDecryptionBlt = 0x400;  // Direct3D 11 only

struct Machine {
  // The first is Direct3D 11's default adapter. Only one with the maker's vendor id knows the maker's crypto
  // types.
  std::vector<Adapter> adapters;

  uint32_t d3d11_protection_caps = kHardwareProtection | kDecryptionBlt;
  uint32_t d3d9_protection_caps = kHardwareProtection;

  // A row of video memory is padded to the next multiple of 64 bytes above its length, so every image suits
  // this block alignment. A larger one makes most sizes unsuitable.
  uint32_t block_alignment = 64;
  uint32_t buffer_alignment = 4096;  // Direct3D 9 only

  bool has_overlay = true;              // the overlay capability of Direct3D 9
  bool overlay_suits_window = true;     // otherwise CheckDeviceOverlayType refuses
  bool swap_chain_as_requested = true;  // otherwise the Direct3D 11 one is a pixel narrower
  bool processor_has_format = true;     // otherwise neither video processor knows 32-bit RGB without alpha
};

Machine CurrentMachine();

// Holds at once, also for the objects that exist.
void SetMachine(Machine machine);

// The handle of the monitor on an output; null when it has none.
HMONITOR MonitorHandle(size_t adapter, size_t output);

// The API of the latest device that was created for a window, and how often such devices have presented, both
// since Reset().
std::optional<Api> PresentingApi();
size_t PresentCount();

}  // namespace sim
