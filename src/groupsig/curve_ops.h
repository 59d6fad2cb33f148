// The operations on caller-allocated curves and points, over either field. Callers know them by the names in
// prime_curve.h and extension_curve.h. Values go in and out as plain field elements. Each operation returns
// CRYPTO_OK, unless it says otherwise; what a check finds is an EcResult.
#pragma once

#include <cstdint>

#include "groupsig/curve.h"

namespace qiv {

template <typename Field>
struct CurveOps {
  using CurveIn = Context<const Curve<Field>>;
  using CurveOut = Context<Curve<Field>>;
  using PointIn = Context<const CurvePoint<Field>>;
  using PointOut = Context<CurvePoint<Field>>;
  using ElementIn = Context<const FieldElement<Field>>;
  using ElementOut = Context<FieldElement<Field>>;

  static CryptoStatus ContextSize(Context<const Field> field, uint32_t* size);

  // Lays out a curve whose parts are all zero, and goes on as Set. The field must outlive the curve.
  static CryptoStatus Init(CurveOut curve, ElementIn a, ElementIn b, ElementIn x, ElementIn y,
                           const Word* order, int order_length, uint32_t cofactor,
                           Context<const Field> field);

  // Replaces the parts that are given (not null, not 0); the generator needs both x and y. An order too long
  // for any curve over the field gives CRYPTO_E_BAD_ARGUMENT, and nothing changes.
  static CryptoStatus Set(ElementIn a, ElementIn b, ElementIn x, ElementIn y, const Word* order,
                          int order_length, uint32_t cofactor, CurveOut curve);

  // Every output may be null.
  static CryptoStatus Get(CurveIn curve, const Field** field, int* element_length, ElementOut a, ElementOut b,
                          ElementOut x, ElementOut y, const Word** order, int* order_length,
                          uint32_t* cofactor);

  // EC_VALID, or the first of EC_ZERO_DISCRIMINANT and, for the generator, EC_POINT_AT_INFINITY,
  // EC_POINT_NOT_ON_CURVE and EC_BAD_ORDER.
  static CryptoStatus Validate(CurveIn curve, EcResult* result);

  static CryptoStatus PointContextSize(CurveIn curve, uint32_t* size);

  // Without both coordinates the point is at infinity. Neither Init nor Set tests it against the curve.
  static CryptoStatus PointInit(PointOut p, ElementIn x, ElementIn y, CurveIn curve);
  static CryptoStatus PointSet(ElementIn x, ElementIn y, PointOut p, CurveIn curve);
  static CryptoStatus PointSetInfinity(PointOut p, CurveIn curve);
  static CryptoStatus PointCopy(PointIn source, PointOut destination, CurveIn curve);

  // The affine coordinates; either may be null. At infinity nothing is written.
  static CryptoStatus PointGet(PointIn p, ElementOut x, ElementOut y, CurveIn curve);

  // Equal or Different.
  static CryptoStatus PointCompare(PointIn p, PointIn q, CompareResult* result, CurveIn curve);

  // EC_VALID, EC_POINT_AT_INFINITY, EC_POINT_NOT_ON_CURVE or EC_POINT_OUT_OF_GROUP.
  static CryptoStatus PointCheck(PointIn p, EcResult* result, CurveIn curve);

  static CryptoStatus PointNeg(PointIn p, PointOut r, CurveIn curve);
  static CryptoStatus PointAdd(PointIn p, PointIn q, PointOut r, CurveIn curve);
  static CryptoStatus PointMul(PointIn p, const Word* scalar, int length, PointOut r, CurveIn curve);
};

}  // namespace qiv
