// Fields of up to 64 bits, against the compiler's arithmetic.

#include <bit>

#include "helpers.h"
#include "support/context_buffer.h"

namespace qiv::test {
namespace {

// Holds the product of two 64-bit operands without overflow. The __extension__ keeps pedantic
// builds from warning about the type.
__extension__ using Wide = unsigned __int128;

// Splits a value into words, the low one first. A length of 1 drops the upper half, and a length
// above 2 pads with zeros, so 65537 in 256 bits becomes 65537 followed by seven zero words.
Words ToWords(uint64_t value, int length) {
  Words words = {static_cast<Word>(value), static_cast<Word>(value >> kWordBits)};
  words.resize(length);
  return words;
}

// A modulus, the width its field is declared with, which may be larger than the modulus needs, and
// the non-residue that the field is expected to find.
struct Prime {
  uint64_t q;
  int bits;
  uint64_t least_non_residue;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// messages.
void PrintTo(const Prime& prime, std::ostream* out) {
  *out << prime.q << " in " << prime.bits << " bits";
}

class PrimeFieldTest : public testing::TestWithParam<Prime> {
 protected:
  using Element = ContextBuffer<PFElement>;

  // The members below are initialised before this body runs, so q, w and the buffer are ready. A
  // fatal assertion can't be used in a constructor, hence EXPECT.
  PrimeFieldTest() { EXPECT_EQ(PrimeFieldInit(field, ToWords(q, w).data(), GetParam().bits), CRYPTO_OK); }

  // Hands over two words whatever the field's width, so a field of one word also gets a zero word
  // beyond its own length.
  Element Make(uint64_t value = 0) const {
    Element e(PFElementContextSize, field.Get());
    PFElementInit(e, ToWords(value, 2).data(), 2, field);
    return e;
  }

  uint64_t Value(const Element& e) const {
    // Two words more than an element has, filled with a pattern, so that the check below fails
    // unless the surplus is cleared. A value below q never needs more than two words.
    Words words(w + 2, 0xA5A5A5A5);
    PFElementGet(e, words.data(), Length(words), field);
    EXPECT_LE(WordsSignificantLength(words.data(), Length(words)), 2);
    return uint64_t{words[1]} << kWordBits | words[0];
  }

  // The argument is wide, but a caller must widen one factor before multiplying, or the product is
  // already cut to 64 bits.
  uint64_t Mod(Wide value) const { return static_cast<uint64_t>(value % q); }

  // Squares and multiplies from the lowest bit of the exponent up. For 5, binary 101, it
  // multiplies base and base^4. An exponent of 0 gives 1 for every base, zero included.
  uint64_t Power(uint64_t base, uint64_t exponent) const {
    uint64_t power = 1;
    for (; exponent != 0; exponent >>= 1, base = Mod(Wide{base} * base)) {
      if (exponent & 1) power = Mod(Wide{power} * base);
    }
    return power;
  }

  std::vector<uint64_t> Operands() const {
    // The ends of the range and the two halves around q / 2, whose sum is q since q is odd. For q
    // = 3 some of them coincide, which does no harm.
    std::vector<uint64_t> operands = {0, 1, 2, q / 2, q / 2 + 1, q - 2, q - 1};
    // The engine keeps its default seed, so every call gives the same operands and a failure can
    // be repeated.
    std::mt19937_64 engine;
    while (operands.size() < 20) operands.push_back(engine() % q);
    return operands;
  }

