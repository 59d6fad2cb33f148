// The platform's cryptography where Wine's does not serve: RSA-OAEP in BCryptEncrypt, and a known session
// key.
#pragma once

#include "sim/driver/ciphers.h"

namespace sim {

// Until Reset(), every AES-128 key that CryptGenKey makes is this one.
void PresetGeneratedKey(const driver::Block& key);

}  // namespace sim
