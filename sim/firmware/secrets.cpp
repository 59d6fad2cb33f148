#include "sim/firmware/secrets.h"

#include <bcrypt.h>

#include <random>

#include "sim/base/secret_watch.h"

namespace sim::firmware {
namespace {

template <typename T>
T RandomValue() {
  T value{};
  BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&value), sizeof value, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  return value;
}

}  // namespace

Random::result_type Random::operator()() const {
  return RandomValue<result_type>();
}

int RandomBetween(int low, int high) {
  Random random;
  return std::uniform_int_distribution(low, high)(random);
}

Block NewKey(SecretKind kind) {
  const auto key = RandomValue<Block>();
  WatchSecret(kind, key);
  return key;
}

Block NewIv() {
  return RandomValue<Block>();
}

Bytes Encrypt(const Picture& picture, const Block& key, const Block& iv) {
  Bytes encrypted(std::span(picture.pixels).size_bytes());
  const ByteSpan plain(reinterpret_cast<const uint8_t*>(picture.pixels.data()), encrypted.size());
  driver::ApplyCtr(key, iv, plain, encrypted);
  return encrypted;
}

}  // namespace sim::firmware
