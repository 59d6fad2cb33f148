// Direct3D 9 surfaces, all of them 32-bit RGB without alpha.
#pragma once

#include <d3d9.h>

#include <memory>

#include "sim/display/device_child.h"
#include "sim/display/image.h"

namespace sim::d3d9 {

inline constexpr D3DFORMAT kFormat = D3DFMT_X8R8G8B8;

class Surface : public Com<IDirect3DSurface9> {
 public:
  UINT width() const { return m_width; }
  UINT height() const { return m_height; }
  bool is_locked() const { return m_locked; }

 protected:
  Surface(UINT width, UINT height);

 private:
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
  HRESULT UnlockRect();

  // Without memory when the surface cannot be locked.
  virtual D3DLOCKED_RECT Map() = 0;

  UINT m_width;
  UINT m_height;
  bool m_locked = false;
};

// A surface in video memory. A plain one can be locked, even when it is restricted; it is only what has been
// decrypted into it that the CPU must not see.
class VideoSurface : public Surface, public DeviceChild {
 public:
  enum class Kind { Plain, RenderTarget };

  struct Description {
    UINT width;
    UINT height;
    D3DFORMAT format;
    DWORD usage;
    Kind kind;
  };

  static HRESULT New(ComObject& device, const Description& description, IDirect3DSurface9** surface);

  // The surface behind an argument; null, after a violation, unless the device can work with it now.
  static VideoSurface* Of(const ComObject& device, IDirect3DSurface9* surface, std::string_view role);

  VideoSurface(ComObject& device, std::shared_ptr<Image> image, Kind kind);

  Image& image() const { return *m_image; }
  bool is_render_target() const { return m_kind == Kind::RenderTarget; }

 private:
  D3DLOCKED_RECT Map() override;

  std::shared_ptr<Image> m_image;
  Kind m_kind;
};

// A surface over memory that stays its creator's. Its rows have no padding.
class MemorySurface : public Surface, public DeviceChild {
 public:
  static HRESULT New(ComObject& device, UINT width, UINT height, D3DFORMAT format, void* memory,
                     IDirect3DSurface9** surface);

  MemorySurface(ComObject& device, UINT width, UINT height, void* memory);

  const uint8_t* memory() const { return static_cast<const uint8_t*>(m_memory); }

 private:
  D3DLOCKED_RECT Map() override;

  void* m_memory;
};

}  // namespace sim::d3d9
