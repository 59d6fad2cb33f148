// The driver's cryptography, on libgcrypt.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sim::driver {

// An AES-128 key, a tag or a counter.
using Block = std::array<uint8_t, 16>;

Block Cmac(const Block& key, std::span<const uint8_t> message);
Block DecryptBlock(const Block& key, const Block& block);

// AES-CTR with a big-endian counter of 128 bits. The buffers are of one size, and the same or apart.
void ApplyCtr(const Block& key, const Block& counter, std::span<const uint8_t> in, std::span<uint8_t> out);

// The numbers are big-endian.
struct RsaKey {
  std::span<const uint8_t> modulus;
  std::span<const uint8_t> public_exponent;
  std::span<const uint8_t> private_exponent = {};
};

// RSA-OAEP without a label; `hash` is a name such as "SHA512". Nothing when the message does not fit the key,
// or the ciphertext is not one of this key and hash.
std::optional<std::vector<uint8_t>> OaepEncrypt(const RsaKey& key, const char* hash,
                                                std::span<const uint8_t> message);
std::optional<std::vector<uint8_t>> OaepDecrypt(const RsaKey& key, const char* hash,
                                                std::span<const uint8_t> ciphertext);

}  // namespace sim::driver
