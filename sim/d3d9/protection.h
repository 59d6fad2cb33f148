// The authenticated channel and the crypto session of Direct3D 9.
#pragma once

#include "platform/content_protection.h"
#include "sim/display/device_child.h"
#include "sim/driver/channel.h"
#include "sim/driver/crypto_session.h"

namespace sim::d3d9 {

// A thin COM object: it owns the driver's channel and adds the link to its device.
class Channel : public Com<IDirect3DAuthenticatedChannel9>, public DeviceChild {
 public:
  Channel(ComObject& device, HANDLE device_handle);

  // Names this channel. It is not the device handle that the constructor takes, which goes to the
  // core.
  HANDLE handle() const { return m_core.Handle(); }

 private:
  HRESULT GetCertificateSize(UINT* size);
  HRESULT GetCertificate(UINT size, BYTE* certificate);
  HRESULT NegotiateKeyExchange(UINT size, void* data);
  HRESULT Query(UINT input_size, const void* input, UINT output_size, void* output);
  HRESULT Configure(UINT input_size, const void* input, void* output);

  // Held by value, so the driver's channel ends with the COM object.
  driver::Channel m_core;
};

// Pairs a driver session with the device whose surfaces it may decrypt. It takes no device handle,
// unlike a channel.
class CryptoSession : public Com<IDirect3DCryptoSession9>, public DeviceChild {
 public:
  explicit CryptoSession(ComObject& device);

  HANDLE handle() const { return m_core.Handle(); }

 private:
  HRESULT NegotiateKeyExchange(UINT size, void* data);
  // Reads from a MemorySurface and writes to a VideoSurface; other pairings are refused.
  HRESULT DecryptionBlt(IDirect3DSurface9* source, IDirect3DSurface9* destination, UINT size,
                        D3DENCRYPTED_BLOCK_INFO* blocks, void* content_key, void* iv);

  driver::CryptoSession m_core;
};

}  // namespace sim::d3d9
