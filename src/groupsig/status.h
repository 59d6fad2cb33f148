// The results of the group-signature library. Its arithmetic and encoders answer with a CryptoStatus, the
// layers above them with a ZovaStatus.
#pragma once

#include <cstdint>

#include "crypto/status.h"

namespace qiv {

inline constexpr CryptoStatus CRYPTO_E_FAILED = -2;
inline constexpr CryptoStatus CRYPTO_E_NO_MEMORY = -4;
inline constexpr CryptoStatus CRYPTO_E_DIVIDE_BY_ZERO = -10;
inline constexpr CryptoStatus CRYPTO_E_INVALID_POINT = -17;

enum ZovaStatus : int32_t {
  ZOVA_OK = 0,
  ZOVA_E_FAILED = -1000,
  ZOVA_E_BAD_SIGNATURE = -998,    // the recomputed challenge differs from the signature's
  ZOVA_E_PRIVKEY_REVOKED = -997,  // the signature was made with a revoked private key
  ZOVA_E_BAD_PARAMETER = -995,
  ZOVA_E_FILE_IO = -994,
  ZOVA_E_NULL_ARGUMENT = -993,
  ZOVA_E_NO_MEMORY = -992,  // also: an object refused its values, or the caller's buffer is too small
  ZOVA_E_TRIES_EXHAUSTED = -990,
  ZOVA_E_GROUP_REVOKED = -987,
  ZOVA_E_SIGRL_CHECK_FAILED = -986,  // the signer has not proved to be off the signature revocation list
};

// How often a random or hashing search draws before it answers ZOVA_E_TRIES_EXHAUSTED.
inline constexpr int kZovaMaxTries = 100;

}  // namespace qiv
