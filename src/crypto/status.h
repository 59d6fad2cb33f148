// The result of every cryptographic operation.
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

}  // namespace qiv
