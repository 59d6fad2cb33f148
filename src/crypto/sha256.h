// SHA-256 (FIPS 180-4). Every function returns CRYPTO_OK.
#pragma once

#include <array>
#include <cstdint>

#include "crypto/context.h"
#include "crypto/status.h"

namespace qiv {

inline constexpr int kSha256BlockSize = 64;
inline constexpr int kSha256DigestSize = 32;

struct Sha256Context {
  static constexpr uint32_t kId = 0x53485332;

  uint32_t id;
  int32_t buffered;  // the bytes waiting in `block`, less than a whole one
  uint64_t bit_length;
  std::array<uint8_t, kSha256BlockSize> block;
  std::array<uint32_t, 8> state;
};

CryptoStatus Sha256ContextSize(uint32_t* size);
CryptoStatus Sha256Init(Context<Sha256Context> sha);
CryptoStatus Sha256Clone(Context<const Sha256Context> src, Context<Sha256Context> dst);
CryptoStatus Sha256Update(const uint8_t* message, int length, Context<Sha256Context> sha);

// The first `length` bytes, at most 32, of the digest so far; the message can go on.
CryptoStatus Sha256PeekDigest(uint8_t* digest, int length, Context<const Sha256Context> sha);

// The whole digest; the context then starts a new message.
CryptoStatus Sha256Final(uint8_t* digest, Context<Sha256Context> sha);

CryptoStatus Sha256Digest(const uint8_t* message, int length, uint8_t* digest);

}  // namespace qiv
