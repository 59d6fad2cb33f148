// Textures, and the views through which they are read and written.
#pragma once

#include <d3d11.h>

#include <memory>

#include "sim/display/device_child.h"
#include "sim/display/image.h"

namespace sim::d3d11 {

// The driver knows two formats: 32-bit BGR with and without alpha.
bool IsKnownFormat(DXGI_FORMAT format);

class Texture : public Com<ID3D11Texture2D, IDXGISurface>, public DeviceChild {
 public:
  static HRESULT New(ComObject& device, const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* data,
                     ID3D11Texture2D** texture);

  Texture(ComObject& device, const D3D11_TEXTURE2D_DESC& desc, std::shared_ptr<Image> image,
          const void* initial_data = nullptr);

  const D3D11_TEXTURE2D_DESC& desc() const { return m_desc; }
  Image& image() const { return *m_image; }
  bool is_render_target() const { return (m_desc.BindFlags & D3D11_BIND_RENDER_TARGET) != 0; }
  bool is_mapped() const { return m_mapped; }

  // Where the first content came from, if from anywhere. The memory may be gone.
  const void* initial_data() const { return m_initialData; }

 private:
  void GetDesc(D3D11_TEXTURE2D_DESC* desc) { *desc = m_desc; }
  HRESULT Map(DXGI_MAPPED_RECT* mapped, UINT flags);
  HRESULT Unmap();

  D3D11_TEXTURE2D_DESC m_desc;
  std::shared_ptr<Image> m_image;
  const void* m_initialData;
  bool m_mapped = false;
};

template <typename Interface, const IID& kIid>
class View : public Com<Interface>, public DeviceChild {
 public:
  explicit View(Texture& texture) : DeviceChild(texture.device()), m_texture(&texture) {
    this->template Answer<Interface>(kIid);
  }

  Image& image() const { return m_texture->image(); }

 private:
  Ref<Texture> m_texture;
};

using RenderTargetView = View<ID3D11RenderTargetView, IID_ID3D11RenderTargetView>;
using InputView = View<ID3D11VideoProcessorInputView, IID_ID3D11VideoProcessorInputView>;
using OutputView = View<ID3D11VideoProcessorOutputView, IID_ID3D11VideoProcessorOutputView>;

}  // namespace sim::d3d11
