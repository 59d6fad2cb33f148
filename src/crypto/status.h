// What the cryptographic operations report.
#pragma once

#include <cstdint>

namespace qiv {

// CRYPTO_OK or a negative failure. The layers above add codes of their own.
using CryptoStatus = int32_t;

inline constexpr CryptoStatus CRYPTO_OK = 0;
inline constexpr CryptoStatus CRYPTO_E_BAD_ARGUMENT = -5;
inline constexpr CryptoStatus CRYPTO_E_BAD_SIZE = -6;
inline constexpr CryptoStatus CRYPTO_E_OVERFLOW = -11;
inline constexpr CryptoStatus CRYPTO_E_BAD_MODULUS = -118;
inline constexpr CryptoStatus CRYPTO_E_OUTPUT_TOO_SHORT = -119;
inline constexpr CryptoStatus CRYPTO_E_UNKNOWN_CURVE = -172;
inline constexpr CryptoStatus CRYPTO_E_ZERO_SIGNATURE = -178;

// The verdict of a check on a point, a curve or a signature. The check itself returns CRYPTO_OK either way.
enum EcResult : uint32_t {
  EC_VALID = 0,
  EC_ZERO_DISCRIMINANT = 3,
  EC_BAD_ORDER = 5,
  EC_POINT_OUT_OF_GROUP = 12,
  EC_POINT_AT_INFINITY = 13,
  EC_POINT_NOT_ON_CURVE = 14,
  EC_POINTS_EQUAL = 15,
  EC_POINTS_DIFFERENT = 16,
  EC_INVALID_SIGNATURE = 17,
};

}  // namespace qiv
