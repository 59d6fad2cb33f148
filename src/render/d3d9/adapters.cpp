// The adapters as Direct3D 9 lists them, one for each output, and whether they can show an overlay.

#include <algorithm>
#include <array>

#include "render/d3d9/qiv_glym_dx9.h"

namespace qiv {
namespace {

std::array<wchar_t, MAX_DEVICE_IDENTIFIER_STRING> WideDescription(const D3DADAPTER_IDENTIFIER9& identifier) {
  std::array<wchar_t, MAX_DEVICE_IDENTIFIER_STRING> wide;
  std::ranges::transform(identifier.Description, wide.begin(),
                         [](unsigned char character) { return character; });
  return wide;
}

}  // namespace

HRESULT QivGLYMDX9::InitGfxService(QivCaps& caps, bool use_overlay) {
  constexpr OperationLog log = Log("InitGFXService");
  if (!m_pD3D9Ex) {
    const HRESULT hr = Direct3DCreate9Ex(D3D_SDK_VERSION, &m_pD3D9Ex);
    if (FAILED(hr)) return log.Failed("Direct3DCreate9Ex", hr);
  }
  if (!use_overlay) return S_OK;

  HRESULT hr = CheckWindow(&caps, nullptr);
  if (FAILED(hr) || m_iAdapter == kNoAdapter) return hr;

  D3DCAPS9 device_caps{};
  hr = m_pD3D9Ex->GetDeviceCaps(m_iAdapter, D3DDEVTYPE_HAL, &device_caps);
  if (FAILED(hr)) return log.Failed("GetDeviceCaps", hr);

  if (!(device_caps.Caps & D3DCAPS_OVERLAY)) {
    caps &= ~QIV_CAPS_NUVG_ADAPTER;
    return E_FAIL;
  }
  return S_OK;
}

HRESULT QivGLYMDX9::WalkAdapters(DisplaySearch& search) {
  if (!m_pD3D9Ex) return E_UNEXPECTED;

  const auto count = static_cast<int>(m_pD3D9Ex->GetAdapterCount());
  if (count == 0) return S_OK;

  const HMONITOR window_monitor = search.MonitorOfWindow(MONITOR_DEFAULTTONULL);
  for (int adapter = 0; adapter < count; ++adapter) {
    D3DADAPTER_IDENTIFIER9 identifier{};
    if (const HRESULT hr = m_pD3D9Ex->GetAdapterIdentifier(adapter, 0, &identifier); FAILED(hr)) {
      search.NoteFailure();
      return search.Log().Failed("GetAdapterIdentifier", hr);
    }
    auto description = WideDescription(identifier);
    if (!search.ExamineAdapter(identifier.VendorId, description)) continue;

    const HMONITOR monitor = m_pD3D9Ex->GetAdapterMonitor(adapter);
    if (monitor && search.ExamineOutput({adapter, monitor}, window_monitor)) break;
  }
  return S_OK;
}

HRESULT QivGLYMDX9::TestFit(const OperationLog& log, const DisplaySearch& search, QivCaps& caps) {
  D3DDISPLAYMODEEX mode{};
  mode.Size = sizeof mode;
  D3DDISPLAYROTATION rotation = D3DDISPLAYROTATION_IDENTITY;
  HRESULT hr = m_pD3D9Ex->GetAdapterDisplayModeEx(m_iAdapter, &mode, &rotation);
  if (FAILED(hr)) {
    caps |= QIV_CAPS_WINAPI_FAILED;
    return log.Failed("GetAdapterDisplayModeEx", hr);
  }
  log.Print("Output device: %dx%d, Rotation(%d)\n", mode.Width, mode.Height, rotation);

  if (search.WindowExceeds(mode.Width, mode.Height)) {
    caps &= ~QIV_CAPS_WINDOW_FITS;
    return S_OK;
  }
  hr = CheckOverlay(log, SizeOf(search.WindowRect()), rotation);
  caps |= QIV_CAPS_WINDOW_FITS | (SUCCEEDED(hr) ? QIV_CAPS_OVERLAY_SUPPORTED : QIV_CAPS_WINAPI_FAILED);
  return hr;
}

HRESULT QivGLYMDX9::CheckOverlay(const OperationLog& log, PixelSize size, D3DDISPLAYROTATION rotation) {
  ComPtr<IDirect3D9ExOverlayExtension> extension;
  const HRESULT hr = m_pD3D9Ex->QueryInterface(IID_IDirect3D9ExOverlayExtension, &extension);
  if (FAILED(hr)) return log.Failed("QueryInterface", hr);

  D3DOVERLAYCAPS overlay_caps{};
  return log.Check("CheckDeviceOverlayType", extension->CheckDeviceOverlayType(
                                                 m_iAdapter, D3DDEVTYPE_HAL, size.width, size.height, kFormat,
                                                 /*mode=*/nullptr, rotation, &overlay_caps));
}

}  // namespace qiv
