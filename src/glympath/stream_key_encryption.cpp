#include "glympath/stream_key_encryption.h"

#include <utility>

#include "crypto/aes_modes.h"
#include "util/wipe.h"

namespace qiv {

CryptoLibStatus CryptoLibAesEcbEncrypt(const uint8_t* source, uint32_t source_length, uint8_t* destination,
                                       int32_t destination_length, const uint8_t* key, int32_t key_length) {
  using enum CryptoLibStatus;
  constexpr int kKeyBits = 128;

  if (!source || !destination || !key) return NullArgument;
  if (std::cmp_less(destination_length, source_length) || key_length < kKeyBits / 8) return BufferTooShort;

  uint32_t context_size = 0;
  if (AesContextSize(&context_size) != CRYPTO_OK) return KeySetupFailed;
  SecretBytes context(context_size);
  if (AesInit(key, kKeyBits, context.data()) != CRYPTO_OK) return KeySetupFailed;

  const CryptoStatus status =
      AesEncryptEcb(source, destination, static_cast<int>(source_length), context.data());
  return status == CRYPTO_OK ? Ok : EncryptionFailed;
}

CryptoLibStatus CryptoLibEncryptData(const uint8_t* source, uint32_t source_length, uint8_t* destination,
                                     int32_t destination_length, const uint8_t* key, int32_t key_length) {
  return CryptoLibAesEcbEncrypt(source, source_length, destination, destination_length, key, key_length);
}

}  // namespace qiv
