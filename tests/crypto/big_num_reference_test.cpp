// Big-number and Montgomery arithmetic against OpenSSL. Every number has the least room that its contract
// allows.

#include <gtest/gtest.h>

#include "crypto/montgomery.h"
#include "crypto/reference.h"
#include "crypto/word_arithmetic.h"

namespace qiv::test {
namespace {

// Feeds random signed pairs to a check. The two lengths are drawn independently, so operands of
// unequal size occur, and the loop stops at the first failing pair with both values in the trace.
class BigNumReference : public testing::Test {
 protected:
  template <typename Check>
  void ForManyPairs(int max_words, Check check) {
    for (int i = 0; i < 10000 && !HasFailure(); ++i) {
      const Integer a = m_source.NextSigned(m_source.Between(1, max_words));
      const Integer b = m_source.NextSigned(m_source.Between(1, max_words));
      SCOPED_TRACE(a.Hex() + ", " + b.Hex());
      check(a, b);
    }
  }

  OperandSource m_source;
};

using Operation = decltype(&BigNumAdd);

// The result is exact if it fits the room, and an overflow if not.
void ExpectResult(Operation operation, const Number& a, const Number& b, const Number& r,
                  const Integer& expected) {
  // The room of r alone decides which outcome is right. After an overflow the content of r is not
  // looked at, so callers get no promise about it.
  const bool fits = expected.WordCount() <= r->room;
  ASSERT_EQ(operation(a, b, r), fits ? CRYPTO_OK : CRYPTO_E_OVERFLOW) << "room " << r->room;
  if (fits) {
    EXPECT_EQ(r.Hex(), expected.Hex());
  }
}

// `model` gives the result from a, b and the old value of r.
template <typename Model>
void CheckEveryAliasing(Operation operation, const Integer& a, const Integer& b, const Integer& old, int room,
                        Model model) {
  // These two are shared by several calls below, so an operation that changed an input other than
  // r would spoil a later check.
  const Number first(a.Hex()), second(b.Hex());
  // Each of these is overwritten as a result and therefore serves one call only. When r is also an
  // operand, its old value is that operand, which is why the model's third argument changes from
  // old to a or b. For the multiply-add with all three the same, the expected value is a + a * a.
  const Number apart(old.Hex(), room), as_first(a.Hex(), room), as_second(b.Hex(), room),
      as_both(a.Hex(), room);
  ExpectResult(operation, first, second, apart, model(a, b, old));
  ExpectResult(operation, as_first, second, as_first, model(a, b, a));
  ExpectResult(operation, first, as_second, as_second, model(a, b, b));
  ExpectResult(operation, as_both, as_both, as_both, model(a, a, a));
}

TEST_F(BigNumReference, SumsAndProductsAreExactOrOverflow) {
  ForManyPairs(5, [&](const Integer& a, const Integer& b) {
    // Operands have up to five words and products up to ten, so a room between 1 and 10 brings out
    // both success and overflow. The old value is drawn to fit that room.
    const int room = m_source.Between(1, 10);
    const Integer old = m_source.NextSigned(m_source.Between(1, room));
    CheckEveryAliasing(BigNumAdd, a, b, old, room, [](auto x, auto y, auto) { return x + y; });
    CheckEveryAliasing(BigNumSub, a, b, old, room, [](auto x, auto y, auto) { return x - y; });
    CheckEveryAliasing(BigNumMul, a, b, old, room, [](auto x, auto y, auto) { return x * y; });
    CheckEveryAliasing(BigNumMulAdd, a, b, old, room, [](auto x, auto y, auto r) { return r + x * y; });
  });
}

TEST_F(BigNumReference, Division) {
  ForManyPairs(9, [&](const Integer& a, const Integer& b) {
    if (b.Hex() == "0") return;
    const Number dividend(a.Hex()), divisor(b.Hex());
    // A 9-word dividend and a 3-word divisor need at most 9 - 3 + 1 = 7 quotient words. The lower
    // limit of one covers a divisor longer than the dividend, where the difference would go
    // negative.
    const Number quotient(std::max(a.WordCount() - b.WordCount() + 1, 1)), remainder(b.WordCount());
    EXPECT_EQ(BigNumDivide(dividend, divisor, quotient, remainder), CRYPTO_OK);
    EXPECT_EQ(quotient.Hex(), (a / b).Hex());
    EXPECT_EQ(remainder.Hex(), (a - a / b * b).Hex());
    // Operands are signed, so BigNumMod is compared with Mod and not with the remainder that
    // belongs to the quotient above. Keep the two expectations apart.
    EXPECT_EQ(BigNumMod(dividend, divisor, remainder), CRYPTO_OK);
    EXPECT_EQ(remainder.Hex(), a.Mod(b).Hex());

    // The quotient replaces the dividend here, so this has to stay the last use of it.
    BigNumDivide(dividend, divisor, dividend, remainder);
    EXPECT_EQ(dividend.Hex(), (a / b).Hex());
    EXPECT_EQ(remainder.Hex(), (a - a / b * b).Hex());
  });
}

TEST_F(BigNumReference, GreatestCommonDivisor) {
  ForManyPairs(4, [&](const Integer& a, const Integer& b) {
    // The common factor makes divisors larger than one frequent. If it is zero, both operands are
    // zero, and the call must report a bad argument and leave a result of zero.
    const Integer factor = m_source.Next(m_source.Between(1, 3));
    const Integer x = a * factor, y = b * factor, expected = x.Gcd(y);
    // The longer operand sets the room, since the divisor of x and zero is the magnitude of x.
    const Number gcd(std::max(x.WordCount(), y.WordCount()));
    EXPECT_EQ(BigNumGcd(Number(x.Hex()), Number(y.Hex()), gcd),
              expected.Hex() == "0" ? CRYPTO_E_BAD_ARGUMENT : CRYPTO_OK);
    EXPECT_EQ(gcd.Hex(), expected.Hex());
  });
}

TEST_F(BigNumReference, ModularInverseLeavesTheModulusIntact) {
  ForManyPairs(8, [&](const Integer& a, const Integer& m) {
    // Zero, one and negative moduli are skipped.
    if (BN_cmp(m.Get(), BN_value_one()) <= 0) return;
    const Number modulus(m.Hex()), inverse(std::max(a.WordCount(), m.WordCount()));
    const bool coprime = a.Gcd(m).Hex() == "1";
    EXPECT_EQ(BigNumModInverse(Number(a.Hex()), modulus, inverse),
              coprime ? CRYPTO_OK : CRYPTO_E_BAD_MODULUS);
    // Checked on the failing path too, so the modulus must survive even when no inverse exists.
    EXPECT_EQ(modulus.Hex(), m.Hex());
    if (coprime) {
      // The divisor of a and zero is the magnitude of a, so the sign of a is ignored by contract.
      // For a = -3 and m = 7 the expected result is 5, the inverse of 3, and not 2, the inverse of
      // -3.
      const Integer magnitude = a.Gcd("0");
      EXPECT_EQ(inverse.Hex(), magnitude.ModInverse(m).Hex());
    }
  });
}

TEST_F(BigNumReference, FixedSizeProducts) {
  const auto check = [&](int n, auto multiply, auto square) {
    const Words a = m_source.NextWords(n), b = m_source.NextWords(n);
    // A product of two n-word numbers always fits 2n words. The square reuses the buffer, so it
    // must overwrite what the product left there.
    Words r(2 * n);
    EXPECT_EQ(multiply(a.data(), b.data(), r.data()), CRYPTO_OK);
    EXPECT_EQ(HexOf(r), (Integer(HexOf(a)) * HexOf(b)).Hex());
    EXPECT_EQ(square(a.data(), r.data()), CRYPTO_OK);
    EXPECT_EQ(HexOf(r), (Integer(HexOf(a)) * HexOf(a)).Hex());
  };
  for (int i = 0; i < 200; ++i) {
    check(4, WordKernelMul4, WordKernelSquare4);
    check(8, WordKernelMul8, WordKernelSquare8);
  }
}

// Every length that has a kernel of its own, and some that do not.
class MontgomeryReference : public testing::Test {
 protected:
  template <typename Check>
  void ForManyModuli(Check check) {
    for (int n = 1; n <= 20; ++n) {
      for (int i = 0; i < 100 && !HasFailure(); ++i) {
        Words m = m_source.NextWords(n);
        // Montgomery reduction needs a modulus that shares no factor with the power-of-two radix,
        // hence an odd one.
        m.front() |= 1;
        // A zero top word would make the modulus shorter than n, and a modulus of one is avoided
        // too. For n = 1 the top word is also the lowest, and 3 keeps it odd.
        if (m.back() == 0 || m == Words{1}) m.back() = 3;
        SCOPED_TRACE(HexOf(m));
        check(m, n, Integer(HexOf(m)));
      }
    }
  }

