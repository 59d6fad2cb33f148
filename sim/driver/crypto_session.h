// The driver's end of a crypto session. The COM object of either Direct3D version owns one of these.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>

#include "sim/driver/ciphers.h"
#include "sim/driver/protected_path.h"

namespace sim::driver {

class CryptoSession {
 public:
  CryptoSession();
  CryptoSession(const CryptoSession&) = delete;
  CryptoSession& operator=(const CryptoSession&) = delete;
  ~CryptoSession();

  HANDLE Handle() const { return m_handle; }

  // Runs the protected-path function that the key-exchange record carries.
  HRESULT NegotiateKeyExchange(UINT size, const void* data);

  // The key that images are decrypted with, once one has been sent.
  const std::optional<Block>& StreamKey() const { return m_path.ImageKey(); }

  // AES-128-CTR under that key; the 16 bytes at `iv` are the first big-endian counter. The buffers are of one
  // size, and the same or apart. E_FAIL without a key.
  HRESULT Decrypt(const void* iv, std::span<const uint8_t> encrypted, std::span<uint8_t> decrypted) const;

  // For the channel that a session is bound to. A session that was lost still exists.
  static bool Exists(HANDLE session);
  static bool IsAlive(HANDLE session);

 private:
  HANDLE m_handle;
  ProtectedPath m_path;
};

}  // namespace sim::driver
