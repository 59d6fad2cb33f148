#include "glympath/crypto_lib_state.h"

#include <windows.h>

#include <array>
#include <bit>

namespace qiv {

CryptoLibState g_CryptoLibState;

CryptoLibState::CryptoLibState() {
  InitPrng();
  infinity = EcPointWrapper::CreateInfinity(&curve);
}

CryptoLibState::~CryptoLibState() {
  FreePrng();
}

void CryptoLibState::InitPrng() {
  constexpr int kSeedBits = 256;
  constexpr int kTimeWords = sizeof(SYSTEMTIME) / kWordBytes;

  prng = AllocateContext(PrngContextSize);
  PrngInit(kSeedBits, prng.get());

  SYSTEMTIME now;
  GetSystemTime(&now);
  const auto words = std::bit_cast<std::array<Word, kTimeWords>>(now);
  const BigNumWrapper seed(words.data(), kTimeWords, NumberSign::Positive);
  PrngSetSeed(seed.Get(), prng.get());
}

void CryptoLibState::FreePrng() {
  prng.reset();
}

}  // namespace qiv
