// D3D11CreateDevice and D3D11CreateDeviceAndSwapChain.

#include <algorithm>
#include <span>

#include "sim/base/imports.h"
#include "sim/d3d11/context.h"
#include "sim/d3d11/device.h"
#include "sim/d3d11/swap_chain.h"

namespace sim::d3d11 {
namespace {

constexpr D3D_FEATURE_LEVEL kFeatureLevel = D3D_FEATURE_LEVEL_11_0;

struct Request {
  IDXGIAdapter* adapter;
  D3D_DRIVER_TYPE driver_type;
  HMODULE software;
  UINT flags;
  std::span<const D3D_FEATURE_LEVEL> levels;
  UINT sdk_version;
  const DXGI_SWAP_CHAIN_DESC* swap_chain = nullptr;
};

// Each may be null.
struct Results {
  ID3D11Device** device;
  D3D_FEATURE_LEVEL* level;
  ID3D11DeviceContext** context;
  IDXGISwapChain** swap_chain = nullptr;
};

const char* FlawOf(const Request& request) {
  if (request.adapter || request.driver_type != D3D_DRIVER_TYPE_HARDWARE || request.software) {
    return "a device is not for the hardware of the default adapter";
  }
  if (!(request.flags & D3D11_CREATE_DEVICE_BGRA_SUPPORT)) return "a device lacks the driver's only formats";
  if (request.sdk_version != D3D11_SDK_VERSION) return "a device is for another version of the SDK";
  if (!request.levels.empty() && std::ranges::count(request.levels, kFeatureLevel) == 0) {
    return "a device is for feature levels that the hardware lacks";
  }
  return nullptr;
}

template <typename T>
void StoreIfWanted(T* out, std::type_identity_t<T> value) {
  if (out) *out = value;
}

HRESULT Fulfil(std::string_view call, const Request& request, const Results& results) {
  const Inside inside;
  StoreIfWanted(results.device, nullptr);
  StoreIfWanted(results.context, nullptr);
  StoreIfWanted(results.swap_chain, nullptr);
  if (const auto fault = InjectedFault(call, E_FAIL)) return static_cast<HRESULT>(*fault);
  if (const char* flaw = FlawOf(request)) return Refuse(flaw, E_INVALIDARG);

  const std::vector<Adapter> adapters = CurrentMachine().adapters;
  if (adapters.empty()) return DXGI_ERROR_UNSUPPORTED;
  const auto device = Ref<Device>::Make(adapters.front());

  if (results.swap_chain) {
    if (!request.swap_chain) return Refuse("a swap chain has no description", E_INVALIDARG);
    if (const HRESULT hr = SwapChain::New(*device, *request.swap_chain, results.swap_chain); FAILED(hr)) {
      return hr;
    }
  }
  if (results.context) Create<Context>(results.context, *device);
  if (results.device) {
    device->AddRef();
    *results.device = device->As();
  }
  StoreIfWanted(results.level, kFeatureLevel);
  return S_OK;
}

HRESULT CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driver_type, HMODULE software, UINT flags,
                     const D3D_FEATURE_LEVEL* levels, UINT level_count, UINT sdk_version,
                     ID3D11Device** device, D3D_FEATURE_LEVEL* level, ID3D11DeviceContext** context) {
  return Fulfil("D3D11CreateDevice",
                {adapter, driver_type, software, flags, {levels, level_count}, sdk_version},
                {device, level, context});
}

HRESULT CreateDeviceAndSwapChain(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driver_type, HMODULE software,
                                 UINT flags, const D3D_FEATURE_LEVEL* levels, UINT level_count,
                                 UINT sdk_version, const DXGI_SWAP_CHAIN_DESC* desc,
                                 IDXGISwapChain** swap_chain, ID3D11Device** device, D3D_FEATURE_LEVEL* level,
                                 ID3D11DeviceContext** context) {
  return Fulfil("D3D11CreateDeviceAndSwapChain",
                {adapter, driver_type, software, flags, {levels, level_count}, sdk_version, desc},
                {device, level, context, swap_chain});
}

const Redirect kCalls[] = {
    {"D3D11CreateDevice", CreateDevice},
    {"D3D11CreateDeviceAndSwapChain", CreateDeviceAndSwapChain},
};

}  // namespace
}  // namespace sim::d3d11
