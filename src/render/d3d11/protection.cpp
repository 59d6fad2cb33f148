// The authenticated channel and the crypto session through the interfaces of Direct3D 11.

#include <d3d9.h>
#include <dxva2api.h>

#include "platform/maker_ids.h"
#include "render/d3d11/qiv_glym_dx11.h"

namespace qiv {
namespace {

class ChannelPortDX11 final : public ChannelPort {
 public:
  ChannelPortDX11(const OperationLog& log, ID3D11VideoContext* context, ID3D11AuthenticatedChannel* channel)
      : m_log(log), m_context(context), m_channel(channel) {}

  HRESULT GetCertificateSize(UINT& size) override { return m_channel->GetCertificateSize(&size); }

  HRESULT GetCertificate(UINT size, BYTE* certificate) override {
    return m_channel->GetCertificate(size, certificate);
  }

  HRESULT NegotiateKeyExchange(UINT size, void* data) override {
    return m_context->NegotiateAuthenticatedChannelKeyExchange(m_channel.Get(), size, data);
  }

  HANDLE GetChannelHandle() override {
    HANDLE handle = nullptr;
    m_channel->GetChannelHandle(&handle);
    if (!handle) m_log.Print("Warning: DX11 Auth Channel, GetChannelHandle: nullptr!\n");
    return handle;
  }

  HRESULT Configure(UINT size, const void* command, D3D11_AUTHENTICATED_CONFIGURE_OUTPUT& output) override {
    return m_context->ConfigureAuthenticatedChannel(m_channel.Get(), size, command, &output);
  }

  HRESULT Query(const D3D11_AUTHENTICATED_QUERY_INPUT& query, UINT answer_size, void* answer) override {
    return m_context->QueryAuthenticatedChannel(m_channel.Get(), sizeof query, &query, answer_size, answer);
  }

 private:
  OperationLog m_log;
  ComPtr<ID3D11VideoContext> m_context;
  ComPtr<ID3D11AuthenticatedChannel> m_channel;
};

}  // namespace

bool QivGLYMDX11::HasHardwareProtection() const {
  return m_ContentProtectionCaps.Caps & D3D11_CONTENT_PROTECTION_CAPS_HARDWARE;
}

HRESULT QivGLYMDX11::CreateAuthenticatedChannel(const OperationLog& log, std::unique_ptr<ChannelPort>& port) {
  ComPtr<ID3D11AuthenticatedChannel> channel;
  const HRESULT hr =
      m_pVideoDevice->CreateAuthenticatedChannel(D3D11_AUTHENTICATED_CHANNEL_DRIVER_HARDWARE, &channel);
  if (SUCCEEDED(hr) && channel) {
    port = std::make_unique<ChannelPortDX11>(log, m_pVideoContext.Get(), channel.Get());
  }
  return hr;
}

HRESULT QivGLYMDX11::CreateCryptoSession(const OperationLog& log) {
  const GUID& key_exchange_type = kCryptoTypeDX11;
  const HRESULT hr = m_pVideoDevice->CreateCryptoSession(&kCryptoTypeDX11, &DXVA2_ModeMPEG2_VLD,
                                                         &key_exchange_type, &m_pCryptoSession);
  if (FAILED(hr)) return log.Failed("CreateCryptoSession", hr);

  m_pCryptoSession->GetCryptoSessionHandle(&m_hCryptoSession);
  if (!m_hCryptoSession) {
    log.Print("Error: DX11 GetCryptoSessionHandle: nullptr!\n");
    return E_POINTER;
  }
  GetDataForNewHardwareKeyLocal();
  return S_OK;
}

// The session needs nothing from the answer, and goes on when there is none.
void QivGLYMDX11::GetDataForNewHardwareKeyLocal() {
  const uint64_t input = 0;
  UINT64 output = 0;
  const HRESULT hr =
      m_pVideoContext1->GetDataForNewHardwareKey(m_pCryptoSession.Get(), sizeof input, &input, &output);
  Log("GetDataForNewHardwareKeyLocal").Check("GetDataForNewHardwareKey", hr);
}

GlymZovaStatusType QivGLYMDX11::AttachGlymDevice(CGlymDevice& device) {
  return device.InitializeDeviceDX11(m_pDevice.Get(), m_pContext.Get(), m_pVideoContext.Get(),
                                     m_pCryptoSession.Get(), kGlymCryptoSessionMode);
}

}  // namespace qiv
