/*
 * Simulates a Direct3D 9Ex device that takes a narrow set of calls and refuses the rest with a
 * stated reason. New checks the parameters and builds a flip chain, whose back buffer is handed
 * out as a render target, drawn on by fills and stretches, and shown by PresentEx. The drawing
 * methods take a Turn, resolve their surfaces, then check rectangles, and touch pixels last, so a
 * refused call leaves the images as they were. The protection methods make channels, which share
 * the device's handle, and crypto sessions, which do not.
 */
#include "sim/d3d9/device.h"

#include <dxva2api.h>

#include <optional>
#include <utility>

#include "sim/d3d9/protection.h"
#include "sim/d3d9/surface.h"
#include "sim/display/composition.h"
#include "sim/display/rectangles.h"
#include "sim/display/turn.h"

namespace sim::d3d9 {
namespace {

// Returns the first reason against the parameters, or null when a device can be made. The window
// is tested first, since the flip chain is built on it.
const char* FlawOf(const D3DPRESENT_PARAMETERS& parameters) {
  if (!IsWindow(parameters.hDeviceWindow) || !parameters.Windowed ||
      parameters.FullScreen_RefreshRateInHz != 0) {
    return "a device is not for a window";
  }
  if (parameters.BackBufferFormat != kFormat) return "a back buffer has an unknown format";
  // A count of 0 passes as well as 1; New reports 1 for both.
  if (parameters.BackBufferCount > 1) return "a device has more than one back buffer";
  if (parameters.MultiSampleType != D3DMULTISAMPLE_NONE || parameters.EnableAutoDepthStencil) {
    return "the driver has no multisampling and no depth buffers";
  }
  // The overlay is the one swap effect that depends on the machine, so it is looked up only in
  // that case.
  if (parameters.SwapEffect == D3DSWAPEFFECT_OVERLAY && !CurrentMachine().has_overlay) {
    return "the adapter has no overlay";
  }
  return nullptr;
}

// The part of a surface that an argument names. Unlike a video processor, the device does not clip.
std::optional<RECT> AreaOf(const VideoSurface& surface, const RECT* rect) {
  const RECT whole = surface.image().bounds();
  if (!rect) return whole;
  // On a surface of 1920 by 1080, a rectangle that ends at x = 1921 is refused, not cut back to
  // 1920.
  if (!IsEmpty(*rect) && Contains(whole, *rect)) return *rect;
  // The report is made here, so callers return a bare error code on an empty result and do not
  // call Refuse again.
  ReportViolation("a rectangle is empty or reaches beyond its surface");
  return std::nullopt;
}

// Makes a channel or a crypto session, which comes with its handle.
template <typename Class, typename Interface, typename... Args>
HRESULT CreateWithHandle(Interface** out, HANDLE* handle, Args&&... args) {
  // The interface and the handle come from the same object, so the two results belong together.
  // The arguments are forwarded because the device must arrive as a reference.
  auto* object = new Class(std::forward<Args>(args)...);
  *out = object->As();
  *handle = object->handle();
  return S_OK;
}

}  // namespace

// The parameters are read and written: on success they tell the caller what the device really has.
// When they are refused, they stay as they came.
HRESULT Device::New(const Adapter& adapter, D3DPRESENT_PARAMETERS& parameters, IDirect3DDevice9Ex** device) {
  if (const char* flaw = FlawOf(parameters)) return Refuse(flaw, D3DERR_INVALIDCALL);

  // An overlay goes to the monitor without passing through the desktop, where it could be read.
  const Image::Traits traits{.is_protected = parameters.SwapEffect == D3DSWAPEFFECT_OVERLAY};
  const auto chain = std::make_shared<FlipChain>(
      Api::D3D9, parameters.hDeviceWindow, parameters.BackBufferWidth, parameters.BackBufferHeight, traits);
  // The size is read back from the chain's own buffer, not kept from the request, so the caller
  // learns the actual size even where it asked for 0 by 0, which in Direct3D 9 means the size of
  // the window.
  parameters.BackBufferWidth = chain->BackBuffer()->width();
  parameters.BackBufferHeight = chain->BackBuffer()->height();
  parameters.BackBufferCount = 1;
  return Create<Device>(device, adapter, chain);
}

Device::Device(const Adapter& adapter, std::shared_ptr<FlipChain> chain)
    : m_isMakers(adapter.vendor_id == qiv::kMakerVendorId),
      m_handle(driver::NewHandle()),
      m_chain(std::move(chain)) {
  using Slots = IDirect3DDevice9ExVtbl;
  // IDirect3DDevice9Ex extends IDirect3DDevice9, so the same interface pointer can answer to both
  // identifiers.
  Answer<IDirect3DDevice9Ex>(IID_IDirect3DDevice9Ex);
  Answer<IDirect3DDevice9Ex>(IID_IDirect3DDevice9);
  // Serve ties a slot of the interface's table to a private method. A method that is added to the
  // class cannot be reached by callers until it is served here.
  Serve<&Slots::GetBackBuffer, &Device::GetBackBuffer>();
  Serve<&Slots::CreateOffscreenPlainSurfaceEx, &Device::CreateOffscreenPlainSurfaceEx>();
  Serve<&Slots::ColorFill, &Device::ColorFill>();
  Serve<&Slots::StretchRect, &Device::StretchRect>();
  Serve<&Slots::PresentEx, &Device::PresentEx>();

  using Video = IDirect3DDevice9VideoVtbl;
  Answer<IDirect3DDevice9Video>(qiv::IID_IDirect3DDevice9Video);
  Serve<&Video::GetContentProtectionCaps, &Device::GetContentProtectionCaps>();
  Serve<&Video::CreateAuthenticatedChannel, &Device::CreateAuthenticatedChannel>();
  Serve<&Video::CreateCryptoSession, &Device::CreateCryptoSession>();
}

// Two calls give two surface objects that can share one image. Code that asks whether two surfaces
// are the same must therefore compare their images. The kind RenderTarget also keeps the back
// buffer from being locked.
HRESULT Device::GetBackBuffer(UINT swap_chain, UINT index, D3DBACKBUFFER_TYPE type,
                              IDirect3DSurface9** surface) {
  *surface = nullptr;
  if (swap_chain != 0 || index != 0 || type != D3DBACKBUFFER_TYPE_MONO) {
    return Refuse("the device has no such back buffer", D3DERR_INVALIDCALL);
  }
  return Create<VideoSurface>(surface, *this, m_chain->BackBuffer(), VideoSurface::Kind::RenderTarget);
}

// For a surface in system memory, `shared` points to the address of that memory.
HRESULT Device::CreateOffscreenPlainSurfaceEx(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                              IDirect3DSurface9** surface, HANDLE* shared, DWORD usage) {
  *surface = nullptr;
  // A surface in the default pool gets an image of its own, and VideoSurface::New judges its
  // usage.
  if (pool == D3DPOOL_DEFAULT && !shared) {
    return VideoSurface::New(*this, {width, height, format, usage, VideoSurface::Kind::Plain}, surface);
  }
  // Here the handle is read, not written: it holds an address. The usage must be 0, as a
  // MemorySurface has nowhere to keep one.
  if (pool == D3DPOOL_SYSTEMMEM && shared && usage == 0) {
    return MemorySurface::New(*this, width, height, format, *shared, surface);
  }
  return Refuse("a surface's pool, handle and usage do not go together", D3DERR_INVALIDCALL);
}

HRESULT Device::ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) {
  const Turn turn;
  const auto* target = VideoSurface::Of(*this, surface, "the surface to fill");
  // Without a target there are no bounds to compare with, so the rectangle is skipped and only the
  // surface is reported.
  const std::optional<RECT> area = target ? AreaOf(*target, rect) : std::nullopt;
  if (!area) return D3DERR_INVALIDCALL;
  // A plain surface can be filled as well as a render target, unlike the destination of a stretch.
  Fill(target->image(), *area, color);
  return S_OK;
}

