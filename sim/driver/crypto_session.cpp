/*
 * Unpacks a key-exchange record into a function id and two caller buffers, runs them on the
 * session's protected path, and decrypts with the key which that path then holds. A locked map
 * from handle to liveness, shared by all sessions, lets other code ask about a session by its
 * handle alone. The constructor enters a handle and the destructor removes it, while a loss only
 * marks the entries dead.
 */
#include "sim/driver/crypto_session.h"

#include <map>

#include "platform/maker_ids.h"
#include "sim/base/state.h"

namespace sim::driver {
namespace {

// The key-exchange record names a function and points to its parameters.
constexpr size_t kRecordSize = 32;
constexpr size_t kParamsSizeAt = 16;
constexpr size_t kRecordPaddingAt = 20;
constexpr size_t kParamsAt = 24;

// The parameters are two buffers, each an address and a size. The size is read together with its padding, so
// that stray bytes there make it wrong. Under the proprietary GUID a function id, padded alike, comes first.
constexpr size_t kFunctionIdSize = 8;
constexpr size_t kInputAt = 0;
constexpr size_t kOutputAt = 16;
constexpr size_t kBuffersSize = 32;

// Whether each session is alive.
struct Sessions : std::map<HANDLE, bool> {};

Output BufferAt(Input buffers, size_t offset) {
  return OutputAt(Load<void*>(buffers, offset), Load<uint64_t>(buffers, offset + sizeof(void*)));
}

std::optional<uint32_t> FunctionWithOwnGuid(const GUID& guid) {
  if (guid == qiv::GUID_GLYM_KEY_EXCHANGE) return kKeyExchange;
  if (guid == qiv::GUID_GLYM_KEY_EXCHANGE_HEAVY) return kKeyExchangeHeavy;
  if (guid == qiv::GUID_GLYM_KEY_EXCHANGE_ID) return kKeyExchangeId;
  return std::nullopt;
}

// The length picks the layout: 32 bytes mean that the GUID itself is the function, 40 that an id
// precedes the buffers. An id with a GUID of its own, such as 512, is refused in the 40-byte form.
std::optional<uint32_t> FunctionOf(const GUID& guid, Input params) {
  if (params.size() == kBuffersSize) return FunctionWithOwnGuid(guid);
  if (params.size() != kFunctionIdSize + kBuffersSize || guid != qiv::GUID_ARVEX_PROPRIETARY_FUNCTION) {
    return std::nullopt;
  }
  // Compared in all 64 bits before the cast, so an id with stray upper bytes is not cut down to a
  // valid one.
  const auto function = Load<uint64_t>(params, 0);
  if (function != kSetStreamKey && function != kGetHandle) return std::nullopt;
  return static_cast<uint32_t>(function);
}

}  // namespace

// A null handle is not entered in the map, so Exists and IsAlive are false for it.
CryptoSession::CryptoSession() : m_handle(Settings().null_crypto_session_handle ? nullptr : NewHandle()) {
  if (m_handle) Locked<Sessions>()->emplace(m_handle, true);
}

CryptoSession::~CryptoSession() {
  Locked<Sessions>()->erase(m_handle);
}

HRESULT CryptoSession::NegotiateKeyExchange(UINT size, const void* data) {
  const Input record = InputAt(data, size);
  // Null data gives an empty span, so the size check refuses it too. It has to come first, because
  // Load checks no bounds.
  if (record.size() != kRecordSize || Load<uint32_t>(record, kRecordPaddingAt) != 0) {
    return Reject("a malformed key exchange");
  }
  const Input params = InputAt(Load<void*>(record, kParamsAt), Load<uint32_t>(record, kParamsSizeAt));
  const std::optional<uint32_t> function = FunctionOf(Load<GUID>(record, 0), params);
  if (!function) return Reject("a key exchange that names no function of its own");

  // Counting from the end skips the function id, if there is one, so the same offsets serve both
  // layouts.
  const Input buffers = params.last(kBuffersSize);
  return m_path.Execute(*function, BufferAt(buffers, kInputAt), BufferAt(buffers, kOutputAt));
}

HRESULT CryptoSession::Decrypt(const void* iv, std::span<const uint8_t> encrypted,
                               std::span<uint8_t> decrypted) const {
  if (!iv || encrypted.size() != decrypted.size()) {
    return Reject("a decryption without IV or of unequal sizes");
  }
  if (!StreamKey()) return E_FAIL;
  ApplyCtr(*StreamKey(), Load<Block>(InputAt(iv, sizeof(Block)), 0), encrypted, decrypted);
  return S_OK;
}

bool CryptoSession::Exists(HANDLE session) {
  return Locked<Sessions>()->contains(session);
}

bool CryptoSession::IsAlive(HANDLE session) {
  // One lock covers the search and the read, so the entry cannot be erased in between.
  const Locked<Sessions> sessions;
  const auto found = sessions->find(session);
  return found != sessions->end() && found->second;
}

}  // namespace sim::driver

void sim::LoseProtectedSession() {
  const Locked<driver::Sessions> sessions;
  for (auto& [handle, alive] : *sessions) alive = false;
}
