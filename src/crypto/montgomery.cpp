#include "crypto/montgomery.h"

#include <initializer_list>

#include "crypto/word_arithmetic.h"

namespace qiv {
namespace {

// -1/odd mod 2^32. An odd number is its own inverse modulo 8, and each of Newton's steps doubles the right
// bits.
Word NegatedInverse(Word odd) {
  Word inverse = odd;
  for (int bits = 3; bits < kWordBits; bits *= 2) inverse *= 2 - odd * inverse;
  return 0 - inverse;
}

}  // namespace

CryptoStatus MontgomeryContextSize(int, int words, uint32_t* size) {
  *size = MontgomeryBytes(words);
  return CRYPTO_OK;
}

CryptoStatus MontgomeryInit(int, int words, Context<MontgomeryContext> mont) {
  ContextLayout layout(mont.Get());
  *mont = {
      .id = MontgomeryContext::kId,
      .reserved = 0,
      .words = words,
      .m_inverse = 0,
      .modulus = BigNumPlace(words, layout),
      .r = BigNumPlace(words, layout),
      .r_squared = BigNumPlace(words, layout),
      .r_cubed = BigNumPlace(words, layout),
      .product = BigNumPlace(2 * words, layout),
      .reserved_pointer = nullptr,
  };
  return CRYPTO_OK;
}

CryptoStatus MontgomerySetModulus(const Word* m, int n, Context<MontgomeryContext> mont) {
  BigNumSet(NumberSign::Positive, n, m, mont->modulus);
  mont->words = mont->modulus->size;
  if (!BigNumIsOdd(mont->modulus)) return CRYPTO_E_BAD_MODULUS;

  mont->m_inverse = NegatedInverse(m[0]);
  for (BigNum* power : {mont->r, mont->r_squared, mont->r_cubed}) BigNumSetZero(power);
  MontgomeryEncode(BigNumOne(), mont, mont->r);
  MontgomeryEncode(mont->r, mont, mont->r_squared);
  return MontgomeryEncode(mont->r_squared, mont, mont->r_cubed);
}

CryptoStatus MontgomeryGetModulus(Word* m, int* n, Context<const MontgomeryContext> mont) {
  return BigNumGet(nullptr, n, m, mont->modulus);
}

CryptoStatus MontgomeryEncode(Context<const BigNum> a, Context<MontgomeryContext> mont, Context<BigNum> r) {
  const int w = mont->words;
  Word* const shifted = WordsFillTo(mont->product->value, 0, w);
  WordsCopy(a->value, shifted + w, a->size);

  int size = 0;
  WordsDivide(shifted, w + a->size, mont->modulus->value, w, nullptr, nullptr, &size);
  WordsCopyPadded(shifted, size, r->value, w);
  BigNumFinish(r, size);
  return CRYPTO_OK;
}

CryptoStatus MontgomeryMul(Context<const BigNum> a, Context<const BigNum> b, Context<MontgomeryContext> mont,
                           Context<BigNum> r) {
  MontgomeryMulCore(a->value, a->size, b->value, b->size, mont->modulus->value, mont->words, r->value,
                    &r->size, &mont->m_inverse, mont->product->value);
  r->sign = NumberSign::Positive;
  return CRYPTO_OK;
}

CryptoStatus MontgomeryExp(Context<const BigNum> a, Context<const BigNum> e, Context<MontgomeryContext> mont,
                           Context<BigNum> r) {
  MontgomeryExpCore(r, a, e, mont);
  return CRYPTO_OK;
}

void MontgomeryExpCore(BigNum* r, const BigNum* a, const BigNum* e, MontgomeryContext* mont) {
  const int w = mont->words;
  const int top_bit = WordsHighestSetBit(e->value, e->size);
  const BigNum* const start = top_bit < 0 ? mont->r : a;
  Word* const power = r->value;
  WordsCopyPadded(start->value, start->size, power, w);
  const Word* const base = WordsCopyTo(r->buffer, power, w);

  // A set bit takes two passes: it is left only after the multiplication that follows its squaring.
  Word* const factor = mont->product->value;
  Word multiply = 0;
  for (int bit = top_bit - 1; bit >= 0; bit -= static_cast<int>(multiply ^ 1)) {
    WordsSelect(multiply, base, power, factor, w);
    WordsMontgomeryMul(power, factor, power, mont->modulus->value, w, mont->m_inverse, mont->product->buffer);
    multiply = WordsBit(e->value, e->size, bit) & ~multiply;
  }
  BigNumFinish(r, w);
}

MontgomeryContext* MontgomeryPlace(int words, ContextLayout& layout) {
  auto* const mont = layout.Take<MontgomeryContext>(MontgomeryBytes(words));
  MontgomeryInit(0, words, mont);
  return mont;
}

CryptoStatus PrimeContextSize(int bits, uint32_t* size) {
  *size = PrimeContextBytes(bits);
  return CRYPTO_OK;
}

CryptoStatus PrimeContextInit(int bits, Context<PrimeContext> prime) {
  const int words = WordsForBits(bits);
  ContextLayout layout(prime.Get());
  *prime = {
      .id = PrimeContext::kId,
      .first = BigNumPlace(words, layout),
      .second = BigNumPlace(words, layout),
      .mont = MontgomeryPlace(words, layout),
  };
  return CRYPTO_OK;
}

}  // namespace qiv