HRESULT Device::StretchRect(IDirect3DSurface9* source, const RECT* source_rect,
                            IDirect3DSurface9* destination, const RECT* destination_rect,
                            D3DTEXTUREFILTERTYPE filter) {
  const Turn turn;
  // Both surfaces are resolved before either result is tested, so one call can report a violation
  // for each of them.
  const auto* from = VideoSurface::Of(*this, source, "the source of a stretch");
  const auto* to = VideoSurface::Of(*this, destination, "the destination of a stretch");
  if (!from || !to) return D3DERR_INVALIDCALL;
  // Images are compared, not surface pointers, because two surfaces from GetBackBuffer may wrap
  // the same image and would then be read while being written.
  if (&from->image() == &to->image() || !to->is_render_target()) {
    return Refuse("the destination of a stretch is not another render target", D3DERR_INVALIDCALL);
  }
  if (filter != D3DTEXF_NONE && filter != D3DTEXF_POINT) {
    return Refuse("the driver does not filter when it stretches", D3DERR_INVALIDCALL);
  }

  const std::optional<RECT> from_area = AreaOf(*from, source_rect);
  const std::optional<RECT> to_area = AreaOf(*to, destination_rect);
  if (!from_area || !to_area) return D3DERR_INVALIDCALL;
  // The destination rectangle is given twice, as the area to draw in and as the place of the
  // layer, so the source part fills the area exactly. A part of 100 by 100 drawn to 200 by 200
  // doubles in each direction.
  Draw(to->image(), *to_area, {&from->image(), *from_area, *to_area});
  return S_OK;
}

