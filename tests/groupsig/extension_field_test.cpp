// The tower over GF(7), where a coefficient is one word and the expected values can be worked out by hand.

#include <gmock/gmock.h>

#include <set>

#include "groupsig/status.h"
#include "helpers.h"
#include "support/context_buffer.h"

namespace qiv::test {
namespace {

constexpr Word kQ = 7;
// 7^3 = 343, the number of elements in the cubic field.
constexpr Word kCubedSize = kQ * kQ * kQ;

// The digits of `n` to the base q.
Words Digits(Word n, int count) {
  // The lowest digit comes first, like the coefficients of an element: Digits(50, 3) is {1, 0, 1},
  // as 50 = 1 + 0·7 + 1·49.
  Words digits;
  for (; count > 0; --count, n /= kQ) digits.push_back(n % kQ);
  return digits;
}

class GroupsigExtension : public testing::Test {
 protected:
  // The modulus lists its coefficients from the constant term up and includes the leading one, so
  // its degree is one less than its length.
  Owned<FiniteField> Extend(const Words& modulus) const {
    return ZovaFq3FieldCreate(prime, Length(modulus) - 1, modulus.data());
  }

  // Fewer than three words leave the higher coefficients zero, and more are reduced by the
  // modulus. No words give the zero element.
  Owned<PFXElement> Cubic(const Words& words = {}) const {
    return ZovaFq3ElementCreate(cubic, words.data(), Length(words));
  }

  Owned<PFXQElement> Sextic(const Words& words = {}) const {
    return ZovaGtElementCreate(words.data(), Length(words), sextic);
  }

  // Builds the context by hand: ask for its size, allocate zeroed memory, then initialise. The
  // seven words are three for the constant term (1, 1, 0 is x + 1), three for the factor of t (0,
  // 0, 1 is x^2) and a single 1 for t^2.
  Owned<QuadFieldExt> MakeSextic() const {
    uint32_t size = 0;
    QuadFieldExtContextSize(cubic, &size);
    Owned<QuadFieldExt> field = AllocateZeroed<QuadFieldExt>(size);
    EXPECT_EQ(QuadFieldExtInit(field, cubic, Words{1, 1, 0, 0, 0, 1, 1}.data()), CRYPTO_OK);
    return field;
  }

