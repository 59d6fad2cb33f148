// Elements of the prime field. Every operation returns CRYPTO_OK, unless it says otherwise.
#pragma once

#include <cstdint>

#include "groupsig/prime_field.h"

namespace qiv {

using PFElement = FieldElement<PrimeField>;

// What PFElementSqrt answers for a non-residue.
inline constexpr CryptoStatus kNoSquareRoot = 3;

CryptoStatus PFElementContextSize(Context<const PrimeField> field, uint32_t* size);

// The value is a number of any length, modulo q; without `words` it is zero.
CryptoStatus PFElementInit(Context<PFElement> e, const Word* words, int length,
                           Context<const PrimeField> field);
CryptoStatus PFElementSet(const Word* words, int length, Context<PFElement> e,
                          Context<const PrimeField> field);
CryptoStatus PFElementSetZero(Context<PFElement> e, Context<const PrimeField> field);
CryptoStatus PFElementSetPowerOfTwo(uint32_t k, Context<PFElement> e, Context<const PrimeField> field);
CryptoStatus PFElementSetRandom(Context<PFElement> e, Context<const PrimeField> field,
                                RandomCallback callback, void* param);
CryptoStatus PFElementCopy(Context<const PFElement> source, Context<PFElement> destination,
                           Context<const PrimeField> field);

// Writes exactly `length` words, cut or filled with zeros.
CryptoStatus PFElementGet(Context<const PFElement> e, Word* words, int length,
                          Context<const PrimeField> field);

// Equal, Greater (a > b) or Less.
CryptoStatus PFElementCompare(Context<const PFElement> a, Context<const PFElement> b, CompareResult* result,
                              Context<const PrimeField> field);

CryptoStatus PFElementAdd(Context<const PFElement> a, Context<const PFElement> b, Context<PFElement> r,
                          Context<const PrimeField> field);
CryptoStatus PFElementSub(Context<const PFElement> a, Context<const PFElement> b, Context<PFElement> r,
                          Context<const PrimeField> field);
CryptoStatus PFElementMul(Context<const PFElement> a, Context<const PFElement> b, Context<PFElement> r,
                          Context<const PrimeField> field);
CryptoStatus PFElementNeg(Context<const PFElement> a, Context<PFElement> r, Context<const PrimeField> field);

// The inverse of zero is zero.
CryptoStatus PFElementInverse(Context<const PFElement> a, Context<PFElement> r,
                              Context<const PrimeField> field);

// kNoSquareRoot where there is none; `r` then has no meaning.
CryptoStatus PFElementSqrt(Context<const PFElement> a, Context<PFElement> r, Context<const PrimeField> field);

// `r` must not be the exponent.
CryptoStatus PFElementExp(Context<const PFElement> a, Context<const PFElement> exponent, Context<PFElement> r,
                          Context<const PrimeField> field);

// Into Montgomery form and out of it, for callers that go on with the core operations.
CryptoStatus PFElementEncode(Context<const PFElement> a, Context<PFElement> r,
                             Context<const PrimeField> field);
CryptoStatus PFElementDecode(Context<const PFElement> a, Context<PFElement> r,
                             Context<const PrimeField> field);

}  // namespace qiv
