// The extension GF(q^d) = GF(q)[x]/(f) of a prime field, which must outlive it. The scheme uses d = 3.
#pragma once

#include <cstdint>

#include "groupsig/extension_element.h"

namespace qiv {

using FiniteField = ExtensionField<PrimeField>;
using PFXElement = FieldElement<FiniteField>;

CryptoStatus FiniteFieldContextSize(Context<const PrimeField> base, int degree, uint32_t* size);

// The modulus is d coefficients and then the single word 1. CRYPTO_E_BAD_MODULUS when it is not, when a
// coefficient is not below q, or when the lowest is zero.
CryptoStatus FiniteFieldInit(Context<FiniteField> field, Context<const PrimeField> base, int degree,
                             const Word* modulus);
inline constexpr auto& FiniteFieldGet = ExtensionOps<PrimeField>::GetField;

// Elements; see extension_element.h.
CryptoStatus PFXElementContextSize(Context<const FiniteField> field, uint32_t* size);
inline constexpr auto& PFXElementInit = ExtensionOps<PrimeField>::Init;
inline constexpr auto& PFXElementSet = ExtensionOps<PrimeField>::Set;
inline constexpr auto& PFXElementSetZero = ExtensionOps<PrimeField>::SetZero;
inline constexpr auto& PFXElementSetPower = ExtensionOps<PrimeField>::SetPower;
inline constexpr auto& PFXElementSetRandom = ExtensionOps<PrimeField>::SetRandom;
inline constexpr auto& PFXElementCopy = ExtensionOps<PrimeField>::Copy;
inline constexpr auto& PFXElementGet = ExtensionOps<PrimeField>::Get;
inline constexpr auto& PFXElementCompare = ExtensionOps<PrimeField>::Compare;
inline constexpr auto& PFXElementAdd = ExtensionOps<PrimeField>::Add;
inline constexpr auto& PFXElementSub = ExtensionOps<PrimeField>::Sub;
inline constexpr auto& PFXElementNeg = ExtensionOps<PrimeField>::Neg;
inline constexpr auto& PFXElementMul = ExtensionOps<PrimeField>::Mul;
inline constexpr auto& PFXElementMulScalar = ExtensionOps<PrimeField>::MulScalar;
inline constexpr auto& PFXElementExp = ExtensionOps<PrimeField>::Exp;
inline constexpr auto& PFXElementInverse = ExtensionOps<PrimeField>::Inverse;

CryptoStatus PFXElementAddScalar(Context<const PFXElement> a, Context<const PFElement> scalar,
                                 Context<PFXElement> r, Context<const FiniteField> field);
CryptoStatus PFXElementSubScalar(Context<const PFXElement> a, Context<const PFElement> scalar,
                                 Context<PFXElement> r, Context<const FiniteField> field);

// Divides as polynomials, without regard to f. CRYPTO_E_DIVIDE_BY_ZERO when `b` is zero.
CryptoStatus PFXElementDivMod(Context<const PFXElement> a, Context<const PFXElement> b,
                              Context<PFXElement> quotient, Context<PFXElement> remainder,
                              Context<const FiniteField> field);

// Core operations; see extension_field.h.
inline constexpr auto& FiniteFieldCheckModulus = ExtensionCore<PrimeField>::CheckModulus;
inline constexpr auto& FiniteFieldReduceCore = ExtensionCore<PrimeField>::Reduce;
inline constexpr auto& PFXAddCore = ExtensionCore<PrimeField>::Add;
inline constexpr auto& PFXSubCore = ExtensionCore<PrimeField>::Sub;
inline constexpr auto& PFXNegCore = ExtensionCore<PrimeField>::Neg;
inline constexpr auto& PFXHalveCore = ExtensionCore<PrimeField>::Halve;
inline constexpr auto& PFXEncodeCore = ExtensionCore<PrimeField>::Encode;
inline constexpr auto& PFXDecodeCore = ExtensionCore<PrimeField>::Decode;
inline constexpr auto& PFXRandomCore = ExtensionCore<PrimeField>::Random;
inline constexpr auto& PFXAddScalarCore = ExtensionCore<PrimeField>::AddScalar;
inline constexpr auto& PFXSubScalarCore = ExtensionCore<PrimeField>::SubScalar;
inline constexpr auto& PFXMulScalarCore = ExtensionCore<PrimeField>::MulScalar;
inline constexpr auto& PFXExpCore = ExtensionCore<PrimeField>::Exp;

inline Word* PFXPoolTake(int count, const FiniteField& field) {
  return field.pool.Take(count);
}

inline void PFXPoolRelease(int count, const FiniteField& field) {
  field.pool.Release(count);
}

// -1 for zero.
int PFXDegreeCore(const Word* a, const FiniteField& field);

// The lower the degree of `b`, the cheaper.
void PFXMulCore(const Word* a, const Word* b, Word* r, const FiniteField& field);

// In Montgomery form. False, and zero, when there is no inverse.
bool PFXInverseCore(const Word* a, Word* r, const FiniteField& field);

// `b` is in Montgomery form, and the results are in the form of `a`. False when `b` is zero.
bool PFXDivModCore(const Word* a, const Word* b, Word* quotient, Word* remainder, const FiniteField& field);

// Divides f by `a`, all in Montgomery form. False when `a` is a constant: no element holds that quotient.
bool PFXModulusDivModCore(const Word* a, Word* quotient, Word* remainder, const FiniteField& field);

template <>
struct FieldCore<FiniteField> : ExtensionCore<PrimeField> {
  static constexpr auto& Mul = PFXMulCore;
  static constexpr auto& Inverse = PFXInverseCore;
};

}  // namespace qiv
