/*
 * Wraps the core operations of the prime field for callers that hold elements as contexts. Values
 * are kept plain and below q, not in Montgomery form, so they can be read out and compared
 * directly; the core functions convert on the way where they multiply. An element must be
 * initialized before any other call, as that gives it its words, and be used with fields of the
 * same element length.
 */
#include "groupsig/prime_element.h"

namespace qiv {

CryptoStatus PFElementContextSize(Context<const PrimeField> field, uint32_t* size) {
  *size = SizeWithWords<PFElement>(field->element_length);
  return CRYPTO_OK;
}

CryptoStatus PFElementInit(Context<PFElement> e, const Word* words, int length,
                           Context<const PrimeField> field) {
  // Must come first, because PFElementSet writes through e->value.
  LayOutElement(*e, *field);
  return words ? PFElementSet(words, length, e, field) : CRYPTO_OK;
}

CryptoStatus PFElementSet(const Word* words, int length, Context<PFElement> e,
                          Context<const PrimeField> field) {
  // A length of 0 gives zero. With q = 7 the number 100 becomes 2.
  PFReduceCore(words, length, e->value, *field);
  return CRYPTO_OK;
}

CryptoStatus PFElementSetZero(Context<PFElement> e, Context<const PrimeField> field) {
  Calculator(*field).SetZero(e->value);
  return CRYPTO_OK;
}

CryptoStatus PFElementSetPowerOfTwo(uint32_t k, Context<PFElement> e, Context<const PrimeField> field) {
  PFElementSetZero(e, field);
  // Below the bit length of q, 2^k is less than q, which is odd, so setting one bit suffices. For
  // q = 13, k = 3 gives 8 directly, while k = 4 goes through the power and gives 16 mod 13 = 3.
  if (k < static_cast<uint32_t>(PrimeFieldBits(*field))) {
    e->value[k / kWordBits] = Word{1} << k % kWordBits;
  } else {
    e->value[0] = 2;
    PFExpCore(e->value, &k, 1, e->value, *field);
  }
  return CRYPTO_OK;
}

CryptoStatus PFElementSetRandom(Context<PFElement> e, Context<const PrimeField> field,
                                RandomCallback callback, void* param) {
  // Zero is a possible result.
  PFRandomCore(e->value, *field, callback, param);
  return CRYPTO_OK;
}

CryptoStatus PFElementCopy(Context<const PFElement> source, Context<PFElement> destination,
                           Context<const PrimeField> field) {
  Calculator(*field).Copy(source->value, destination->value);
  return CRYPTO_OK;
}

CryptoStatus PFElementGet(Context<const PFElement> e, Word* words, int length,
                          Context<const PrimeField> field) {
  CopyToFit(e->value, field->element_length, words, length);
  return CRYPTO_OK;
}

CryptoStatus PFElementCompare(Context<const PFElement> a, Context<const PFElement> b, CompareResult* result,
                              Context<const PrimeField> field) {
  // Orders the residues as plain numbers, so -1, held as q - 1, is the greatest. For encoded
  // values only equality means anything.
  const int order = WordsCompare(a->value, b->value, field->element_length);
  if (order == 0) {
    *result = CompareResult::Equal;
  } else {
    *result = order > 0 ? CompareResult::Greater : CompareResult::Less;
  }
  return CRYPTO_OK;
}

CryptoStatus PFElementAdd(Context<const PFElement> a, Context<const PFElement> b, Context<PFElement> r,
                          Context<const PrimeField> field) {
  PFAddCore(a->value, b->value, r->value, *field);
  return CRYPTO_OK;
}

CryptoStatus PFElementSub(Context<const PFElement> a, Context<const PFElement> b, Context<PFElement> r,
                          Context<const PrimeField> field) {
  PFSubCore(a->value, b->value, r->value, *field);
  return CRYPTO_OK;
}

CryptoStatus PFElementMul(Context<const PFElement> a, Context<const PFElement> b, Context<PFElement> r,
                          Context<const PrimeField> field) {
  // Encodes one factor only: (a·R)·b/R = a·b, which is plain again.
  PFMulCore(a->value, b->value, r->value, *field);
  return CRYPTO_OK;
}

CryptoStatus PFElementNeg(Context<const PFElement> a, Context<PFElement> r, Context<const PrimeField> field) {
  // Zero stays zero, since q - 0 would fall outside the range.
  PFNegCore(a->value, r->value, *field);
  return CRYPTO_OK;
}

CryptoStatus PFElementInverse(Context<const PFElement> a, Context<PFElement> r,
                              Context<const PrimeField> field) {
  // The status is CRYPTO_OK for zero too, so a caller who cares must test for it.
  PFInverseCore(a->value, r->value, *field);
  return CRYPTO_OK;
}

CryptoStatus PFElementSqrt(Context<const PFElement> a, Context<PFElement> r,
                           Context<const PrimeField> field) {
  // For q = 7, 2 gives the root 4, and 3 has none. A failed call has already overwritten r, and
  // with it a if they are the same element.
  return PFSqrtCore(a->value, r->value, *field) ? CRYPTO_OK : kNoSquareRoot;
}

CryptoStatus PFElementExp(Context<const PFElement> a, Context<const PFElement> exponent, Context<PFElement> r,
                          Context<const PrimeField> field) {
  // The exponent is read at this field's element length, after r has been written. Exponent 0
  // gives 1, even for a = 0.
  PFExpCore(a->value, exponent->value, field->element_length, r->value, *field);
  return CRYPTO_OK;
}

CryptoStatus PFElementEncode(Context<const PFElement> a, Context<PFElement> r,
                             Context<const PrimeField> field) {
  // Encoded values can still be added, subtracted and negated here, but PFElementMul would leave a
  // surplus factor R.
  PFEncodeCore(a->value, r->value, *field);
  return CRYPTO_OK;
}

CryptoStatus PFElementDecode(Context<const PFElement> a, Context<PFElement> r,
                             Context<const PrimeField> field) {
  PFDecodeCore(a->value, r->value, *field);
  return CRYPTO_OK;
}

}  // namespace qiv
