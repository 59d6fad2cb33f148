// The authenticated channel and the crypto session. Their work goes through the video context.
#pragma once

#include <d3d11.h>

#include "platform/maker_ids.h"
#include "sim/display/device_child.h"
#include "sim/driver/channel.h"
#include "sim/driver/crypto_session.h"

namespace sim::d3d11 {

// Puts the Direct3D 11 interface over driver::Channel, which does the work. The slots only forward
// to it, and any rule about sizes or certificates belongs there.
class Channel : public Com<ID3D11AuthenticatedChannel>, public DeviceChild {
 public:
  // The core is told which status query belongs to this API and which device it serves; both are
  // fixed for the channel's life.
  Channel(ComObject& device, HANDLE device_handle)
      : DeviceChild(device), m_core(qiv::kSessionStatusQueryDX11, device_handle) {
    using Slots = ID3D11AuthenticatedChannelVtbl;
    Answer<ID3D11AuthenticatedChannel>(IID_ID3D11AuthenticatedChannel);
    Serve<&Slots::GetCertificateSize, &Channel::GetCertificateSize>();
    Serve<&Slots::GetCertificate, &Channel::GetCertificate>();
    Serve<&Slots::GetChannelHandle, &Channel::GetHandle>();
  }

  // Gives access to the core beyond the three slots above. The reference is valid only as long as
  // this object lives.
  driver::Channel& core() { return m_core; }

 private:
  HRESULT GetCertificateSize(UINT* size) { return m_core.GetCertificateSize(size); }
  HRESULT GetCertificate(UINT size, BYTE* certificate) { return m_core.GetCertificate(size, certificate); }
  void GetHandle(HANDLE* handle) { *handle = m_core.Handle(); }

  driver::Channel m_core;
};

// The session counterpart of Channel: the interface offers just the handle, and other work has to
// go through core(). Unlike the channel, its core is given nothing about the device.
class CryptoSession : public Com<ID3D11CryptoSession>, public DeviceChild {
 public:
  explicit CryptoSession(ComObject& device) : DeviceChild(device) {
    Answer<ID3D11CryptoSession>(IID_ID3D11CryptoSession);
    Serve<&ID3D11CryptoSessionVtbl::GetCryptoSessionHandle, &CryptoSession::GetHandle>();
  }

  driver::CryptoSession& core() { return m_core; }

 private:
  void GetHandle(HANDLE* handle) { *handle = m_core.Handle(); }

  driver::CryptoSession m_core;
};

}  // namespace sim::d3d11
