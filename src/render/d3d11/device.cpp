// The Direct3D 11 device with its swap chain and video interfaces, and the probe for hardware that suits
// them.

#include <d3d9.h>
#include <dxva2api.h>

#include <algorithm>
#include <iterator>

#include "platform/maker_ids.h"
#include "render/d3d11/qiv_glym_dx11.h"

namespace qiv {
namespace {

constexpr UINT kDeviceFlags = D3D11_CREATE_DEVICE_BGRA_SUPPORT;
// Tried in this order, the higher level first. Hardware that reaches neither gets no device.
constexpr D3D_FEATURE_LEVEL kFeatureLevels[] = {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0};
constexpr DXGI_RATIONAL kRefreshRate = {60, 1};

// Field by field: the driver need not copy the record's padding.
bool Matches(const DXGI_SWAP_CHAIN_DESC& a, const DXGI_SWAP_CHAIN_DESC& b) {
  return std::ranges::equal(BytesOf(a.BufferDesc), BytesOf(b.BufferDesc)) &&
         std::ranges::equal(BytesOf(a.SampleDesc), BytesOf(b.SampleDesc)) && a.BufferUsage == b.BufferUsage &&
         a.BufferCount == b.BufferCount && a.OutputWindow == b.OutputWindow && a.Windowed == b.Windowed &&
         a.SwapEffect == b.SwapEffect && a.Flags == b.Flags;
}

// Asks whether the device protects content at all, and then what it offers with the maker's crypto type.
HRESULT QueryProtectionCaps(ID3D11VideoDevice* device, D3D11_VIDEO_CONTENT_PROTECTION_CAPS& caps) {
  // The first query names neither a crypto type nor a decoder profile. What it writes is thrown
  // away, and the record is zeroed so that nothing of it can pass for an answer to the second.
  if (const HRESULT hr = device->GetContentProtectionCaps(&GUID_NULL, &GUID_NULL, &caps); FAILED(hr)) {
    return hr;
  }
  caps = {};
  return device->GetContentProtectionCaps(&kCryptoTypeDX11, &DXVA2_ModeMPEG2_VLD, &caps);
}

// Makes a short-lived device on the default adapter, without a window or swap chain. A device that
// cannot be created and one that lacks the protection both give false.
bool DefaultAdapterDecrypts() {
  ComPtr<ID3D11Device> device;
  if (FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, kDeviceFlags, kFeatureLevels,
                               std::size(kFeatureLevels), D3D11_SDK_VERSION, &device, nullptr, nullptr))) {
    return false;
  }
  ComPtr<ID3D11VideoDevice> video_device;
  if (FAILED(device.As(&video_device)) || !video_device) return false;

  constexpr UINT kNeeded =
      D3D11_CONTENT_PROTECTION_CAPS_HARDWARE | D3D11_CONTENT_PROTECTION_CAPS_DECRYPTION_BLT;
  D3D11_VIDEO_CONTENT_PROTECTION_CAPS caps{};
  // Both capabilities must be there; a plain test for non-zero would accept a device with only one
  // of them.
  return SUCCEEDED(QueryProtectionCaps(video_device.Get(), caps)) && (caps.Caps & kNeeded) == kNeeded;
}

}  // namespace

bool IsHwDrmSupported() {
  const trace::Scope scope(Function::IsHwDrmSupported, trace::PlainEnter());
  const bool supported = DefaultAdapterDecrypts();
  scope.Exit(trace::HwDrmProbeExit());
  return supported;
}

// Each step uses what the one before made: the video interfaces come from the device and context,
// and the capabilities from the video device. A failure at any step releases everything, so the
// caller never keeps a half-built device.
HRESULT QivGLYMDX11::CreateD3DDevice(const OperationLog& log) {
  HRESULT hr = CreateDeviceAndSwapChain(log);
  if (SUCCEEDED(hr)) hr = QueryVideoInterfaces(log);
  if (SUCCEEDED(hr)) hr = GetContentProtectionCaps();
  if (FAILED(hr)) DestroyD3D();
  return hr;
}

