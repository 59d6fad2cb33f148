// The kinds of texture that the Direct3D 11 renderer makes.
#pragma once

#include <d3d11.h>

#include "render/image_rows.h"

namespace qiv {

// In video memory, where the CPU may reach it. It must never receive a decrypted pixel.
inline D3D11_TEXTURE2D_DESC OpenTexture(PixelSize size, DXGI_FORMAT format, UINT bind_flags = 0) {
  return {.Width = size.width,
          .Height = size.height,
          .MipLevels = 1,
          .ArraySize = 1,
          .Format = format,
          .SampleDesc = {.Count = 1, .Quality = 0},
          .Usage = D3D11_USAGE_DEFAULT,
          .BindFlags = bind_flags,
          .CPUAccessFlags = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE,
          .MiscFlags = 0};
}

// In system memory, for the encrypted bytes.
inline D3D11_TEXTURE2D_DESC StagingTexture(PixelSize size, DXGI_FORMAT format) {
  D3D11_TEXTURE2D_DESC description = OpenTexture(size, format);
  description.Usage = D3D11_USAGE_STAGING;
  return description;
}

// Out of reach of all software.
inline D3D11_TEXTURE2D_DESC ProtectedTexture(PixelSize size, DXGI_FORMAT format) {
  D3D11_TEXTURE2D_DESC description = OpenTexture(size, format, D3D11_BIND_RENDER_TARGET);
  description.CPUAccessFlags = 0;
  description.MiscFlags = D3D11_RESOURCE_MISC_HW_PROTECTED;
  return description;
}

}  // namespace qiv
