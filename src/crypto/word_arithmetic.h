// Adding, subtracting, multiplying and dividing word arrays. All storage is the caller's, and no length is
// checked.
#pragma once

#include "crypto/words.h"

namespace qiv {

// Over n words; `r` may be an operand. The carry or borrow is 0 or 1.
void WordsAdd(const Word* a, const Word* b, Word* r, int n, Word* carry);
void WordsSub(const Word* a, const Word* b, Word* r, int n, Word* borrow);

// `r` holds the longer operand's length. False when a last carry would lie beyond `room` words.
bool WordsAddUneven(const Word* a, int na, const Word* b, int nb, Word* r, int* r_length, int room);

// r = |a - b| of trimmed operands; `r` holds the longer one's length.
void WordsSubMagnitude(const Word* a, int na, const Word* b, int nb, Word* r, int* r_length,
                       bool* a_not_less);

// r = a * digit, r += a * digit and r -= a * digit over n words. The carry or borrow is a whole word.
void WordsMulDigit(const Word* a, Word* r, int n, Word digit, Word* carry);
void WordsMulAddDigit(const Word* a, Word* r, int n, Word digit, Word* carry);
void WordsMulSubDigit(const Word* a, Word* r, int n, Word digit, Word* borrow);

void WordsDigitSquares(const Word* a, int n, DoubleWord* out);

// In the next three, `r` overlaps no operand and holds at least na + nb - 1 words.

// r = a * b. `room` comes in as the words that `r` may take and goes out as the trimmed length. False when
// the product's top word does not fit.
bool WordsMul(const Word* a, int na, const Word* b, int nb, Word* r, int* room);

// r += a * b; `r_length` ends trimmed. False when a carry would lie beyond `room` words.
bool WordsMulAccumulate(const Word* a, int na, const Word* b, int nb, Word* r, int* r_length, int room);

// r = a * b in exactly na + nb words.
void WordsMulSchoolbook(const Word* a, int na, const Word* b, int nb, Word* r);

// Operands of 4 or 8 words, results of 8 or 16.
void WordsMul4(const Word* a, const Word* b, Word* r);
void WordsMul8(const Word* a, const Word* b, Word* r);
void WordsSquare4(const Word* a, Word* r);
void WordsSquare8(const Word* a, Word* r);

// The quotient, cut to a word, in the high half of the result and the remainder in the low half.
DoubleWord WordsDivide64By32(DoubleWord x, Word divisor);

// Divides `u`, which holds nu + 1 words, by `v`, which is not zero, and leaves the remainder in the first
// `remainder_length` words of `u`. `q` holds nu - nv + 1 words, by trimmed lengths and at least 1, or is
// null.
void WordsDivide(Word* u, int nu, const Word* v, int nv, Word* q, int* q_length, int* remainder_length);

// inverse = 1/a mod m, or CRYPTO_E_BAD_MODULUS when the two share a factor. `m` holds nm + 1 words and is
// used as work space, but has its value again on return. No two of the arrays that are written overlap:
// `inverse` and `work_x` hold nm words, `work_a` holds na + 1 and `work_q` max(na, nm) + 1.
CryptoStatus WordsModInverse(const Word* a, int na, Word* m, int nm, Word* inverse, int* inverse_length,
                             Word* work_a, Word* work_x, Word* work_q);

Word WordGcd(Word x, Word y);

// The same kernels, for callers that expect a status: CRYPTO_OK.
CryptoStatus WordKernelAdd(const Word* a, const Word* b, Word* r, int n, Word* carry);
CryptoStatus WordKernelSub(const Word* a, const Word* b, Word* r, int n, Word* borrow);
CryptoStatus WordKernelMulDigit(const Word* a, Word* r, int n, Word digit, Word* carry);
CryptoStatus WordKernelMulAddDigit(const Word* a, Word* r, int n, Word digit, Word* carry);
CryptoStatus WordKernelMul4(const Word* a, const Word* b, Word* r);
CryptoStatus WordKernelMul8(const Word* a, const Word* b, Word* r);
CryptoStatus WordKernelSquare4(const Word* a, Word* r);
CryptoStatus WordKernelSquare8(const Word* a, Word* r);

// CRYPTO_E_OVERFLOW when the quotient does not fit a word, as with a zero divisor.
CryptoStatus WordKernelDivide64By32(DoubleWord x, Word divisor, Word* quotient, Word* remainder);

}  // namespace qiv
