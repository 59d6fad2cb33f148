// Curves over a FiniteField: the group G2 of the scheme, on a twist of the curve of G1.
#pragma once

#include "groupsig/curve_ops.h"
#include "groupsig/finite_field.h"

namespace qiv {

using ECFField = Curve<FiniteField>;
using PFXECPoint = CurvePoint<FiniteField>;

// Curves and points; see curve_ops.h.
inline constexpr auto& ECFFieldContextSize = CurveOps<FiniteField>::ContextSize;
// Each of these names is a reference bound to the member function itself, so a call goes straight
// to CurveOps with no wrapper between.
inline constexpr auto& ECFFieldInit = CurveOps<FiniteField>::Init;
inline constexpr auto& ECFFieldSet = CurveOps<FiniteField>::Set;
inline constexpr auto& ECFFieldGet = CurveOps<FiniteField>::Get;
// The discriminant is judged before the generator, so a curve whose parts are still all zero gives
// EC_ZERO_DISCRIMINANT.
inline constexpr auto& ECFFieldValidate = CurveOps<FiniteField>::Validate;
inline constexpr auto& PFXECPointContextSize = CurveOps<FiniteField>::PointContextSize;
inline constexpr auto& PFXECPointInit = CurveOps<FiniteField>::PointInit;
inline constexpr auto& PFXECPointSet = CurveOps<FiniteField>::PointSet;
inline constexpr auto& PFXECPointSetInfinity = CurveOps<FiniteField>::PointSetInfinity;
inline constexpr auto& PFXECPointCopy = CurveOps<FiniteField>::PointCopy;
inline constexpr auto& PFXECPointGet = CurveOps<FiniteField>::PointGet;
inline constexpr auto& PFXECPointCompare = CurveOps<FiniteField>::PointCompare;
// A twist can hold points outside the group of the generator, so satisfying the equation is not
// enough for a point that comes from elsewhere; this check also tells EC_POINT_OUT_OF_GROUP.
inline constexpr auto& PFXECPointCheck = CurveOps<FiniteField>::PointCheck;
inline constexpr auto& PFXECPointNeg = CurveOps<FiniteField>::PointNeg;
inline constexpr auto& PFXECPointAdd = CurveOps<FiniteField>::PointAdd;
inline constexpr auto& PFXECPointMul = CurveOps<FiniteField>::PointMul;

// The generator times a random number below q.
CryptoStatus PFXECPointSetRandom(Context<PFXECPoint> p, Context<const ECFField> curve,
                                 RandomCallback callback, void* param);

// Core operations; see curve.h.
inline constexpr auto& PFXECInitCore = CurveCore<FiniteField>::Init;
inline constexpr auto& PFXECCopyCore = CurveCore<FiniteField>::Copy;
inline constexpr auto& PFXECSetInfinityCore = CurveCore<FiniteField>::SetInfinity;
inline constexpr auto& PFXECSetAffineCore = CurveCore<FiniteField>::SetAffine;
inline constexpr auto& PFXECToAffineCore = CurveCore<FiniteField>::ToAffine;
inline constexpr auto& PFXECCompareCore = CurveCore<FiniteField>::Equal;
inline constexpr auto& PFXECIsOnCurveCore = CurveCore<FiniteField>::IsOnCurve;
inline constexpr auto& PFXECNegCore = CurveCore<FiniteField>::Neg;
inline constexpr auto& PFXECDoubleCore = CurveCore<FiniteField>::Double;
inline constexpr auto& PFXECAddCore = CurveCore<FiniteField>::Add;
// Takes the point and curve themselves, not Contexts, and the scalar's length in words, as
// PFXECPointSetRandom does.
inline constexpr auto& PFXECMulCore = CurveCore<FiniteField>::Mul;

// Nothing here ties a release to a take, so the caller must give the same count back on every way
// out.
inline Word* ECFFieldPoolTake(int count, const ECFField& curve) {
  return curve.pool.Take(count);
}

// Release gets a count and no pointer, so it cannot single out a buffer: nested uses must give
// theirs back in reverse order.
inline void ECFFieldPoolRelease(int count, const ECFField& curve) {
  curve.pool.Release(count);
}

}  // namespace qiv
