/*
 * Generates key pairs, keeps them in a curve's two slots, and signs and verifies with them.
 * Signing takes r from the ephemeral public key and s from the ephemeral private key, so that pair
 * has to be set, and to match, before each signature; verifying reads the regular public key.
 * Temporaries come from the curve's one scratch list, so a curve can serve only one operation at a
 * time.
 */
#include "crypto/ecdsa.h"

namespace qiv {
namespace {

// In [1, order - 1].
bool IsScalar(const BigNum* number, const EcCurve& curve) {
  return BigNumSign(number) > 0 && BigNumCompareSigned(number, curve.order) < 0;
}

// r = the point's affine x modulo the order; 0 for the point at infinity.
void XModOrder(const EcPoint* point, BigNum* r, EcCurve* curve, BigNumScratchList* scratch) {
  if (EcPointIsInfinity(point)) return BigNumSetZero(r);
  BigNum* const x = BigNumScratchListTake(&scratch);
  curve->methods->GetAffine(x, nullptr, point, curve, scratch);
  BigNumMod(x, curve->order, r);
}

// s = (digest + private_key * r) / k, or 0 when the ephemeral key k has no inverse.
void ComputeS(const BigNum* digest, const BigNum* private_key, const BigNum* r, BigNum* s,
              const EcCurve& curve) {
  // Taking numbers moves this local pointer and not the curve's, so they are free again on return.
  BigNumScratchList* scratch = curve.scratch;
  const auto [k_inverse, sum, term] = BigNumScratchListTakeMany<3>(&scratch);
  if (BigNumModInverse(curve.ephemeral.private_key, curve.order, k_inverse) != CRYPTO_OK) {
    return BigNumSetZero(s);
  }

  // Encoding multiplies by the Montgomery factor, and a product of two encoded values stays
  // encoded, so both terms of the sum carry the factor once. With order 13, digest 5, key 3, r = 4
  // and k = 2: the sum is 17 mod 13 = 4, the inverse 7, and s = 28 mod 13 = 2.
  MontgomeryContext* const mont = curve.order_mont;
  MontgomeryEncode(private_key, mont, sum);
  MontgomeryEncode(r, mont, term);
  MontgomeryMul(sum, term, mont, sum);
  MontgomeryEncode(digest, mont, term);
  WordsModAdd(sum->value, term->value, sum->value, curve.order->value, mont->words);
  BigNumFinish(sum, mont->words);
  MontgomeryMul(k_inverse, sum, mont, s);  // one plain factor makes the product plain
}

bool IsValidSignature(const BigNum* digest, const BigNum* r, const BigNum* s, EcCurve* curve) {
  // With the public key at infinity the equation would hold for a signature that anyone can compute.
  const EcPoint* const public_key = curve->regular.public_key;
  if (EcPointIsInfinity(public_key) || !IsScalar(r, *curve) || !IsScalar(s, *curve)) return false;

  BigNumScratchList* scratch = curve->scratch;
  const auto [u1, u2] = BigNumScratchListTakeMany<2>(&scratch);
  if (BigNumModInverse(s, curve->order, u2) != CRYPTO_OK) return false;
  // Only the inverse is encoded, so both products come out plain. u2 is overwritten last because
  // u1 needs it. With order 13, digest 5, r = 4 and s = 2: the inverse is 7, u1 = 9 and u2 = 2.
  MontgomeryEncode(u2, curve->order_mont, u2);
  MontgomeryMul(digest, u2, curve->order_mont, u1);
  MontgomeryMul(r, u2, curve->order_mont, u2);

  EcPoint point = EcPointTake(&scratch);
  curve->methods->MulTwoScalars(curve->generator, u1, public_key, u2, &point, curve, scratch);
  // Infinity gives 0 here, which cannot equal an r of at least 1.
  XModOrder(&point, u1, curve, scratch);
  return BigNumCompareSigned(u1, r) == 0;
}

// Affine, so that additions of the key are the cheap kind.
void StorePublicKey(const EcPoint* key, EcPoint* stored, EcCurve* curve) {
  if (EcPointIsInfinity(key)) return EcPointMakeInfinity(stored);
  curve->methods->GetAffine(stored->x, stored->y, key, curve, curve->scratch);
  curve->methods->SetAffine(stored->x, stored->y, stored, curve);
}

}  // namespace

CryptoStatus EcKeyPairGenerate(Context<BigNum> private_key, Context<EcPoint> public_key,
                               Context<EcCurve> curve, EcRandomSource random, void* random_context) {
  const int bits = curve->order_bits;
  const int words = WordsForBits(bits);
  // Draws outside the range are thrown away, not reduced, which would favour some keys.
  do {
    random(private_key->value, bits, random_context);
    private_key->value[words - 1] &= TopWordMask(bits);
    BigNumFinish(private_key, words);
  } while (!IsScalar(private_key, *curve));
  return EcPointMulScalar(curve->generator, private_key, public_key, curve);
}

CryptoStatus EcKeyPairSet(Context<const BigNum> private_key, Context<const EcPoint> public_key, bool regular,
                          Context<EcCurve> curve) {
  const EcKeySlot& slot = regular ? curve->regular : curve->ephemeral;
  if (private_key) BigNumSet(NumberSign::Positive, private_key->size, private_key->value, slot.private_key);
  if (public_key) StorePublicKey(public_key, slot.public_key, curve);
  return CRYPTO_OK;
}

CryptoStatus EcdsaSign(Context<const BigNum> digest, Context<const BigNum> private_key, Context<BigNum> r,
                       Context<BigNum> s, Context<EcCurve> curve) {
  XModOrder(curve->ephemeral.public_key, r, curve, curve->scratch);
  if (BigNumIsZero(r)) return CRYPTO_E_ZERO_SIGNATURE;

  ComputeS(digest, private_key, r, s, *curve);
  // Comes before s is tested, so a zero s uses up the pair too.
  EcKeySlotUnset(curve->ephemeral);
  return BigNumIsZero(s) ? CRYPTO_E_ZERO_SIGNATURE : CRYPTO_OK;
}

CryptoStatus EcdsaVerify(Context<const BigNum> digest, Context<const BigNum> r, Context<const BigNum> s,
                         EcResult* result, Context<EcCurve> curve) {
  *result = IsValidSignature(digest, r, s, curve) ? EC_VALID : EC_INVALID_SIGNATURE;
  return CRYPTO_OK;
}

}  // namespace qiv
