// Long division, and Euclid's algorithm on top of it.

#include <limits>
#include <utility>

#include "crypto/word_arithmetic.h"

namespace qiv {
namespace {

constexpr DoubleWord kWordMax = std::numeric_limits<Word>::max();

constexpr DoubleWord Join(Word high, Word low) {
  return DoubleWord{high} << kWordBits | low;
}

// Word `index` of a * 2^shift.
Word ShiftedWord(const Word* a, int index, int shift) {
  return static_cast<Word>(Join(a[index], index > 0 ? a[index - 1] : 0) << shift >> kWordBits);
}

void DivideByWord(Word* u, int nu, Word divisor, Word* q) {
  Word remainder = 0;
  for (int i = nu - 1; i >= 0; --i) {
    const DoubleWord step = WordsDivide64By32(Join(remainder, u[i]), divisor);
    if (q) q[i] = static_cast<Word>(step >> kWordBits);
    remainder = static_cast<Word>(step);
  }
  u[0] = remainder;
}

// The next digit of the quotient or one more, from the top three words of the dividend and the top two of the
// divisor, whose highest bit is set.
Word EstimateDigit(DoubleWord u_top, Word u_third, Word v_first, Word v_second) {
  DoubleWord digit = u_top / v_first;
  DoubleWord rest = u_top % v_first;
  while (rest <= kWordMax &&
         (digit > kWordMax || digit * v_second > Join(static_cast<Word>(rest), u_third))) {
    --digit;
    rest += v_first;
  }
  return static_cast<Word>(digit);
}

// Knuth's algorithm D. Only the estimate needs normalised operands, so the few words that it reads are
// shifted as they are read, and the divisor is never written.
void DivideLong(Word* u, int nu, const Word* v, int nv, Word* q) {
  const int shift = WordLeadingZeros(v[nv - 1]);
  const Word v_first = ShiftedWord(v, nv - 1, shift);
  const Word v_second = ShiftedWord(v, nv - 2, shift);

  u[nu] = 0;
  for (int j = nu - nv; j >= 0; --j) {
    const int top = j + nv;
    Word digit = EstimateDigit(Join(ShiftedWord(u, top, shift), ShiftedWord(u, top - 1, shift)),
                               ShiftedWord(u, top - 2, shift), v_first, v_second);
    Word borrow = 0;
    WordsMulSubDigit(v, u + j, nv, digit, &borrow);
    u[top] -= borrow;
    if (u[top] != 0) {
      --digit;
      Word carry = 0;
      WordsAdd(u + j, v, u + j, nv, &carry);
      u[top] += carry;
    }
    if (q) q[j] = digit;
  }
}

// A trimmed number in an array of the caller's.
struct Number {
  Word* words;
  int length;

  bool Is(Word value) const { return length == 1 && words[0] == value; }

  void Set(Word value) {
    words[0] = value;
    length = 1;
  }

  // A zero product is left out, since its other factor may be longer than the room.
  void AddProduct(const Number& a, const Number& b, int room) {
    if (a.Is(0) || b.Is(0)) return;
    WordsMulAccumulate(a.words, a.length, b.words, b.length, words, &length, room);
  }
};

}  // namespace

DoubleWord WordsDivide64By32(DoubleWord x, Word divisor) {
  return Join(static_cast<Word>(x / divisor), static_cast<Word>(x % divisor));
}

CryptoStatus WordKernelDivide64By32(DoubleWord x, Word divisor, Word* quotient, Word* remainder) {
  if (x >> kWordBits >= divisor) return CRYPTO_E_OVERFLOW;
  const DoubleWord result = WordsDivide64By32(x, divisor);
  *quotient = static_cast<Word>(result >> kWordBits);
  *remainder = static_cast<Word>(result);
  return CRYPTO_OK;
}

void WordsDivide(Word* u, int nu, const Word* v, int nv, Word* q, int* q_length, int* remainder_length) {
  nu = WordsTrimLength(u, nu);
  nv = WordsTrimLength(v, nv);
  if (nu < nv) {
    if (q) *q_length = WordsFill(0, q, 1);
    *remainder_length = nu;
    return;
  }

  if (nv == 1) {
    DivideByWord(u, nu, v[0], q);
  } else {
    DivideLong(u, nu, v, nv, q);
  }
  if (q) *q_length = WordsTrimLength(q, nu - nv + 1);
  *remainder_length = WordsTrimLength(u, nv);
}

// The extended Euclidean algorithm on the magnitudes of the cofactors, whose signs alternate. Throughout,
// dividend * divisor_cofactor + divisor * dividend_cofactor is the modulus, which is how it is restored.
CryptoStatus WordsModInverse(const Word* a, int na, Word* m, int nm, Word* inverse, int* inverse_length,
                             Word* work_a, Word* work_x, Word* work_q) {
  na = WordsTrimLength(a, na);
  Number dividend{m, WordsTrimLength(m, nm)};
  Number divisor{WordsCopyTo(work_a, a, na), na};
  if (divisor.Is(0)) return CRYPTO_E_BAD_MODULUS;
  if (divisor.Is(1)) {
    *inverse_length = WordsFill(1, inverse, 1);
    return CRYPTO_OK;
  }

  Number dividend_cofactor{inverse, WordsFill(0, inverse, 1)};
  Number divisor_cofactor{work_x, WordsFill(1, work_x, 1)};
  bool negative = true;  // the sign of dividend_cofactor
  for (;; negative = !negative) {
    Number quotient{work_q, 0};
    WordsDivide(dividend.words, dividend.length, divisor.words, divisor.length, quotient.words,
                &quotient.length, &dividend.length);
    dividend_cofactor.AddProduct(quotient, divisor_cofactor, nm);
    if (dividend.Is(0) || dividend.Is(1)) break;
    std::swap(dividend, divisor);
    std::swap(dividend_cofactor, divisor_cofactor);
  }

  const bool coprime = dividend.Is(1);
  Number modulus = divisor_cofactor;
  if (!coprime) modulus.Set(0);
  modulus.AddProduct(divisor, dividend_cofactor, nm);
  WordsCopy(modulus.words, m, modulus.length);
  if (!coprime) return CRYPTO_E_BAD_MODULUS;

  if (negative) {
    bool unused = false;
    WordsSubMagnitude(m, modulus.length, dividend_cofactor.words, dividend_cofactor.length, inverse,
                      inverse_length, &unused);
  } else {
    WordsCopy(dividend_cofactor.words, inverse, dividend_cofactor.length);
    *inverse_length = dividend_cofactor.length;
  }
  return CRYPTO_OK;
}

Word WordGcd(Word x, Word y) {
  while (y != 0) x = std::exchange(y, x % y);
  return x;
}

}  // namespace qiv
