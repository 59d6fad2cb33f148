// The parameters of the scheme, and the fields, curves and pairing that are built from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "groupsig/owned.h"
#include "groupsig/pairing.h"
#include "groupsig/sizes.h"
#include "groupsig/status.h"

namespace qiv {

// A ZovaParamsBlob is a header and then the numbers of the context below, in their order but for coeff3.
inline constexpr size_t kZovaParamsBlobSize = 812;

struct ZovaParamsContext {
  Owned<ECPField> g1_curve;  // y^2 = x^3 + a12·x + b12 over GF(q12)
  Owned<ECFField> g2_curve;  // its twist by qnr, over GF(q12^3)
  Owned<ECPField> g3_curve;  // y^2 = x^3 + a3·x + b3 over GF(q3)
  Owned<QuadFieldExt> gt_field;
  Owned<PairingContext> pairing;
  Owned<PFECPoint> g1;
  Owned<PFXECPoint> g2;
  Owned<PFECPoint> g3;

  FqWords p12;  // the order of G1, G2 and GT
  FqWords q12;
  uint32_t h1;  // the cofactor of G1
  FqWords a12;
  FqWords b12;
  std::array<Word, kFq3Words + kFqWords> coeffs;  // coeff0 to coeff3, the modulus of GF(q12^3); coeff3 is 1
  FqWords qnr;
  Fq3Words order_g2;  // one number, of all the points of the twist
  FqWords p3;         // the order of G3
  FqWords q3;
  uint32_t h3;
  FqWords a3;
  FqWords b3;
  FqWords g1x;
  FqWords g1y;
  Fq3Words g2x;
  Fq3Words g2y;
  FqWords g3x;
  FqWords g3y;

  Owned<PrimeField> q12_field;
  Owned<FiniteField> q12_cubed_field;
  Owned<PrimeField> q3_field;
  Owned<PrimeField> p12_field;  // of the exponents of G1, G2 and GT
  Owned<PrimeField> p3_field;   // of the exponents of G3
};

// The header is not examined. Values that a field, a curve or the pairing refuses give ZOVA_E_NO_MEMORY, like
// a failed allocation; the context then holds no object.
ZovaStatus ZovaParamsCreate(const uint8_t* blob, ZovaParamsContext* params);

// Frees the objects, as the end of the context's life also does. `params` may be null.
void ZovaParamsDelete(ZovaParamsContext* params);

}  // namespace qiv
