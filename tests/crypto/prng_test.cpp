/*
 * Checks the generator of FIPS 186-2 against the published example and against values worked out
 * from it. Constructing a Prng initialises the context and loads the seed; a test may then set a
 * modulus, user input or hash state before Next draws a number. Every draw also moves the seed on,
 * to seed + 1 + output within the seed's width, so the order of draws matters.
 */
#include "crypto/prng.h"

#include <gtest/gtest.h>

#include "crypto/number.h"

namespace qiv::test {
namespace {

// From the example in appendix 5 of FIPS 186-2.
constexpr char kExampleSeed[] = "bd029bbe7f51960bcf9edb2b61f06f0feb5a38b6";
constexpr char kExampleModulus[] = "c773218c737ec8ee993b4f2ded30f48edace915f";
constexpr char kExampleFirst[] = "2070b3223dba372fde1c0ffc7b2e3b498b260614";

class Prng : public ContextBuffer<PrngContext> {
 public:
  Prng(int seed_bits, const std::string& seed) : ContextBuffer(PrngContextSize) {
    PrngInit(seed_bits, *this);
    PrngSetSeed(Number(seed), *this);
  }

  std::string Seed() const {
    const Number seed(kPrngMaxSeedWords);
    PrngGetSeed(*this, seed);
    return seed.Hex();
  }

  std::string Next(int bits) const {
    const Number value(WordsForBits(bits));
    EXPECT_EQ(PrngGenerateBigNum(value, bits, *this), CRYPTO_OK);
    return value.Hex();
  }
};

TEST(Prng, ReproducesTheExamplesOfFips186) {
  const Prng prng(160, kExampleSeed);
  EXPECT_EQ(prng.Next(160), kExampleFirst);
  EXPECT_EQ(prng.Seed(), "dd734ee0bd0bcd3badbaeb27dd1eaa5976803ecb");
  EXPECT_EQ(prng.Next(160), "3c6c18bacb0f6c55babb13788e20d737a3275116");

  // The generator of k starts from t = EFCDAB89 98BADCFE 10325476 C3D2E1F0 67452301; H0 is the low word here.
  const Prng k(160, "687a66d90648f993867e121f4ddf9ddb01205584");
  PrngSetHashState(Number("67452301c3d2e1f01032547698badcfeefcdab89"), k);
  PrngSetModulus(Number(kExampleModulus), k);
  EXPECT_EQ(k.Next(160), "358dad571462710f50e254cf1a376b2bdeaadfbf");
}

TEST(Prng, ReducesByTheModulusBeforeMovingTheSeedOn) {
  // The first output less 4, and a single word that divides that.
  for (const char* modulus : {"2070b3223dba372fde1c0ffc7b2e3b498b260610", "10"}) {
    SCOPED_TRACE(modulus);
    const Prng prng(160, kExampleSeed);
    PrngSetModulus(Number(modulus), prng);
    EXPECT_EQ(prng.Next(160), "4");
    // The reduced output enters the seed, not the raw one: ...38b6 + 1 + 4 = ...38bb.
    EXPECT_EQ(prng.Seed(), "bd029bbe7f51960bcf9edb2b61f06f0feb5a38bb");
  }
}

TEST(Prng, AddsTheUserInputModuloTheSeedSize) {
  const Prng prng(160, "bd029bbe7f51960bcf9edb2b61f06f0feb5a38b7");
  // Of these 200 one-bits the low 160 count, which is -1 modulo 2^160, and ...38b7 - 1 is the
  // example's seed.
  PrngSetUserInput(Number(std::string(50, 'f')), prng);  // -1
  EXPECT_EQ(prng.Next(160), kExampleFirst);
}

TEST(Prng, KeepsTheSeedWithinItsBits) {
  EXPECT_EQ(Prng(256, std::string(75, 'f')).Seed(), std::string(64, 'f'));

  // 200 bits end 8 bits into the seventh word, so here the cut falls inside a word, unlike the 256
  // bits above.
  const Prng prng(200, std::string(75, 'f'));
  EXPECT_EQ(prng.Seed(), std::string(50, 'f'));
  const std::string first = prng.Next(160);
  EXPECT_EQ(prng.Seed(), first);  // (2^200 - 1) + 1 + x wraps to x
}

TEST(Prng, FillsTheLowWordsFirstAndCutsTheTopOne) {
  // 168 bits take the first output whole and 8 bits of the second, ...5116, whose low byte 16
  // lands on top.
  EXPECT_EQ(Prng(160, kExampleSeed).Next(168), std::string("16") + kExampleFirst);
  EXPECT_EQ(Prng(160, kExampleSeed).Next(161), kExampleFirst);  // the second output is even
  // 36 bits are the last nine digits of the first output.
  EXPECT_EQ(Prng(160, kExampleSeed).Next(36), "98b260614");
}

}  // namespace
}  // namespace qiv::test
