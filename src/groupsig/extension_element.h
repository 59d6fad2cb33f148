// The operations on caller-allocated objects that both extension fields offer. Callers know them by the names
// in finite_field.h and quad_field.h. Each returns CRYPTO_OK, unless it says otherwise.
#pragma once

#include <cstdint>

#include "groupsig/extension_field.h"
#include "groupsig/prime_element.h"

namespace qiv {

template <typename Base>
struct ExtensionOps {
  using Field = Context<const ExtensionField<Base>>;
  using In = Context<const FieldElement<ExtensionField<Base>>>;
  using Out = Context<FieldElement<ExtensionField<Base>>>;

  // Every output may be null. The modulus comes out plain, with its leading coefficient at full length.
  static CryptoStatus GetField(Field field, const Base** base, Word* modulus, int* degree,
                               int* modulus_length, int* element_length);

  // The value is a packed polynomial of any length, modulo f; without `words` it is zero. A coefficient that
  // is not below q gives CRYPTO_E_BAD_ARGUMENT.
  static CryptoStatus Init(Out e, const Word* words, int length, Field field);
  static CryptoStatus Set(const Word* words, int length, Out e, Field field);

  static CryptoStatus SetZero(Out e, Field field);
  static CryptoStatus SetPower(uint32_t k, Out e, Field field);  // x^k
  static CryptoStatus SetRandom(Out e, Field field, RandomCallback callback, void* param);
  static CryptoStatus Copy(In source, Out destination, Field field);

  // Writes exactly `length` words, cut or filled with zeros.
  static CryptoStatus Get(In e, Word* words, int length, Field field);

  // Equal or Different.
  static CryptoStatus Compare(In a, In b, CompareResult* result, Field field);

  static CryptoStatus Add(In a, In b, Out r, Field field);
  static CryptoStatus Sub(In a, In b, Out r, Field field);
  static CryptoStatus Neg(In a, Out r, Field field);
  static CryptoStatus Mul(In a, In b, Out r, Field field);
  static CryptoStatus MulScalar(In a, Context<const PFElement> scalar, Out r, Field field);
  static CryptoStatus Exp(In a, const Word* exponent, int length, Out r, Field field);

  // CRYPTO_E_BAD_MODULUS, and zero, when `a` is zero or shares a factor with a reducible f.
  static CryptoStatus Inverse(In a, Out r, Field field);
};

}  // namespace qiv