  OperandSource m_source;
};

TEST_F(MontgomeryReference, EncodeMultiplyAndExponentiate) {
  ForManyModuli([&](const Words& words, int n, const Integer& m) {
    const ContextBuffer<MontgomeryContext> mont(MontgomeryContextSize, 0, n);
    MontgomeryInit(0, n, mont);
    ASSERT_EQ(MontgomerySetModulus(words.data(), n, mont), CRYPTO_OK);
    // With R for this radix, encoding turns a into a * R mod m, and each Montgomery product
    // divides by R once.
    const Integer radix = Integer::PowerOfTwo(n * kWordBits);
    EXPECT_EQ(HexOf(mont->r_cubed), radix.ModExp("3", m).Hex());

    // Neither a nor b is reduced, so both may exceed the modulus; encoding has to bring a below
    // it.
    const Integer a = m_source.Next(n), b = m_source.Next(n), e = m_source.Next(m_source.Between(1, 2));
    const Number encoded(a.Hex(), n), r(n);
    MontgomeryEncode(encoded, mont, encoded);
    EXPECT_EQ(encoded.Hex(), (a * radix).Mod(m).Hex());

    // One operand may be above the modulus.
    MontgomeryMul(encoded, Number(b.Hex()), mont, r);
    EXPECT_EQ(r.Hex(), (a * b).Mod(m).Hex());
    // Only one factor carries R, so the division cancels it and the plain product a * b mod m
    // comes out, in either operand order.
    MontgomeryMul(Number(b.Hex()), encoded, mont, r);
    EXPECT_EQ(r.Hex(), (a * b).Mod(m).Hex());

    MontgomeryExp(encoded, Number(e.Hex()), mont, encoded);
    // Exponentiation leaves the power still multiplied by R; a product with plain one removes it.
    // Both steps write over their own input, so the encoded a is gone afterwards.
    MontgomeryMul(encoded, BigNumOne(), mont, encoded);
    EXPECT_EQ(encoded.Hex(), a.ModExp(e, m).Hex());
  });
}

TEST_F(MontgomeryReference, SumsAndDifferences) {
  ForManyModuli([&](const Words& words, int n, const Integer& m) {
    // Both operands are brought into the range from 0 to m - 1 before the word routines see them.
    const Integer a = (m - m_source.Next(n)).Mod(m), b = m_source.Next(n).Mod(m);
    Words x = Number(a.Hex()).Magnitude(), y = Number(b.Hex()).Magnitude(), sum(n);
    // A small value may have fewer than n words, while the routines are given n for every array.
    // Resizing adds zero words at the high end and keeps the value.
    x.resize(n);
    y.resize(n);
    WordsModAdd(x.data(), y.data(), sum.data(), words.data(), n);
    EXPECT_EQ(HexOf(sum), (a + b).Mod(m).Hex());
    // The difference overwrites its second operand, so the sum has to be taken first. A negative
    // difference wraps by the modulus: with m = 7, 2 - 5 gives 4.
    WordsModSub(x.data(), y.data(), y.data(), words.data(), n);
    EXPECT_EQ(HexOf(y), (a - b).Mod(m).Hex());
  });
}

}  // namespace
}  // namespace qiv::test
