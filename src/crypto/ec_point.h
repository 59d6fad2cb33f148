// Points of an elliptic curve (ec_curve.h). A point means something only together with its curve, whose
// method table decides how the coordinates are held. The operations write the curve's work space, branch on
// their operands, scalars included, and return CRYPTO_OK.
#pragma once

#include <cstdint>

#include "crypto/big_num.h"

namespace qiv {

struct EcCurve;

// Jacobian coordinates: the affine point is (x / z^2, y / z^3), and z = 0 is the point at infinity.
struct EcPoint {
  static constexpr uint32_t kId = 0x50454350;

  uint32_t id;
  BigNum* x;
  BigNum* y;
  BigNum* z;
  uint32_t z_is_one;  // not zero when that is known, which allows cheaper formulas
};

constexpr uint32_t EcPointBytes(int bits) {
  return kUnalignedSize<EcPoint> + 3 * BigNumBytes(WordsForBits(bits));
}

// `bits` is the size of the curve's field.
CryptoStatus EcPointContextSize(int bits, uint32_t* size);
CryptoStatus EcPointInit(int bits, Context<EcPoint> point);

// Coordinates are below the prime; they are not tested against the curve. The point at infinity is written as
// a pair that is not on it: (0, 0), or where b = 0, (0, y) with any other y, which comes back as 1. Outputs
// may be null.
CryptoStatus EcPointSet(Context<const BigNum> x, Context<const BigNum> y, Context<EcPoint> point,
                        Context<EcCurve> curve);
CryptoStatus EcPointSetInfinity(Context<EcPoint> point, Context<EcCurve> curve);
CryptoStatus EcPointGet(Context<BigNum> x, Context<BigNum> y, Context<const EcPoint> point,
                        Context<EcCurve> curve);

// EC_VALID, EC_POINT_AT_INFINITY or EC_POINT_NOT_ON_CURVE. The point's order is not tested.
CryptoStatus EcPointCheck(Context<const EcPoint> point, EcResult* result, Context<EcCurve> curve);

// EC_POINTS_EQUAL or EC_POINTS_DIFFERENT.
CryptoStatus EcPointCompare(Context<const EcPoint> p, Context<const EcPoint> q, EcResult* result,
                            Context<EcCurve> curve);

// `r` may be an operand. The scalar has either sign and at most ceil((bits + 33) / 32) words.
CryptoStatus EcPointNegate(Context<const EcPoint> p, Context<EcPoint> r, Context<EcCurve> curve);
CryptoStatus EcPointAdd(Context<const EcPoint> p, Context<const EcPoint> q, Context<EcPoint> r,
                        Context<EcCurve> curve);
CryptoStatus EcPointMulScalar(Context<const EcPoint> p, Context<const BigNum> k, Context<EcPoint> r,
                              Context<EcCurve> curve);

// What follows works on the records themselves, from inside other operations.

// Lays out and initialises the next point of a context.
EcPoint* EcPointPlace(int bits, ContextLayout& layout);

// A temporary point, made of three numbers of a scratch list.
EcPoint EcPointTake(BigNumScratchList** scratch);

void EcPointCopy(const EcPoint* src, EcPoint* dst);
void EcPointMakeInfinity(EcPoint* point);

inline bool EcPointIsInfinity(const EcPoint* point) {
  return BigNumIsZero(point->z);
}

// The two ways of writing the point at infinity as a pair. Outputs may be null.
void EcInfinityAffineZero(BigNum* x, BigNum* y);
void EcInfinityAffineZeroOne(BigNum* x, BigNum* y);
bool EcAffineIsZeroZero(const BigNum* x, const BigNum* y);
bool EcAffineIsZeroNonzero(const BigNum* x, const BigNum* y);

}  // namespace qiv
