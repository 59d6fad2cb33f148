/*
 * Builds sets of Direct3D objects in which only the crypto session's key exchange is served here.
 * Under Direct3D 9 the session object takes that call itself; under Direct3D 11 the video context
 * takes it and finds the session from its argument.
 */
#include "sim/driver/bare_objects.h"

#include <d3d11.h>

#include "platform/content_protection.h"
#include "sim/base/com_object.h"
#include "sim/driver/crypto_session.h"

namespace sim {
namespace {

// Serves no method of its own; it gives a caller an object of the right interface to pass around.
template <typename Interface>
class Inert : public Com<Interface> {};

class BareSession9 : public Com<IDirect3DCryptoSession9> {
 public:
  BareSession9() { Serve<&IDirect3DCryptoSession9Vtbl::NegotiateKeyExchange, &BareSession9::Negotiate>(); }
  HRESULT Negotiate(UINT size, void* data) { return m_session.NegotiateKeyExchange(size, data); }

 private:
  driver::CryptoSession m_session;
};

// The session is public because BareVideoContext::Negotiate reaches into it.
struct BareSession11 : Com<ID3D11CryptoSession> {
  driver::CryptoSession session;
};

class BareVideoContext : public Com<ID3D11VideoContext> {
 public:
  BareVideoContext() {
    Serve<&ID3D11VideoContextVtbl::NegotiateCryptoSessionKeyExchange, &BareVideoContext::Negotiate>();
  }

  HRESULT Negotiate(ID3D11CryptoSession* crypto_session, UINT size, void* data) {
    // Null for a session that is not a BareSession11, which is then rejected instead of being used
    // as one.
    BareSession11* const object = ObjectOf<BareSession11>(crypto_session);
    return object ? object->session.NegotiateKeyExchange(size, data)
                  : driver::Reject("an unknown crypto session");
  }
};

}  // namespace

BareDirect3D9 CreateBareDirect3D9() {
  return {(new Inert<IDirect3DDevice9>)->As(), (new BareSession9)->As()};
}

BareDirect3D11 CreateBareDirect3D11() {
  return {(new Inert<ID3D11Device>)->As(), (new Inert<ID3D11DeviceContext>)->As(),
          (new BareVideoContext)->As(), (new BareSession11)->As()};
}

}  // namespace sim
