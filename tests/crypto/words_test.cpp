// The edges of the word-array and byte-string routines that big numbers do not reach.

#include <gtest/gtest.h>

#include "crypto/byte_strings.h"
#include "crypto/number.h"
#include "crypto/word_arithmetic.h"
#include "support/hex.h"

namespace qiv::test {
namespace {

constexpr Word kOnes = 0xFFFFFFFF;
constexpr Word kTopBit = 0x80000000;

TEST(ByteStrings, CompareAndPad) {
  const Bytes bytes = {0, 0, 1, 2, 3};
  const Bytes other = {0, 0, 1, 2, 4};
  EXPECT_TRUE(BytesEqual(bytes.data(), other.data(), 4));
  EXPECT_FALSE(BytesEqual(bytes.data(), other.data(), 5));
  // A negative length compares nothing and counts as equal.
  EXPECT_TRUE(BytesEqual(bytes.data(), other.data(), -1));
  EXPECT_TRUE(BytesAllEqual(0, bytes.data(), 2));
  EXPECT_FALSE(BytesAllEqual(0, bytes.data(), 3));
  // None of these four bytes is 3, but their OR is: 0 | 0 | 1 | 2 = 3. The three results here fit
  // a comparison of the value with the OR of the bytes, not with each byte.
  EXPECT_TRUE(BytesAllEqual(3, bytes.data(), 4));

  for (int size = 8; const auto copy : {BlockCopyPad8, BlockCopyPad16, BlockCopyPad24, BlockCopyPad32}) {
    Bytes block(size), expected = bytes;
    // Five bytes are kept and the rest of the block is filled with 0x80: three in the block of 8,
    // 27 in the block of 32.
    expected.resize(size, 0x80);
    EXPECT_EQ(copy(0x80, bytes.data(), block.data(), Length(bytes)), size);
    EXPECT_EQ(block, expected);
    size += 8;
  }
}

TEST(WordArrays, LengthsBitsAndComparisons) {
  const Words zero = {0, 0, 0}, five = {5, 0, 0}, middle = {0, 0x110, 0};
  EXPECT_EQ(WordsSignificantLength(zero.data(), 3), 0);
  // Zero has no significant words but still a trimmed length of 1, the shortest form of a number.
  // Without a set bit, the lowest is reported as the full width, 3 * 32 = 96, and the highest as
  // -1.
  EXPECT_EQ(WordsTrimLength(zero.data(), 3), 1);
  EXPECT_EQ(WordsLowestSetBit(zero.data(), 3), 96);
  EXPECT_EQ(WordsHighestSetBit(zero.data(), 3), -1);
  // 0x110 has bits 4 and 8 set, and one word lies below it: 32 + 4 = 36 and 32 + 8 = 40.
  EXPECT_EQ(WordsLowestSetBit(middle.data(), 3), 36);
  EXPECT_EQ(WordsHighestSetBit(middle.data(), 3), 40);
  // Here the longer array wins although both hold 5; the trimmed comparison ignores the zero words
  // on top.
  EXPECT_EQ(WordsCompareLengths(five.data(), 3, five.data(), 1), 1);
  EXPECT_EQ(WordsCompareTrimmed(five.data(), 3, five.data(), 1), 0);
  EXPECT_LT(WordsCompareTrimmed(five.data(), 3, middle.data(), 2), 0);
}

TEST(WordArrays, ShiftsReportTheNewLength) {
  Words words = {1, 1};
  // The count is taken modulo 32, so 32 moves nothing: the next shift still finds {1, 1} and makes
  // kTopBit of it. Likewise the 33 below shifts by one bit.
  EXPECT_EQ(WordsShiftRight(words.data(), words.data(), 2, 32), 2);
  EXPECT_EQ(WordsShiftRight(words.data(), words.data(), 2, 1), 1);
  EXPECT_EQ(words, (Words{kTopBit, 0}));
  EXPECT_EQ(WordsShiftLeft(words.data(), words.data(), 1, 33), 2);
  EXPECT_EQ(words, (Words{0, 1}));
  // The word above the operand is written even when nothing is carried out: it held 1 and becomes
  // 0. The destination therefore needs one word more than the length passed.
  EXPECT_EQ(WordsShiftLeft(words.data(), words.data(), 1, 5), 1);
  EXPECT_EQ(words, (Words{0, 0}));
  EXPECT_EQ(WordsShiftRight(words.data(), words.data(), 1, 1), 1);
}

TEST(WordArrays, OctetsKeepLeadingZerosAndMustFit) {
  Words words = {7, 7};
  int n = 0;
  // No octets read as zero, which takes one word; the second word stays as it was. In return, zero
  // can be written to no octets at all.
  EXPECT_EQ(WordsReadOctets(words.data(), nullptr, 0), 1);
  EXPECT_EQ(words, (Words{0, 7}));
  EXPECT_TRUE(WordsWriteOctets(nullptr, 0, words.data(), 1));
  // Octets run from the most significant down and words from the least significant up. Five octets
  // give two words even though the top one is zero.
  EXPECT_EQ(WordsFromOctets(FromHex("0001020304").data(), 5, words.data(), &n), CRYPTO_OK);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(words, (Words{0x01020304, 0}));
  // Swaps the bytes within each word and leaves the words in their order.
  EXPECT_EQ(WordsByteSwap(words.data(), 2), 2);
  EXPECT_EQ(words, (Words{0x04030201, 0}));

  words = {0, 1};
  Bytes octets(6, 0xEE);
  // 2^32 needs five octets. Four are refused before anything is written, and six get a leading
  // zero.
  EXPECT_EQ(WordsToOctets(words.data(), 2, octets.data(), 4), CRYPTO_E_BAD_SIZE);
  EXPECT_EQ(octets, Bytes(6, 0xEE));
  EXPECT_EQ(WordsToOctets(words.data(), 2, octets.data(), 6), CRYPTO_OK);
  EXPECT_EQ(ToHex(octets), "000100000000");
  EXPECT_EQ(OctetsCopy(&octets[3], octets.data(), 2), &octets[3]);
  EXPECT_EQ(ToHex(octets), "000100000100");
}

TEST(WordArrays, ADifferenceIsTakenFromTheLargerOperand) {
  const Words small = {1}, large = {0, 1};
  Words r(2);
  int length = 0;
  bool first_not_less = true;
  // 1 - 2^32 gives the magnitude 2^32 - 1 in one word, and the flag tells the caller that the
  // operands were exchanged.
  WordsSubMagnitude(small.data(), 1, large.data(), 2, r.data(), &length, &first_not_less);
  EXPECT_EQ(std::tuple(r, length, first_not_less), std::tuple(Words{kOnes, 0}, 1, false));
  WordsSubMagnitude(large.data(), 2, large.data(), 2, r.data(), &length, &first_not_less);
  EXPECT_EQ(std::tuple(r, length, first_not_less), std::tuple(Words{0, 0}, 1, true));
}

TEST(WordArrays, AnAccumulatedCarryNeedsRoom) {
  const Word one = 1;
  Words r = {kOnes, kOnes};
  int length = 2;
  // 2^64 - 1 plus 1 * 1 carries into a third word, for which there is no room.
  EXPECT_FALSE(WordsMulAccumulate(&one, 1, &one, 1, r.data(), &length, 2));

  // The 7 lies above the length and is no part of the number: the carry replaces it, giving 1 and
  // not 8.
  r = {kOnes, kOnes, 7};
  length = 2;
  EXPECT_TRUE(WordsMulAccumulate(&one, 1, &one, 1, r.data(), &length, 3));
  EXPECT_EQ(length, 3);
  EXPECT_EQ(r, (Words{0, 0, 1}));
}

TEST(WordArrays, SingleWordKernels) {
  Words r = {kOnes};
  Word carry = 0;
  EXPECT_EQ(WordKernelMulAddDigit(&kOnes, r.data(), 1, kOnes, &carry), CRYPTO_OK);
  EXPECT_EQ((Words{r[0], carry}), (Words{0, kOnes}));
  // The carry is an output only. It still holds kOnes from the call before, and adding that to 2 *
  // kOnes = 0x1FFFFFFFE would change both words. The subtraction and addition below ignore the old
  // carry in the same way.
  EXPECT_EQ(WordKernelMulDigit(&kOnes, r.data(), 1, 2, &carry), CRYPTO_OK);
  EXPECT_EQ((Words{r[0], carry}), (Words{kOnes - 1, 1}));
  EXPECT_EQ(WordKernelSub(r.data(), &kOnes, r.data(), 1, &carry), CRYPTO_OK);
  EXPECT_EQ((Words{r[0], carry}), (Words{kOnes, 1}));
  EXPECT_EQ(WordKernelAdd(r.data(), &kTopBit, r.data(), 1, &carry), CRYPTO_OK);
  EXPECT_EQ((Words{r[0], carry}), (Words{kTopBit - 1, 1}));

  DoubleWord square = 0;
  WordsDigitSquares(&kOnes, 1, &square);
  EXPECT_EQ(square, 0xFFFFFFFE00000001);

  Word quotient = 0, remainder = 0;
  // The quotient has to fit in 32 bits, so the high word must be less than the divisor: 5 / 5
  // overflows, 4 / 5 does not. A zero divisor gives the same error.
  EXPECT_EQ(WordKernelDivide64By32(0x500000000, 5, &quotient, &remainder), CRYPTO_E_OVERFLOW);
  EXPECT_EQ(WordKernelDivide64By32(1, 0, &quotient, &remainder), CRYPTO_E_OVERFLOW);
  EXPECT_EQ(WordKernelDivide64By32(0x400000007, 5, &quotient, &remainder), CRYPTO_OK);
  EXPECT_EQ((Words{quotient, remainder}), (Words{0xCCCCCCCE, 1}));
}

TEST(WordArrays, AnOperandLongerThanTheModulusIsInvertedWithinTheModulusLength) {
  const Words a = {1, 0, 0, 1};  // 2^96 + 1, which is 2 modulo 7
  // The result and work_x have only the modulus's single word, while work_a and work_q have one
  // more than the operand's four. m has a spare word above the length passed, and only m[0] is
  // checked afterwards.
  Words m = {7, 0}, inverse(1), work_a(5), work_x(1), work_q(5);
  int length = 0;
  EXPECT_EQ(WordsModInverse(a.data(), 4, m.data(), 1, inverse.data(), &length, work_a.data(), work_x.data(),
                            work_q.data()),
            CRYPTO_OK);
  // 2 * 4 = 8, which is 1 modulo 7.
  EXPECT_EQ(inverse, Words{4});
  EXPECT_EQ(m[0], 7u);
}

}  // namespace
}  // namespace qiv::test
