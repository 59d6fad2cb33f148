// Direct3DCreate9Ex, and the object that lists the adapters. It has an ordinal for each output.

#include <algorithm>
#include <bit>

#include "sim/base/imports.h"
#include "sim/d3d9/device.h"
#include "sim/d3d9/surface.h"
#include "sim/display/monitors.h"
#include "sim/display/rectangles.h"

namespace sim::d3d9 {
namespace {

// In hertz, and the same for each monitor.
constexpr UINT kRefreshRate = 60;
// The ways to process vertices, of which a caller must choose exactly one. The mask drops the
// other behaviour flags before they are counted.
constexpr DWORD kVertexProcessing = D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING;

// Nothing, after a violation, unless the ordinal exists and its hardware is meant.
std::optional<Output> OutputAt(UINT ordinal, D3DDEVTYPE type = D3DDEVTYPE_HAL) {
  // The list is fetched anew at each call, so an ordinal means a place in the list as it is now,
  // not as it was when the caller counted the adapters. The result is a copy, because the list
  // ends with this function.
  const std::vector<Output> outputs = AllOutputs();
  if (ordinal < outputs.size() && type == D3DDEVTYPE_HAL) return outputs[ordinal];
  ReportViolation("there is no such device on adapter " + std::to_string(ordinal));
  return std::nullopt;
}

// Converts to the system's ANSI code page. The span must not be empty, since its last byte is
// written in any case.
void Narrow(const std::wstring& text, std::span<char> out) {
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr,
                      nullptr);
  // A text that is too long makes the conversion fail, and what was written by then need not end
  // in a null. Setting the last byte ends the string either way.
  out.back() = '\0';
}

D3DDISPLAYROTATION RotationOf(const Monitor& monitor) {
  // The cast relies on Monitor::rotation having the numbers of D3DDISPLAYROTATION, which run from
  // 1 for no rotation to 4 for 270 degrees.
  return static_cast<D3DDISPLAYROTATION>(monitor.rotation);
}

// Keeps no state of its own. Each method looks up the outputs or the machine again, so a change in
// either shows at the next call.
class Direct3D : public Com<IDirect3D9Ex, IDirect3D9ExOverlayExtension> {
 public:
  Direct3D() {
    using Slots = IDirect3D9ExVtbl;
    Answer<IDirect3D9Ex>(IID_IDirect3D9Ex);
    Serve<&Slots::GetAdapterCount, &Direct3D::GetAdapterCount>();
    Serve<&Slots::GetAdapterIdentifier, &Direct3D::GetAdapterIdentifier>();
    Serve<&Slots::GetAdapterMonitor, &Direct3D::GetAdapterMonitor>();
    Serve<&Slots::GetAdapterDisplayModeEx, &Direct3D::GetAdapterDisplayModeEx>();
    Serve<&Slots::GetDeviceCaps, &Direct3D::GetDeviceCaps>();
    Serve<&Slots::CreateDeviceEx, &Direct3D::CreateDeviceEx>();

    Answer<IDirect3D9ExOverlayExtension>(qiv::IID_IDirect3D9ExOverlayExtension);
    Serve<&IDirect3D9ExOverlayExtensionVtbl::CheckDeviceOverlayType, &Direct3D::CheckDeviceOverlayType>();
  }

 private:
  // Valid ordinals run from 0 to one less than this, the same limit that OutputAt applies.
  UINT GetAdapterCount() { return static_cast<UINT>(AllOutputs().size()); }

  HRESULT GetAdapterIdentifier(UINT ordinal, DWORD /*flags*/, D3DADAPTER_IDENTIFIER9* identifier) {
    const std::optional<Output> output = OutputAt(ordinal);
    if (!output) return D3DERR_INVALIDCALL;
    *identifier = {};
    // The character arrays turn into spans of their own length, so each text is held to the size
    // of its field. The fields not set here stay zero.
    Narrow(output->adapter.description, identifier->Description);
    Narrow(output->device_name, identifier->DeviceName);
    identifier->VendorId = output->adapter.vendor_id;
    return S_OK;
  }

  HMONITOR GetAdapterMonitor(UINT ordinal) {
    const std::optional<Output> output = OutputAt(ordinal);
    // There is no HRESULT to return, so null is the only sign of failure; OutputAt has reported
    // the reason.
    return output ? output->monitor_handle : nullptr;
  }

