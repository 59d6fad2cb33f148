// The arithmetic of big numbers.

#include <algorithm>
#include <optional>
#include <utility>

#include "crypto/big_num.h"
#include "crypto/word_arithmetic.h"

namespace qiv {
namespace {

// A signed value whose trimmed words lie anywhere.
struct Term {
  NumberSign sign;
  const Word* words;
  int size;
};

Term TermOf(const BigNum& number) {
  return {number.sign, number.value, number.size};
}

Term Negated(Term term) {
  term.sign = term.sign == NumberSign::Positive ? NumberSign::Negative : NumberSign::Positive;
  return term;
}

NumberSign ProductSign(const BigNum& a, const BigNum& b) {
  return a.sign == b.sign ? NumberSign::Positive : NumberSign::Negative;
}

CryptoStatus AddMagnitudes(Term larger, Term smaller, BigNum* r) {
  int size = 0;
  if (larger.size > r->room ||
      !WordsAddUneven(larger.words, larger.size, smaller.words, smaller.size, r->value, &size, r->room)) {
    return CRYPTO_E_OVERFLOW;
  }
  BigNumFinish(r, size, larger.sign);
  return CRYPTO_OK;
}

// The difference may fit a room that the operands exceed, so the words beyond it are tested instead of
// stored.
CryptoStatus SubtractMagnitudes(Term larger, Term smaller, BigNum* r) {
  int64_t difference = 0;
  for (int i = 0; i < larger.size; ++i) {
    difference = (difference >> kWordBits) + larger.words[i] - (i < smaller.size ? smaller.words[i] : 0);
    const auto word = static_cast<Word>(difference);
    if (i < r->room) {
      r->value[i] = word;
    } else if (word != 0) {
      return CRYPTO_E_OVERFLOW;
    }
  }
  BigNumFinish(r, std::min(larger.size, r->room), larger.sign);
  return CRYPTO_OK;
}

CryptoStatus AddTerms(Term a, Term b, BigNum* r) {
  if (WordsCompareLengths(a.words, a.size, b.words, b.size) < 0) std::swap(a, b);
  return a.sign == b.sign ? AddMagnitudes(a, b, r) : SubtractMagnitudes(a, b, r);
}

// Forms a * b in the buffer of `r`, where it disturbs no operand. The buffer is one word longer than the
// room; no value of `r` could bring a product that is longer still back into range.
std::optional<Term> ProductInBuffer(const BigNum& a, const BigNum& b, BigNum* r) {
  if (BigNumIsZero(&a) || BigNumIsZero(&b)) {
    return Term{NumberSign::Positive, WordsFillTo(r->buffer, 0, 1), 1};
  }

  int size = r->room + 1;
  if (a.size + b.size - 1 > size || !WordsMul(a.value, a.size, b.value, b.size, r->buffer, &size)) return {};
  return Term{ProductSign(a, b), r->buffer, size};
}

// The two arrays of an operand, for an algorithm that writes them. A number of one word may be a constant,
// and is given arrays on the stack instead.
class WorkArrays {
 public:
  explicit WorkArrays(const BigNum& number) : m_number(number), m_smallValue{number.value[0]} {}

  Word* Value() { return m_number.size == 1 ? m_smallValue : m_number.value; }
  Word* Buffer() { return m_number.size == 1 ? m_smallBuffer : m_number.buffer; }
  Word* CopyOfValue() { return WordsCopyTo(Buffer(), m_number.value, m_number.size); }

 private:
  const BigNum& m_number;
  Word m_smallValue[2];
  Word m_smallBuffer[2] = {};
};

// Several steps of Euclid's algorithm as one: x, y = a*x + b*y, c*x + d*y.
struct EuclidSteps {
  int64_t a = 1;
  int64_t b = 0;
  int64_t c = 0;
  int64_t d = 1;

  // Takes every step whose quotient the leading words alone decide.
  EuclidSteps(int64_t x, int64_t y) {
    while (y + c != 0 && y + d != 0) {
      const int64_t quotient = (x + a) / (y + c);
      if (quotient != (x + b) / (y + d)) break;
      a = std::exchange(c, a - quotient * c);
      b = std::exchange(d, b - quotient * d);
      x = std::exchange(y, x - quotient * y);
    }
  }

  bool Empty() const { return b == 0; }

