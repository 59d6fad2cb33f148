// The adapters and outputs as DXGI lists them.

#include "render/d3d11/qiv_glym_dx11.h"

namespace qiv {
namespace {

// A description that cannot be read only skips its output: the result is that of the last call made.
class AdapterWalk {
 public:
  explicit AdapterWalk(DisplaySearch& search) : m_search(search) {}

  // Walks the adapters until the list ends, an enumeration fails or the search has seen the
  // maker's display. With nothing failed along the way the result is S_OK, even if no display was
  // found.
  HRESULT Run() {
    ComPtr<IDXGIFactory> factory;
    if (!Succeeds("CreateDXGIFactory", CreateDXGIFactory(IID_PPV_ARGS(&factory)))) return m_hr;

    for (int index = 0; !m_search.HasSeenMakerDisplay(); ++index) {
      ComPtr<IDXGIAdapter> adapter;
      if (!Lists("EnumAdapters", factory->EnumAdapters(index, &adapter))) break;
      WalkOutputs(index, adapter.Get());
    }
    return m_hr;
  }

 private:
  // Returning here only leaves this adapter. Whether the next one is tried is decided by the loop
  // condition in Run.
  void WalkOutputs(int adapter_index, IDXGIAdapter* adapter) {
    for (UINT index = 0;; ++index) {
      ComPtr<IDXGIOutput> output;
      if (!Lists("EnumOutputs", adapter->EnumOutputs(index, &output))) return;
      if (EndsSearch(adapter_index, adapter, output.Get())) return;
    }
  }

  bool EndsSearch(int adapter_index, IDXGIAdapter* adapter, IDXGIOutput* output) {
    const HMONITOR window_monitor = m_search.MonitorOfWindow(MONITOR_DEFAULTTONEAREST);

    DXGI_OUTPUT_DESC display{};
    if (!Succeeds("GetDesc", output->GetDesc(&display)) || !display.Monitor) return false;

    DXGI_ADAPTER_DESC hardware{};
    // The order matters: an output is examined only once its adapter has been described and
    // ExamineAdapter has accepted it.
    return Succeeds("GetDesc2", adapter->GetDesc(&hardware)) &&
           m_search.ExamineAdapter(hardware.VendorId, hardware.Description) &&
           m_search.ExamineOutput({adapter_index, display.Monitor, display.DesktopCoordinates},
                                  window_monitor);
  }

  bool Succeeds(const char* call, HRESULT hr) {
    m_hr = m_search.Log().Check(call, hr);
    return SUCCEEDED(hr);
  }

  // Whether an enumeration gave an entry. Reaching its end is no failure.
  bool Lists(const char* call, HRESULT hr) {
    // A successful enumeration and the end of the list both leave m_hr alone. So if GetDesc fails
    // on the last output and EnumOutputs then reports DXGI_ERROR_NOT_FOUND, Run still returns the
    // GetDesc failure.
    return SUCCEEDED(hr) || (hr != DXGI_ERROR_NOT_FOUND && Succeeds(call, hr));
  }

  DisplaySearch& m_search;
  HRESULT m_hr = S_OK;
};

}  // namespace

// No Direct3D device is made here; the answer rests on CheckWindow alone.
HRESULT QivGLYMDX11::InitGfxService(QivCaps& caps, bool /*use_overlay*/) {
  return CheckWindow(&caps, nullptr);
}

HRESULT QivGLYMDX11::WalkAdapters(DisplaySearch& search) {
  return AdapterWalk(search).Run();
}

// `search` must have an overlapped output, which is dereferenced at once. A window that is too
// large loses only the fit flag; the overlay flag stays as the caller had it.
HRESULT QivGLYMDX11::TestFit(const OperationLog& log, const DisplaySearch& search, QivCaps& caps) {
  const RECT& desktop = search.Overlapped()->output.desktop;
  log.Print("%s", search.DescribeBesideWindow("MonDesktop", desktop).data());
  if (search.WindowExceeds(Width(desktop), Height(desktop))) {
    caps &= ~QIV_CAPS_WINDOW_FITS;
  } else {
    caps |= QIV_CAPS_WINDOW_FITS | QIV_CAPS_OVERLAY_SUPPORTED;
  }
  return S_OK;
}

}  // namespace qiv
