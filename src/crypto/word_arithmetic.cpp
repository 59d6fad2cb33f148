#include "crypto/word_arithmetic.h"

#include <algorithm>
#include <utility>

#include "crypto/limbs.h"

namespace qiv {
namespace {

constexpr Word Low(DoubleWord value) {
  return static_cast<Word>(value);
}

constexpr Word High(DoubleWord value) {
  return static_cast<Word>(value >> kWordBits);
}

// r = a + carry over n words; returns the carry out.
Word AddWord(const Word* a, Word* r, int n, Word carry) {
  for (int i = 0; i < n; ++i) carry = __builtin_add_overflow(a[i], carry, &r[i]);
  return carry;
}

// Appends a carry to the `length` words of `r`, unless it is zero. False when there is no room for it.
bool AppendCarry(Word carry, Word* r, int& length, int room) {
  if (carry == 0) return true;
  if (length >= room) return false;
  r[length++] = carry;
  return true;
}

// Writes the low na + nb - 1 words of a * b and returns the top one.
Word MulRows(const Word* a, int na, const Word* b, int nb, Word* r) {
  Word carry = 0;
  WordsMulDigit(a, r, na, b[0], &carry);
  for (int j = 1; j < nb; ++j) {
    r[na + j - 1] = carry;
    WordsMulAddDigit(a, r + j, na, b[j], &carry);
  }
  return carry;
}

}  // namespace

void WordsAdd(const Word* a, const Word* b, Word* r, int n, Word* carry) {
  DoubleWord sum = 0;
#pragma GCC unroll 4
  for (int i = 0; i < n; ++i) {
    sum = DoubleWord{a[i]} + b[i] + High(sum);
    r[i] = Low(sum);
  }
  *carry = High(sum);
}

void WordsSub(const Word* a, const Word* b, Word* r, int n, Word* borrow) {
  Word owed = 0;
#pragma GCC unroll 4
  for (int i = 0; i < n; ++i) {
    const DoubleWord difference = DoubleWord{a[i]} - b[i] - owed;
    r[i] = Low(difference);
    owed = High(difference) & 1;
  }
  *borrow = owed;
}

bool WordsAddUneven(const Word* a, int na, const Word* b, int nb, Word* r, int* r_length, int room) {
  if (na < nb) return WordsAddUneven(b, nb, a, na, r, r_length, room);

  Word carry = 0;
  WordsAdd(a, b, r, nb, &carry);
  carry = AddWord(a + nb, r + nb, na - nb, carry);
  int length = na;
  if (!AppendCarry(carry, r, length, room)) return false;
  *r_length = WordsTrimLength(r, length);
  return true;
}

void WordsSubMagnitude(const Word* a, int na, const Word* b, int nb, Word* r, int* r_length,
                       bool* a_not_less) {
  *a_not_less = WordsCompareLengths(a, na, b, nb) >= 0;
  if (!*a_not_less) {
    std::swap(a, b);
    std::swap(na, nb);
  }

  Word borrow = 0;
  WordsSub(a, b, r, nb, &borrow);
  for (int i = nb; i < na; ++i) borrow = __builtin_sub_overflow(a[i], borrow, &r[i]);
  *r_length = WordsTrimLength(r, na);
}

void WordsMulDigit(const Word* a, Word* r, int n, Word digit, Word* carry) {
  DoubleWord sum = 0;
  for (int i = 0; i < n; ++i) {
    sum = DoubleWord{a[i]} * digit + High(sum);
    r[i] = Low(sum);
  }
  *carry = High(sum);
}

void WordsMulAddDigit(const Word* a, Word* r, int n, Word digit, Word* carry) {
  DoubleWord sum = 0;
#pragma GCC unroll 4
  for (int i = 0; i < n; ++i) {
    sum = DoubleWord{a[i]} * digit + r[i] + High(sum);
    r[i] = Low(sum);
  }
  *carry = High(sum);
}

void WordsMulSubDigit(const Word* a, Word* r, int n, Word digit, Word* borrow) {
  Word owed = 0;
  for (int i = 0; i < n; ++i) {
    const DoubleWord product = DoubleWord{a[i]} * digit + owed;
    owed = High(product) + (r[i] < Low(product));
    r[i] -= Low(product);
  }
  *borrow = owed;
}

void WordsDigitSquares(const Word* a, int n, DoubleWord* out) {
  for (int i = 0; i < n; ++i) out[i] = DoubleWord{a[i]} * a[i];
}

bool WordsMul(const Word* a, int na, const Word* b, int nb, Word* r, int* room) {
  int length = na + nb - 1;
  if (!AppendCarry(MulRows(a, na, b, nb, r), r, length, *room)) return false;
  *room = WordsTrimLength(r, length);
  return true;
}

bool WordsMulAccumulate(const Word* a, int na, const Word* b, int nb, Word* r, int* r_length, int room) {
  int length = std::max(*r_length, na + nb - 1);
  WordsFill(0, r + *r_length, length - *r_length);
  for (int j = 0; j < nb; ++j) {
    Word carry = 0;
    WordsMulAddDigit(a, r + j, na, b[j], &carry);
    Word* const above_row = r + na + j;
    carry = AddWord(above_row, above_row, length - na - j, carry);
    if (!AppendCarry(carry, r, length, room)) return false;
  }
  *r_length = WordsTrimLength(r, length);
  return true;
}

void WordsMulSchoolbook(const Word* a, int na, const Word* b, int nb, Word* r) {
  r[na + nb - 1] = MulRows(a, na, b, nb, r);
}

void WordsMul4(const Word* a, const Word* b, Word* r) {
  WordsMulFixed<4>(a, b, r);
}

void WordsMul8(const Word* a, const Word* b, Word* r) {
  WordsMulFixed<8>(a, b, r);
}

void WordsSquare4(const Word* a, Word* r) {
  WordsMul4(a, a, r);
}

void WordsSquare8(const Word* a, Word* r) {
  WordsMul8(a, a, r);
}

CryptoStatus WordKernelAdd(const Word* a, const Word* b, Word* r, int n, Word* carry) {
  WordsAdd(a, b, r, n, carry);
  return CRYPTO_OK;
}

CryptoStatus WordKernelSub(const Word* a, const Word* b, Word* r, int n, Word* borrow) {
  WordsSub(a, b, r, n, borrow);
  return CRYPTO_OK;
}

CryptoStatus WordKernelMulDigit(const Word* a, Word* r, int n, Word digit, Word* carry) {
  WordsMulDigit(a, r, n, digit, carry);
  return CRYPTO_OK;
}

CryptoStatus WordKernelMulAddDigit(const Word* a, Word* r, int n, Word digit, Word* carry) {
  WordsMulAddDigit(a, r, n, digit, carry);
  return CRYPTO_OK;
}

CryptoStatus WordKernelMul4(const Word* a, const Word* b, Word* r) {
  WordsMul4(a, b, r);
  return CRYPTO_OK;
}

CryptoStatus WordKernelMul8(const Word* a, const Word* b, Word* r) {
  WordsMul8(a, b, r);
  return CRYPTO_OK;
}

CryptoStatus WordKernelSquare4(const Word* a, Word* r) {
  WordsSquare4(a, r);
  return CRYPTO_OK;
}

CryptoStatus WordKernelSquare8(const Word* a, Word* r) {
  WordsSquare8(a, r);
  return CRYPTO_OK;
}

}  // namespace qiv
