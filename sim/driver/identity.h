// The driver's RSA key and its X.509 certificate. generate_identity.py makes both anew in every build tree.
#pragma once

#include <cstdint>
#include <span>

#include "sim/driver/ciphers.h"

namespace sim::driver {

RsaKey PrivateKey();
std::span<const uint8_t> X509Certificate();

}  // namespace sim::driver
