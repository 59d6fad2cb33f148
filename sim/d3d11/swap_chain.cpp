/*
 * Implements a windowed swap chain over a FlipChain, which owns the buffers. New checks the
 * description and the window before the constructor makes the chain and records the size it really
 * got. GetBuffer wraps the current back buffer in a Texture that shares its image, so what is
 * drawn there is what the chain holds when Present flips it. GetDesc and GetBuffer both draw on
 * the stored description, which therefore has to match the buffers.
 */
#include "sim/d3d11/swap_chain.h"

#include <cstring>

#include "sim/d3d11/texture.h"
#include "sim/display/turn.h"

namespace sim::d3d11 {
namespace {

constexpr UINT kLongestSyncInterval = 4;

// Returns the first flaw found, or null if there is none. Later code leans on these tests: the
// constructor sets has_alpha without looking at the format, because only B8G8R8A8 gets past here.
const char* FlawOf(const DXGI_SWAP_CHAIN_DESC& desc) {
  if (!IsWindow(desc.OutputWindow) || !desc.Windowed) return "a swap chain is not for a window";
  if (desc.SwapEffect != DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL) return "a swap chain does not flip";
  if (desc.BufferCount != 2) return "a swap chain has not two buffers";
  if (desc.BufferDesc.Format != DXGI_FORMAT_B8G8R8A8_UNORM) return "a swap chain's format cannot be flipped";
  if (desc.SampleDesc.Count != 1 || desc.SampleDesc.Quality != 0) return "a swap chain has not one sample";
  return nullptr;
}

}  // namespace

HRESULT SwapChain::New(ComObject& device, const DXGI_SWAP_CHAIN_DESC& desc, IDXGISwapChain** swap_chain) {
  if (const char* flaw = FlawOf(desc)) return Refuse(flaw, DXGI_ERROR_INVALID_CALL);
  // This must be asked before Create, since the constructor makes a FlipChain for the window
  // itself. A caller that replaces a chain has to let go of the old one and its buffers first.
  if (FlipChain::ExistsFor(desc.OutputWindow)) {
    return Refuse("the window's earlier swap chain, or a buffer of it, is still held", E_ACCESSDENIED);
  }
  return Create<SwapChain>(swap_chain, device, desc);
}

SwapChain::SwapChain(ComObject& device, const DXGI_SWAP_CHAIN_DESC& desc) : DeviceChild(device) {
  std::memcpy(&m_desc, &desc, sizeof desc);  // with its padding, which a caller may compare
  DXGI_MODE_DESC& mode = m_desc.BufferDesc;
  // A machine can be set to give a chain other than the one requested: a width of 1920 then
  // becomes 1919. Zero is left alone, because the unsigned width would wrap round to 4294967295.
  if (!CurrentMachine().swap_chain_as_requested && mode.Width > 0) --mode.Width;

  const Image::Traits traits{.has_alpha = true,
                             .is_protected = (desc.Flags & DXGI_SWAP_CHAIN_FLAG_HW_PROTECTED) != 0};
  // The chain has to be made after the width is adjusted and before the size is read back from it.
  m_chain = std::make_shared<FlipChain>(Api::D3D11, desc.OutputWindow, mode.Width, mode.Height, traits);
  // Taking the size from the buffer keeps GetDesc and the textures of GetBuffer true to what
  // exists, whatever was requested.
  mode.Width = m_chain->BackBuffer()->width();
  mode.Height = m_chain->BackBuffer()->height();

  Answer<IDXGISwapChain>(IID_IDXGISwapChain);
  Serve<&IDXGISwapChainVtbl::GetDesc, &SwapChain::GetDesc>();
  Serve<&IDXGISwapChainVtbl::GetBuffer, &SwapChain::GetBuffer>();
  Serve<&IDXGISwapChainVtbl::Present, &SwapChain::Present>();
  Serve<&IDXGISwapChainVtbl::SetFullscreenState, &SwapChain::SetFullscreenState>();
}

HRESULT SwapChain::GetDesc(DXGI_SWAP_CHAIN_DESC* desc) {
  std::memcpy(desc, &m_desc, sizeof m_desc);
  return S_OK;
}

HRESULT SwapChain::GetBuffer(UINT index, const IID& iid, void** buffer) {
  *buffer = nullptr;
  if (index != 0) return Refuse("a buffer other than the back buffer was asked for", DXGI_ERROR_INVALID_CALL);
  // Only this interface is served, which is what makes the cast of the untyped pointer below
  // valid.
  if (iid != IID_ID3D11Texture2D) return E_NOINTERFACE;

  // The description is built from the chain's and goes straight to the Texture constructor,
  // because Texture::New would make an image of its own. The zeroed Usage is D3D11_USAGE_DEFAULT,
  // which the video processor's views require.
  D3D11_TEXTURE2D_DESC desc{};
  desc.Width = m_desc.BufferDesc.Width;
  desc.Height = m_desc.BufferDesc.Height;
  desc.MipLevels = desc.ArraySize = 1;
  desc.Format = m_desc.BufferDesc.Format;
  desc.SampleDesc = m_desc.SampleDesc;
  // Without this usage the texture has no bind flags, and the device refuses it a render-target
  // view.
  if (m_desc.BufferUsage & DXGI_USAGE_RENDER_TARGET_OUTPUT) desc.BindFlags = D3D11_BIND_RENDER_TARGET;
  return Create<Texture>(reinterpret_cast<ID3D11Texture2D**>(buffer), device(), desc, m_chain->BackBuffer());
}

HRESULT SwapChain::Present(UINT sync_interval, UINT flags) {
  const Turn turn;
  // Intervals from 0 to 4 pass. Any flag is refused, so a call that merely tests, with
  // DXGI_PRESENT_TEST, does not get through either.
  if (sync_interval > kLongestSyncInterval || flags != 0) {
    return Refuse("Present has arguments that the driver does not know", DXGI_ERROR_INVALID_CALL);
  }
  m_chain->Present();
  return S_OK;
}

HRESULT SwapChain::SetFullscreenState(BOOL fullscreen, IDXGIOutput* output) {
  // The chain is windowed from the start, so a request to be windowed without naming an output
  // succeeds with nothing to do.
  if (fullscreen || output) return Refuse("a swap chain was to leave its window", DXGI_ERROR_INVALID_CALL);
  return S_OK;
}

}  // namespace sim::d3d11
