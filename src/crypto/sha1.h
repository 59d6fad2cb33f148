// The compression function of SHA-1 (FIPS 180-4), which the pseudo-random generator is built on.
#pragma once

#include <array>
#include <cstdint>

namespace qiv {

inline constexpr int kSha1BlockSize = 64;
inline constexpr int kSha1StateWords = 5;
inline constexpr std::array<uint32_t, kSha1StateWords> kSha1InitialState = {
    0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// Blocks need no alignment; `length` is a whole number of them.
void Sha1CompressBlock(const uint8_t* block, uint32_t* state);
void Sha1ProcessBlocks(uint32_t* state, const uint8_t* data, int length);

}  // namespace qiv
