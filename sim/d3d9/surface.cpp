/*
 * Implements surfaces over video images and over a caller's memory. The base class keeps the lock,
 * and asks the derived class for an address through Map. That lock also guards the device's work,
 * since VideoSurface::Of turns away a locked surface until it is unlocked. Each New function
 * checks its arguments before it constructs anything, as the constructors check nothing.
 */
#include "sim/d3d9/surface.h"

#include <utility>

namespace sim::d3d9 {
namespace {

// Both kinds of surface pass through here first, so later code can rely on a size that is valid
// and on pixels of the one known format.
HRESULT CheckShape(UINT width, UINT height, D3DFORMAT format) {
  if (Image::IsValidSize(width, height) && format == kFormat) return S_OK;
  return Refuse("a surface is empty, too large or of an unknown format", D3DERR_INVALIDCALL);
}

}  // namespace

Surface::Surface(UINT width, UINT height) : m_width(width), m_height(height) {
  Answer<IDirect3DSurface9>(IID_IDirect3DSurface9);
  Serve<&IDirect3DSurface9Vtbl::LockRect, &Surface::LockRect>();
  Serve<&IDirect3DSurface9Vtbl::UnlockRect, &Surface::UnlockRect>();
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD /*flags*/) {
  *locked = {};
  if (rect) return Refuse("the driver locks only whole surfaces", D3DERR_INVALIDCALL);
  // The description has been cleared by now, so a caller that locks twice into the same structure
  // loses the address from its first lock.
  if (m_locked) return Refuse("a surface was locked twice", D3DERR_INVALIDCALL);
  *locked = Map();
  // Map says that a surface cannot be locked by giving no address. The surface then stays
  // unlocked, and the device can go on using it.
  m_locked = locked->pBits != nullptr;
  return m_locked ? S_OK : Refuse("a render target was locked", D3DERR_INVALIDCALL);
}

HRESULT Surface::UnlockRect() {
  // The exchange tests and clears the lock in one step, so a second unlock finds it false and is
  // refused.
  if (!std::exchange(m_locked, false)) return Refuse("an unlocked surface was unlocked", D3DERR_INVALIDCALL);
  return S_OK;
}

HRESULT VideoSurface::New(ComObject& device, const Description& description, IDirect3DSurface9** surface) {
  const auto& [width, height, format, usage, kind] = description;
  if (const HRESULT hr = CheckShape(width, height, format); FAILED(hr)) return hr;
  // The usage must be exactly one of these two values; a combination with another flag is refused.
  if (usage != 0 && usage != D3DUSAGE_RESTRICTED_CONTENT) {
    return Refuse("a surface has an unknown usage", D3DERR_INVALIDCALL);
  }
  const Image::Traits traits{.is_protected = usage == D3DUSAGE_RESTRICTED_CONTENT};
  return Create<VideoSurface>(surface, device, std::make_shared<Image>(width, height, traits), kind);
}

VideoSurface* VideoSurface::Of(const ComObject& device, IDirect3DSurface9* surface, std::string_view role) {
  auto* own = ChildOf<VideoSurface>(device, surface, role);
  // One null result stands for a foreign surface and for a locked one. Both are reported by the
  // time it is returned, so callers need only test for null.
  if (!own || !own->is_locked()) return own;
  ReportViolation(std::string(role) + " is locked");
  return nullptr;
}

// The base class is initialised before the members, so the size is read from the image before the
// pointer is moved away.
VideoSurface::VideoSurface(ComObject& device, std::shared_ptr<Image> image, Kind kind)
    : Surface(image->width(), image->height()),
      DeviceChild(device),
      m_image(std::move(image)),
      m_kind(kind) {}

D3DLOCKED_RECT VideoSurface::Map() {
  if (is_render_target()) return {};
  // The pitch is the image's own and may exceed the width of a row, so callers must step by it.
  return {static_cast<INT>(m_image->pitch()), m_image->MapForCpu()};
}

HRESULT MemorySurface::New(ComObject& device, UINT width, UINT height, D3DFORMAT format, void* memory,
                           IDirect3DSurface9** surface) {
  if (const HRESULT hr = CheckShape(width, height, format); FAILED(hr)) return hr;
  // The product starts with a size_t, so it is not computed in the narrower UINT. For 1920 by 1080
  // it is 8,294,400 bytes. The shape is checked first, which bounds both factors.
  if (!CanRead(memory, sizeof(Pixel) * width * height)) {
    return Refuse("a surface reaches beyond the memory that it was given", D3DERR_INVALIDCALL);
  }
  // The pixels are not copied. The caller must keep the memory alive for as long as the surface is
  // used.
  return Create<MemorySurface>(surface, device, width, height, memory);
}

MemorySurface::MemorySurface(ComObject& device, UINT width, UINT height, void* memory)
    : Surface(width, height), DeviceChild(device), m_memory(memory) {}

D3DLOCKED_RECT MemorySurface::Map() {
  // Rows follow each other directly, so a width of 1920 gives a pitch of 7680 bytes.
  return {static_cast<INT>(sizeof(Pixel) * width()), m_memory};
}

}  // namespace sim::d3d9
