// A windowed swap chain of the flip model.
#pragma once

#include <dxgi.h>

#include <memory>

#include "sim/display/device_child.h"
#include "sim/display/flip_chain.h"

namespace sim::d3d11 {

class SwapChain : public Com<IDXGISwapChain>, public DeviceChild {
 public:
  // The way to make a chain: it holds the checks, and the constructor relies on their having
  // passed.
  static HRESULT New(ComObject& device, const DXGI_SWAP_CHAIN_DESC& desc, IDXGISwapChain** swap_chain);

  SwapChain(ComObject& device, const DXGI_SWAP_CHAIN_DESC& desc);

 private:
  HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc);
  HRESULT GetBuffer(UINT index, const IID& iid, void** buffer);
  HRESULT Present(UINT sync_interval, UINT flags);
  HRESULT SetFullscreenState(BOOL fullscreen, IDXGIOutput* output);

  // What was asked for, except that width and height are those of the actual back buffer.
  DXGI_SWAP_CHAIN_DESC m_desc;
  // Set once by the constructor and not null afterwards.
  std::shared_ptr<FlipChain> m_chain;
};

}  // namespace sim::d3d11
