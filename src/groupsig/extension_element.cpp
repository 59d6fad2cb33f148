/*
 * Carries the caller's operations on extension-field elements over to the field's Calculator and
 * ExtensionCore. Elements are stored in plain form, so sums, copies and comparisons act on the
 * stored words directly. A product encodes just one factor, while powers and inverses go into
 * Montgomery form and come back. Temporaries are taken from the pools of the fields.
 */
#include "groupsig/extension_element.h"

#include "groupsig/quad_field.h"

namespace qiv {

template <typename Base>
CryptoStatus ExtensionOps<Base>::GetField(Field field, const Base** base, Word* modulus, int* degree,
                                          int* modulus_length, int* element_length) {
  if (modulus) {
    // The loop includes i = d, so `modulus` needs room for d + 1 full coefficients. With degree 3
    // over a base of 8-word elements that is 32 words, against 24 for an element.
    for (int i = 0; i <= field->Degree(); ++i) {
      Calculator(*field->base).Decode(field->Coefficient(field->modulus, i), field->Coefficient(modulus, i));
    }
  }
  StoreIfWanted(base, field->base);
  StoreIfWanted(degree, field->Degree());
  StoreIfWanted(modulus_length, field->element_length + field->base->element_length);
  StoreIfWanted(element_length, field->element_length);
  return CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::Init(Out e, const Word* words, int length, Field field) {
  // The layout comes first because Set writes through e->value. If Set refuses the words, the
  // element is still laid out.
  LayOutElement(*e, *field);
  return words ? Set(words, length, e, field) : CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::Set(const Word* words, int length, Out e, Field field) {
  // Reduce relies on coefficients below q, so the test comes first; a refused input leaves `e` as
  // it was.
  if (!PFCoeffsInRange(words, length, field->Prime())) return CRYPTO_E_BAD_ARGUMENT;
  ExtensionCore<Base>::Reduce(words, length, e->value, *field);
  return CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::SetZero(Out e, Field field) {
  Calculator(*field).SetZero(e->value);
  return CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::SetPower(uint32_t k, Out e, Field field) {
  SetZero(e, field);
  // Below the degree, x^k is a single 1 in slot k and needs no reduction: for degree 3, k = 2 sets
  // the lowest word of the last coefficient.
  if (k < static_cast<uint32_t>(field->Degree())) {
    *field->Coefficient(e->value, static_cast<int>(k)) = 1;
    return CRYPTO_OK;
  }
  // 1·x is reduced, so this also holds in a field of degree 1.
  e->value[0] = 1;
  ExtensionCore<Base>::MulByX(e->value, *field);
  // `e` may be both input and output, because Exp encodes its input into a buffer before it writes
  // the result.
  return Exp(e, &k, 1, e, field);
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::SetRandom(Out e, Field field, RandomCallback callback, void* param) {
  ExtensionCore<Base>::Random(e->value, *field, callback, param);
  return CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::Copy(In source, Out destination, Field field) {
  Calculator(*field).Copy(source->value, destination->value);
  return CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::Get(In e, Word* words, int length, Field field) {
  CopyToFit(e->value, field->element_length, words, length);
  return CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::Compare(In a, In b, CompareResult* result, Field field) {
  *result = Calculator(*field).Equal(a->value, b->value) ? CompareResult::Equal : CompareResult::Different;
  return CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::Add(In a, In b, Out r, Field field) {
  Calculator(*field).Add(a->value, b->value, r->value);
  return CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::Sub(In a, In b, Out r, Field field) {
  Calculator(*field).Sub(a->value, b->value, r->value);
  return CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::Neg(In a, Out r, Field field) {
  Calculator(*field).Neg(a->value, r->value);
  return CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::Mul(In a, In b, Out r, Field field) {
  Calculator f(*field);
  Word* const encoded = f.Take();
  // A Montgomery product divides by R, so with one factor encoded the result is already plain:
  // (aR)·b/R = ab. Encoding both would call for a decoding afterwards.
  f.Encode(a->value, encoded);
  f.Mul(encoded, b->value, r->value);
  return CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::MulScalar(In a, Context<const PFElement> scalar, Out r, Field field) {
  Calculator prime(field->Prime());
  Word* const encoded = prime.Take();
  // Encoded for the same reason as in Mul: the factor R cancels in each coefficient's product, and
  // `r` comes out plain.
  prime.Encode(scalar->value, encoded);
  ExtensionCore<Base>::MulScalar(a->value, encoded, r->value, *field);
  return CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::Exp(In a, const Word* exponent, int length, Out r, Field field) {
  Calculator f(*field);
  Word* const power = f.Take();
  f.Encode(a->value, power);
  ExtensionCore<Base>::Exp(power, exponent, length, power, *field);
  f.Decode(power, r->value);
  return CRYPTO_OK;
}

template <typename Base>
CryptoStatus ExtensionOps<Base>::Inverse(In a, Out r, Field field) {
  const Calculator f(*field);
  // `r` itself is the work buffer, so if it is the same object as `a`, the old value is lost even
  // when there is no inverse.
  f.Encode(a->value, r->value);
  if (!f.Inverse(r->value, r->value)) return CRYPTO_E_BAD_MODULUS;
  f.Decode(r->value, r->value);
  return CRYPTO_OK;
}

// The member bodies are in this source file, so another base field would need its own
// instantiation here.
template struct ExtensionOps<PrimeField>;
template struct ExtensionOps<FiniteField>;

}  // namespace qiv
