// Encrypts a new stream key under the current one, with the library's own AES.
#pragma once

#include <cstdint>

namespace qiv {

enum class CryptoLibStatus : int32_t {
  Ok = 0,
  NullArgument = 2,
  EncryptionFailed = 3,
  BufferTooShort = 4,  // the destination or the key
  KeySetupFailed = 7,
};

// AES-128 in ECB mode over the whole blocks of `source`, under the first 16 bytes of `key`.
CryptoLibStatus CryptoLibAesEcbEncrypt(const uint8_t* source, uint32_t source_length, uint8_t* destination,
                                       int32_t destination_length, const uint8_t* key, int32_t key_length);

// The cipher in which the driver expects a wrapped stream key.
CryptoLibStatus CryptoLibEncryptData(const uint8_t* source, uint32_t source_length, uint8_t* destination,
                                     int32_t destination_length, const uint8_t* key, int32_t key_length);

}  // namespace qiv
