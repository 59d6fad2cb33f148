// The tables through which a curve computes with its points: one for any odd prime, which holds coordinates
// in Montgomery form, and one for each fixed prime, which holds them plain.
#pragma once

#include "crypto/ec_point.h"

namespace qiv {

// Numbers go in and come out plain. The result may be an operand, except in MulTwoScalars.
struct EcPointMethods {
  void (*SetJacobian)(const BigNum* x, const BigNum* y, const BigNum* z, EcPoint* point, EcCurve* curve);
  void (*SetAffine)(const BigNum* x, const BigNum* y, EcPoint* point, EcCurve* curve);
  void (*GetJacobian)(BigNum* x, BigNum* y, BigNum* z, const EcPoint* point, EcCurve* curve);

  // For a finite point. Either output may be null.
  void (*GetAffine)(BigNum* x, BigNum* y, const EcPoint* point, EcCurve* curve, BigNumScratchList* scratch);

  // The point at infinity is on every curve.
  bool (*IsOnCurve)(const EcPoint* point, EcCurve* curve, BigNumScratchList* scratch);

  // 0 for the same point, 1 for different ones.
  int (*Compare)(const EcPoint* p, const EcPoint* q, EcCurve* curve, BigNumScratchList* scratch);

  void (*Negate)(const EcPoint* p, EcPoint* r, EcCurve* curve);
  void (*Double)(const EcPoint* p, EcPoint* r, EcCurve* curve, BigNumScratchList* scratch);
  void (*Add)(const EcPoint* p, const EcPoint* q, EcPoint* r, EcCurve* curve, BigNumScratchList* scratch);
  void (*MulScalar)(const EcPoint* p, const BigNum* k, EcPoint* r, EcCurve* curve,
                    BigNumScratchList* scratch);

  // r = k * p + l * q.
  void (*MulTwoScalars)(const EcPoint* p, const BigNum* k, const EcPoint* q, const BigNum* l, EcPoint* r,
                        EcCurve* curve, BigNumScratchList* scratch);
};

const EcPointMethods* EcGenericMethods();
const EcPointMethods* EcP128Methods();
const EcPointMethods* EcP192Methods();
const EcPointMethods* EcP224Methods();
const EcPointMethods* EcP256Methods();
const EcPointMethods* EcP384Methods();
const EcPointMethods* EcP521Methods();

}  // namespace qiv
