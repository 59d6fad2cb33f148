// An extension Base[x]/(f) of a field by a monic polynomial f of degree d, and those of its core operations
// that do not depend on what the base is. finite_field.h and quad_field.h build the two floors of the tower
// from it.
//
// A value is d base-field coefficients, lowest degree first, and so in the end a run of prime-field
// coefficients. Bare words that stand for a polynomial are packed the same way; the last chunk may be short.
#pragma once

#include <concepts>
#include <cstdint>

#include "groupsig/prime_field.h"

namespace qiv {

template <typename Base>
struct ExtensionField {
  static constexpr bool kOverPrimeField = std::same_as<Base, PrimeField>;
  static constexpr uint32_t kId = kOverPrimeField ? 0x4B617380 : 0x4B617382;
  static constexpr uint32_t kElementId = kOverPrimeField ? 0x4B617381 : 0x4B617383;
  static constexpr int kPoolBuffers = kOverPrimeField ? 14 : 10;

  const PrimeField& Prime() const { return base->Prime(); }
  int Degree() const { return degree_minus_one + 1; }

  // The coefficient of x^i in a value or in the modulus.
  template <typename W>
  W* Coefficient(W* polynomial, int i) const {
    return polynomial + i * base->element_length;
  }

  uint32_t id;
  int degree_minus_one;
  int element_length;
  Word* modulus;  // all d + 1 coefficients, in Montgomery form
  const Base* base;
  mutable ScratchPool pool;  // of elements
};

// Whether every chunk of a packed polynomial is below q.
bool PFCoeffsInRange(const Word* words, int length, const PrimeField& field);

// From `length` packed words to the `degree` + 1 slots of a polynomial, and back. Both fill their whole
// output.
void PFCoeffsUnpack(const Word* words, int length, Word* slots, int degree, const PrimeField& field);
void PFCoeffsPack(const Word* slots, int degree, Word* words, int length, const PrimeField& field);

template <typename Base>
struct ExtensionCore {
  using Field = ExtensionField<Base>;

  static uint32_t ContextSize(const Base& base, int degree);

  // The modulus is its d lower coefficients and then a single word, the leading one. It must pass
  // CheckModulus, else the answer is CRYPTO_E_BAD_MODULUS.
  static CryptoStatus Init(Field& field, const Base& base, int degree, const Word* modulus);

  // Whether f is monic, in range and no multiple of x. That it is irreducible is not tested.
  static bool CheckModulus(const Word* words, int length, const Field& field);

  // A packed polynomial of any length, with coefficients below q, modulo f.
  static void Reduce(const Word* words, int length, Word* r, const Field& field);

  // Coefficient by coefficient.
  static void Add(const Word* a, const Word* b, Word* r, const Field& field);
  static void Sub(const Word* a, const Word* b, Word* r, const Field& field);
  static void Neg(const Word* a, Word* r, const Field& field);
  static void Halve(const Word* a, Word* r, const Field& field);
  static void Encode(const Word* a, Word* r, const Field& field);
  static void Decode(const Word* a, Word* r, const Field& field);
  static void Random(Word* r, const Field& field, RandomCallback callback, void* param);

  // With a scalar of the prime field, which must not lie within `r`.
  static void AddScalar(const Word* a, const Word* scalar, Word* r, const Field& field);
  static void SubScalar(const Word* a, const Word* scalar, Word* r, const Field& field);
  static void MulScalar(const Word* a, const Word* scalar, Word* r, const Field& field);

  // In place, and in either form.
  static void MulByX(Word* a, const Field& field);

  // In Montgomery form; the exponent is plain, and of any length.
  static void Exp(const Word* a, const Word* exponent, int length, Word* r, const Field& field);
};

}  // namespace qiv
