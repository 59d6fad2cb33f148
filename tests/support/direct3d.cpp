#include "support/direct3d.h"

#include <dxva2api.h>

#include <stdexcept>

#include "platform/maker_ids.h"

namespace qiv::test {
namespace {

void Require(HRESULT hr) {
  if (FAILED(hr)) throw std::runtime_error("The simulated driver gives no device with a crypto session");
}

}  // namespace

Direct3D11::Direct3D11() {
  Require(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT,
                            nullptr, 0, D3D11_SDK_VERSION, &device, nullptr, &context));
  Require(device.As(&video_device));
  Require(context.As(&video_context));
  Require(video_device->CreateCryptoSession(&kCryptoTypeDX11, &DXVA2_ModeMPEG2_VLD, &kCryptoTypeDX11,
                                            &crypto_session));
}

Direct3D9::Direct3D9(HWND window) {
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = parameters.BackBufferHeight = 1;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.SwapEffect = D3DSWAPEFFECT_OVERLAY;
  parameters.hDeviceWindow = window;
  parameters.Windowed = TRUE;

  ComPtr<IDirect3D9Ex> direct3d;
  Require(Direct3DCreate9Ex(D3D_SDK_VERSION, &direct3d));
  Require(direct3d->CreateDeviceEx(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, nullptr, &device));

  ComPtr<IDirect3DDevice9Video> video;
  HANDLE handle = nullptr;
  Require(device->QueryInterface(IID_IDirect3DDevice9Video, reinterpret_cast<void**>(video.GetAddressOf())));
  Require(video->CreateCryptoSession(&kCryptoTypeDX9, &DXVA2_ModeMPEG2_VLD, &crypto_session, &handle));
}

}  // namespace qiv::test