  // The order of these fields matters: each is built from those above it, and Extend and
  // MakeSextic read prime and cubic while the fixture is still being constructed.
  const Owned<PrimeField> prime = ZovaFqFieldCreate(&kQ, 3);
  const Owned<FiniteField> cubic = Extend({1, 3, 1, 1});  // x^3 + x^2 + 3x + 1
  const Owned<QuadFieldExt> sextic = MakeSextic();        // t^2 + x^2·t + (x + 1)
  const Owned<PFElement> three = ZovaFqElementCreate(Words{3}.data(), 1, prime);
};

TEST_F(GroupsigExtension, RefusesBadModuli) {
  // In turn: a coefficient equal to q, a zero constant term, which makes x a factor, and a leading
  // coefficient other than 1.
  for (const Words& modulus : {Words{2, 7, 1, 1}, Words{0, 3, 1, 1}, Words{2, 3, 1, 2}}) {
    const ContextBuffer<FiniteField> field(FiniteFieldContextSize, prime.get(), 3);
    EXPECT_EQ(FiniteFieldInit(field, prime, 3, modulus.data()), CRYPTO_E_BAD_MODULUS);
  }
  // The same three kinds of fault one level up: a 7 in the factor of t, a zero constant term, and
  // a leading coefficient of 0.
  for (const Words& modulus :
       {Words{1, 0, 0, 0, 0, 7, 1}, Words{0, 0, 0, 1, 0, 0, 1}, Words{1, 0, 0, 0, 0, 0, 0}}) {
    const ContextBuffer<QuadFieldExt> field(QuadFieldExtContextSize, cubic.get());
    EXPECT_EQ(QuadFieldExtInit(field, cubic, modulus.data()), CRYPTO_E_BAD_MODULUS);
  }
}

TEST_F(GroupsigExtension, GivesItsModulusBack) {
  Words modulus(9);
  const FiniteField* base = nullptr;
  int sizes[3] = {};
  // The modulus went in as seven words but comes back as nine, because the leading 1 is widened to
  // a whole cubic element. The sizes are the degree, the words of the modulus and the words of an
  // element.
  QuadFieldExtGet(sextic, &base, modulus.data(), &sizes[0], &sizes[1], &sizes[2]);
  EXPECT_EQ(base, cubic.get());
  EXPECT_EQ(modulus, (Words{1, 1, 0, 0, 0, 1, 1, 0, 0}));
  EXPECT_THAT(sizes, testing::ElementsAre(2, 9, 6));

  // Alone among the contexts, its elements come in whole multiples of 16 bytes.
  uint32_t size = 0;
  PFXQElementContextSize(sextic, &size);
  EXPECT_EQ(size % 16, 0u);
  EXPECT_GE(size, sizeof(PFXQElement) + 6 * sizeof(Word));
}

TEST_F(GroupsigExtension, ReducesWhatItIsGivenAndRefusesCoefficientsOutOfRange) {
  // x^3 = -x^2 - 3x - 1 = 6x^2 + 4x + 6, and adding 1 turns the constant 6 into 0.
  EXPECT_EQ(ValueOf(Cubic({1, 0, 0, 1}), cubic), (Words{0, 4, 6}));
  // t^2 = -x^2·t - (x + 1), and -1 is 6 modulo 7.
  EXPECT_EQ(ValueOf(Sextic({0, 0, 0, 0, 0, 0, 1}), sextic), (Words{6, 6, 0, 0, 0, 6}));

  for (const Word k : {0, 1, 2, 3, 100}) {
    Words monomial(k + 1);
    monomial.back() = 1;
    // The old value of fives must be overwritten entirely, so SetPower cannot rely on a cleared
    // element.
    const Owned<PFXElement> x_power = Cubic({5, 5, 5});
    PFXElementSetPower(k, x_power, cubic);
    EXPECT_EQ(ValueOf(x_power, cubic), ValueOf(Cubic(monomial), cubic)) << k;

    // Moves the 1 from word k to word 3k, because each power of t takes three words. For k = 2 it
    // moves from word 2 to word 6.
    monomial.insert(monomial.begin(), 2 * k, 0);
    const Owned<PFXQElement> t_power = Sextic({5, 5, 5, 5});
    PFXQElementSetPower(k, t_power, sextic);
    EXPECT_EQ(ValueOf(t_power, sextic), ValueOf(Sextic(monomial), sextic)) << k;
  }

  const ContextBuffer<PFXQElement> e(PFXQElementContextSize, sextic.get());
  // 7 is not reduced to 0 but refused, and the element then reads as zero. Asking for seven words
  // of a six-word element pads with one zero and leaves the eighth word alone.
  EXPECT_EQ(PFXQElementInit(e, Words{1, 2, 3, 4, 7}.data(), 5, sextic), CRYPTO_E_BAD_ARGUMENT);
  Words padded(8, 9);
  PFXQElementGet(e, padded.data(), 7, sextic);
  EXPECT_EQ(padded, (Words{0, 0, 0, 0, 0, 0, 0, 9}));
}

TEST_F(GroupsigExtension, ComputesInTheCubicField) {
  // r is both the left operand and the result, so each operation must cope with overwriting its
  // own input.
  const auto in_place = [&](auto operation, const auto& operand) {
    const Owned<PFXElement> r = Cubic({1, 2, 6});
    operation(r, operand, r, cubic);
    return ValueOf(r, cubic);
  };
  EXPECT_EQ(in_place(PFXElementAdd, Cubic({6, 1, 3})), (Words{0, 3, 2}));
  EXPECT_EQ(in_place(PFXElementSub, Cubic({6, 1, 3})), (Words{2, 1, 3}));
  // Multiplying by x gives x + 2x^2 + 6x^3, and 6x^3 = -x^3 = x^2 + 3x + 1, which adds up to 3x^2
  // + 4x + 1.
  EXPECT_EQ(in_place(PFXElementMul, Cubic({0, 1})), (Words{1, 4, 3}));
  EXPECT_EQ(in_place(PFXElementMul, Cubic()), (Words{0, 0, 0}));
  // Adding or subtracting a scalar touches the constant term only, while multiplying scales all
  // three coefficients.
  EXPECT_EQ(in_place(PFXElementAddScalar, three), (Words{4, 2, 6}));
  EXPECT_EQ(in_place(PFXElementSubScalar, three), (Words{5, 2, 6}));
  EXPECT_EQ(in_place(PFXElementMulScalar, three), (Words{3, 6, 4}));
}

// An element compares equal or different, never greater or less: the field has no order.
TEST_F(GroupsigExtension, DrawsCopiesComparesAndClearsElements) {
  // The engine has its default seed, so each run draws the same values and the count of distinct
  // ones below cannot vary by chance.
  std::mt19937 engine;
  std::set<Words> drawn;
  const Owned<PFXElement> a = Cubic();
  const Owned<PFXElement> copy = Cubic({1});
  CompareResult comparison{};
  for (int round = 0; round < 50; ++round) {
    PFXElementSetRandom(a, cubic, DrawFromEngine, &engine);
    const Words value = ValueOf(a, cubic);
    ASSERT_THAT(value, testing::Each(testing::Lt(kQ)));
    drawn.insert(value);
    PFXElementCopy(a, copy, cubic);
    PFXElementCompare(copy, a, &comparison, cubic);
    ASSERT_EQ(comparison, CompareResult::Equal);
  }
  EXPECT_GT(drawn.size(), 40u);

  for (const auto& [left, right] : {std::pair(Words{1}, Words{2}), {Words{2}, Words{1}}, {{0, 0, 1}, {1}}}) {
    PFXElementCompare(Cubic(left), Cubic(right), &comparison, cubic);
    EXPECT_EQ(comparison, CompareResult::Different);
  }

  PFXElementSetZero(a, cubic);
  EXPECT_EQ(ValueOf(a, cubic), Words(3));
  const Owned<PFXQElement> e = Sextic({1, 2, 3, 4, 5, 6});
  PFXQElementSetZero(e, sextic);
  EXPECT_EQ(ValueOf(e, sextic), Words(6));
}

TEST_F(GroupsigExtension, ItsPoolIsAStackOfFourteenElements) {
  // The stride is three words because an element here has three coefficients of one word each.
  ExpectStackOfBuffers(14, 3, PFXPoolTake, PFXPoolRelease, *cubic);
}

// The constants among them are a case of their own for Euclid's algorithm.
TEST_F(GroupsigExtension, InvertsEveryElementOfTheCubicField) {
  for (Word n = 1; n < kCubedSize; ++n) {
    const Owned<PFXElement> inverse = Cubic(Digits(n, 3));
    const Owned<PFXElement> expected = Cubic();
    // The nonzero elements form a group of order 342, so a^341 is the inverse of a and gives an
    // independent value to compare with.
    const Word exponent = kCubedSize - 2;
    PFXElementExp(inverse, &exponent, 1, expected, cubic);
    // The inverse overwrites its input, so the power above has to be computed first.
    ASSERT_EQ(PFXElementInverse(inverse, inverse, cubic), CRYPTO_OK) << n;
    ASSERT_EQ(ValueOf(inverse, cubic), ValueOf(expected, cubic)) << n;
  }
}

TEST_F(GroupsigExtension, ReportsWhatHasNoInverse) {
  const Owned<FiniteField> ring = Extend({6, 0, 0, 1});  // x^3 - 1
  // x^3 - 1 = (x - 1)(x^2 + x + 1), so this ring is not a field. Besides zero, the two factors
  // themselves are tried, as neither is coprime to the modulus.
  for (const Words& words : {Words{0, 0, 0}, Words{6, 1, 0}, Words{1, 1, 1}}) {
    const Owned<PFXElement> e = ZovaFq3ElementCreate(ring, words.data(), 3);
    EXPECT_EQ(PFXElementInverse(e, e, ring), CRYPTO_E_BAD_MODULUS);
  }
  const Owned<PFXQElement> r = Sextic({1});
  // In the quadratic extension the inverse of zero is not an error but zero. r starts as 1 to show
  // that the zero was really written.
  EXPECT_EQ(PFXQElementInverse(Sextic(), r, sextic), CRYPTO_OK);
  EXPECT_EQ(ValueOf(r, sextic), Words(6));
}

TEST_F(GroupsigExtension, DividesPolynomials) {
  // Coefficients run from the constant up. First case: (2x + 1)(3x + 3) = 6x^2 + 2x + 3 modulo 7,
  // which leaves 1 - 3 = 5. Second: dividing by 2 is multiplying by 4. Third: the divisor has the
  // higher degree, so the dividend is left as the remainder.
  const struct {
    Words a, b, quotient, remainder;
  } kCases[] = {
      {{1, 2, 6}, {1, 2}, {3, 3, 0}, {5, 0, 0}},
      {{1, 2, 6}, {2}, {4, 1, 3}, {0, 0, 0}},
      {{1, 2}, {0, 0, 1}, {0, 0, 0}, {1, 2, 0}},
  };
  for (const auto& c : kCases) {
    const Owned<PFXElement> a = Cubic(c.a);
    const Owned<PFXElement> b = Cubic(c.b);
    // The quotient replaces the dividend and the remainder replaces the divisor.
    EXPECT_EQ(PFXElementDivMod(a, b, a, b, cubic), CRYPTO_OK);
    EXPECT_EQ(ValueOf(a, cubic), c.quotient);
    EXPECT_EQ(ValueOf(b, cubic), c.remainder);
  }
  EXPECT_EQ(PFXElementDivMod(Cubic({1}), Cubic(), Cubic(), Cubic(), cubic), CRYPTO_E_DIVIDE_BY_ZERO);
}

TEST_F(GroupsigExtension, PacksCoefficients) {
  const Word q[] = {15, 1};  // 2^32 + 15
  const Owned<PrimeField> wide = ZovaFqFieldCreate(q, 64);
  Words slots(7, 9);
  // A coefficient takes two words here. The argument 2 is the highest power, so three coefficients
  // are written: {1, 2}, {3, 0} and a zero one. The seventh word stays 9.
  PFCoeffsUnpack(Words{1, 2, 3}.data(), 3, slots.data(), 2, *wide);
  EXPECT_EQ(slots, (Words{1, 2, 3, 0, 0, 0, 9}));
  Words words(4, 9);
  // The highest power is 0, so only {1, 2} is copied. The third word is zeroed to fill the
  // requested length, and the fourth is left alone.
  PFCoeffsPack(slots.data(), 0, words.data(), 3, *wide);
  EXPECT_EQ(words, (Words{1, 2, 0, 9}));
}

TEST_F(GroupsigExtension, WorksWithDegreeOne) {
  const Owned<FiniteField> line = Extend({4, 1});  // x is 3
  const Owned<PFXElement> e = ZovaFq3ElementCreate(line, nullptr, 0);
  // x + 4 = 0 makes x = 3, so x^2 = 9 = 2, and the inverse of 2 is 4 because 2·4 = 8 = 1.
  PFXElementSetPower(2, e, line);
  EXPECT_EQ(ValueOf(e, line), Words{2});
  EXPECT_EQ(PFXElementInverse(e, e, line), CRYPTO_OK);
  EXPECT_EQ(ValueOf(e, line), Words{4});
}

// Unlike the pairing's, this field's modulus has a term in t.
TEST_F(GroupsigExtension, ObeysTheFieldLawsInTheQuadraticExtension) {
  std::mt19937 engine;
  const Owned<PFXQElement> a = Sextic();
  const Owned<PFXQElement> r = Sextic();
  const Owned<PFXQElement> s = Sextic();
  for (int round = 0; round < 100; ++round) {
    PFXQElementSetRandom(a, sextic, DrawFromEngine, &engine);
    // 343^2 - 2 = 117647, two less than the number of elements, so this power is the inverse of a
    // nonzero a. It fits in one word.
    const Word exponent = kCubedSize * kCubedSize - 2;
    PFXQElementExp(a, &exponent, 1, r, sextic);
    PFXQElementInverse(a, s, sextic);
    ASSERT_EQ(ValueOf(s, sextic), ValueOf(r, sextic));

    // 3a - a + (-a) = a
    CompareResult comparison{};
    PFXQElementMulBase(a, three, r, sextic);
    PFXQElementCompare(r, a, &comparison, sextic);
    // 3a equals a only if 2a = 0, which modulo 7 means a = 0, so this relies on the fixed seed not
    // drawing zero.
    ASSERT_EQ(comparison, CompareResult::Different);
    PFXQElementSub(r, a, r, sextic);
    PFXQElementNeg(a, s, sextic);
    PFXQElementAdd(r, s, r, sextic);
    PFXQElementCompare(r, a, &comparison, sextic);
    ASSERT_EQ(comparison, CompareResult::Equal);
  }
}

}  // namespace
}  // namespace qiv::test
