/*
 * Offers the point operations to callers, mostly by passing them to the curve's method table
 * together with the curve's scratch list. Points are Jacobian: (x, y, z) stands for x / z^2 and y
 * / z^3, and z = 0 is infinity. Affine coordinates cannot express infinity, so setting and getting
 * use a pair that is not on the curve in its place.
 */
#include "crypto/ec_point.h"

#include "crypto/ec_curve.h"

namespace qiv {
namespace {

// At x = y = 0 the equation leaves b = 0. The Montgomery form is reduced, so a b that is a
// multiple of the prime counts as zero too.
bool OriginIsOnCurve(const EcCurve& curve) {
  return BigNumIsZero(curve.b_montgomery);
}

}  // namespace

CryptoStatus EcPointContextSize(int bits, uint32_t* size) {
  *size = EcPointBytes(bits);
  return CRYPTO_OK;
}

CryptoStatus EcPointInit(int bits, Context<EcPoint> point) {
  const int words = WordsForBits(bits);
  ContextLayout layout(point.Get());
  *point = {
      .id = EcPoint::kId,
      .x = BigNumPlace(words, layout),
      .y = BigNumPlace(words, layout),
      .z = BigNumPlace(words, layout),
      .z_is_one = ~uint32_t{0},
  };
  return CRYPTO_OK;
}

CryptoStatus EcPointSet(Context<const BigNum> x, Context<const BigNum> y, Context<EcPoint> point,
                        Context<EcCurve> curve) {
  // With b = 0 the pair (0, 0) is a real point, but x = 0 then forces y = 0, so (0, 1) is free to
  // mean infinity. With any other b, (0, 0) is off the curve and takes that role.
  const bool infinity = OriginIsOnCurve(*curve) ? EcAffineIsZeroNonzero(x, y) : EcAffineIsZeroZero(x, y);
  if (infinity) return EcPointSetInfinity(point, curve);
  curve->methods->SetJacobian(x, y, BigNumOne(), point, curve);
  return CRYPTO_OK;
}

CryptoStatus EcPointSetInfinity(Context<EcPoint> point, Context<EcCurve>) {
  EcPointMakeInfinity(point);
  return CRYPTO_OK;
}

CryptoStatus EcPointGet(Context<BigNum> x, Context<BigNum> y, Context<const EcPoint> point,
                        Context<EcCurve> curve) {
  // GetAffine has to invert z, so infinity is handled apart. The pair written for it is one that
  // EcPointSet turns back into infinity.
  if (!EcPointIsInfinity(point)) {
    curve->methods->GetAffine(x, y, point, curve, curve->scratch);
  } else if (OriginIsOnCurve(*curve)) {
    EcInfinityAffineZeroOne(x, y);
  } else {
    EcInfinityAffineZero(x, y);
  }
  return CRYPTO_OK;
}

CryptoStatus EcPointCheck(Context<const EcPoint> point, EcResult* result, Context<EcCurve> curve) {
  // Tested first because IsOnCurve accepts infinity, which has a result of its own here.
  if (EcPointIsInfinity(point)) {
    *result = EC_POINT_AT_INFINITY;
  } else {
    *result = curve->methods->IsOnCurve(point, curve, curve->scratch) ? EC_VALID : EC_POINT_NOT_ON_CURVE;
  }
  return CRYPTO_OK;
}

// Points are compared after scaling to a common z, so (x, y, 1) and (4x, 8y, 2) are equal.
CryptoStatus EcPointCompare(Context<const EcPoint> p, Context<const EcPoint> q, EcResult* result,
                            Context<EcCurve> curve) {
  *result = curve->methods->Compare(p, q, curve, curve->scratch) == 0 ? EC_POINTS_EQUAL : EC_POINTS_DIFFERENT;
  return CRYPTO_OK;
}

CryptoStatus EcPointNegate(Context<const EcPoint> p, Context<EcPoint> r, Context<EcCurve> curve) {
  curve->methods->Negate(p, r, curve);
  return CRYPTO_OK;
}

CryptoStatus EcPointAdd(Context<const EcPoint> p, Context<const EcPoint> q, Context<EcPoint> r,
                        Context<EcCurve> curve) {
  // Equal operands are doubled and opposite ones give infinity, so callers need not sort out these
  // cases.
  curve->methods->Add(p, q, r, curve, curve->scratch);
  return CRYPTO_OK;
}

// A negative k negates the point, and k = 0 gives infinity. k is not reduced by the order, and 3k
// must fit in one temporary. For k = 5 the bits of 15 and 5 are 1111 and 0101: starting from p,
// the loop doubles to 2p, doubles to 4p and adds p.
CryptoStatus EcPointMulScalar(Context<const EcPoint> p, Context<const BigNum> k, Context<EcPoint> r,
                              Context<EcCurve> curve) {
  curve->methods->MulScalar(p, k, r, curve, curve->scratch);
  return CRYPTO_OK;
}

EcPoint* EcPointPlace(int bits, ContextLayout& layout) {
  EcPoint* const point = layout.Take<EcPoint>(EcPointBytes(bits));
  EcPointInit(bits, point);
  return point;
}

// Uses up three temporaries, whose old contents remain, so the point must be written before it is
// read.
EcPoint EcPointTake(BigNumScratchList** scratch) {
  const auto [x, y, z] = BigNumScratchListTakeMany<3>(scratch);
  return {.id = EcPoint::kId, .x = x, .y = y, .z = z, .z_is_one = 0};
}

void EcPointCopy(const EcPoint* src, EcPoint* dst) {
  BigNumCopy(src->x, dst->x);
  BigNumCopy(src->y, dst->y);
  BigNumCopy(src->z, dst->z);
  // The formulas skip multiplications by z when this flag is set, so it must always travel with z.
  dst->z_is_one = src->z_is_one;
}

// x and y keep their old values, so test for infinity before reading them.
void EcPointMakeInfinity(EcPoint* point) {
  BigNumSetZero(point->z);
  point->z_is_one = 0;
}

void EcInfinityAffineZero(BigNum* x, BigNum* y) {
  if (x) BigNumSetZero(x);
  if (y) BigNumSetZero(y);
}

void EcInfinityAffineZeroOne(BigNum* x, BigNum* y) {
  if (x) BigNumSetZero(x);
  if (y) BigNumSetWord(y, 1);
}

bool EcAffineIsZeroZero(const BigNum* x, const BigNum* y) {
  return BigNumIsZero(x) && BigNumIsZero(y);
}

bool EcAffineIsZeroNonzero(const BigNum* x, const BigNum* y) {
  return BigNumIsZero(x) && !BigNumIsZero(y);
}

}  // namespace qiv
