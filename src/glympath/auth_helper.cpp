#include "glympath/auth_helper.h"

#include <algorithm>

#include "glympath/x509/certificate.h"
#include "util/wipe.h"

namespace qiv {
namespace {

struct RsaKey {
  SecretBytes modulus;
  SecretBytes exponent;
};

// Empty unless the certificate holds an RSA key whose ciphertexts fit the key exchange.
RsaKey ReadDriverKey(ByteView driver_certificate) {
  ByteReader reader(driver_certificate);
  reader.Skip(AuthHelper::kDriverHeaderSize);
  CryptoBuffer der;
  if (der.Set(reader.Rest().data(), static_cast<uint32_t>(reader.Rest().size())) != 0) return {};

  UniqueX509ParseResult parsed;
  const auto length = static_cast<uint32_t>(der.Bytes().size());
  if (X509ParseCertificate(der.Bytes().data(), length, &parsed) != X509Status::Ok) return {};

  const X509RsaPublicKey* const key = parsed->certificate->RsaPublicKey();
  if (!key || key->modulus_length > AuthHelper::kKeyExchangeSize) return {};
  const ByteView modulus = key->Modulus();
  const ByteView exponent = key->Exponent();
  return {SecretBytes(modulus.begin(), modulus.end()), SecretBytes(exponent.begin(), exponent.end())};
}

}  // namespace

int32_t CryptoBuffer::Set(const uint8_t* bytes, uint32_t length) {
  if (!bytes || length == 0) return 1;
  m_bytes.assign(bytes, bytes + length);
  return 0;
}

HRESULT AuthHelper::InitPublicKey(const uint8_t* certificate, uint32_t length) {
  if (!certificate || length == 0) return E_INVALIDARG;

  const RsaKey key = ReadDriverKey({certificate, length});
  m_crypto = std::make_unique<CryptoHelper>(CryptoMode::Cng);
  return m_crypto->Initialize(key.modulus.data(), static_cast<uint32_t>(key.modulus.size()),
                              key.exponent.data(), static_cast<uint32_t>(key.exponent.size()));
}

HRESULT AuthHelper::PrepareAuthSignature(uint8_t out[kKeyExchangeSize]) {
  if (!out) return E_INVALIDARG;
  const MutableBytes output(out, kKeyExchangeSize);
  std::ranges::fill(output, uint8_t{0});
  if (!m_crypto) return E_FAIL;

  SecretBytes session_key;
  HRESULT hr = m_crypto->ExportSessionKey(&session_key);
  if (FAILED(hr)) return hr;

  std::vector<uint8_t> ciphertext;
  hr = m_crypto->RsaOaepEncrypt(session_key, &ciphertext);
  if (FAILED(hr)) return hr;

  ByteWriter writer(output);
  writer.Bytes(ciphertext);
  return writer.Ok() ? S_OK : E_FAIL;
}

}  // namespace qiv
