// The authenticated channel and the crypto session through the interfaces of Direct3D 9Ex.

#include "platform/maker_ids.h"
#include "render/d3d9/qiv_glym_dx9.h"

namespace qiv {
namespace {

// Adapts a Direct3D 9Ex authenticated channel to the ChannelPort interface, and creates that
// channel, the crypto session and the GLYM device's link to them. Both create calls go through
// m_pVideoDevice, so CreateD3DDevice must have succeeded before. AttachGlymDevice comes last,
// since it passes on the session that CreateCryptoSession stored. The port holds a counted
// reference to its channel, while the handle is a plain value that it never closes.
class ChannelPortDX9 final : public ChannelPort {
 public:
  ChannelPortDX9(IDirect3DAuthenticatedChannel9* channel, HANDLE handle)
      : m_channel(channel), m_handle(handle) {}

  HRESULT GetCertificateSize(UINT& size) override { return m_channel->GetCertificateSize(&size); }

  HRESULT GetCertificate(UINT size, BYTE* certificate) override {
    return m_channel->GetCertificate(size, certificate);
  }

  HRESULT NegotiateKeyExchange(UINT size, void* data) override {
    return m_channel->NegotiateKeyExchange(size, data);
  }

  HANDLE GetChannelHandle() override { return m_handle; }

  HRESULT Configure(UINT size, const void* command, D3D11_AUTHENTICATED_CONFIGURE_OUTPUT& output) override {
    return m_channel->Configure(size, command, &output);
  }

  HRESULT Query(const D3D11_AUTHENTICATED_QUERY_INPUT& query, UINT answer_size, void* answer) override {
    return m_channel->Query(sizeof query, &query, answer_size, answer);
  }

 private:
  ComPtr<IDirect3DAuthenticatedChannel9> m_channel;
  HANDLE m_handle;
};

}  // namespace

bool QivGLYMDX9::HasHardwareProtection() const {
  // The flags are zero until GetContentProtectionCaps has filled them, so the answer before that
  // is false.
  return m_ContentProtectionCaps.Caps & D3DCPCAPS_HARDWARE;
}

HRESULT QivGLYMDX9::CreateAuthenticatedChannel(const OperationLog& log, std::unique_ptr<ChannelPort>& port) {
  ComPtr<IDirect3DAuthenticatedChannel9> channel;
  HANDLE handle = nullptr;
  const HRESULT hr =
      m_pVideoDevice->CreateAuthenticatedChannel(D3DAUTHENTICATEDCHANNEL_DRIVER_HARDWARE, &channel, &handle);
  // A call that succeeds without a channel returns its success code and leaves port untouched, so
  // a caller has to test port as well as the result.
  if (FAILED(hr) || !channel) return hr;

  if (!handle) log.Print("Warning: DX9 Auth Channel Handle: nullptr!\n");
  port = std::make_unique<ChannelPortDX9>(channel.Get(), handle);
  return hr;
}

HRESULT QivGLYMDX9::CreateCryptoSession(const OperationLog& log) {
  // The crypto type and decode profile have to match those in GetContentProtectionCaps, because
  // the capabilities read there hold for that pair only.
  return log.Check("CreateCryptoSession",
                   m_pVideoDevice->CreateCryptoSession(&kCryptoTypeDX9, &DXVA2_ModeMPEG2_VLD,
                                                       &m_pCryptoSession, &m_hCryptoSession));
}

GlymZovaStatusType QivGLYMDX9::AttachGlymDevice(CGlymDevice& device) {
  return device.InitializeDevice(m_pDevice.Get(), m_pCryptoSession.Get(), kGlymCryptoSessionMode);
}

}  // namespace qiv
