// The cryptography of the authenticated channel, on the platform's CryptoAPI and CNG: the driver's RSA key,
// an AES-128 session key, and the tags made with it.
#pragma once

#include <windows.h>

#include <bcrypt.h>
#include <wincrypt.h>

#include <cstdint>
#include <vector>

#include "platform/handles.h"
#include "util/bytes.h"
#include "util/wipe.h"

namespace qiv {

// The interface through which the driver's RSA key is imported. Only a CNG key can encrypt with OAEP.
enum class CryptoMode : uint32_t { CryptoApi = 0, Cng = 1 };

// A failing platform call writes a debug line. It gives E_FAIL when it is CNG's, and the thread's last error
// as an HRESULT when it is CryptoAPI's.
//
// A tag is chained inside the session key, so two computations on one helper must never overlap.
class CryptoHelper {
 public:
  static constexpr uint32_t kBlockSize = 16;  // also the size of a tag

  explicit CryptoHelper(CryptoMode mode) : m_mode(mode) {}
  CryptoHelper(const CryptoHelper&) = delete;
  CryptoHelper& operator=(const CryptoHelper&) = delete;
  ~CryptoHelper();

  // Imports the driver's key and generates the session key; once for each helper. For CNG both numbers are
  // big-endian. For CryptoAPI the modulus is passed on as it is, and `exponent_length` is the exponent
  // itself.
  HRESULT Initialize(const uint8_t* modulus, uint32_t modulus_length, const uint8_t* exponent,
                     uint32_t exponent_length);

  // Destroys the keys and releases the providers; destroying the helper does the same. A provider that
  // refuses to be released gives the result, and stays with the helper until it is released or the helper
  // ends; the end does not ask it again.
  HRESULT Cleanup();

  HRESULT ExportSessionKey(SecretBytes* key);

  // RSA-OAEP with SHA-512 and no label, under the driver's key.
  HRESULT RsaOaepEncrypt(ByteView data, std::vector<uint8_t>* ciphertext);

  // AES-CMAC (RFC 4493) under the session key.
  HRESULT ComputeOMAC(const uint8_t* data, uint32_t length, uint8_t tag[kBlockSize]);

  // Encrypts one block in place under the session key.
  HRESULT CBCProcessData(uint8_t block[kBlockSize]);

  // Writes that a call failed, with `code` when that is negative and else with the thread's last error, and
  // returns the last error.
  static DWORD LogError(const char* call_name, HRESULT code = S_OK);
  static const char* GetErrorName(DWORD code);

 private:
  using Block = SecretArray<kBlockSize>;

  // How the owners below end their handles. All but the first write the line of a failure.
  static void CloseCngAlgorithm(BCRYPT_ALG_HANDLE algorithm);
  static void DestroyCngKey(BCRYPT_KEY_HANDLE key);
  static void ReleaseContext(HCRYPTPROV provider);
  static void DestroyKey(HCRYPTKEY key);

  HRESULT ReleaseProvider();

  HRESULT ImportPublicKey(ByteView modulus, const uint8_t* exponent, uint32_t exponent_length);
  HRESULT ImportCngKey(ByteView modulus, ByteView exponent);
  HRESULT ImportCryptoApiKey(ByteView modulus, uint32_t exponent);

  HRESULT OMACProcessMessage(ByteView message, const Block& k1, const Block& k2, uint8_t tag[kBlockSize]);
  HRESULT ContinueChain(ByteView block);
  HRESULT EndChain(uint8_t block[kBlockSize], DWORD buffer_size);

  // In the reverse of the order of Cleanup, in which they go at the end: each key before its provider.
  CryptoMode m_mode;
  Unique<BCRYPT_ALG_HANDLE, CloseCngAlgorithm> m_cngAlgorithm;
  UniqueValue<HCRYPTPROV, ReleaseContext> m_provider;
  // Its release has failed; the end does not ask it again.
  bool m_providerRefused = false;
  Unique<BCRYPT_KEY_HANDLE, DestroyCngKey> m_cngPublicKey;
  UniqueValue<HCRYPTKEY, DestroyKey> m_publicKey;
  // Keeps the provider's defaults, CBC with a zero IV, on which the tags rely.
  UniqueValue<HCRYPTKEY, DestroyKey> m_sessionKey;
  // The session key holds the chaining value of a message that has not been ended.
  bool m_chainOpen = false;
};

}  // namespace qiv
