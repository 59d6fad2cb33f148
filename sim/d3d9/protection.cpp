/*
 * Puts the COM interfaces of Direct3D 9 in front of a driver channel and a driver crypto session.
 * Most methods only take a Turn where needed and pass their arguments to the core object.
 * Decryption does more: it resolves both surfaces against the session's device, checks their
 * state, size and alignment, and only then has the data decrypted into the destination's image.
 */
#include "sim/d3d9/protection.h"

#include "sim/d3d9/surface.h"
#include "sim/display/decryption.h"
#include "sim/display/machine.h"
#include "sim/display/turn.h"

namespace sim::d3d9 {
namespace {

// Why `size` bytes of one surface cannot be decrypted into the other; null when they can.
const char* FlawOfDecryption(const MemorySurface& source, const VideoSurface& destination, UINT size) {
  // While it is locked, the CPU may still be writing the data. The destination needs no such test
  // here, as VideoSurface::Of has refused a locked one.
  if (source.is_locked()) return "the source of a decryption is locked";
  if (source.width() != destination.width() || source.height() != destination.height()) {
    return "the surfaces of a decryption differ in size";
  }
  // The memory belongs to the caller, which may have released it since the surface was made, so it
  // is tested again at each decryption.
  if (!CanRead(source.memory(), size)) return "the size of a decryption overruns its buffer";

  const Machine machine = CurrentMachine();
  if (!IsAligned(source.memory(), machine.buffer_alignment)) return "the encrypted data is not aligned";
  // If blocks are 16 bytes, a size of 1008 is 63 whole blocks and passes, while 1000 is 62.5 and
  // is refused. The caller learns the unit from GetContentProtectionCaps.
  if (!IsMultiple(size, machine.block_alignment)) return "the encrypted data is not of whole blocks";
  return nullptr;
}

}  // namespace

Channel::Channel(ComObject& device, HANDLE device_handle)
    : DeviceChild(device), m_core(qiv::kSessionStatusQueryDX9, device_handle) {
  using Slots = IDirect3DAuthenticatedChannel9Vtbl;
  Answer<IDirect3DAuthenticatedChannel9>(qiv::IID_IDirect3DAuthenticatedChannel9);
  Serve<&Slots::GetCertificateSize, &Channel::GetCertificateSize>();
  Serve<&Slots::GetCertificate, &Channel::GetCertificate>();
  Serve<&Slots::NegotiateKeyExchange, &Channel::NegotiateKeyExchange>();
  Serve<&Slots::Query, &Channel::Query>();
  Serve<&Slots::Configure, &Channel::Configure>();
}

// The two certificate calls go to the core without a Turn, unlike the three calls after them.
HRESULT Channel::GetCertificateSize(UINT* size) {
  return m_core.GetCertificateSize(size);
}

HRESULT Channel::GetCertificate(UINT size, BYTE* certificate) {
  return m_core.GetCertificate(size, certificate);
}

HRESULT Channel::NegotiateKeyExchange(UINT size, void* data) {
  // Held until the core has returned, so the whole exchange falls within one turn.
  const Turn turn;
  return m_core.NegotiateKeyExchange(size, data);
}

HRESULT Channel::Query(UINT input_size, const void* input, UINT output_size, void* output) {
  const Turn turn;
  return m_core.Query(input_size, input, output_size, output);
}

HRESULT Channel::Configure(UINT input_size, const void* input, void* output) {
  const Turn turn;
  return m_core.Configure(input_size, input, output);
}

// The device is kept so that DecryptionBlt can refuse surfaces that belong to another one.
CryptoSession::CryptoSession(ComObject& device) : DeviceChild(device) {
  Answer<IDirect3DCryptoSession9>(qiv::IID_IDirect3DCryptoSession9);
  Serve<&IDirect3DCryptoSession9Vtbl::NegotiateKeyExchange, &CryptoSession::NegotiateKeyExchange>();
  Serve<&IDirect3DCryptoSession9Vtbl::DecryptionBlt, &CryptoSession::DecryptionBlt>();
}

HRESULT CryptoSession::NegotiateKeyExchange(UINT size, void* data) {
  const Turn turn;
  return m_core.NegotiateKeyExchange(size, data);
}

HRESULT CryptoSession::DecryptionBlt(IDirect3DSurface9* source, IDirect3DSurface9* destination, UINT size,
                                     D3DENCRYPTED_BLOCK_INFO* blocks, void* content_key, void* iv) {
  const Turn turn;
  // ChildOf does not look at the lock of a memory surface, so FlawOfDecryption tests it.
  const auto* from = ChildOf<MemorySurface>(device(), source, "the source of a decryption");
  const auto* to = VideoSurface::Of(device(), destination, "the destination of a decryption");
  if (!from || !to) return D3DERR_INVALIDCALL;

  if (const char* flaw = FlawOfDecryption(*from, *to, size)) return Refuse(flaw, D3DERR_INVALIDCALL);
  // The data can be decrypted only with what the session itself holds, so a separate key is
  // refused, not ignored.
  if (content_key) return Refuse("a decryption has a content key", D3DERR_INVALIDCALL);
  // Only the first `size` bytes of the source are handed over, which may be less than the whole
  // surface.
  return DecryptInto(to->image(), m_core, {from->memory(), size}, BlockInfoOf(blocks), iv);
}

}  // namespace sim::d3d9
