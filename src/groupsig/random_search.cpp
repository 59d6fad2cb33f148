/*
 * Draws values into the caller's result until one is not below the bound, and gives up after
 * kZovaMaxTries draws. One search works on field elements, the other on big numbers that it
 * reduces itself.
 */
#include "groupsig/random_search.h"

#include "groupsig/factories.h"
#include "groupsig/sizes.h"

namespace qiv {

ZovaStatus ZovaRandomFqElement(Context<PFElement> r, const Word* bound, int bound_length,
                               Context<const PrimeField> field, RandomCallback callback, void* param) {
  if (!r || !field || !callback) return ZOVA_E_NULL_ARGUMENT;
  // Made once before the loop, because the comparison needs the bound as an element of the same
  // field.
  const Owned<PFElement> least = ZovaFqElementCreate(bound, bound_length, field);
  if (!least) return ZOVA_E_NO_MEMORY;

  for (int tries = 0; tries < kZovaMaxTries; ++tries) {
    CompareResult order{};
    PFElementSetRandom(r, field, callback, param);
    PFElementCompare(r, least, &order, field);
    if (order != CompareResult::Less) return ZOVA_OK;
  }
  return ZOVA_E_TRIES_EXHAUSTED;
}

ZovaStatus ZovaRandomBigNum(Context<BigNum> r, Context<const BigNum> modulus, Context<const BigNum> bound,
                            RandomCallback callback, void* param) {
  if (!r || !modulus || !bound || !callback) return ZOVA_E_NULL_ARGUMENT;

  for (int tries = 0; tries < kZovaMaxTries; ++tries) {
    if (callback(r->value, kFqBits, param) != 0) return ZOVA_E_FAILED;
    BigNumFinish(r, kFqWords);
    // Reduction must come before the comparison. With modulus 11 and bound 1, a draw of 22 becomes
    // 0 and is refused, while 25 becomes 3 and is taken.
    if (BigNumMod(r, modulus, r) != CRYPTO_OK) return ZOVA_E_FAILED;
    if (BigNumCompareSigned(r, bound) >= 0) return ZOVA_OK;
  }
  return ZOVA_E_TRIES_EXHAUSTED;
}

}  // namespace qiv
