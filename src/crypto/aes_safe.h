// AES without large look-up tables, whose cache footprint would betray the key. The state is carried in the
// composite field GF((2^4)^2), where the S-box is a few operations on nibbles; no table has more than 16
// entries.
#pragma once

#include <array>
#include <cstdint>

#include "crypto/aes.h"

namespace qiv {

// As AesInit; the modes then run through the block functions below.
CryptoStatus AesInitSafe(const uint8_t* key, int key_bits, Context<AesContext> aes);

// The schedule is in composite form, as AesInitSafe leaves it.
void AesSafeEncryptBlock(const uint8_t* in, uint8_t* out, uint32_t rounds, const uint32_t* schedule);
void AesSafeDecryptBlock(const uint8_t* in, uint8_t* out, uint32_t rounds, const uint32_t* schedule);

void AesSafeToComposite(uint8_t* dst, const uint8_t* src, int count);
void AesSafeFromComposite(uint8_t* dst, const uint8_t* src, int count);

// The steps of a round, on composite bytes. Byte r + 4c is row r of column c.
using AesSafeState = std::array<uint8_t, kAesBlockSize>;
void AesSafeSubBytes(AesSafeState& state);
void AesSafeShiftRows(AesSafeState& state);
void AesSafeMixColumns(AesSafeState& state);
void AesSafeInvSubBytes(AesSafeState& state);
void AesSafeInvShiftRows(AesSafeState& state);
void AesSafeInvMixColumns(AesSafeState& state);
void AesSafeAddRoundKey(uint8_t* out, const uint8_t* a, const uint8_t* b);

}  // namespace qiv