HRESULT Device::PresentEx(const RECT* source, const RECT* destination, HWND window, const RGNDATA* dirty,
                          DWORD flags) {
  const Turn turn;
  if (source || destination || window || dirty) {
    return Refuse("the driver presents only a whole buffer, in its own window", D3DERR_INVALIDCALL);
  }
  // Only this bit is tested. Other flags may come with it and have no effect here.
  if (!(flags & D3DPRESENT_UPDATECOLORKEY)) {
    return Refuse("an overlay does not show without its colour key in the window", D3DERR_INVALIDCALL);
  }
  m_chain->Present();
  return S_OK;
}

// The caps query and the creation of a session share this test, so a pair of type and profile that
// has caps can also have a session. Either pointer may be null, which gives false.
bool Device::Protects(const GUID* crypto_type, const GUID* profile) const {
  return m_isMakers && crypto_type && *crypto_type == qiv::kCryptoTypeDX9 && profile &&
         *profile == DXVA2_ModeMPEG2_VLD;
}

HRESULT Device::GetContentProtectionCaps(const GUID* crypto_type, const GUID* profile,
                                         D3DCONTENTPROTECTIONCAPS* caps) {
  *caps = {};
  // Asking about an unsupported pair gets a plain error code, without Refuse. CreateCryptoSession
  // does call Refuse for the same pair.
  if (!Protects(crypto_type, profile)) return D3DERR_UNSUPPORTEDCRYPTO;

  // One copy serves all the fields, so they describe the same machine.
  // CryptoSession::DecryptionBlt holds its input to the two alignments reported here.
  const Machine machine = CurrentMachine();
  caps->Caps = machine.d3d9_protection_caps;
  caps->KeyExchangeType = qiv::kCryptoTypeDX9;
  caps->BufferAlignmentStart = machine.buffer_alignment;
  caps->BlockAlignmentSize = machine.block_alignment;
  return S_OK;
}

HRESULT Device::CreateAuthenticatedChannel(D3DAUTHENTICATEDCHANNELTYPE type,
                                           IDirect3DAuthenticatedChannel9** channel, HANDLE* handle) {
  *channel = nullptr;
  if (type != D3DAUTHENTICATEDCHANNEL_DRIVER_HARDWARE ||
      !(CurrentMachine().d3d9_protection_caps & kHardwareProtection)) {
    return Refuse("the driver has no channel of that type", D3DERR_INVALIDCALL);
  }
  // The channel is given the device's handle, and returns a handle of its own through the last
  // parameter.
  return CreateWithHandle<Channel>(channel, handle, *this, m_handle);
}

HRESULT Device::CreateCryptoSession(const GUID* crypto_type, const GUID* profile,
                                    IDirect3DCryptoSession9** session, HANDLE* handle) {
  *session = nullptr;
  if (!Protects(crypto_type, profile)) {
    return Refuse("the driver has no crypto session of that type", D3DERR_UNSUPPORTEDCRYPTO);
  }
  return CreateWithHandle<CryptoSession>(session, handle, *this);
}

}  // namespace sim::d3d9
