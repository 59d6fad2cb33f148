// AES in the modes ECB, CBC and CTR (NIST SP 800-38A). Source and destination may be the same buffer and need
// no alignment. Every function returns CRYPTO_OK.
#pragma once

#include <cstdint>

#include "crypto/aes.h"

namespace qiv {

// ECB and CBC process whole blocks; the 1 to 15 bytes after them are neither read nor written.
CryptoStatus AesEncryptEcb(const uint8_t* src, uint8_t* dst, int length, Context<const AesContext> aes,
                           uint32_t reserved = 0);
CryptoStatus AesDecryptEcb(const uint8_t* src, uint8_t* dst, int length, Context<const AesContext> aes,
                           uint32_t reserved = 0);

// To continue a stream, pass its last cipher block as the next `iv`.
CryptoStatus AesEncryptCbc(const uint8_t* src, uint8_t* dst, int length, Context<const AesContext> aes,
                           const uint8_t* iv, uint32_t reserved = 0);
CryptoStatus AesDecryptCbc(const uint8_t* src, uint8_t* dst, int length, Context<const AesContext> aes,
                           const uint8_t* iv, uint32_t reserved = 0);

// The low `counter_bits` bits (1 to 128) of the big-endian block `counter` count the blocks, a partial last
// one included, and wrap without touching the bits above them. The block is left at its next value.
CryptoStatus AesEncryptCtr(const uint8_t* src, uint8_t* dst, int length, Context<const AesContext> aes,
                           uint8_t* counter, uint32_t counter_bits);
CryptoStatus AesDecryptCtr(const uint8_t* src, uint8_t* dst, int length, Context<const AesContext> aes,
                           uint8_t* counter, uint32_t counter_bits);

}  // namespace qiv
