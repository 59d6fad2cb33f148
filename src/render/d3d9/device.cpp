// The Direct3D 9Ex device with its overlay and its video interface.

#include "platform/maker_ids.h"
#include "render/d3d9/qiv_glym_dx9.h"

namespace qiv {

// Builds the windowed overlay device, takes the video interface from it, reads the content
// protection it offers, and later releases them all. The back buffer takes its size from
// m_rcClient, which therefore has to be filled in first. A failure once the device exists ends in
// DestroyD3D, which leaves m_pDevice null, and drawing calls such as Present test for that.
HRESULT QivGLYMDX9::CreateD3DDevice(const OperationLog& log) {
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = Width(m_rcClient);
  parameters.BackBufferHeight = Height(m_rcClient);
  parameters.BackBufferFormat = kFormat;
  parameters.SwapEffect = D3DSWAPEFFECT_OVERLAY;
  parameters.hDeviceWindow = Window();
  parameters.Windowed = TRUE;
  parameters.Flags = D3DPRESENTFLAG_VIDEO;
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_ONE;

  // Without D3DCREATE_FPU_PRESERVE, Direct3D 9 would switch the calling thread's floating-point
  // unit to single precision and so change the host's own double arithmetic.
  constexpr DWORD kBehavior = D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE;
  HRESULT hr = m_pD3D9Ex->CreateDeviceEx(m_iAdapter, D3DDEVTYPE_HAL, /*focus_window=*/nullptr, kBehavior,
                                         &parameters, /*full_screen_mode=*/nullptr, &m_pDevice);
  if (FAILED(hr)) return log.Failed("CreateDeviceEx", hr);

  hr = log.Check("QueryInterface", m_pDevice->QueryInterface(IID_IDirect3DDevice9Video, &m_pVideoDevice));
  if (SUCCEEDED(hr)) hr = GetContentProtectionCaps();
  if (FAILED(hr)) DestroyD3D();
  return hr;
}

HRESULT QivGLYMDX9::GetContentProtectionCaps() {
  const trace::Scope scope(Function::QivGLYMDX9_GetContentProtectionCaps, trace::PlainEnter());
  return scope.Run(trace::HResultExit, [&] {
    // Cleared first, so that a failed query does not leave an earlier device's flags for
    // HasHardwareProtection to read.
    m_ContentProtectionCaps = {};
    const HRESULT hr = m_pVideoDevice->GetContentProtectionCaps(&kCryptoTypeDX9, &DXVA2_ModeMPEG2_VLD,
                                                                &m_ContentProtectionCaps);
    return Log("GetContentProtectionCaps").Check("GetContentProtectionCaps", hr);
  });
}

void QivGLYMDX9::ReleaseResources() {
  const trace::PlainScope scope(Function::QivGLYMDX9_ReleaseResources);
  // Users go before what they use: AttachGlymDevice initialised this object with the crypto
  // session and the device, so it has to go before either is released.
  DestroyGLYMDevice();
  DestroyCryptoSession();
  m_authChannel.DestroyAuthSession();
  m_authChannel.DestroyAuthChannel();
  DestroyD3D();
}

void QivGLYMDX9::DestroyGLYMDevice() {
  const trace::PlainScope scope(Function::QivGLYMDX9_DestroyGLYMDevice);
  m_pGlymDevice.reset();
}

void QivGLYMDX9::DestroyCryptoSession() {
  trace::Scope(Function::QivGLYMDX9_DestroyCryptoSession).Enter(trace::PlainEnter());
  m_pCryptoSession.Reset();
  m_hCryptoSession = nullptr;
}

void QivGLYMDX9::DestroyD3D() {
  const trace::PlainScope scope(Function::QivGLYMDX9_DestroyD3D);
  m_pVideoDevice.Reset();
  m_pDevice.Reset();
  m_pExTargetSurface.Reset();
  m_pDxvaService.Reset();
  m_pDxvaProcessor.Reset();
  m_pExSurfaces.Reset();
}

}  // namespace qiv
