// Multiplication and exponentiation modulo an odd m of w words by Montgomery's method. With R = 2^(32w), the
// Montgomery form of x is x * R mod m. Signs are not read; a result needs room for w words, all of which are
// written, and may be an operand. Every operation writes the context, which serves one thread at a time.
#pragma once

#include <cstdint>

#include "crypto/big_num.h"
#include "crypto/modular.h"

namespace qiv {

struct MontgomeryContext {
  static constexpr uint32_t kId = 0x4D4F4E54;

  uint32_t id;
  uint32_t reserved;
  int32_t words;   // the room at first, then w
  Word m_inverse;  // -1/m mod 2^32
  BigNum* modulus;
  BigNum* r;  // R mod m, the Montgomery form of 1; this and the next two are padded to w words
  BigNum* r_squared;
  BigNum* r_cubed;
  BigNum* product;  // work space of twice the room
  void* reserved_pointer;
};

constexpr uint32_t MontgomeryBytes(int words) {
  constexpr uint32_t kHeaderAndSlack = sizeof(MontgomeryContext) + alignof(MontgomeryContext);
  return kHeaderAndSlack + 4 * BigNumBytes(words) + BigNumBytes(2 * words);
}

// There is one method only; callers pass 0.
CryptoStatus MontgomeryContextSize(int method, int words, uint32_t* size);
CryptoStatus MontgomeryInit(int method, int words, Context<MontgomeryContext> mont);

// An even modulus gives CRYPTO_E_BAD_MODULUS and leaves the context unfit for arithmetic.
CryptoStatus MontgomerySetModulus(const Word* m, int n, Context<MontgomeryContext> mont);
CryptoStatus MontgomeryGetModulus(Word* m, int* n, Context<const MontgomeryContext> mont);

// r = a * R mod m, for an `a` of at most w words. To decode, multiply by BigNumOne().
CryptoStatus MontgomeryEncode(Context<const BigNum> a, Context<MontgomeryContext> mont, Context<BigNum> r);

// r = a * b / R mod m, for a product below m * R.
CryptoStatus MontgomeryMul(Context<const BigNum> a, Context<const BigNum> b, Context<MontgomeryContext> mont,
                           Context<BigNum> r);

// r = a^e with `a` and `r` in Montgomery form; `r` is not `e`. Squarings and multiplications look alike, but
// their total shows how many bits of `e` are set.
CryptoStatus MontgomeryExp(Context<const BigNum> a, Context<const BigNum> e, Context<MontgomeryContext> mont,
                           Context<BigNum> r);
void MontgomeryExpCore(BigNum* r, const BigNum* a, const BigNum* e, MontgomeryContext* mont);

// Lays out and initialises the next Montgomery context of a larger one.
MontgomeryContext* MontgomeryPlace(int words, ContextLayout& layout);

// Room for work on a prime. Every curve reserves one.
struct PrimeContext {
  static constexpr uint32_t kId = 0x5052494D;

  uint32_t id;
  BigNum* first;
  BigNum* second;
  MontgomeryContext* mont;
};

constexpr uint32_t PrimeContextBytes(int bits) {
  const int words = WordsForBits(bits);
  return kUnalignedSize<PrimeContext> + 2 * BigNumBytes(words) + MontgomeryBytes(words);
}

CryptoStatus PrimeContextSize(int bits, uint32_t* size);
CryptoStatus PrimeContextInit(int bits, Context<PrimeContext> prime);

}  // namespace qiv
