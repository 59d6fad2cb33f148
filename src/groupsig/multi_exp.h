// Products of two to four powers, in one pass over the exponents with a table of the bases' products.
#pragma once

#include <initializer_list>
#include <span>

#include "groupsig/pairing.h"
#include "groupsig/status.h"

namespace qiv {

template <typename Base>
struct ZovaPower {
  Context<const Base> base;
  std::span<const Word> exponent;  // of any length
};

// The result may be one of the bases. A missing argument gives ZOVA_E_NULL_ARGUMENT, more than four powers
// ZOVA_E_BAD_PARAMETER, and a table that cannot be allocated ZOVA_E_FAILED.

// e1·P1 + e2·P2 + ..., on the curve of G1 or of G3.
ZovaStatus ZovaMultiExpG1(Context<const ECPField> curve, std::initializer_list<ZovaPower<PFECPoint>> powers,
                          Context<PFECPoint> result);

// A1^e1 · A2^e2 · ...
ZovaStatus ZovaMultiExpGt(Context<const QuadFieldExt> field,
                          std::initializer_list<ZovaPower<PFXQElement>> powers, Context<PFXQElement> result);

// Bit j of the index is bit `bit` of exponent j. An absent exponent is empty.
int ZovaMultiExpTableIndex(std::span<const std::span<const Word>> exponents, int bit);

}  // namespace qiv
