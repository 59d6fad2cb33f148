#include "crypto/sha1.h"

#include <bit>

#include "util/bytes.h"

namespace qiv {
namespace {

constexpr int kRounds = 80;
constexpr int kRoundsPerStage = 20;
constexpr int kBlockWords = 16;
constexpr uint32_t kStageConstants[] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

uint32_t StageFunction(int stage, uint32_t x, uint32_t y, uint32_t z) {
  if (stage == 0) return (x & y) | (~x & z);
  if (stage == 2) return (x & y) | (x & z) | (y & z);
  return x ^ y ^ z;
}

}  // namespace

void Sha1CompressBlock(const uint8_t* block, uint32_t* state) {
  uint32_t w[kRounds];
  std::array<uint32_t, kSha1StateWords> working;
  std::copy_n(state, kSha1StateWords, working.begin());

  for (int t = 0; t < kRounds; ++t) {
    w[t] = t < kBlockWords ? LoadBigEndian<uint32_t>(block + 4 * t)
                           : std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    const int stage = t / kRoundsPerStage;
    const auto [a, b, c, d, e] = working;
    const uint32_t sum = std::rotl(a, 5) + StageFunction(stage, b, c, d) + e + kStageConstants[stage] + w[t];
    working = {sum, a, std::rotl(b, 30), c, d};
  }

  for (int i = 0; i < kSha1StateWords; ++i) state[i] += working[i];
}

void Sha1ProcessBlocks(uint32_t* state, const uint8_t* data, int length) {
  for (int at = 0; at < length; at += kSha1BlockSize) Sha1CompressBlock(data + at, state);
}

}  // namespace qiv
