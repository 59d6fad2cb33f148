#include "crypto/prng.h"

#include <algorithm>
#include <span>

#include "crypto/byte_strings.h"
#include "crypto/word_arithmetic.h"

namespace qiv {
namespace {

using SeedWords = std::array<Word, kPrngMaxSeedWords>;

CryptoStatus SetLowBits(const BigNum& number, int bits, std::span<Word> field) {
  const int n = WordsForBits(bits);
  WordsCopyPadded(number.value, std::min(number.size, n), field.data(), static_cast<int>(field.size()));
  field[n - 1] &= TopWordMask(bits);
  return CRYPTO_OK;
}

// (a + b) mod 2^bits.
SeedWords WrappingSum(const SeedWords& a, const SeedWords& b, int bits) {
  const int n = WordsForBits(bits);
  SeedWords sum{};
  Word carry = 0;
  WordsAdd(a.data(), b.data(), sum.data(), n, &carry);
  sum[n - 1] &= TopWordMask(bits);
  return sum;
}

// One round: the next 160-bit output, and the seed moved on by it.
SeedWords NextValue(PrngContext& prng) {
  const int bits = prng.seed_bits;
  const int octets = (bits + 7) / 8;
  uint8_t block[kSha1BlockSize];
  WordsWriteOctets(block, octets, WrappingSum(prng.seed, prng.user_input, bits).data(), kPrngMaxSeedWords);

  SeedWords x{};
  PrngFunctionG(x.data(), prng.hash_state.data(), block, octets);
  int length = 0;
  WordsDivide(x.data(), kSha1StateWords, prng.modulus.data(), kSha1StateWords, nullptr, nullptr, &length);
  WordsFill(0, &x[length], kPrngMaxSeedWords - length);

  prng.seed = WrappingSum(WrappingSum(prng.seed, {1}, bits), x, bits);
  return x;
}

}  // namespace

CryptoStatus PrngContextSize(uint32_t* size) {
  *size = kUnalignedSize<PrngContext>;
  return CRYPTO_OK;
}

CryptoStatus PrngInit(int seed_bits, Context<PrngContext> prng) {
  *prng = {};
  prng->id = PrngContext::kId;
  prng->seed_bits = seed_bits;
  prng->modulus.fill(~Word{0});
  prng->hash_state = kSha1InitialState;
  return CRYPTO_OK;
}

CryptoStatus PrngSetModulus(Context<const BigNum> modulus, Context<PrngContext> prng) {
  return SetLowBits(*modulus, kSha1StateWords * kWordBits, prng->modulus);
}

CryptoStatus PrngSetHashState(Context<const BigNum> state, Context<PrngContext> prng) {
  return SetLowBits(*state, kSha1StateWords * kWordBits, prng->hash_state);
}

CryptoStatus PrngSetUserInput(Context<const BigNum> input, Context<PrngContext> prng) {
  return SetLowBits(*input, prng->seed_bits, prng->user_input);
}

CryptoStatus PrngSetSeed(Context<const BigNum> seed, Context<PrngContext> prng) {
  return SetLowBits(*seed, prng->seed_bits, prng->seed);
}

CryptoStatus PrngGetSeed(Context<const PrngContext> prng, Context<BigNum> seed) {
  return BigNumSet(NumberSign::Positive, WordsForBits(prng->seed_bits), prng->seed.data(), seed);
}

CryptoStatus PrngGenerateWords(Word* out, int bits, Context<PrngContext> prng) {
  PrngGenerate(out, bits, prng);
  out[WordsForBits(bits) - 1] &= TopWordMask(bits);
  return CRYPTO_OK;
}

CryptoStatus PrngGenerateBigNum(Context<BigNum> out, int bits, Context<PrngContext> prng) {
  PrngGenerateWords(out->value, bits, prng);
  BigNumFinish(out, WordsForBits(bits));
  return CRYPTO_OK;
}

int PrngGenerate(Word* out, int bits, Context<PrngContext> prng) {
  const int n = WordsForBits(bits);
  for (int at = 0; at < n; at += kSha1StateWords) {
    WordsCopy(NextValue(*prng).data(), out + at, std::min(n - at, kSha1StateWords));
  }
  return bits;
}

void PrngFunctionG(Word* x, const Word* t, uint8_t* block, int length) {
  BytesFill(0, block + length, kSha1BlockSize - length);
  WordsCopy(t, x, kSha1StateWords);
  Sha1CompressBlock(block, x);
  std::reverse(x, x + kSha1StateWords);  // H0 is the most significant word
}

}  // namespace qiv
