// The renderer's start and stop, and its window checks.

#include "render/renderer.h"

#include <mutex>
#include <utility>

namespace qiv {

Renderer::Renderer(const Dialect& dialect, const GUID& status_query, RendererSetup setup)
    : m_authChannel(dialect, status_query),
      m_dialect(dialect),
      m_lock(std::move(setup.lock)),
      m_bShowCaption(setup.show_caption),
      m_bFeatureBit1(setup.feature_bit1) {}

QivResultType Renderer::Init(QivCaps& caps, uint32_t /*mode*/, bool use_overlay) {
  const std::scoped_lock lock(m_lock);
  const trace::Scope scope(m_dialect.id.InitGfxService, trace::InitGfxEnter(use_overlay));
  const HRESULT hr = InitGfxService(caps, use_overlay);
  scope.Exit(trace::CapsExit(caps, hr));
  return FAILED(hr) ? QIV_E_WINAPI_FAILURE : QIV_S_SUCCESS;
}

QivResultType Renderer::Deinit() noexcept {
  const std::scoped_lock lock(m_lock);
  DeinitGfxService();
  return QIV_S_SUCCESS;
}

HRESULT Renderer::CanQivImageBeDisplayedInWindow(QivCaps* caps, HWND window) {
  const std::scoped_lock lock(m_lock);
  return CheckWindow(caps, window);
}

HRESULT Renderer::CheckWindow(QivCaps* caps, HWND window) {
  const OperationLog log = m_dialect.Log("CanQIVImageBeDisplayedInWindow");
  const trace::Scope scope(m_dialect.id.CanQivImageBeDisplayedInWindow, trace::FitTestEnter(window));
  if (!caps) {
    scope.Exit(m_dialect.null_pointer_event());
    return E_INVALIDARG;
  }

  DisplaySearch search(m_dialect.Log("GetQivHardwareId"), window);
  HRESULT hr = GetQivHardwareId(search, window);
  *caps = search.Caps();
  if (search.Overlapped()) {
    if (const HRESULT fit = TestFit(log, search, *caps); FAILED(fit)) hr = fit;
  }

  scope.Exit(trace::CapsExit(*caps, hr));
  if (m_dialect.labels_caps_line) {
    log.Print("Caps: 0x%X\n", *caps);
  } else {
    DebugPrint("Caps: 0x%X\n", *caps);
  }
  return hr;
}

HRESULT Renderer::GetQivHardwareId(DisplaySearch& search, HWND window) {
  const trace::Scope scope(m_dialect.id.GetQivHardwareId, trace::HardwareIdEnter(window));
  const HRESULT hr = WalkAdapters(search);
  m_iAdapter = search.Adapter();
  if (const auto& display = search.Overlapped()) {
    m_hMonitor = display->output.monitor;
    m_rcMonitor = display->work_area;
  }
  scope.Exit(trace::HardwareIdExit(search.Caps(), hr, m_iAdapter));
  return hr;
}

bool Renderer::ReadClientRect(const OperationLog& log, RECT& client) const {
  if (GetClientRect(Window(), &client)) return true;

  log.WindowsCallFailed("GetClientRect");
  return false;
}

// Ends an operation whose result is kept for the caller's diagnostics.
HRESULT Renderer::Finish(const trace::Scope& scope, HRESULT hr) {
  m_hrLast = hr;
  scope.Exit(trace::HResultExit(hr));
  return hr;
}

}  // namespace qiv
