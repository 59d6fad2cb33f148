// The renderer's protected session: its set-up, its keys, its status and its end.

#include <mutex>
#include <new>
#include <utility>

#include "render/renderer.h"

namespace qiv {
namespace {

// The first reason why a window with these capabilities can have no session.
QivResultType Refusal(QivCaps caps) {
  if (caps & QIV_CAPS_WINAPI_FAILED) return QIV_E_WINAPI_FAILURE;
  if (!(caps & QIV_CAPS_NUVG_ADAPTER)) return QIV_E_UNAVAILABLE;
  if (!(caps & QIV_CAPS_NUVG_DISPLAY)) return QIV_E_NO_DISPLAY_CONNECTED_TO_NUVG;
  if (!(caps & QIV_CAPS_WINDOW_ON_DISPLAY)) return QIV_E_WINDOW_NOT_IN_NUVG_DISPLAY;
  if (!(caps & QIV_CAPS_WINDOW_FITS)) return QIV_E_CANNOT_DISPLAY_IMAGE;
  if (caps & QIV_CAPS_WINDOW_SPANS_DISPLAYS) return QIV_E_IMAGE_SPANNING_DISPLAYS;
  if (!(caps & QIV_CAPS_WINDOW_INSIDE_DISPLAY)) return QIV_E_WINDOW_NOT_IN_NUVG_DISPLAY;
  if (!(caps & QIV_CAPS_OVERLAY_SUPPORTED)) return QIV_E_CANNOT_DISPLAY_IMAGE;
  return QIV_S_SUCCESS;
}

}  // namespace

void GlymStatusToString(std::span<char> buffer, uint32_t status) {
  if (!buffer.empty()) lstrcpynA(buffer.data(), GlymStatusText(status), static_cast<int>(buffer.size()));
}

QivResultType Renderer::EstablishSession(const QivProps* props, uint32_t& glym_handle, QivCaps* caps) {
  const std::scoped_lock lock(m_lock);
  const trace::Scope scope(m_dialect.id.EstablishSession);
  if (!props) {
    scope.Enter(m_dialect.null_pointer_event());
    return QIV_E_INVALID_PARAMS;
  }

  scope.Enter(trace::PropsEnter(trace::Fields(*props)));
  const QivResultType result = StartSession(scope, *props, glym_handle, caps);
  scope.Exit(trace::GlymEstablishExit(m_hrLast, result));
  return result;
}

QivResultType Renderer::StartSession(const trace::Scope& scope, const QivProps& props, uint32_t& glym_handle,
                                     QivCaps* caps) {
  const auto window = reinterpret_cast<HWND>(props.WindowHandle);
  m_hrLast = CheckWindow(caps, window);
  if (FAILED(m_hrLast)) return QIV_E_INTERNAL_SERVICE_ERROR;
  if (const QivResultType refusal = Refusal(*caps); refusal != QIV_S_SUCCESS) return refusal;

  if (!GetClientRect(window, &m_rcClient)) {
    m_dialect.Log("EstablishSession").WindowsCallFailed("GetClientRect");
    return QIV_E_WINAPI_FAILURE;
  }
  if (Window()) ReleaseSession();  // one that was never closed
  m_Props = props;

  HRESULT hr = SetUpProtectedPath(glym_handle);
  if (SUCCEEDED(hr)) {
    scope.Note(Message::KeyExchangeComplete, trace::KeyExchangeComplete());
    hr = SetUpWindow();
  }
  m_hrLast = hr;
  return SUCCEEDED(hr) ? QIV_S_SUCCESS : QIV_E_INTERNAL_SERVICE_ERROR;
}

HRESULT Renderer::SetUpProtectedPath(uint32_t& glym_handle) {
  if (const HRESULT hr = InitializeD3DDevice(); FAILED(hr)) return hr;
  if (const HRESULT hr = InitAuthSession(); FAILED(hr)) return hr;
  if (const HRESULT hr = InitializeCryptoSession(); FAILED(hr)) return hr;
  if (const HRESULT hr = m_authChannel.ConfigureCryptoSession(m_hCryptoSession); FAILED(hr)) return hr;
  if (const HRESULT hr = InitializeGLYMDevice(); FAILED(hr)) return hr;
  if (const HRESULT hr = CreateGlymService(); FAILED(hr)) return hr;
  return DoCryptoSession(glym_handle);
}

HRESULT Renderer::SetUpWindow() {
  if (const HRESULT hr = PrepareToPresent(); FAILED(hr)) return hr;
  if (const HRESULT hr = Refresh(nullptr, BackgroundColor(), false, REFRESH_BK_D3D_FILL); FAILED(hr)) {
    return hr;
  }

  if (m_bShowCaption) {
    // The session goes on without a caption when there is no font.
    m_hFont = CreateCaptionFont();
    if (!m_hFont) m_dialect.Log("EstablishSession").WindowsCallFailed("CreateFontIndirectW");
  }
  return S_OK;
}

HRESULT Renderer::InitializeD3DDevice() {
  const trace::Scope scope(m_dialect.id.CreateD3DDevice, trace::CreateDeviceEnter(Window(), true));
  return scope.Run(trace::HResultExit, [&] { return CreateD3DDevice(m_dialect.Log("CreateD3DDevice")); });
}

HRESULT Renderer::InitAuthSession() {
  const OperationLog log = m_dialect.Log("InitAuthSession");
  const trace::Scope scope(m_dialect.id.InitAuthSession, trace::PlainEnter());
  return scope.Run(trace::HResultExit, [&] {
    if (!HasHardwareProtection()) {
      log.Print("The Gfx Device DOES NOT SUPPORT Hardware Protection!\n");
      return E_FAIL;
    }

    std::unique_ptr<ChannelPort> port;
    if (const HRESULT hr = CreateAuthenticatedChannel(log, port); FAILED(hr)) {
      return log.Failed("CreateAuthenticatedChannel", hr);
    }
    if (!port) {
      log.Print("No Authenticated Channel found hr(0x%x)!\n", E_POINTER);
      return E_POINTER;
    }
    return m_authChannel.Open(std::move(port));
  });
}

HRESULT Renderer::InitializeCryptoSession() {
  const trace::Scope scope(m_dialect.id.InitializeCryptoSession, trace::PlainEnter());
  return scope.Run(trace::HResultExit,
                   [&] { return CreateCryptoSession(m_dialect.Log("InitializeCryptoSession")); });
}

HRESULT Renderer::InitializeGLYMDevice() {
  constexpr char kOperation[] = "InitializeGlymDevice";
  const trace::Scope scope(m_dialect.id.InitializeGLYMDevice, trace::PlainEnter());
  return scope.Run(trace::HResultExit, [&] {
    m_uGlymStatus = GLYM_STATUS_SUCCESS;
    m_pGlymDevice.reset(new (std::nothrow) CGlymDevice);
    if (!m_pGlymDevice) {
      m_dialect.Log(kOperation).PrintTagged("Could not allocate GLYM device!\n");
      return E_OUTOFMEMORY;
    }
    return TakeGlymStatus(AttachGlymDevice(*m_pGlymDevice), kOperation, m_dialect.initialize_device_failed);
  });
}

HRESULT Renderer::CreateGlymService() {
  return TakeGlymStatus(
      m_pGlymDevice->CreateGlym(kGlymKeyExchangeZova, kGlymSingleStreamSession, nullptr, nullptr, nullptr),
      "EstablishSession", m_dialect.create_glym_failed);
}

HRESULT Renderer::DoCryptoSession(uint32_t& glym_handle) {
  constexpr char kOperation[] = "DoCryptoSession";
  const trace::Scope scope(m_dialect.id.DoCryptoSession, trace::PlainEnter());
  HRESULT hr = TakeGlymStatus(m_pGlymDevice->ForceHeavyMode(kGlymApiVersion), kOperation,
                              "Forcing heavy mode FAILED: %s\n");
  if (SUCCEEDED(hr)) {
    scope.Note(Message::ForcingHeavyModeSucceeded, trace::HeavyMode());
    hr = TakeGlymStatus(m_pGlymDevice->GetGlymHandle(&glym_handle), kOperation,
                        "GetGlymHandle failed result: %s\n");
  }
  if (SUCCEEDED(hr)) scope.Note(Message::GetGlymHandleSucceeded, trace::GlymHandle(glym_handle));
  scope.Exit(trace::CryptoSessionExit(glym_handle, hr));
  return hr;
}

HRESULT Renderer::SetNewKey(std::span<const uint8_t, kImageKeySize> key) {
  const std::scoped_lock lock(m_lock);
  const trace::Scope scope(m_dialect.id.SetNewKey, trace::PlainEnter());
  if (!m_pGlymDevice) return Finish(scope, E_UNEXPECTED);

  return Finish(scope, TakeGlymStatus(m_pGlymDevice->SetNewKey(kGlymImageStream, key.data()), "SetNewKey",
                                      "SetNewKey failed result: %s\n"));
}

HRESULT Renderer::GetGlymSessionStatus(bool& alive) noexcept {
  const std::scoped_lock lock(m_lock);
  try {
    return m_authChannel.GetSessionStatus(alive);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT Renderer::CloseSession(bool refresh_background) noexcept {
  const std::scoped_lock lock(m_lock);
  const trace::Scope scope(m_dialect.id.CloseSession, trace::GlymCloseEnter(refresh_background));
  const uint32_t status = ReleaseSession();
  if (refresh_background) Refresh(nullptr, BackgroundColor(), true, REFRESH_BK_GDI_FILL);
  // The window is the host's again, and its handle may soon be another window's.
  m_Props = {};
  return Finish(scope, TakeGlymStatus(status, "CloseSession", m_dialect.uninitialize_device_failed));
}

// Gives the status with which the protected-path device was uninitialised.
uint32_t Renderer::ReleaseSession() {
  m_hFont.reset();
  StopPresenting();
  const uint32_t status = m_pGlymDevice ? m_pGlymDevice->UninitializeDevice() : GLYM_STATUS_SUCCESS;
  ReleaseResources();
  return status;
}

// Keeps a status of the protected-path device, and reports it when it is a failure.
HRESULT Renderer::TakeGlymStatus(uint32_t status, const char* operation, const char* failure_format) {
  m_uGlymStatus = status;
  if (status == GLYM_STATUS_SUCCESS) return S_OK;

  GlymStatusToString(m_szGlymStatusText, status);
  if (failure_format) m_dialect.Log(operation).PrintTagged(failure_format, m_szGlymStatusText.data());
  return E_FAIL;
}

}  // namespace qiv
