// Unsigned integers as bare arrays of 32-bit words, least significant first: copying, measuring, shifting and
// converting them. A trimmed length has no leading zero word but is at least 1. Octet strings are big-endian.
// Nothing here checks a length or runs in constant time.
#pragma once

#include <bit>
#include <cstdint>

#include "crypto/status.h"

namespace qiv {

using Word = uint32_t;
using DoubleWord = uint64_t;
inline constexpr int kWordBits = 32;
inline constexpr int kWordBytes = 4;

constexpr int WordsForBits(int bits) {
  return (bits + kWordBits - 1) / kWordBits;
}

// The bits of its top word that a number of `bits` bits can use.
constexpr Word TopWordMask(int bits) {
  return ~Word{0} >> (-bits & (kWordBits - 1));
}

constexpr int WordLeadingZeros(Word word) {
  return std::countl_zero(word);
}

constexpr int WordTrailingZeros(Word word) {
  return std::countr_zero(word);
}

// Bit `index` of an n-word number, which has zeros above its words.
constexpr Word WordsBit(const Word* a, int n, int index) {
  return index < n * kWordBits ? a[index / kWordBits] >> index % kWordBits & 1 : 0;
}

// The copies run forwards. Those with a result return `n` or `dst`.
void WordsCopy(const Word* src, Word* dst, int n);
int WordsFill(Word value, Word* dst, int n);
Word* WordsCopyTo(Word* dst, const Word* src, int n);
Word* WordsFillTo(Word* dst, Word value, int n);
uint8_t* OctetsCopy(uint8_t* dst, const uint8_t* src, int n);
uint8_t* OctetsFill(uint8_t* dst, uint8_t octet, int n);
int WordsByteSwap(Word* a, int n);

// Copies `n` words and zeroes the rest of `dst_length`.
void WordsCopyPadded(const Word* src, int n, Word* dst, int dst_length);

// 0 for zero.
constexpr int WordsSignificantLength(const Word* a, int n) {
  while (n > 0 && a[n - 1] == 0) --n;
  return n;
}

constexpr int WordsTrimLength(const Word* a, int n) {
  const int length = WordsSignificantLength(a, n);
  return length > 0 ? length : 1;
}

int WordsLowestSetBit(const Word* a, int n);   // 32n for zero
int WordsHighestSetBit(const Word* a, int n);  // -1 for zero

// The sign of the result is that of a - b.
int WordsCompare(const Word* a, const Word* b, int n);
int WordsCompareLengths(const Word* a, int na, const Word* b, int nb);  // the longer array is the larger
int WordsCompareTrimmed(const Word* a, int na, const Word* b, int nb);

// Shifts by `bits` mod 32; `dst` may be `src`. Both return n, with two exceptions: the left shift always
// writes word n, and returns n + 1 if that is not zero; the right shift returns n - 1 if n is above 1 and the
// top word comes out zero.
int WordsShiftLeft(const Word* src, Word* dst, int n, int bits);
int WordsShiftRight(const Word* src, Word* dst, int n, int bits);

// Gives ceil(length / 4) words, at least 1, without trimming.
int WordsReadOctets(Word* words, const uint8_t* octets, int length);
CryptoStatus WordsFromOctets(const uint8_t* octets, int length, Word* words, int* n);

// Pads with zeros on the left. A value that does not fit writes nothing and gives false or CRYPTO_E_BAD_SIZE.
bool WordsWriteOctets(uint8_t* octets, int length, const Word* words, int n);
CryptoStatus WordsToOctets(const Word* words, int n, uint8_t* octets, int length);

}  // namespace qiv