  void Apply(Word* x, Word* y, int n) const {
    __extension__ using Sum = __int128;
    Sum new_x = 0;
    Sum new_y = 0;
    for (int i = 0; i < n; ++i) {
      new_x = (new_x >> kWordBits) + Sum{a} * x[i] + Sum{b} * y[i];
      new_y = (new_y >> kWordBits) + Sum{c} * x[i] + Sum{d} * y[i];
      x[i] = static_cast<Word>(new_x);
      y[i] = static_cast<Word>(new_y);
    }
  }
};

// Lehmer's method (Knuth's algorithm L) for x > y. It destroys both arrays; the result lies in one of them.
Term LehmerGcd(Word* x, int nx, Word* y, int ny) {
  while (nx > 1 && WordsSignificantLength(y, ny) > 0) {
    const EuclidSteps steps(x[nx - 1], ny == nx ? y[ny - 1] : 0);
    if (steps.Empty()) {
      WordsDivide(x, nx, y, ny, nullptr, nullptr, &nx);
      std::swap(x, y);
      std::swap(nx, ny);
    } else {
      steps.Apply(x, y, nx);
      nx = WordsTrimLength(x, nx);
      ny = WordsTrimLength(y, ny);
    }
  }
  if (nx == 1) x[0] = WordGcd(x[0], y[0]);
  return {NumberSign::Positive, x, nx};
}

}  // namespace

CryptoStatus BigNumAdd(Context<const BigNum> a, Context<const BigNum> b, Context<BigNum> r) {
  return AddTerms(TermOf(*a), TermOf(*b), r);
}

CryptoStatus BigNumSub(Context<const BigNum> a, Context<const BigNum> b, Context<BigNum> r) {
  return AddTerms(TermOf(*a), Negated(TermOf(*b)), r);
}

CryptoStatus BigNumMul(Context<const BigNum> a, Context<const BigNum> b, Context<BigNum> r) {
  const std::optional<Term> product = ProductInBuffer(*a, *b, r);
  if (!product || product->size > r->room) return CRYPTO_E_OVERFLOW;
  return BigNumSet(product->sign, product->size, product->words, r);
}

CryptoStatus BigNumMulAdd(Context<const BigNum> a, Context<const BigNum> b, Context<BigNum> r) {
  const std::optional<Term> product = ProductInBuffer(*a, *b, r);
  if (!product) return CRYPTO_E_OVERFLOW;
  WordsFill(0, r->value + r->size, r->room - r->size);
  return AddTerms(TermOf(*r), *product, r);
}

CryptoStatus BigNumDivide(Context<const BigNum> a, Context<const BigNum> b, Context<BigNum> quotient,
                          Context<BigNum> remainder) {
  if (BigNumIsZero(b)) return CRYPTO_E_BAD_ARGUMENT;

  const NumberSign remainder_sign = a->sign;
  WorkArrays work(*a);
  Word* const dividend = work.CopyOfValue();
  int quotient_size = 0;
  int remainder_size = 0;
  WordsDivide(dividend, a->size, b->value, b->size, quotient->value, &quotient_size, &remainder_size);
  BigNumFinish(quotient, quotient_size, ProductSign(*a, *b));
  return BigNumSet(remainder_sign, remainder_size, dividend, remainder);
}

CryptoStatus BigNumMod(Context<const BigNum> a, Context<const BigNum> m, Context<BigNum> r) {
  if (BigNumIsZero(m)) return CRYPTO_E_BAD_MODULUS;

  WorkArrays work(*a);
  Word* const dividend = work.CopyOfValue();
  Term remainder{NumberSign::Positive, dividend, 0};
  WordsDivide(dividend, a->size, m->value, m->size, nullptr, nullptr, &remainder.size);
  if (a->sign == NumberSign::Negative && WordsSignificantLength(remainder.words, remainder.size) > 0) {
    return SubtractMagnitudes({NumberSign::Positive, m->value, m->size}, remainder, r);
  }
  return BigNumSet(remainder.sign, remainder.size, remainder.words, r);
}

CryptoStatus BigNumGcd(Context<const BigNum> a, Context<const BigNum> b, Context<BigNum> gcd) {
  if (BigNumIsZero(a) && BigNumIsZero(b)) {
    BigNumSetZero(gcd);
    return CRYPTO_E_BAD_ARGUMENT;
  }

  const int order = WordsCompareLengths(a->value, a->size, b->value, b->size);
  if (order == 0) return BigNumSet(NumberSign::Positive, a->size, a->value, gcd);
  if (order < 0) std::swap(a, b);

  WorkArrays larger(*a);
  WorkArrays smaller(*b);
  const Term result = LehmerGcd(larger.CopyOfValue(), a->size, smaller.CopyOfValue(), b->size);
  return BigNumSet(result.sign, result.size, result.words, gcd);
}

CryptoStatus BigNumModInverse(Context<const BigNum> a, Context<const BigNum> m, Context<BigNum> r) {
  // One record cannot lend its buffer twice, and only 1 is coprime to itself.
  if (a.Get() == m.Get() && !BigNumIsOne(m)) return CRYPTO_E_BAD_MODULUS;

  WorkArrays operand(*a);
  WorkArrays modulus(*m);
  int size = 0;
  const CryptoStatus status = WordsModInverse(a->value, a->size, modulus.Value(), m->size, r->value, &size,
                                              operand.Buffer(), modulus.Buffer(), r->buffer);
  if (status == CRYPTO_OK) BigNumFinish(r, size);
  return status;
}

}  // namespace qiv
