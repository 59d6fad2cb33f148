// The prime field GF(q) and its core operations on word arrays; see field.h for the conventions.
#pragma once

#include <cstdint>

#include "crypto/montgomery.h"
#include "groupsig/field.h"

namespace qiv {

struct PrimeField {
  static constexpr uint32_t kId = 0x4B61737E;
  static constexpr uint32_t kElementId = 0x4B61737F;

  const PrimeField& Prime() const { return *this; }

  uint32_t id;
  int element_length;
  int modulus_length;
  Word* modulus;
  Word* half_modulus;  // (q - 1) / 2
  Word* one;
  Word* montgomery_one;
  Word* non_residue;  // the least one, in Montgomery form
  MontgomeryContext* montgomery;
  mutable ScratchPool pool;  // of buffers one word longer than an element
};

CryptoStatus PrimeFieldContextSize(int bits, uint32_t* size);

// Elements have the length of `bits` bits, even where q is shorter. q must be an odd prime; that is not
// proved, but a modulus that turns out not to be one gives CRYPTO_E_BAD_MODULUS.
CryptoStatus PrimeFieldInit(Context<PrimeField> field, const Word* q, int bits);

// Either output may be null.
CryptoStatus PrimeFieldGet(Context<const PrimeField> field, const Word** q, int* element_length);

// The bit length of q.
int PrimeFieldBits(const PrimeField& field);

inline Word* PFPoolTake(int count, const PrimeField& field) {
  return field.pool.Take(count);
}

inline void PFPoolRelease(int count, const PrimeField& field) {
  field.pool.Release(count);
}

// On values in either form.
void PFAddCore(const Word* a, const Word* b, Word* r, const PrimeField& field);
void PFSubCore(const Word* a, const Word* b, Word* r, const PrimeField& field);
void PFNegCore(const Word* a, Word* r, const PrimeField& field);
void PFHalveCore(const Word* a, Word* r, const PrimeField& field);

// Into Montgomery form and out of it.
void PFEncodeCore(const Word* a, Word* r, const PrimeField& field);
void PFDecodeCore(const Word* a, Word* r, const PrimeField& field);

// On values in Montgomery form. An exponent is plain, of any length, and must not be the result. Where there
// is no inverse or root the answer is false; the inverse is then zero, the root has no meaning.
void PFMontMulCore(const Word* a, const Word* b, Word* r, const PrimeField& field);
void PFMontExpCore(const Word* a, const Word* exponent, int length, Word* r, const PrimeField& field);
void PFMontSquareNCore(const Word* a, int times, Word* r, const PrimeField& field);
bool PFMontInverseCore(const Word* a, Word* r, const PrimeField& field);
bool PFTonelliShanksCore(const Word* a, Word* r, const PrimeField& field);

// The same on plain values.
void PFMulCore(const Word* a, const Word* b, Word* r, const PrimeField& field);
void PFExpCore(const Word* a, const Word* exponent, int length, Word* r, const PrimeField& field);
void PFSquareNCore(const Word* a, int times, Word* r, const PrimeField& field);
bool PFInverseCore(const Word* a, Word* r, const PrimeField& field);
bool PFSqrtCore(const Word* a, Word* r, const PrimeField& field);

// A number of any length, modulo q.
void PFReduceCore(const Word* words, int length, Word* r, const PrimeField& field);

// Draws 80 bits more than q has, which leaves no bias worth the name. The callback's status is not looked at.
void PFRandomCore(Word* r, const PrimeField& field, RandomCallback callback, void* param);

// Divides x by the greatest power of two in it, and returns the exponent.
int PFStripTwosCore(Word* x, int length);

template <>
struct FieldCore<PrimeField> {
  static constexpr auto& Add = PFAddCore;
  static constexpr auto& Sub = PFSubCore;
  static constexpr auto& Neg = PFNegCore;
  static constexpr auto& Halve = PFHalveCore;
  static constexpr auto& Mul = PFMontMulCore;
  static constexpr auto& Inverse = PFMontInverseCore;
  static constexpr auto& Encode = PFEncodeCore;
  static constexpr auto& Decode = PFDecodeCore;
};

}  // namespace qiv