HRESULT QivGLYMDX11::CreateDeviceAndSwapChain(const OperationLog& log) {
  DXGI_SWAP_CHAIN_DESC wanted{};
  wanted.BufferDesc.Width = Width(m_rcClient);
  wanted.BufferDesc.Height = Height(m_rcClient);
  wanted.BufferDesc.RefreshRate = kRefreshRate;
  wanted.BufferDesc.Format = kCanvasFormat;
  // Flip-model swap chains do not support multisampling.
  wanted.SampleDesc.Count = 1;
  wanted.BufferUsage = DXGI_USAGE_BACK_BUFFER | DXGI_USAGE_RENDER_TARGET_OUTPUT;
  wanted.BufferCount = kBufferCount;
  wanted.OutputWindow = Window();
  wanted.Windowed = TRUE;
  // The buffers are shown in turn and keep their contents. An old picture therefore stays in the
  // others until each has been drawn, which is why drawing and clearing are repeated for every
  // buffer.
  wanted.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
  wanted.Flags = DXGI_SWAP_CHAIN_FLAG_HW_PROTECTED;

  // The results go straight into the members. If a later check fails, CreateD3DDevice releases
  // them.
  HRESULT hr = D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, kDeviceFlags,
                                             kFeatureLevels, std::size(kFeatureLevels), D3D11_SDK_VERSION,
                                             &wanted, &m_pSwapChain, &m_pDevice, nullptr, &m_pContext);
  if (FAILED(hr)) return log.Failed("D3D11CreateDeviceAndSwapChain", hr);

  DXGI_SWAP_CHAIN_DESC created{};
  hr = m_pSwapChain->GetDesc(&created);
  if (FAILED(hr)) return log.Failed("GetDesc", hr);

  // Success alone does not prove that the wanted settings were taken. The comparison includes the
  // flags, so a chain that came back without hardware protection is refused.
  if (!Matches(created, wanted)) {
    log.Print("The SwapChain that was created does not match target config.");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT QivGLYMDX11::QueryVideoInterfaces(const OperationLog& log) {
  if (const HRESULT hr = m_pDevice.As(&m_pVideoDevice); FAILED(hr)) return log.Failed("QueryInterface1", hr);
  if (const HRESULT hr = m_pContext.As(&m_pVideoContext); FAILED(hr)) {
    return log.Failed("QueryInterface2", hr);
  }
  // This interface is required as well: without it the whole device is given up.
  return log.Check("QueryInterface2", m_pContext.As(&m_pVideoContext1));
}

HRESULT QivGLYMDX11::GetContentProtectionCaps() {
  const trace::Scope scope(Function::QivGLYMDX11_GetContentProtectionCaps, trace::PlainEnter());
  return scope.Run(trace::HResultExit, [&] {
    // The capabilities are kept because Upload later checks its buffer against their block
    // alignment.
    const HRESULT hr = QueryProtectionCaps(m_pVideoDevice.Get(), m_ContentProtectionCaps);
    return Log("GetContentProtectionCaps").Check("GetContentProtectionCaps", hr);
  });
}

// Needs the swap chain and device of CreateD3DDevice. The render target view is made last, and
// other methods test it to learn whether drawing is possible.
HRESULT QivGLYMDX11::GetBackBuffer() {
  if (!m_pSwapChain) return E_UNEXPECTED;

  // In Direct3D 11, buffer 0 of a flip chain stands for whichever buffer is drawn next, so this
  // one texture and its view serve across presents.
  HRESULT hr = m_pSwapChain->GetBuffer(0, IID_PPV_ARGS(&m_pBackBuffer));
  // A success that delivers no object is turned into a failure, so that the pointer can be used
  // below without another test.
  if (SUCCEEDED(hr) && !m_pBackBuffer) hr = E_POINTER;
  if (FAILED(hr)) return Log("GetBackBuffer").Failed("GetBuffer", hr);

  hr = m_pDevice->CreateRenderTargetView(m_pBackBuffer.Get(), nullptr, &m_pRenderTargetView);
  if (SUCCEEDED(hr) && !m_pRenderTargetView) hr = E_POINTER;
  if (FAILED(hr)) return Log("GetRenderTarget").Failed("CreateRenderTargetView", hr);

  m_pContext->OMSetRenderTargets(1, m_pRenderTargetView.GetAddressOf(), nullptr);
  return S_OK;
}

void QivGLYMDX11::StopPresenting() {
  // The user can switch to full screen, and a swap chain must not be released in that state.
  if (m_pSwapChain) m_pSwapChain->SetFullscreenState(FALSE, nullptr);
  // The scenes hold output views on the back buffer and must go first; otherwise resetting the
  // members below would not let go of it.
  CleanupObjects();
  m_pRenderTargetView.Reset();
  m_pBackBuffer.Reset();
}

// Only the scenes go. The decrypted pad parts stay in m_pExTextures until DestroyD3D.
void QivGLYMDX11::CleanupObjects() {
  const trace::PlainScope scope(Function::QivGLYMDX11_CleanupObjects);
  ForgetScene();
}

void QivGLYMDX11::ReleaseResources() {
  m_pGlymDevice.reset();
  m_pCryptoSession.Reset();
  // The handle means nothing once its session is released, so the two are cleared together.
  m_hCryptoSession = nullptr;
  // The key goes before the channel it was used on, and both go before the device under them.
  m_authChannel.DestroyAuthSession();
  m_authChannel.DestroyAuthChannel();
  DestroyD3D();
}

// Also runs on a device that was only partly built, where resetting an empty pointer does nothing.
// The back buffer and its view are not touched here; StopPresenting drops them.
void QivGLYMDX11::DestroyD3D() {
  const trace::PlainScope scope(Function::QivGLYMDX11_DestroyD3D);
  m_pVideoContext1.Reset();
  m_pVideoContext.Reset();
  m_pVideoDevice.Reset();
  m_pSwapChain.Reset();
  m_pContext.Reset();
  m_pDevice.Reset();
  m_pExTextures.Reset();
}

}  // namespace qiv
