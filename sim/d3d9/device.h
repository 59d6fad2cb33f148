// The Direct3D 9Ex device, which presents through an overlay.
#pragma once

#include <memory>

#include "platform/content_protection.h"
#include "sim/base/com_object.h"
#include "sim/display/flip_chain.h"

namespace sim::d3d9 {

// One object with two interfaces. Its methods are private because callers reach them through the
// slots that the constructor serves. The surfaces, channels and sessions it makes are tied to it
// as their device, and it takes only its own surfaces as arguments.
class Device : public Com<IDirect3DDevice9Ex, IDirect3DDevice9Video> {
 public:
  // Fills in what `parameters` leaves open.
  static HRESULT New(const Adapter& adapter, D3DPRESENT_PARAMETERS& parameters, IDirect3DDevice9Ex** device);

  // Checks nothing; New has tested the parameters before it comes here.
  Device(const Adapter& adapter, std::shared_ptr<FlipChain> chain);

 private:
  HRESULT GetBackBuffer(UINT swap_chain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface);
  HRESULT CreateOffscreenPlainSurfaceEx(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, HANDLE* shared, DWORD usage);
  HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color);
  HRESULT StretchRect(IDirect3DSurface9* source, const RECT* source_rect, IDirect3DSurface9* destination,
                      const RECT* destination_rect, D3DTEXTUREFILTERTYPE filter);
  HRESULT PresentEx(const RECT* source, const RECT* destination, HWND window, const RGNDATA* dirty,
                    DWORD flags);

  HRESULT GetContentProtectionCaps(const GUID* crypto_type, const GUID* profile,
                                   D3DCONTENTPROTECTIONCAPS* caps);
  HRESULT CreateAuthenticatedChannel(D3DAUTHENTICATEDCHANNELTYPE type,
                                     IDirect3DAuthenticatedChannel9** channel, HANDLE* handle);
  HRESULT CreateCryptoSession(const GUID* crypto_type, const GUID* profile, IDirect3DCryptoSession9** session,
                              HANDLE* handle);
  bool Protects(const GUID* crypto_type, const GUID* profile) const;

  // Settled once from the adapter's vendor. While it is false, Protects is false for every type
  // and profile.
  bool m_isMakers;
  // Made once for each device and passed to every channel it creates, so that they all refer to
  // the same device.
  HANDLE m_handle;
  // Never replaced after construction. Its back buffer is shared with the surfaces from
  // GetBackBuffer.
  std::shared_ptr<FlipChain> m_chain;
};

}  // namespace sim::d3d9
