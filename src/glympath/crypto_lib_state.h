// The cryptographic objects that live from the loading of the library to its unloading. Nothing uses them.
#pragma once

#include <cstdint>
#include <memory>

#include "crypto/prng.h"
#include "glympath/crypto_wrappers.h"

namespace qiv {

struct CryptoLibState {
  CryptoLibState();
  ~CryptoLibState();

  // The seed is the system time, which is no secret: the generator is not fit for making keys.
  void InitPrng();
  void FreePrng();

  uint8_t flag = 0;
  ContextMemory prng;
  EcCurveWrapper curve;
  std::unique_ptr<EcPointWrapper> infinity;
};

extern CryptoLibState g_CryptoLibState;

}  // namespace qiv