  HRESULT GetAdapterDisplayModeEx(UINT ordinal, D3DDISPLAYMODEEX* mode, D3DDISPLAYROTATION* rotation) {
    const std::optional<Output> output = OutputAt(ordinal);
    // An output may have no monitor, and then there are no bounds or rotation to give. That alone
    // is not reported as a violation.
    if (!output || !output->monitor) return D3DERR_INVALIDCALL;
    // The size is input that the caller sets beforehand. It is tested before anything is written,
    // in case the caller's structure is a different one.
    if (mode->Size != sizeof *mode) {
      return Refuse("a display mode does not give its size", D3DERR_INVALIDCALL);
    }

    // Bounds are places on the desktop, so the size is a difference: a monitor from x = 1920 to x
    // = 3840 is 1920 wide.
    mode->Width = Width(output->monitor->bounds);
    mode->Height = Height(output->monitor->bounds);
    mode->RefreshRate = kRefreshRate;
    mode->Format = kFormat;
    mode->ScanLineOrdering = D3DSCANLINEORDERING_PROGRESSIVE;
    if (rotation) *rotation = RotationOf(*output->monitor);
    return S_OK;
  }

  HRESULT GetDeviceCaps(UINT ordinal, D3DDEVTYPE type, D3DCAPS9* caps) {
    if (!OutputAt(ordinal, type)) return D3DERR_INVALIDCALL;
    *caps = {};
    caps->DeviceType = type;
    caps->AdapterOrdinal = ordinal;
    // This flag follows the same setting that Device::New tests before it accepts an overlay.
    caps->Caps = D3DCAPS_READ_SCANLINE | (CurrentMachine().has_overlay ? D3DCAPS_OVERLAY : 0);
    return S_OK;
  }

  HRESULT CheckDeviceOverlayType(UINT ordinal, D3DDEVTYPE type, UINT /*width*/, UINT /*height*/,
                                 D3DFORMAT format, D3DDISPLAYMODEEX* /*mode*/, D3DDISPLAYROTATION rotation,
                                 D3DOVERLAYCAPS* caps) {
    const std::optional<Output> output = OutputAt(ordinal, type);
    if (!output || !output->monitor) return D3DERR_INVALIDCALL;
    // The caller must pass the rotation that the monitor has now, as GetAdapterDisplayModeEx gives
    // it.
    if (!caps || rotation != RotationOf(*output->monitor)) {
      return Refuse("an overlay check has no caps, or not the monitor's rotation", D3DERR_INVALIDCALL);
    }
    const Machine machine = CurrentMachine();
    // From here on the question is well formed, so a negative answer is a plain error code without
    // a report. The overlay is judged before the format, so a machine without one gives the same
    // answer for every format.
    if (!machine.has_overlay || !machine.overlay_suits_window) return D3DERR_UNSUPPORTEDOVERLAY;
    if (format != kFormat) return D3DERR_UNSUPPORTEDOVERLAYFORMAT;

    caps->Caps = D3DOVERLAYCAPS_FULLRANGERGB | D3DOVERLAYCAPS_STRETCHX | D3DOVERLAYCAPS_STRETCHY;
    caps->MaxOverlayDisplayWidth = Width(output->monitor->bounds);
    caps->MaxOverlayDisplayHeight = Height(output->monitor->bounds);
    return S_OK;
  }

  HRESULT CreateDeviceEx(UINT ordinal, D3DDEVTYPE type, HWND /*focus_window*/, DWORD behaviour,
                         D3DPRESENT_PARAMETERS* parameters, D3DDISPLAYMODEEX* fullscreen_mode,
                         IDirect3DDevice9Ex** device) {
    *device = nullptr;
    const std::optional<Output> output = OutputAt(ordinal, type);
    if (!output) return D3DERR_INVALIDCALL;
    // Hardware processing (0x40) with multithreading (0x04) leaves one bit after the mask and
    // passes. Hardware with software (0x60) leaves two and is refused, as is a behaviour that
    // names none of the three.
    if (!std::has_single_bit(behaviour & kVertexProcessing) || fullscreen_mode) {
      return Refuse("a device has not one kind of vertex processing, or a full-screen mode",
                    D3DERR_INVALIDCALL);
    }
    // Device::New also writes the final size and count of the back buffer into the caller's
    // parameters.
    return Device::New(output->adapter, *parameters, device);
  }
};

HRESULT CreateDirect3D(UINT sdk_version, IDirect3D9Ex** direct3d) {
  const Inside inside;
  *direct3d = nullptr;
  // An injected fault comes before the version test, so it takes effect whatever version the
  // caller passes. The result has already been set to null by then.
  if (const auto fault = InjectedFault("Direct3DCreate9Ex", D3DERR_NOTAVAILABLE)) {
    return static_cast<HRESULT>(*fault);
  }
  if (sdk_version != D3D_SDK_VERSION) return Refuse("Direct3D 9 of another version", D3DERR_NOTAVAILABLE);
  return Create<Direct3D>(direct3d);
}

// Nothing calls CreateDirect3D directly. It is reached through this object, which is built during
// static initialisation.
const Redirect kCreateDirect3D("Direct3DCreate9Ex", CreateDirect3D);

}  // namespace
}  // namespace sim::d3d9
