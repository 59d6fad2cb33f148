/*
 * Computes HMAC-SHA-256 in one call or piece by piece. Between calls the hash has already taken in
 * the inner pad, so Update passes on message bytes alone. Init and Final both restore that state,
 * which is why a context must be initialised once and can then serve many messages.
 */
#include "crypto/hmac_sha256.h"

#include "crypto/byte_strings.h"
#include "util/wipe.h"

namespace qiv {
namespace {

constexpr uint8_t kInnerPadByte = 0x36;
constexpr uint8_t kOuterPadByte = 0x5C;

// The caller cannot reach a context on our stack to wipe its key.
CryptoStatus FinishAndWipe(uint8_t* mac, int length, HmacSha256Context& hmac) {
  HmacSha256Final(mac, length, &hmac);
  WipeObject(hmac);
  return CRYPTO_OK;
}

}  // namespace

CryptoStatus HmacSha256ContextSize(uint32_t* size) {
  *size = kUnalignedSize<HmacSha256Context> + alignof(Sha256Context);
  return CRYPTO_OK;
}

CryptoStatus HmacSha256Init(const uint8_t* key, int key_length, Context<HmacSha256Context> hmac) {
  hmac->id = HmacSha256Context::kId;
  hmac->hash = &hmac->embedded_hash;
  Sha256Init(hmac->hash);

  SecretArray<kSha256BlockSize> key_block;
  // A key of up to 64 bytes is used as it is, and the block past it has to be zero; a longer one
  // is replaced by its 32-byte digest.
  if (key_length > kSha256BlockSize) {
    Sha256Update(key, key_length, hmac->hash);
    Sha256Final(key_block.data(), hmac->hash);
  } else {
    BytesCopy(key, key_block.data(), key_length);
  }
  for (size_t i = 0; i < key_block.size(); ++i) {
    hmac->inner_pad[i] = key_block[i] ^ kInnerPadByte;
    hmac->outer_pad[i] = key_block[i] ^ kOuterPadByte;
  }
  return Sha256Update(hmac->inner_pad.data(), kSha256BlockSize, hmac->hash);
}

CryptoStatus HmacSha256Clone(Context<const HmacSha256Context> src, Context<HmacSha256Context> dst) {
  *dst = *src;
  // The copied pointer still refers to the source's hash, which updates of the clone would
  // otherwise change.
  dst->hash = &dst->embedded_hash;
  return CRYPTO_OK;
}

CryptoStatus HmacSha256Update(const uint8_t* message, int length, Context<HmacSha256Context> hmac) {
  return Sha256Update(message, length, hmac->hash);
}

CryptoStatus HmacSha256PeekMac(uint8_t* mac, int length, Context<const HmacSha256Context> hmac) {
  HmacSha256Context copy;
  // Finishing a clone leaves the caller's hash where it was.
  HmacSha256Clone(hmac, &copy);
  return FinishAndWipe(mac, length, copy);
}

CryptoStatus HmacSha256Final(uint8_t* mac, int length, Context<HmacSha256Context> hmac) {
  uint8_t digest[kSha256DigestSize];
  Sha256Final(digest, hmac->hash);
  // The second hash covers the outer pad and the inner digest, and relies on Sha256Final having
  // restarted the hash.
  Sha256Update(hmac->outer_pad.data(), kSha256BlockSize, hmac->hash);
  Sha256Update(digest, kSha256DigestSize, hmac->hash);
  Sha256Final(digest, hmac->hash);
  BytesCopy(digest, mac, length);
  return Sha256Update(hmac->inner_pad.data(), kSha256BlockSize, hmac->hash);
}

CryptoStatus HmacSha256Compute(const uint8_t* message, int message_length, const uint8_t* key, int key_length,
                               uint8_t* mac, int mac_length) {
  HmacSha256Context hmac;
  HmacSha256Init(key, key_length, &hmac);
  HmacSha256Update(message, message_length, &hmac);
  return FinishAndWipe(mac, mac_length, hmac);
}

}  // namespace qiv
