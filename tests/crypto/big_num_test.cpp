// The conventions of big numbers and Montgomery contexts; big_num_reference_test.cpp covers their arithmetic.

#include <gtest/gtest.h>

#include <set>

#include "crypto/montgomery.h"
#include "crypto/number.h"
#include "support/hex.h"

namespace qiv::test {
namespace {

TEST(BigNum, SettingTrimsAndKeepsZeroPositive) {
  const ContextBuffer<BigNum> zero(BigNumContextSize, 1);
  // Zero given as negative must lose its sign, or it would print as "-0" and there would be two
  // zeros to compare.
  BigNumInitWord(zero, NumberSign::Negative, 0);
  EXPECT_EQ(HexOf(zero.Get()), "0");

  const Number number(2);
  // Five words are given to a number with room for two, which works because the upper three are
  // zero and are trimmed first. The lowest word comes first, so the value is -(1 * 2^32 + 7), with
  // two words and 33 bits.
  BigNumSet(NumberSign::Negative, 5, Words{7, 1, 0, 0, 0}.data(), number);
  NumberSign sign{};
  Words words(2);
  int size = 0, bits = 0, room = 0;
  BigNumGet(&sign, &size, words.data(), number);
  BigNumExport(nullptr, &bits, nullptr, number);
  BigNumCapacity(number, &room);
  EXPECT_EQ(std::tuple(sign, size, words, bits, room),
            std::tuple(NumberSign::Negative, 2, Words{7, 1}, 33, 2));

  const Word* view = nullptr;
  // Even a zero, which has no bits, must give a view, and the view is the number's own storage
  // rather than a copy.
  BigNumView(nullptr, &bits, &view, zero);
  EXPECT_EQ(bits, 0);
  EXPECT_EQ(view, zero->value);
}

TEST(BigNum, OctetsHoldTheMagnitude) {
  const Number number(1);
  // Twelve octets would fill three words, but the number has room for one. Leading zero octets are
  // dropped before the size is judged, so only 0x102 has to fit.
  BigNumFromOctets(FromHex("000000000000000000000102").data(), 12, number);
  EXPECT_EQ(number.Hex(), "102");

  Bytes octets(4, 0xEE);
  // 0x102 takes two octets. The filling of ee shows that a refused call leaves the output as it
  // was.
  EXPECT_EQ(BigNumToOctets(octets.data(), 1, number), CRYPTO_E_OUTPUT_TOO_SHORT);
  EXPECT_EQ(ToHex(octets), "eeeeeeee");
  // The output is filled to the length asked for, most significant octet first, and the sign is
  // not written.
  EXPECT_EQ(BigNumToOctets(octets.data(), 4, Number("-102")), CRYPTO_OK);
  EXPECT_EQ(ToHex(octets), "00000102");
}

TEST(BigNum, ComparisonsAreSigned) {
  // The position in this list decides the expected order. The two-word values at both ends matter:
  // the longest magnitude belongs to the smallest number as well as to the largest.
  const char* const ascending[] = {"-100000000", "-2", "-1", "0", "3", "100000000"};
  constexpr int kZeroIndex = 3;
  const auto order = [](int i, int j) {
    return i == j ? NumberOrder::Equal : i > j ? NumberOrder::Greater : NumberOrder::Less;
  };
  NumberOrder result{};
  for (int i = 0; i < std::ssize(ascending); ++i) {
    BigNumCompareZero(Number(ascending[i]), &result);
    EXPECT_EQ(result, order(i, kZeroIndex)) << ascending[i];
    for (int j = 0; j < std::ssize(ascending); ++j) {
      BigNumCompare(Number(ascending[i]), Number(ascending[j]), &result);
      EXPECT_EQ(result, order(i, j)) << ascending[i] << ", " << ascending[j];
    }
  }
}

TEST(BigNum, APowerOfTwoMustFit) {
  const Number number("-ffffffffffffffff");
  // 2^64 has 65 bits and needs a third word, while the 16 digits fill two. The refusal is a null
  // result, and the old value must survive it.
  EXPECT_EQ(BigNumSetPowerOfTwo(number.Get(), 64), nullptr);
  EXPECT_EQ(number.Hex(), "-ffffffffffffffff");
  // 2^32 fits into the two words. The result is positive although the number held a negative value
  // before.
  EXPECT_EQ(HexOf(BigNumSetPowerOfTwo(number.Get(), 32)), "100000000");
}

TEST(BigNum, OverflowWritesNothingOutsideTheResult) {
  // 200 digits are 800 bits, or 25 words, against the single word of the result below.
  const Number huge(std::string(200, 'f'));
  for (const auto operation : {BigNumAdd, BigNumSub, BigNumMul, BigNumMulAdd}) {
    const Number r("ffffffff");
    // The number r is an operand and the result at once, so an operation that stored words before
    // it checked the room would run past the value and change this word.
    Word* const behind = r->buffer + r->room + 1;  // the buffer's own padding
    const Word before = *behind;
    EXPECT_EQ(operation(r, huge, r), CRYPTO_E_OVERFLOW);
    EXPECT_EQ(*behind, before);
  }
}

// The constants are in read-only memory, so a write would crash.
TEST(BigNum, TheConstantsAreOnlyRead) {
  const Number q(1), r(1);
  BigNumDivide(BigNumTwo(), BigNumOne(), q, r);
  EXPECT_EQ(q.Hex() + " " + r.Hex(), "2 0");
  BigNumMod(BigNumOne(), BigNumTwo(), r);
  EXPECT_EQ(r.Hex(), "1");
  BigNumGcd(BigNumTwo(), Number("6"), r);
  EXPECT_EQ(r.Hex(), "2");
  // 2 * 4 = 8, which is 1 modulo 7.
  BigNumModInverse(BigNumTwo(), Number("7"), r);
  EXPECT_EQ(r.Hex(), "4");
  // Here the constant is the modulus, and the value is larger than it: 7 is 1 modulo 2, and 1 is
  // its own inverse.
  BigNumModInverse(Number("7"), BigNumTwo(), r);
  EXPECT_EQ(r.Hex(), "1");
}

TEST(BigNum, ZeroDoesNotDivide) {
  const Number q(1), r(1);
  // A zero divisor has two statuses: a bad argument for a division, a bad modulus for a reduction.
  EXPECT_EQ(BigNumDivide(Number("5"), Number("0"), q, r), CRYPTO_E_BAD_ARGUMENT);
  EXPECT_EQ(BigNumMod(Number("5"), Number("0"), r), CRYPTO_E_BAD_MODULUS);
}

TEST(BigNum, AModulusHasNoInverseModuloItself) {
  const Number m("123456789abcdef0123456789"), r(4);
  // The greatest common divisor is m itself, not 1, so there is no inverse. Both arguments are the
  // same object, which must come out unchanged.
  EXPECT_EQ(BigNumModInverse(m, m, r), CRYPTO_E_BAD_MODULUS);
  EXPECT_EQ(m.Hex(), "123456789abcdef0123456789");
}

TEST(BigNum, AScratchListHandsOutEachNumberOnce) {
  // The extra octet lets the list start at an address that is not aligned, which the
  // initialisation has to cope with inside the size it asked for.
  Bytes memory(BigNumScratchListSize(33, 3) + 1);
  BigNumScratchList* head = BigNumScratchListInit(33, 3, memory.data() + 1);
  const auto numbers = BigNumScratchListTakeMany<3>(&head);
  // The set drops equal pointers, so a size of three means that no number was handed out twice.
  // The 33 bits of each are rounded up to two words.
  EXPECT_EQ(std::set(numbers.begin(), numbers.end()).size(), 3u);
  EXPECT_EQ(numbers.back()->room, 2);
  EXPECT_EQ(BigNumScratchListTake(&head), nullptr);
  EXPECT_EQ(head, nullptr);
}

TEST(Montgomery, TheModulusIsOddAndTrimmed) {
  const ContextBuffer<PrimeContext> prime(PrimeContextSize, 65);
  PrimeContextInit(65, prime);
  MontgomeryContext* const mont = prime->mont;
  // The lowest word, 6, makes the modulus even. Montgomery's method needs an inverse of the
  // modulus modulo 2^32, and only odd numbers have one.
  EXPECT_EQ(MontgomerySetModulus(Words{6, 1, 1}.data(), 3, mont), CRYPTO_E_BAD_MODULUS);
  // The two zero words must be trimmed before R is chosen. With one word R is 2^32, so R, R^2 and
  // R^3 are 4, 2 and 1 modulo 7; with three words R would be 2^96 and all of them 1.
  ASSERT_EQ(MontgomerySetModulus(Words{7, 0, 0}.data(), 3, mont), CRYPTO_OK);
  EXPECT_EQ(HexOf(mont->r) + HexOf(mont->r_squared) + HexOf(mont->r_cubed), "421");
  // The stored inverse is the negative one: its product with the modulus is -1 modulo 2^32.
  EXPECT_EQ(mont->m_inverse * 7, 0xFFFFFFFF);

  Word modulus = 0;
  int length = 0;
  MontgomeryGetModulus(&modulus, &length, mont);
  EXPECT_EQ(std::pair(modulus, length), std::pair(7u, 1));
}

// Modulo 7 with R = 2^32, which is 4; so R^-1 is 2, and 3 in Montgomery form is 5.
TEST(Montgomery, TheEdgesOfExponentiationAndReduction) {
  const ContextBuffer<MontgomeryContext> mont(MontgomeryContextSize, 0, 1);
  MontgomeryInit(0, 1, mont);
  const Word seven = 7;
  ASSERT_EQ(MontgomerySetModulus(&seven, 1, mont), CRYPTO_OK);

  // e = 0 gives the form of 1 whatever the base, and the result may be the base.
  for (const auto& [exponent, power] : {std::pair("0", "4"), {"1", "5"}, {"2", "1"}, {"3", "3"}}) {
    const Number r(1);
    // The base 5 stands for 3. Squared, that is 9 or 2, whose form is 2 * 4 = 8, so 1; cubed, it
    // is 27 or 6, whose form is 24, so 3.
    EXPECT_EQ(MontgomeryExp(Number("5"), Number(exponent), mont, r), CRYPTO_OK);
    EXPECT_EQ(r.Hex(), power) << exponent;
    const Number in_place("5");
    MontgomeryExp(in_place, Number(exponent), mont, in_place);
    EXPECT_EQ(in_place.Hex(), power) << exponent;
  }

  // (m - 1) R needs no subtraction; m R - 1 needs it.
  for (const auto& [high, low, residue] : {std::tuple(6u, 0u, 6u), {6u, 0xFFFFFFFFu, 5u}}) {
    Words t = {low, high};
    Word r = 0;
    // The first value is 6R and gives 6 at once. The second is 7R - 1, for which the sum divided
    // by R is 12, and one subtraction of 7 leaves 5. This agrees with -1 * R^-1 = -2, which is 5
    // modulo 7.
    MontgomeryReduce(&r, t.data(), &seven, 1, mont->m_inverse);
    EXPECT_EQ(r, residue) << high << ":" << low;
  }
}

}  // namespace
}  // namespace qiv::test
