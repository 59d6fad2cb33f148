// The parameters of a curve as word arrays, and the set-up that standard and arbitrary curves share.
#pragma once

#include <span>

#include "crypto/ec_curve.h"

namespace qiv {

// The arrays may have leading zero words.
struct EcDomain {
  std::span<const Word> prime;
  std::span<const Word> a;
  std::span<const Word> b;
  std::span<const Word> gx;
  std::span<const Word> gy;
  std::span<const Word> order;
  uint32_t cofactor;
};

// The curve's method table is in place already.
void EcCurveSetDomain(EcStandardCurveId id, const EcDomain& domain, EcCurve* curve);

}  // namespace qiv
