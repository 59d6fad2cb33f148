// The key set-up of an authenticated channel: from the driver's certificate to the wrapped session key.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "glympath/crypto_helper.h"
#include "util/bytes.h"

namespace qiv {

// A copy of some bytes.
class CryptoBuffer {
 public:
  // Gives 0; or 1, and keeps its content, when there is nothing to copy.
  int32_t Set(const uint8_t* bytes, uint32_t length);
  ByteView Bytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

// One for each channel. Call InitPublicKey, then PrepareAuthSignature, and then make the channel's tags with
// Crypto(). Destroying the helper destroys the keys.
class AuthHelper {
 public:
  // What the driver puts before the X.509 certificate.
  static constexpr uint32_t kDriverHeaderSize = 45;
  static constexpr uint32_t kKeyExchangeSize = 256;

  // Imports the driver's key and generates the session key. A certificate without an RSA key of at most 2048
  // bits gives E_INVALIDARG. The certificate is trusted because the channel delivers it; nothing is verified.
  HRESULT InitPublicKey(const uint8_t* certificate, uint32_t length);

  // Writes the session key, encrypted for the driver, with zeros after it. A failure leaves only zeros.
  HRESULT PrepareAuthSignature(uint8_t out[kKeyExchangeSize]);

  // Null until InitPublicKey has been given a certificate.
  CryptoHelper* Crypto() const { return m_crypto.get(); }

 private:
  std::unique_ptr<CryptoHelper> m_crypto;
};

}  // namespace qiv
