// The deterministic generator of FIPS 186-2, appendix 3.1, with the SHA-1 function G of appendix 3.3. Its
// output is as unpredictable as its seed and no more.
#pragma once

#include <array>
#include <cstdint>

#include "crypto/big_num.h"
#include "crypto/sha1.h"

namespace qiv {

inline constexpr int kPrngMaxSeedWords = 16;

// The numbers are word arrays; the last two are below 2^seed_bits.
struct PrngContext {
  static constexpr uint32_t kId = 0x50524E47;

  uint32_t id;
  int32_t seed_bits;                               // b
  std::array<Word, kSha1StateWords> modulus;       // q
  std::array<Word, kSha1StateWords> hash_state;    // t, as the words H0 to H4
  std::array<Word, kPrngMaxSeedWords> user_input;  // XSEED, added in every round
  std::array<Word, kPrngMaxSeedWords> seed;        // XKEY
};

CryptoStatus PrngContextSize(uint32_t* size);

// For a seed of 1 to 512 bits. It starts as 0, like the user input; the modulus starts as 2^160 - 1 and the
// hash state as SHA-1's.
CryptoStatus PrngInit(int seed_bits, Context<PrngContext> prng);

// Each takes as many low bits of the magnitude as its field holds. The modulus must not come out as 0.
CryptoStatus PrngSetModulus(Context<const BigNum> modulus, Context<PrngContext> prng);
CryptoStatus PrngSetHashState(Context<const BigNum> state, Context<PrngContext> prng);
CryptoStatus PrngSetUserInput(Context<const BigNum> input, Context<PrngContext> prng);
CryptoStatus PrngSetSeed(Context<const BigNum> seed, Context<PrngContext> prng);

// The seed as the rounds so far have left it; setting it resumes the sequence.
CryptoStatus PrngGetSeed(Context<const PrngContext> prng, Context<BigNum> seed);

// A number below 2^bits, where `bits` is at least 1, in ceil(bits / 32) words.
CryptoStatus PrngGenerateWords(Word* out, int bits, Context<PrngContext> prng);
CryptoStatus PrngGenerateBigNum(Context<BigNum> out, int bits, Context<PrngContext> prng);

// Fills ceil(bits / 32) whole words, five a round, and returns `bits`.
int PrngGenerate(Word* out, int bits, Context<PrngContext> prng);

// x = G(t, c) in five words. `block` holds 64 bytes: c is the first `length`, and the rest are zeroed.
void PrngFunctionG(Word* x, const Word* t, uint8_t* block, int length);

}  // namespace qiv
