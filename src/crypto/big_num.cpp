/*
 * Builds, converts, compares and copies big numbers, each a record followed in the same buffer by
 * its value and work arrays. Initialisation fixes the room and the pointers; the setters then
 * write words and mostly leave it to BigNumFinish to trim the length and settle the sign. The
 * comparisons rely on that trimmed form. Pools of temporaries are cut from one buffer and chained
 * into a list.
 */
#include "crypto/big_num.h"

namespace qiv {
namespace {

// The constants lie in read-only memory.
template <Word kValue>
const BigNum* Constant() {
  // The second word is the spare one of the value and also serves as the buffer, so an algorithm
  // that writes its operands' arrays must not be given these.
  static constexpr Word kWords[] = {kValue, 0};
  static constexpr Word* kArrays = const_cast<Word*>(kWords);
  static constexpr BigNum kNumber = {BigNum::kId, NumberSign::Positive, 1, 1, kArrays, kArrays + 1};
  return &kNumber;
}

NumberOrder OrderOf(int difference) {
  if (difference == 0) return NumberOrder::Equal;
  return difference > 0 ? NumberOrder::Greater : NumberOrder::Less;
}

uint32_t ScratchNodeBytes(int bits) {
  return uint32_t{sizeof(BigNumScratchList)} + BigNumBytes(WordsForBits(bits));
}

}  // namespace

CryptoStatus BigNumContextSize(int words, uint32_t* size) {
  *size = BigNumBytes(words);
  return CRYPTO_OK;
}

CryptoStatus BigNumInit(int words, Context<BigNum> number) {
  number->id = BigNum::kId;
  // Size 0 is not the number zero, for which BigNumIsZero expects size 1, so a value must be set
  // before the number serves as an operand.
  number->size = 0;
  number->room = words;
  number->value = reinterpret_cast<Word*>(number.Get() + 1);
  // The spare word comes first: with a room of 4, the buffer starts at word 5.
  number->buffer = number->value + words + 1;
  return CRYPTO_OK;
}

CryptoStatus BigNumInitWord(Context<BigNum> number, NumberSign sign, Word word) {
  BigNumInit(1, number);
  return BigNumSet(sign, 1, &word, number);
}

CryptoStatus BigNumCapacity(Context<const BigNum> number, int* room) {
  *room = number->room;
  return CRYPTO_OK;
}

CryptoStatus BigNumSet(NumberSign sign, int n, const Word* words, Context<BigNum> number) {
  n = WordsSignificantLength(words, n);
  // Zero has no significant words; padding to one word stores the 0 that BigNumFinish then looks
  // at. The room is not checked here.
  WordsCopyPadded(words, n, number->value, 1);
  BigNumFinish(number, n, sign);
  return CRYPTO_OK;
}

CryptoStatus BigNumGet(NumberSign* sign, int* size, Word* words, Context<const BigNum> number) {
  *size = number->size;
  return BigNumExport(sign, nullptr, words, number);
}

CryptoStatus BigNumView(NumberSign* sign, int* bits, const Word** words, Context<const BigNum> number) {
  if (sign) *sign = number->sign;
  // The highest bit counts from 0, so the value 5 has its top bit at 2 and a length of 3.
  if (bits) *bits = WordsHighestSetBit(number->value, number->size) + 1;
  // This points into the number itself, so later changes to the number show through it.
  if (words) *words = number->value;
  return CRYPTO_OK;
}

CryptoStatus BigNumExport(NumberSign* sign, int* bits, Word* words, Context<const BigNum> number) {
  if (words) WordsCopy(number->value, words, number->size);
  return BigNumView(sign, bits, nullptr, number);
}

CryptoStatus BigNumFromOctets(const uint8_t* octets, int length, Context<BigNum> number) {
  // Leading zeros go first, so that a padded string takes no more room than its value: 00 00 01 02
  // is read as two octets.
  for (; length > 0 && *octets == 0; --length) ++octets;
  BigNumFinish(number, WordsReadOctets(number->value, octets, length));
  return CRYPTO_OK;
}

CryptoStatus BigNumToOctets(uint8_t* octets, int length, Context<const BigNum> number) {
  return WordsWriteOctets(octets, length, number->value, number->size) ? CRYPTO_OK
                                                                       : CRYPTO_E_OUTPUT_TOO_SHORT;
}

CryptoStatus BigNumCompareZero(Context<const BigNum> number, NumberOrder* result) {
  *result = OrderOf(BigNumSign(number));
  return CRYPTO_OK;
}

CryptoStatus BigNumCompare(Context<const BigNum> a, Context<const BigNum> b, NumberOrder* result) {
  *result = OrderOf(BigNumCompareSigned(a, b));
  return CRYPTO_OK;
}

BigNum* BigNumPlace(int words, ContextLayout& layout) {
  BigNum* const number = layout.Take<BigNum>(BigNumBytes(words));
  BigNumInit(words, number);
  return number;
}

const BigNum* BigNumOne() {
  return Constant<1>();
}

const BigNum* BigNumTwo() {
  return Constant<2>();
}

int BigNumSign(const BigNum* number) {
  if (BigNumIsZero(number)) return 0;
  return number->sign == NumberSign::Positive ? 1 : -1;
}

int BigNumCompareSigned(const BigNum* a, const BigNum* b) {
  const int direction = a->sign == NumberSign::Positive ? 1 : -1;
  if (a->sign != b->sign) return direction;
  // Between two negative numbers the larger magnitude is the smaller number: for -5 and -3 the
  // magnitudes give a positive result, which the direction turns negative.
  return direction * WordsCompareTrimmed(a->value, a->size, b->value, b->size);
}

void BigNumSetZero(BigNum* number) {
  BigNumSetWord(number, 0);
}

BigNum* BigNumSetWord(BigNum* number, Word word) {
  WordsCopyPadded(&word, 1, number->value, number->room);
  BigNumFinish(number, 1);
  return number;
}

BigNum* BigNumSetPowerOfTwo(BigNum* number, int exponent) {
  // With 32-bit words, exponent 70 needs 3 words and sets bit 6 of the last. The room is tested
  // before anything is written.
  const int size = exponent / kWordBits + 1;
  if (size > number->room) return nullptr;
  WordsFill(0, number->value, number->room);
  number->value[size - 1] = Word{1} << exponent % kWordBits;
  BigNumFinish(number, size);
  return number;
}

void BigNumCopy(const BigNum* src, BigNum* dst) {
  // The room of `dst` must hold the size of `src`; `dst` keeps its own room and arrays.
  WordsCopyPadded(src->value, src->size, dst->value, dst->room);
  dst->sign = src->sign;
  dst->size = src->size;
}

uint32_t BigNumScratchListSize(int bits, int count) {
  // The extra bytes let the first node be aligned within a buffer that starts anywhere.
  return ScratchNodeBytes(bits) * count + static_cast<uint32_t>(alignof(BigNumScratchList) - 1);
}

BigNumScratchList* BigNumScratchListInit(int bits, int count, Context<BigNumScratchList> buffer) {
  auto* const bytes = reinterpret_cast<uint8_t*>(buffer.Get());
  BigNumScratchList* head = nullptr;
  // Going backwards makes node 0 the head, so numbers are taken in address order. A count of 0
  // gives a null head.
  for (int i = count - 1; i >= 0; --i) {
    auto* const node = reinterpret_cast<BigNumScratchList*>(bytes + i * ScratchNodeBytes(bits));
    ContextLayout layout(node);
    *node = {head, BigNumPlace(WordsForBits(bits), layout)};
    head = node;
  }
  return head;
}

}  // namespace qiv
