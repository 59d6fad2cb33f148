// The transport that the renderers use: each function is one key exchange of the Direct3D crypto session.
#include "glympath/glym_device.h"
#include "platform/maker_ids.h"

namespace qiv {
namespace {

struct Route {
  const GUID* guid;
  const char* log_text;
};

Route RouteOf(uint32_t function) {
  switch (function) {
    case GLYM_KEY_EXCHANGE:
      return {&GUID_GLYM_KEY_EXCHANGE, "KeyExchange Function ID: GLYM_KEY_EXCHANGE\n"};
    case GLYM_KEY_EXCHANGE_HEAVY:
      return {&GUID_GLYM_KEY_EXCHANGE_HEAVY, "KeyExchange Function ID: GLYM_KEY_EXCHANGE_HEAVY\n"};
    case GLYM_KEY_EXCHANGE_ID:
      return {&GUID_GLYM_KEY_EXCHANGE_ID, "KeyExchange Function ID: GLYM_KEY_EXCHANGE_ID\n"};
    default:
      return {&GUID_ARVEX_PROPRIETARY_FUNCTION, "KeyExchange Function ID: GUID_ARVEX_PROPRIETARY_FUNCTION\n"};
  }
}

}  // namespace

CGlymDevice::Operations CGlymDevice::CryptoSessionOperations() {
  return {.create_dx9 = &CGlymDevice::CryptoSessionCreate<IDirect3DDevice9>,
          .create_dx11 = &CGlymDevice::CryptoSessionCreate<ID3D11Device>,
          .destroy = &CGlymDevice::CryptoSessionDestroy,
          .execute = &CGlymDevice::CryptoSessionExecute,
          .query = &CGlymDevice::CryptoSessionQuery};
}

// The renderer has made the crypto session, so there is nothing to create, look for or destroy.
template <typename Device>
HRESULT CGlymDevice::CryptoSessionCreate(Device*) {
  m_State = State::DeviceCreated;
  m_KeyExchangeType = kGlymKeyExchangeZova;
  return S_OK;
}

HRESULT CGlymDevice::CryptoSessionQuery() {
  return S_OK;
}

HRESULT CGlymDevice::CryptoSessionDestroy(const GUID*, void*) {
  return S_OK;
}

HRESULT CGlymDevice::CryptoSessionExecute(uint32_t function, MutableBytes input, MutableBytes output) {
  if (!HasCryptoSession()) return E_FAIL;

  const Route route = RouteOf(function);
  ZovaLog(route.log_text);
  GLYM_PROPRIETARY_FUNCTION_PARAMS params = {.FunctionId = function,
                                             .Buffers = FunctionParams(input, output)};
  const bool is_proprietary = route.guid == &GUID_ARVEX_PROPRIETARY_FUNCTION;

  ZovaLog(m_pDX9CryptoSession ? "m_pDX9CryptoSession entered\n" : "m_pDX11CryptoSession entered\n");
  const HRESULT hr = NegotiateKeyExchange(
      *route.guid, is_proprietary ? MutableBytesOf(params) : MutableBytesOf(params.Buffers));
  if (FAILED(hr)) ZovaLog("ZovaSDK Logging: Negotiate key exchange failed\n");
  return hr;
}

bool CGlymDevice::HasCryptoSession() const {
  return m_pDX9CryptoSession || (m_pDX11CryptoSession && m_pDX11VideoContext);
}

HRESULT CGlymDevice::NegotiateKeyExchange(const GUID& function, MutableBytes params) {
  GLYM_KEY_EXCHANGE_DATA data = {
      .Function = function, .ParamsSize = static_cast<uint32_t>(params.size()), .Params = params.data()};
  if (m_pDX9CryptoSession) return m_pDX9CryptoSession->NegotiateKeyExchange(sizeof data, &data);
  return m_pDX11VideoContext->NegotiateCryptoSessionKeyExchange(m_pDX11CryptoSession.Get(), sizeof data,
                                                                &data);
}

}  // namespace qiv
