// The reduced Tate pairing e: G1 × G2 → GT of embedding degree 6. G1 has the prime order n and lies on a
// curve over GF(q), G2 on its twist by a non-residue c over GF(q^3), and GT in GF(q^3)[t]/(t^2 - c).
#pragma once

#include <cstdint>

#include "groupsig/extension_curve.h"
#include "groupsig/prime_curve.h"
#include "groupsig/quad_field.h"

namespace qiv {

struct PairingContext {
  static constexpr uint32_t kId = 0x4B617388;

  uint32_t id;
  const ECPField* g1_curve;
  const ECFField* g2_curve;
  const QuadFieldExt* gt_field;
  int final_exponent_length;
  Word* final_exponent;   // (q^2 - q + 1) / n
  Word* frobenius_table;  // 1, x^q and x^2q, in Montgomery form
};

CryptoStatus PairingContextSize(Context<const ECPField> g1_curve, Context<const ECFField> g2_curve,
                                uint32_t* size);

// CRYPTO_E_BAD_ARGUMENT when n does not divide q^2 - q + 1. The curves and the field must outlive the
// pairing.
CryptoStatus PairingInit(Context<PairingContext> pairing, Context<const ECPField> g1_curve,
                         Context<const ECFField> g2_curve, Context<const QuadFieldExt> gt_field);

// Every output may be null.
CryptoStatus PairingGet(Context<const PairingContext> pairing, const ECPField** g1_curve,
                        const ECFField** g2_curve, const QuadFieldExt** gt_field);

// The points are not tested; for one outside its group the result has no meaning.
CryptoStatus PairingCompute(Context<const PFECPoint> p, Context<const PFXECPoint> q,
                            Context<PFXQElement> result, Context<const PairingContext> pairing);

// r = a^q, by a context's table.
void PairingFrobeniusCore(const Word* a, const Word* table, Word* r, const FiniteField& field);

}  // namespace qiv
