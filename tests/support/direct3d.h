// Devices of the simulated driver, each with a crypto session, for tests that work below the renderers.
#pragma once

#include <d3d11.h>
#include <wrl/client.h>

#include "platform/content_protection.h"

namespace qiv::test {

using Microsoft::WRL::ComPtr;

struct Direct3D11 {
  Direct3D11();

  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  ComPtr<ID3D11VideoDevice> video_device;
  ComPtr<ID3D11VideoContext> video_context;
  ComPtr<ID3D11CryptoSession> crypto_session;
};

struct Direct3D9 {
  // The back buffer is a single pixel.
  explicit Direct3D9(HWND window = GetDesktopWindow());

  ComPtr<IDirect3DDevice9Ex> device;
  ComPtr<IDirect3DCryptoSession9> crypto_session;
};

}  // namespace qiv::test
