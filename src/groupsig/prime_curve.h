// Curves over a prime field: the groups G1 and G3 of the scheme.
#pragma once

#include "groupsig/curve_ops.h"
#include "groupsig/prime_element.h"

namespace qiv {

using ECPField = Curve<PrimeField>;
using PFECPoint = CurvePoint<PrimeField>;

// Curves and points; see curve_ops.h.
inline constexpr auto& ECPFieldContextSize = CurveOps<PrimeField>::ContextSize;
// Each name is a reference to the one function of the template, not a wrapper, so a change in
// CurveOps reaches these callers directly.
inline constexpr auto& ECPFieldInit = CurveOps<PrimeField>::Init;
inline constexpr auto& ECPFieldSet = CurveOps<PrimeField>::Set;
inline constexpr auto& ECPFieldGet = CurveOps<PrimeField>::Get;
inline constexpr auto& ECPFieldValidate = CurveOps<PrimeField>::Validate;
inline constexpr auto& PFECPointContextSize = CurveOps<PrimeField>::PointContextSize;
// Coordinates are kept in Montgomery form: PFECPointSetRandom writes them with the field's
// Montgomery product and sets Z to the Montgomery one.
inline constexpr auto& PFECPointInit = CurveOps<PrimeField>::PointInit;
inline constexpr auto& PFECPointSet = CurveOps<PrimeField>::PointSet;
inline constexpr auto& PFECPointSetInfinity = CurveOps<PrimeField>::PointSetInfinity;
inline constexpr auto& PFECPointCopy = CurveOps<PrimeField>::PointCopy;
inline constexpr auto& PFECPointGet = CurveOps<PrimeField>::PointGet;
inline constexpr auto& PFECPointCompare = CurveOps<PrimeField>::PointCompare;
inline constexpr auto& PFECPointCheck = CurveOps<PrimeField>::PointCheck;
inline constexpr auto& PFECPointNeg = CurveOps<PrimeField>::PointNeg;
inline constexpr auto& PFECPointAdd = CurveOps<PrimeField>::PointAdd;
// The scalar is plain words with a length, and the result may be the operand: PFECPointSetRandom
// multiplies p by the one-word cofactor in place.
inline constexpr auto& PFECPointMul = CurveOps<PrimeField>::PointMul;

// Draws x until the curve has a point there, and multiplies that by the cofactor.
CryptoStatus PFECPointSetRandom(Context<PFECPoint> p, Context<const ECPField> curve, RandomCallback callback,
                                void* param);

// Core operations; see curve.h.
inline constexpr auto& PFECInitCore = CurveCore<PrimeField>::Init;
inline constexpr auto& PFECCopyCore = CurveCore<PrimeField>::Copy;
inline constexpr auto& PFECSetInfinityCore = CurveCore<PrimeField>::SetInfinity;
inline constexpr auto& PFECSetAffineCore = CurveCore<PrimeField>::SetAffine;
inline constexpr auto& PFECToAffineCore = CurveCore<PrimeField>::ToAffine;
// The only alias here whose name departs from its target: it is bound to Equal.
inline constexpr auto& PFECCompareCore = CurveCore<PrimeField>::Equal;
inline constexpr auto& PFECIsOnCurveCore = CurveCore<PrimeField>::IsOnCurve;
inline constexpr auto& PFECNegCore = CurveCore<PrimeField>::Neg;
inline constexpr auto& PFECDoubleCore = CurveCore<PrimeField>::Double;
inline constexpr auto& PFECAddCore = CurveCore<PrimeField>::Add;
inline constexpr auto& PFECMulCore = CurveCore<PrimeField>::Mul;

// The buffers come from the curve's own pool, not from the pool of its field, so each has to go
// back to where it was taken.
inline Word* ECPFieldPoolTake(int count, const ECPField& curve) {
  return curve.pool.Take(count);
}

// Takes a count and no pointer, so releases must mirror the takes in reverse order: after taking 2
// and then 1, release 1 and then 2.
inline void ECPFieldPoolRelease(int count, const ECPField& curve) {
  curve.pool.Release(count);
}

}  // namespace qiv
