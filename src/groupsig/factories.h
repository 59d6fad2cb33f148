// Factories that size, place and initialise the objects of the arithmetic. The object goes into the caller's
// buffer if one is given, else into a heap block. A factory answers null, and keeps nothing, when that buffer
// is too small, memory runs out or the object refuses its values.
//
// An object points to the field or curve that it was made with and does not own it.
#pragma once

#include <cstdint>

#include "crypto/big_num.h"
#include "groupsig/owned.h"
#include "groupsig/pairing.h"
#include "util/bytes.h"

namespace qiv {

Owned<PrimeField> ZovaFqFieldCreate(const Word* q, int bits, MutableBytes buffer = {});
Owned<FiniteField> ZovaFq3FieldCreate(Context<const PrimeField> base, int degree, const Word* modulus,
                                      MutableBytes buffer = {});

// The field with the modulus t^2 - qnr. `length` must be that of a prime-field element.
Owned<QuadFieldExt> ZovaGtFieldCreate(Context<const FiniteField> base, const Word* qnr, int length,
                                      MutableBytes buffer = {});

// Without `words` the element is zero.
Owned<PFElement> ZovaFqElementCreate(const Word* words, int length, Context<const PrimeField> field,
                                     MutableBytes buffer = {});
Owned<PFXElement> ZovaFq3ElementCreate(Context<const FiniteField> field, const Word* words, int length,
                                       MutableBytes buffer = {});
Owned<PFXQElement> ZovaGtElementCreate(const Word* words, int length, Context<const QuadFieldExt> field,
                                       MutableBytes buffer = {});

// The point at infinity.
Owned<PFECPoint> ZovaFqPointCreate(Context<const ECPField> curve, MutableBytes buffer = {});
Owned<PFXECPoint> ZovaFq3PointCreate(Context<const ECFField> curve, MutableBytes buffer = {});

// These two also make the curve's field, always on the heap, and its generator as a point. Both outputs are
// required, and are null after a failure. Every value has the words of `bits` bits.
Owned<ECPField> ZovaFqCurveCreate(int bits, const Word* a, const Word* b, const Word* x, const Word* y,
                                  const Word* q, const Word* order, uint32_t cofactor,
                                  Owned<PrimeField>* field, Owned<PFECPoint>* generator,
                                  MutableBytes point_buffer = {}, MutableBytes curve_buffer = {});

// Here `a` and `b` lie in the prime field, `x` and `y` have three coefficients, and the cofactor is 1.
Owned<ECFField> ZovaFq3CurveCreate(int bits, const Word* a, const Word* b, const Word* x, const Word* y,
                                   const Word* modulus, int degree, const Word* order, int order_length,
                                   Context<const PrimeField> base, Owned<FiniteField>* field,
                                   Owned<PFXECPoint>* generator, MutableBytes point_buffer = {},
                                   MutableBytes curve_buffer = {});

Owned<PairingContext> ZovaPairingCreate(Context<const ECPField> g1_curve, Context<const ECFField> g2_curve,
                                        Context<const QuadFieldExt> gt_field, MutableBytes buffer = {});

// A number with room for `size` bytes. `data` is big-endian octets, or else whole words; without it the
// number has no value yet.
Owned<BigNum> ZovaBigNumCreate(const void* data, int size, bool octets, MutableBytes buffer = {});

}  // namespace qiv
