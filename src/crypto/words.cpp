#include "crypto/words.h"

#include <algorithm>

#include "crypto/byte_strings.h"

namespace qiv {

void WordsCopy(const Word* src, Word* dst, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[i];
}

int WordsFill(Word value, Word* dst, int n) {
  std::fill_n(dst, n, value);
  return n;
}

Word* WordsCopyTo(Word* dst, const Word* src, int n) {
  WordsCopy(src, dst, n);
  return dst;
}

Word* WordsFillTo(Word* dst, Word value, int n) {
  WordsFill(value, dst, n);
  return dst;
}

uint8_t* OctetsCopy(uint8_t* dst, const uint8_t* src, int n) {
  BytesCopy(src, dst, n);
  return dst;
}

uint8_t* OctetsFill(uint8_t* dst, uint8_t octet, int n) {
  BytesFill(octet, dst, n);
  return dst;
}

int WordsByteSwap(Word* a, int n) {
  for (int i = 0; i < n; ++i) a[i] = __builtin_bswap32(a[i]);
  return n;
}

void WordsCopyPadded(const Word* src, int n, Word* dst, int dst_length) {
  WordsCopy(src, dst, n);
  WordsFill(0, dst + n, dst_length - n);
}

int WordsLowestSetBit(const Word* a, int n) {
  for (int i = 0; i < n; ++i) {
    if (a[i] != 0) return i * kWordBits + WordTrailingZeros(a[i]);
  }
  return n * kWordBits;
}

int WordsHighestSetBit(const Word* a, int n) {
  const int length = WordsSignificantLength(a, n);
  return length > 0 ? length * kWordBits - 1 - WordLeadingZeros(a[length - 1]) : -1;
}

int WordsCompare(const Word* a, const Word* b, int n) {
  for (int i = n - 1; i >= 0; --i) {
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  }
  return 0;
}

int WordsCompareLengths(const Word* a, int na, const Word* b, int nb) {
  if (na != nb) return na > nb ? 1 : -1;
  return WordsCompare(a, b, na);
}

int WordsCompareTrimmed(const Word* a, int na, const Word* b, int nb) {
  na = WordsTrimLength(a, na);
  nb = WordsTrimLength(b, nb);
  return na != nb ? na - nb : WordsCompare(a, b, na);
}

int WordsShiftLeft(const Word* src, Word* dst, int n, int bits) {
  bits &= kWordBits - 1;
  Word carry = 0;
  for (int i = 0; i < n; ++i) {
    const DoubleWord shifted = DoubleWord{src[i]} << bits;
    dst[i] = static_cast<Word>(shifted) | carry;
    carry = static_cast<Word>(shifted >> kWordBits);
  }
  dst[n] = carry;
  return carry != 0 ? n + 1 : n;
}

int WordsShiftRight(const Word* src, Word* dst, int n, int bits) {
  bits &= kWordBits - 1;
  for (int i = 0; i < n; ++i) {
    const DoubleWord above = i + 1 < n ? src[i + 1] : 0;
    dst[i] = static_cast<Word>((above << kWordBits | src[i]) >> bits);
  }
  return n > 1 && dst[n - 1] == 0 ? n - 1 : n;
}

int WordsReadOctets(Word* words, const uint8_t* octets, int length) {
  const int n = std::max((length + kWordBytes - 1) / kWordBytes, 1);
  WordsFill(0, words, n);
  for (int i = 0; i < length; ++i) {
    words[i / kWordBytes] |= Word{octets[length - 1 - i]} << 8 * (i % kWordBytes);
  }
  return n;
}

CryptoStatus WordsFromOctets(const uint8_t* octets, int length, Word* words, int* n) {
  *n = WordsReadOctets(words, octets, length);
  return CRYPTO_OK;
}

bool WordsWriteOctets(uint8_t* octets, int length, const Word* words, int n) {
  const int significant = (WordsHighestSetBit(words, n) + 8) / 8;
  if (significant > length) return false;

  OctetsFill(octets, 0, length - significant);
  for (int i = 0; i < significant; ++i) {
    octets[length - 1 - i] = static_cast<uint8_t>(words[i / kWordBytes] >> 8 * (i % kWordBytes));
  }
  return true;
}

CryptoStatus WordsToOctets(const Word* words, int n, uint8_t* octets, int length) {
  return WordsWriteOctets(octets, length, words, n) ? CRYPTO_OK : CRYPTO_E_BAD_SIZE;
}

}  // namespace qiv
