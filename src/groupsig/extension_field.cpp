/*
 * Does the arithmetic modulo f that is the same on both floors of the tower. Operations that work
 * coefficient by coefficient run a prime-field routine along the flat run of words, whatever the
 * base is. Multiplying by x works on base-field coefficients instead, and Reduce repeats it to
 * bring in a polynomial of any length. Init has to succeed first, since the other operations take
 * the lengths, the modulus and the scratch pool from the field.
 */
#include "groupsig/extension_field.h"

#include "groupsig/quad_field.h"

namespace qiv {
namespace {

// Applies a core operation of the prime field to each prime-field coefficient of the given values.
template <auto& Operation, typename Field, typename... Values>
void ForEachCoefficient(const Field& field, Values... values) {
  const PrimeField& prime_field = field.Prime();
  // The same offset moves every pointer: three coefficients of 8 words are handled at 0, 8 and 16.
  for (int at = 0; at < field.element_length; at += prime_field.element_length) {
    Operation(values + at..., prime_field);
  }
}

}  // namespace

bool PFCoeffsInRange(const Word* words, int length, const PrimeField& field) {
  const int w = field.element_length;
  for (int at = 0; at < length; at += w) {
    // The last chunk may be short: with w = 8, 17 words are compared as 8, 8 and 1. An empty input
    // passes.
    if (WordsCompareTrimmed(words + at, std::min(w, length - at), field.modulus, w) >= 0) return false;
  }
  return true;
}

void PFCoeffsUnpack(const Word* words, int length, Word* slots, int degree, const PrimeField& field) {
  CopyToFit(words, length, slots, (degree + 1) * field.element_length);
}

void PFCoeffsPack(const Word* slots, int degree, Word* words, int length, const PrimeField& field) {
  CopyToFit(slots, (degree + 1) * field.element_length, words, length);
}

template <typename Base>
uint32_t ExtensionCore<Base>::ContextSize(const Base& base, int degree) {
  // Must match what Init takes: d + 1 modulus coefficients and kPoolBuffers elements of d
  // coefficients. For d = 3 over a prime field of 8-word elements that is (4 + 14·3)·8 = 368
  // words.
  return SizeWithWords<Field>((degree + 1 + Field::kPoolBuffers * degree) * base.element_length);
}

template <typename Base>
CryptoStatus ExtensionCore<Base>::Init(Field& field, const Base& base, int degree, const Word* modulus) {
  const int length = degree * base.element_length;
  const int modulus_length = length + base.element_length;
  ContextLayout layout(&field);
  // Filled in before the modulus is checked, because CheckModulus reads the base and the lengths
  // from the field. The base is kept by pointer and must outlive the field.
  field = {
      .id = Field::kId,
      .degree_minus_one = degree - 1,
      .element_length = length,
      .modulus = TakeWords(layout, modulus_length),
      .base = &base,
      .pool = {TakeWords(layout, Field::kPoolBuffers * length), Field::kPoolBuffers, length},
  };
  std::fill_n(field.modulus, modulus_length, 0);
  if (!CheckModulus(modulus, length + 1, field)) return CRYPTO_E_BAD_MODULUS;

  // Encode covers the d lower coefficients. The input has a single word for the leading one, so
  // the next line writes that slot as a full-length one in Montgomery form.
  Encode(modulus, field.modulus, field);
  Calculator(base).SetOne(field.Coefficient(field.modulus, degree));
  return CRYPTO_OK;
}

template <typename Base>
bool ExtensionCore<Base>::CheckModulus(const Word* words, int length, const Field& field) {
  // IsZero looks at the first base coefficient, the constant term; were it zero, x would divide f
  // and have no inverse. The last test reads words[element_length], so the input must be one word
  // longer than an element.
  return PFCoeffsInRange(words, length, field.Prime()) && !Calculator(*field.base).IsZero(words) &&
         words[field.element_length] == 1;
}

// Horner's rule, so that no more than one element is held however long the input is.
template <typename Base>
void ExtensionCore<Base>::Reduce(const Word* words, int length, Word* r, const Field& field) {
  const int chunk = field.base->element_length;
  Calculator f(field);
  Calculator base(*field.base);
  Word* const sum = f.Take();
  Word* const coefficient = base.Take();

  f.SetZero(sum);
  for (int end = length; end > 0;) {
    // Chunks are cut from the top down, and just the first may be short: 20 words in chunks of 8
    // go as 16 to 20, 8 to 16 and 0 to 8.
    const int start = (end - 1) / chunk * chunk;
    CopyToFit(words + start, end - start, coefficient, chunk);
    MulByX(sum, field);
    // Adding through the base field touches the constant coefficient of `sum` and no other.
    base.Add(sum, coefficient, sum);
    end = start;
  }
  // The result is written once the input has been read, so `r` may overlap `words`.
  f.Copy(sum, r);
}

template <typename Base>
void ExtensionCore<Base>::Add(const Word* a, const Word* b, Word* r, const Field& field) {
  ForEachCoefficient<PFAddCore>(field, a, b, r);
}

template <typename Base>
void ExtensionCore<Base>::Sub(const Word* a, const Word* b, Word* r, const Field& field) {
  ForEachCoefficient<PFSubCore>(field, a, b, r);
}

template <typename Base>
void ExtensionCore<Base>::Neg(const Word* a, Word* r, const Field& field) {
  ForEachCoefficient<PFNegCore>(field, a, r);
}

template <typename Base>
void ExtensionCore<Base>::Halve(const Word* a, Word* r, const Field& field) {
  ForEachCoefficient<PFHalveCore>(field, a, r);
}

template <typename Base>
void ExtensionCore<Base>::Encode(const Word* a, Word* r, const Field& field) {
  ForEachCoefficient<PFEncodeCore>(field, a, r);
}

template <typename Base>
void ExtensionCore<Base>::Decode(const Word* a, Word* r, const Field& field) {
  ForEachCoefficient<PFDecodeCore>(field, a, r);
}

template <typename Base>
void ExtensionCore<Base>::Random(Word* r, const Field& field, RandomCallback callback, void* param) {
  for (int at = 0; at < field.element_length; at += field.Prime().element_length) {
    PFRandomCore(r + at, field.Prime(), callback, param);
  }
}

template <typename Base>
void ExtensionCore<Base>::AddScalar(const Word* a, const Word* scalar, Word* r, const Field& field) {
  Calculator(field).Copy(a, r);
  // Only the lowest prime-field coefficient changes. The copy above would overwrite a scalar lying
  // within `r` before it is read here.
  PFAddCore(r, scalar, r, field.Prime());
}

template <typename Base>
void ExtensionCore<Base>::SubScalar(const Word* a, const Word* scalar, Word* r, const Field& field) {
  Calculator(field).Copy(a, r);
  PFSubCore(r, scalar, r, field.Prime());
}

template <typename Base>
void ExtensionCore<Base>::MulScalar(const Word* a, const Word* scalar, Word* r, const Field& field) {
  for (int at = 0; at < field.element_length; at += field.Prime().element_length) {
    // An encoded scalar leaves the form of `a` as it is, plain or Montgomery.
    PFMontMulCore(a + at, scalar, r + at, field.Prime());
  }
}

// The coefficients move up one place, and the one that leaves comes back through x^d = x^d - f.
template <typename Base>
void ExtensionCore<Base>::MulByX(Word* a, const Field& field) {
  Calculator base(*field.base);
  Word* const top = base.Take();
  Word* const product = base.Take();

  base.Copy(field.Coefficient(a, field.degree_minus_one), top);
  // Source and target overlap, so the copy runs from the top; upwards, it would overwrite
  // coefficients not yet moved. `top` was saved because its slot is overwritten too.
  std::copy_backward(a, field.Coefficient(a, field.degree_minus_one), a + field.element_length);
  base.SetZero(a);
  if (base.IsZero(top)) return;

  for (int i = 0; i < field.Degree(); ++i) {
    // The modulus is in Montgomery form, so the product keeps the form of `top`, which is why
    // either form works. For f = x^2 + 2 and a = 3 + 5x, the shift leaves 3x with top = 5, and
    // subtracting 5·2 gives -10 + 3x.
    base.Mul(top, field.Coefficient(field.modulus, i), product);
    base.Sub(field.Coefficient(a, i), product, field.Coefficient(a, i));
  }
}

template <typename Base>
void ExtensionCore<Base>::Exp(const Word* a, const Word* exponent, int length, Word* r, const Field& field) {
  Calculator f(field);
  Word* const power = f.Take();
  f.SetOne(power);
  // Goes from the highest bit down: exponent 6, binary 110, makes a, then a^2 and a^3, then a^6. A
  // zero exponent gives one, even for a zero `a`.
  for (int bit = WordsHighestSetBit(exponent, length); bit >= 0; --bit) {
    f.Square(power, power);
    if (WordsBit(exponent, length, bit)) f.Mul(a, power, power);
  }
  // `a` is needed until the last bit, so the result gathers in `power` and `r` may be the same as
  // `a`.
  f.Copy(power, r);
}

template struct ExtensionCore<PrimeField>;
template struct ExtensionCore<FiniteField>;

}  // namespace qiv
