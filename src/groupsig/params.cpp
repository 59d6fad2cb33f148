/*
 * Turns a parameter blob into the curves, pairing and exponent fields of the scheme. All numbers
 * are read first; the objects are then built in stages that lean on earlier ones: G1 also yields
 * GF(q12), the twist G2 extends that to GF(q12^3), and the pairing joins both curves through GT.
 * G3 and the exponent fields need only the numbers. The first stage that fails ends the chain, and
 * what was built until then is dropped.
 */
#include "groupsig/params.h"

#include "groupsig/blob.h"
#include "groupsig/factories.h"
#include "groupsig/octets.h"

namespace qiv {
namespace {

void ReadParams(const uint8_t* blob, ZovaParamsContext& params) {
  ByteReader reader({blob, kZovaParamsBlobSize});
  reader.Skip(ZovaBlobHeader::kSize);
  ReadValues(reader, params.p12);
  ReadValues(reader, params.q12);
  params.h1 = reader.U32();
  ReadValues(reader, params.a12);
  ReadValues(reader, params.b12);
  params.coeffs.fill(0);
  ReadValues(reader, std::span(params.coeffs).first(kFq3Words));
  // The blob leaves coeff3 out. Words run from the lowest up, so this 1 over the zeros filled in
  // above makes the modulus monic.
  params.coeffs[kFq3Words] = 1;
  ReadValues(reader, params.qnr);
  ReadNumber(reader, kFq3Octets, params.order_g2.data());
  ReadValues(reader, params.p3);
  ReadValues(reader, params.q3);
  params.h3 = reader.U32();
  ReadValues(reader, params.a3);
  ReadValues(reader, params.b3);
  ReadValues(reader, params.g1x);
  ReadValues(reader, params.g1y);
  ReadValues(reader, params.g2x);
  ReadValues(reader, params.g2y);
  ReadValues(reader, params.g3x);
  ReadValues(reader, params.g3y);
}

// coefficient·qnr^power in GF(q12).
FqWords Twisted(const FqWords& coefficient, int power, const ZovaParamsContext& params) {
  const PrimeField& field = *params.q12_field;
  FqWords qnr;
  FqWords product;
  // PFMulCore works on residues, so both factors are reduced first. With q12 = 7, coefficient 3,
  // qnr 2 and power 2 the product goes 3, 6, 5.
  PFReduceCore(params.qnr.data(), kFqWords, qnr.data(), field);
  PFReduceCore(coefficient.data(), kFqWords, product.data(), field);
  for (int i = 0; i < power; ++i) PFMulCore(product.data(), qnr.data(), product.data(), field);
  return product;
}

bool CreateG1(ZovaParamsContext& params) {
  params.g1_curve =
      ZovaFqCurveCreate(kFqBits, params.a12.data(), params.b12.data(), params.g1x.data(), params.g1y.data(),
                        params.q12.data(), params.p12.data(), params.h1, &params.q12_field, &params.g1);
  return params.g1_curve != nullptr;
}

bool CreateG2(ZovaParamsContext& params) {
  // Twisting y^2 = x^3 + a·x + b by c gives a·c^2 and b·c^3. Twisted computes in q12_field, so
  // CreateG1 must have run.
  const FqWords a = Twisted(params.a12, 2, params);
  const FqWords b = Twisted(params.b12, 3, params);
  params.g2_curve = ZovaFq3CurveCreate(kFqBits, a.data(), b.data(), params.g2x.data(), params.g2y.data(),
                                       params.coeffs.data(), kFq3Degree, params.order_g2.data(), kFq3Words,
                                       params.q12_field, &params.q12_cubed_field, &params.g2);
  return params.g2_curve != nullptr;
}

bool CreateG3(ZovaParamsContext& params) {
  params.g3_curve =
      ZovaFqCurveCreate(kFqBits, params.a3.data(), params.b3.data(), params.g3x.data(), params.g3y.data(),
                        params.q3.data(), params.p3.data(), params.h3, &params.q3_field, &params.g3);
  return params.g3_curve != nullptr;
}

bool CreatePairing(ZovaParamsContext& params) {
  params.gt_field = ZovaGtFieldCreate(params.q12_cubed_field, params.qnr.data(), kFqWords);
  // The pairing is built over this field, so there is nothing to go on with.
  if (!params.gt_field) return false;
  params.pairing = ZovaPairingCreate(params.g1_curve, params.g2_curve, params.gt_field);
  return params.pairing != nullptr;
}

bool CreateExponentFields(ZovaParamsContext& params) {
  params.p12_field = ZovaFqFieldCreate(params.p12.data(), kFqBits);
  params.p3_field = ZovaFqFieldCreate(params.p3.data(), kFqBits);
  return params.p12_field && params.p3_field;
}

}  // namespace

ZovaStatus ZovaParamsCreate(const uint8_t* blob, ZovaParamsContext* params) {
  if (!blob || !params) return ZOVA_E_NULL_ARGUMENT;
  ReadParams(blob, *params);
  if (CreateG1(*params) && CreateG2(*params) && CreateG3(*params) && CreatePairing(*params) &&
      CreateExponentFields(*params)) {
    return ZOVA_OK;
  }
  // Releases the objects of the stages that succeeded and clears the numbers as well.
  ZovaParamsDelete(params);
  return ZOVA_E_NO_MEMORY;
}

void ZovaParamsDelete(ZovaParamsContext* params) {
  if (params) *params = {};
}

}  // namespace qiv
