// The AES block cipher (FIPS 197) and its key context. Its look-up tables are indexed by secret data; see
// aes_safe.h for the slower form without them, and aes_modes.h for messages longer than a block.
#pragma once

#include <cstdint>

#include "crypto/context.h"
#include "crypto/status.h"

namespace qiv {

inline constexpr int kAesBlockSize = 16;
inline constexpr uint32_t kAesBlockWords = 4;
inline constexpr uint32_t kAesMaxScheduleWords = 64;

// Turns one block into another. The two may be the same, and need no alignment.
using AesBlockFunction = void (*)(const uint8_t* in, uint8_t* out, uint32_t rounds, const uint32_t* schedule);

// A schedule word is one column, with row 0 in its low byte. Once initialised, a context is only read.
struct alignas(16) AesContext {
  static constexpr uint32_t kId = 0x2052494A;

  uint32_t id;
  uint32_t key_words;
  uint32_t block_words;
  uint32_t rounds;
  uint32_t encryption_schedule[kAesMaxScheduleWords];
  uint32_t decryption_schedule[kAesMaxScheduleWords];  // of the equivalent inverse cipher, round 0 first
  AesBlockFunction encrypt_block;
  AesBlockFunction decrypt_block;
};

CryptoStatus AesContextSize(uint32_t* size);

// A key of other than 128, 192 or 256 bits gives CRYPTO_E_BAD_ARGUMENT.
CryptoStatus AesInit(const uint8_t* key, int key_bits, Context<AesContext> aes);

// 0, 1 and 2 for keys of 4, 6 and 8 words.
constexpr uint32_t AesKeySizeIndex(uint32_t key_words) {
  return (key_words - 4) >> 1;
}

// Fills `schedule_words` words of both schedules; that count is a multiple of `key_words`.
void AesExpandKey(const uint8_t* key, uint32_t key_words, uint32_t block_words, uint32_t rounds,
                  uint32_t schedule_words, uint32_t* encryption_schedule, uint32_t* decryption_schedule);

void AesEncryptBlock(const uint8_t* in, uint8_t* out, uint32_t rounds, const uint32_t* schedule);
void AesDecryptBlock(const uint8_t* in, uint8_t* out, uint32_t rounds, const uint32_t* schedule);

}  // namespace qiv