  const uint64_t q = GetParam().q;
  // Follows the declared width, not the size of q, so 65537 in 256 bits has eight words.
  const int w = WordsForBits(GetParam().bits);
  const ContextBuffer<PrimeField> field{PrimeFieldContextSize, GetParam().bits};
};

TEST_P(PrimeFieldTest, CombinesTwoElements) {
  for (const uint64_t a : Operands()) {
    for (const uint64_t b : Operands()) {
      SCOPED_TRACE(testing::Message() << a << ", " << b);
      // The first operand is also the result, so each operation must read its input before
      // overwriting it.
      const auto in_place = [&](auto operation) {
        const Element r = Make(a);
        operation(r, Make(b), r, field);
        return Value(r);
      };
      EXPECT_EQ(in_place(PFElementAdd), Mod(Wide{a} + b));
      // Adding q first keeps the unsigned difference from going below zero, as b is less than q.
      EXPECT_EQ(in_place(PFElementSub), Mod(Wide{a} + q - b));
      EXPECT_EQ(in_place(PFElementMul), Mod(Wide{a} * b));
      EXPECT_EQ(in_place(PFElementExp), Power(a, b));

      CompareResult order{};
      PFElementCompare(Make(a), Make(b), &order, field);
      // At most one comparison holds, so the expected code is 0 for equal, 2 for greater and 3 for
      // less. With a = 5 and b = 3 it is 2.
      EXPECT_EQ(static_cast<int>(order), 2 * (a > b) + 3 * (a < b));
    }
  }
}

TEST_P(PrimeFieldTest, MapsOneElement) {
  for (const uint64_t a : Operands()) {
    SCOPED_TRACE(a);
    const Element r = Make();
    PFElementNeg(Make(a), r, field);
    EXPECT_EQ(Value(r), Mod(q - a));
    PFElementInverse(Make(a), r, field);
    // By Fermat's little theorem a^(q - 2) is the inverse of a. For a = 0 the formula gives 0,
    // which is the value expected of the result.
    EXPECT_EQ(Value(r), Power(a, q - 2));
    PFHalveCore(Make(a)->value, r->value, *field.Get());
    // (q + 1) / 2 is the inverse of two. For q = 73 that is 37, and 2·37 = 74, which is 1.
    EXPECT_EQ(Value(r), Mod(Wide{a} * (q / 2 + 1)));
    PFSquareNCore(Make(a)->value, 3, r->value, *field.Get());
    EXPECT_EQ(Value(r), Power(a, 8));

    PFElementEncode(Make(a), r, field);
    // Encoding multiplies by 2^32 or 2^64 according to the words that q itself fills. For 65537
    // the factor is 2^32 although its elements have 256 bits.
    EXPECT_EQ(Value(r), Mod(Wide{a} * Power(2, q >> kWordBits ? 64 : 32)));
    PFElementDecode(r, r, field);
    EXPECT_EQ(Value(r), a);
  }
}

TEST_P(PrimeFieldTest, FindsTheRootsThatExist) {
  const Element r = Make();
  // The field keeps its non-residue encoded, so it has to be decoded before it can be compared.
  PFDecodeCore(field->non_residue, r->value, *field.Get());
  EXPECT_EQ(Value(r), GetParam().least_non_residue);

  for (const uint64_t a : Operands()) {
    PFElementCopy(Make(a), r, field);
    // Euler's criterion: as q is odd, q / 2 is (q - 1) / 2, and the power is q - 1 only for a
    // non-residue. Zero gives 0 and counts as having a root.
    const bool residue = Power(a, q / 2) != q - 1;
    ASSERT_EQ(PFElementSqrt(r, r, field), residue ? 0 : 3) << a;
    // Either root is accepted here. Which of the two is returned is pinned down by a separate test
    // with q = 73.
    EXPECT_TRUE(!residue || Power(Value(r), 2) == a) << a;
  }
}

TEST_P(PrimeFieldTest, ReducesValuesFarLongerThanItsPool) {
  const Element r = Make(1);
  for (const int length : {0, 1, 3, 4, 1001}) {
    // Words of all ones make 2^(32·length) - 1. With length 0 that is 0, which must replace the
    // value left in r. The expected value adds q - 1 instead of subtracting 1, so it can't go
    // below zero.
    const Words ones(length, 0xFFFFFFFF);
    PFElementSet(ones.data(), length, r, field);
    EXPECT_EQ(Value(r), Mod(Wide{Power(2, 32 * length)} + q - 1)) << length;
  }
  const auto bits = static_cast<uint32_t>(std::bit_width(q));
  // 2^(bits - 1) is the largest power of two below q and 2^bits the first above it. For q = 73
  // these are 64 and 128, which reduces to 55.
  for (const uint32_t k : {0u, bits - 1, bits, 64u, 100'000u, 0xFFFFFFFFu}) {
    PFElementSetPowerOfTwo(k, r, field);
    EXPECT_EQ(Value(r), Power(2, k)) << k;
  }
}

TEST_P(PrimeFieldTest, ReducesEightyRandomBitsMoreThanItHas) {
  // Takes the place of a random source. It notes how many bits were asked for and fills whole
  // words, so bits above that number are set as well.
  const auto all_ones = [](Word* words, uint32_t bits, void* asked) {
    *static_cast<uint32_t*>(asked) = bits;
    WordsFill(0xFFFFFFFF, words, WordsForBits(bits));
    return 0;
  };
  const Element r = Make();
  uint32_t asked = 0;
  PFElementSetRandom(r, field, all_ones, &asked);
  // The 80 surplus bits keep the reduced value close to uniform. For q = 73 the request is 7 + 80
  // = 87 bits, which fills three words, and the result must be 2^96 - 1 reduced, with the extra
  // bits not masked off.
  EXPECT_EQ(asked, std::bit_width(q) + 80);
  EXPECT_EQ(Value(r), Mod(Wide{Power(2, 32 * WordsForBits(asked))} + q - 1));
}

// Among them a full top word, q - 1 with 32 trailing zeros, and a modulus shorter than its elements.
INSTANTIATE_TEST_SUITE_P(Groupsig, PrimeFieldTest,
                         testing::Values(Prime{3, 2, 2}, Prime{73, 7, 5}, Prime{0xFFFFFFFB, 32, 2},
                                         Prime{0xFFFFFFFF00000001, 64, 7}, Prime{0x1FFFFFFFFFFFFFFF, 61, 3},
                                         Prime{65537, 256, 3}));

TEST(GroupsigPrimeField, ItsPoolIsAStackOfTenBuffers) {
  const Word q = 7;
  const Owned<PrimeField> field = ZovaFqFieldCreate(&q, 3);
  ExpectStackOfBuffers(10, 2, PFPoolTake, PFPoolRelease, *field);
}

// A hashed point depends on which of the two roots is found, so signer and verifier must agree on it.
TEST(GroupsigPrimeField, FindsTheRootOfTonelliAndShanksWithTheLeastNonResidue) {
  const Word q = 73;
  const Owned<PrimeField> field = ZovaFqFieldCreate(&q, 7);
  // Each pair fixes one of two possible roots. For 25 it is 68, not 5: 68² = 4624 = 63·73 + 25. As
  // 73 - 1 = 8·9, the modulus has three factors of two for the algorithm to work through.
  for (const auto& [square, root] : {std::pair<Word, Word>(2, 32), {3, 21}, {23, 60}, {25, 68}}) {
    const Owned<PFElement> e = ZovaFqElementCreate(&square, 1, field);
    EXPECT_EQ(PFElementSqrt(e, e, field), CRYPTO_OK);
    EXPECT_EQ(*e->value, root);
  }
}

TEST(GroupsigPrimeField, RefusesAModulusThatIsNoOddPrime) {
  // 1729 passes Euler's test for every base that is prime to it.
  for (const Word q : {0u, 1u, 2u, 9u, 100u, 1729u, 0xFFFFFFFFu}) {
    // The largest of these fills its word and is 3·5·17·257·65537.
    EXPECT_EQ(PrimeFieldInit(ContextBuffer<PrimeField>(PrimeFieldContextSize, 32), &q, 32),
              CRYPTO_E_BAD_MODULUS)
        << q;
  }
}

// No number prime to this modulus can show itself as a non-residue by its power, so the search for
// one must have an end and report a bad modulus.
TEST(GroupsigPrimeField, GivesUpOnAModulusForWhichEverySmallNumberLooksLikeAResidue) {
  // 1171·2341·3511, a Carmichael number with x^((q - 1)/2) = 1 for every x that is prime to it.
  const Words q = ToWords(9624742921, 2);
  EXPECT_EQ(PrimeFieldInit(ContextBuffer<PrimeField>(PrimeFieldContextSize, 64), q.data(), 64),
            CRYPTO_E_BAD_MODULUS);
}

}  // namespace
}  // namespace qiv::test
