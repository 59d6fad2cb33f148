/*
 * Sets a point to the curve's generator times a scalar from the caller's random source, which is
 * held meanwhile in a buffer of the prime field's pool.
 */
#include "groupsig/extension_curve.h"

namespace qiv {

CryptoStatus PFXECPointSetRandom(Context<PFXECPoint> p, Context<const ECFField> curve,
                                 RandomCallback callback, void* param) {
  const PrimeField& prime_field = curve->field->Prime();
  Scratch scratch(prime_field.pool);
  Word* const scalar = scratch.Take();
  PFRandomCore(scalar, prime_field, callback, param);
  PFXECMulCore(CurveCore<FiniteField>::Generator(*curve), scalar, prime_field.element_length, *p, *curve);
  return CRYPTO_OK;
}

}  // namespace qiv
