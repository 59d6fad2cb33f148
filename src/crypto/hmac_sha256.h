// HMAC (RFC 2104) over SHA-256. A MAC is cut to the length asked for, at most 32 bytes. Every function
// returns CRYPTO_OK.
#pragma once

#include <array>
#include <cstdint>

#include "crypto/sha256.h"

namespace qiv {

// The record points into itself: copy it with HmacSha256Clone.
struct HmacSha256Context {
  static constexpr uint32_t kId = 0x484D4143;

  uint32_t id;
  Sha256Context* hash;  // embedded_hash
  std::array<uint8_t, kSha256BlockSize> inner_pad;
  std::array<uint8_t, kSha256BlockSize> outer_pad;
  Sha256Context embedded_hash;
};

CryptoStatus HmacSha256ContextSize(uint32_t* size);
CryptoStatus HmacSha256Init(const uint8_t* key, int key_length, Context<HmacSha256Context> hmac);
CryptoStatus HmacSha256Clone(Context<const HmacSha256Context> src, Context<HmacSha256Context> dst);
CryptoStatus HmacSha256Update(const uint8_t* message, int length, Context<HmacSha256Context> hmac);

// The MAC so far; the message can go on.
CryptoStatus HmacSha256PeekMac(uint8_t* mac, int length, Context<const HmacSha256Context> hmac);

// The context then starts a new message under the same key.
CryptoStatus HmacSha256Final(uint8_t* mac, int length, Context<HmacSha256Context> hmac);

CryptoStatus HmacSha256Compute(const uint8_t* message, int message_length, const uint8_t* key, int key_length,
                               uint8_t* mac, int mac_length);

}  // namespace qiv
