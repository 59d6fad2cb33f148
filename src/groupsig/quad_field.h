// The quadratic extension GF(q^2d) = GF(q^d)[t]/(t^2 + m1·t + m0) of a FiniteField, which must outlive it.
// The pairing takes its values here.
#pragma once

#include <cstdint>

#include "groupsig/finite_field.h"

namespace qiv {

using QuadFieldExt = ExtensionField<FiniteField>;
using PFXQElement = FieldElement<QuadFieldExt>;

CryptoStatus QuadFieldExtContextSize(Context<const FiniteField> base, uint32_t* size);

// The modulus is m0, m1 and then the single word 1. CRYPTO_E_BAD_MODULUS when it is not, when a prime-field
// coefficient is not below q, or when m0 is zero.
CryptoStatus QuadFieldExtInit(Context<QuadFieldExt> field, Context<const FiniteField> base,
                              const Word* modulus);
inline constexpr auto& QuadFieldExtGet = ExtensionOps<FiniteField>::GetField;

// Elements; see extension_element.h.
CryptoStatus PFXQElementContextSize(Context<const QuadFieldExt> field, uint32_t* size);
inline constexpr auto& PFXQElementInit = ExtensionOps<FiniteField>::Init;
inline constexpr auto& PFXQElementSet = ExtensionOps<FiniteField>::Set;
inline constexpr auto& PFXQElementSetZero = ExtensionOps<FiniteField>::SetZero;
inline constexpr auto& PFXQElementSetPower = ExtensionOps<FiniteField>::SetPower;
inline constexpr auto& PFXQElementSetRandom = ExtensionOps<FiniteField>::SetRandom;
inline constexpr auto& PFXQElementCopy = ExtensionOps<FiniteField>::Copy;
inline constexpr auto& PFXQElementGet = ExtensionOps<FiniteField>::Get;
inline constexpr auto& PFXQElementCompare = ExtensionOps<FiniteField>::Compare;
inline constexpr auto& PFXQElementAdd = ExtensionOps<FiniteField>::Add;
inline constexpr auto& PFXQElementSub = ExtensionOps<FiniteField>::Sub;
inline constexpr auto& PFXQElementNeg = ExtensionOps<FiniteField>::Neg;
inline constexpr auto& PFXQElementMul = ExtensionOps<FiniteField>::Mul;
inline constexpr auto& PFXQElementMulBase = ExtensionOps<FiniteField>::MulScalar;
inline constexpr auto& PFXQElementExp = ExtensionOps<FiniteField>::Exp;

// Returns CRYPTO_OK in every case; where there is no inverse the result is zero.
CryptoStatus PFXQElementInverse(Context<const PFXQElement> a, Context<PFXQElement> r,
                                Context<const QuadFieldExt> field);

// Core operations; see extension_field.h.
inline constexpr auto& QuadFieldExtCheckModulus = ExtensionCore<FiniteField>::CheckModulus;
inline constexpr auto& PFXQReduceCore = ExtensionCore<FiniteField>::Reduce;
inline constexpr auto& PFXQAddCore = ExtensionCore<FiniteField>::Add;
inline constexpr auto& PFXQSubCore = ExtensionCore<FiniteField>::Sub;
inline constexpr auto& PFXQNegCore = ExtensionCore<FiniteField>::Neg;
inline constexpr auto& PFXQEncodeCore = ExtensionCore<FiniteField>::Encode;
inline constexpr auto& PFXQDecodeCore = ExtensionCore<FiniteField>::Decode;
inline constexpr auto& PFXQRandomCore = ExtensionCore<FiniteField>::Random;
inline constexpr auto& PFXQMulBaseCore = ExtensionCore<FiniteField>::MulScalar;
inline constexpr auto& PFXQExpCore = ExtensionCore<FiniteField>::Exp;

void PFXQMulCore(const Word* a, const Word* b, Word* r, const QuadFieldExt& field);

// In Montgomery form. False, and zero, when there is no inverse.
bool PFXQInverseCore(const Word* a, Word* r, const QuadFieldExt& field);

template <>
struct FieldCore<QuadFieldExt> : ExtensionCore<FiniteField> {
  static constexpr auto& Mul = PFXQMulCore;
  static constexpr auto& Inverse = PFXQInverseCore;
};

}  // namespace qiv
