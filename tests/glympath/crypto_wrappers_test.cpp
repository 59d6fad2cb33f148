#include "glympath/crypto_wrappers.h"

#include <gtest/gtest.h>

#include "crypto/number.h"
#include "crypto/prng.h"
#include "prng_model_vectors.h"

#ifdef _WIN32
#include <windows.h>

#include <bit>
#include <cstring>

#include "glympath/crypto_lib_state.h"
#endif

namespace qiv::test {
namespace {

TEST(CryptoWrappers, TheCurveIsP256WithItsGeneratorAndOrder) {
  EcCurveWrapper curve;
  const Number x(8), y(8);
  EcPointGet(x, y, curve.Generator().Get(), curve.GetCurve());
  EXPECT_EQ(x.Hex(), "6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296");
  EXPECT_EQ(y.Hex(), "4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5");
  EXPECT_EQ(HexOf(curve.Order().Get()), "ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551");
  EXPECT_TRUE(EcPointIsInfinity(EcPointWrapper::CreateInfinity(&curve)->Get()));
}

TEST(CryptoWrappers, AHolderKeepsItsOwnSignedCopy) {
  const Word words[] = {2, 1, 0};
  BigNumWrapper number(words, 3, NumberSign::Negative);
  number.Assign(number);
  const BigNumHolder holder(number);
  number.Assign(BigNumWrapper(words, 1, NumberSign::Positive));
  EXPECT_EQ(HexOf(holder.Get().Get()), "-100000002");
  EXPECT_EQ(HexOf(number.Get()), "2");
}

// The generator as the load-time object sets it up, with the given seed in place of the time. Without that
// object, in the native build, it is started as the object starts it.
ContextBuffer<PrngContext> LoadTimeGenerator(const Words& seed) {
  ContextBuffer<PrngContext> prng(PrngContextSize);
#ifdef _WIN32
  *prng.Get() = *Context<const PrngContext>(g_CryptoLibState.prng.get());
#else
  PrngInit(256, prng);
#endif
  PrngSetSeed(BigNumWrapper(seed.data(), Length(seed), NumberSign::Positive).Get(), prng);
  return prng;
}

TEST(CryptoLibState, ItsGeneratorGivesWhatAnIndependentModelGives) {
  for (const PrngModelCase& model : kPrngModelCases) {
    SCOPED_TRACE(model.name);
    const ContextBuffer<PrngContext> prng = LoadTimeGenerator(model.seed);
    if (!model.user_input.empty()) {
      const BigNumWrapper user_input(model.user_input.data(), Length(model.user_input), NumberSign::Positive);
      PrngSetUserInput(user_input.Get(), prng);
    }
    for (const PrngModelStep& step : model.steps) {
      SCOPED_TRACE(testing::Message() << "a request of " << step.bits << " bits");
      Words output(step.output.size());
      ASSERT_EQ(PrngGenerateWords(output.data(), step.bits, prng), CRYPTO_OK);
      ASSERT_EQ(output, step.output);
      const Number seed(kPrngMaxSeedWords);
      ASSERT_EQ(PrngGetSeed(prng, seed), CRYPTO_OK);
      ASSERT_EQ(seed.Hex(), HexOf(step.seed));
    }
  }
}

#ifdef _WIN32
uint64_t Ticks(const SYSTEMTIME& time) {
  FILETIME ticks{};
  EXPECT_TRUE(SystemTimeToFileTime(&time, &ticks));
  return std::bit_cast<uint64_t>(ticks);
}

TEST(CryptoLibState, IsBuiltAtLoadAndSeededWithTheTimeOfIt) {
  EXPECT_EQ(g_CryptoLibState.curve.GetCurve()->standard_id, EC_CURVE_SECP256R1);
  EXPECT_TRUE(EcPointIsInfinity(g_CryptoLibState.infinity->Get()));

  const Context<const PrngContext> prng = g_CryptoLibState.prng.get();
  EXPECT_EQ(prng->seed_bits, 256);
  SYSTEMTIME seeded, now;
  std::memcpy(&seeded, prng->seed.data(), sizeof seeded);
  GetSystemTime(&now);
  constexpr uint64_t kTenMinutes = 600ull * 10'000'000;
  EXPECT_LT(Ticks(now) - Ticks(seeded), kTenMinutes);
}
#endif

}  // namespace
}  // namespace qiv::test
