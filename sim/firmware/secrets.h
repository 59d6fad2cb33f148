// The firmware's randomness, and the encryption of its pictures.
#pragma once

#include <cstdint>

#include "sim/base/secret_watch.h"
#include "sim/driver/ciphers.h"
#include "sim/firmware/firmware.h"
#include "sim/firmware/wire.h"

namespace sim::firmware {

using driver::Block;

// The system's generator, for the standard algorithms and distributions.
struct Random {
  using result_type = uint32_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return UINT32_MAX; }
  result_type operator()() const;
};

// Both ends included.
int RandomBetween(int low, int high);

// The secret watch looks out for the key.
Block NewKey(SecretKind kind = SecretKind::ImageKey);
Block NewIv();

Bytes Encrypt(const Picture& picture, const Block& key, const Block& iv);

}  // namespace sim::firmware
