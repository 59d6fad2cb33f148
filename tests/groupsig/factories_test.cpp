/*
 * Checks how the factories use memory and how the random searches end. Points can be built in a
 * buffer of the caller's, and a curve that fails part way must hand back what it had allocated and
 * leave its outputs empty. The searches are driven by a counter in place of randomness, so the
 * draw on which each one stops can be worked out.
 */
#include "groupsig/random_search.h"
#include "helpers.h"
#include "watched_heap.h"

namespace qiv::test {
namespace {

using GroupsigFactories = SchemeTest;

TEST_F(GroupsigFactories, UseTheCallersBufferWhereItIsLargeEnough) {
  uint32_t size = 0;
  PFECPointContextSize(params.g1_curve, &size);
  Bytes memory(size + 1);
  // Starts one byte into the allocation, so the factory cannot count on an aligned address.
  const MutableBytes buffer = MutableBytes(memory).subspan(1);
  const std::string generator = Text(params.g1, params.g1_curve);

  EXPECT_EQ(ZovaFqPointCreate(params.g1_curve, buffer.first(size - 1)), nullptr);
  const Owned<PFECPoint> p = ZovaFqPointCreate(params.g1_curve, buffer);
  ASSERT_NE(p, nullptr);
  PFECPointCopy(params.g1, p, params.g1_curve);
  // Reads through the buffer's own address, which shows that the point lives there and not in
  // memory of its own.
  EXPECT_EQ(Text(Context<PFECPoint>(buffer.data()), params.g1_curve), generator);
}

TEST_F(GroupsigFactories, ACurveThatFailsLeavesNothingBehind) {
  Owned<PrimeField> field;
  Owned<PFECPoint> generator;
  const auto create = [&](Owned<PFECPoint>* generator_out, MutableBytes point_buffer) {
    return ZovaFqCurveCreate(kFqBits, params.a3.data(), params.b3.data(), params.g3x.data(),
                             params.g3y.data(), params.q3.data(), params.p3.data(), 1, &field, generator_out,
                             point_buffer);
  };
  const WatchedHeap heap;
  // A missing output is refused before anything is allocated.
  EXPECT_EQ(create(nullptr, {}), nullptr);
  EXPECT_EQ(heap.Allocations(), 0);

  // Eight bytes cannot hold a point, so creation fails, and the field must not be handed out
  // either.
  uint8_t too_small[8];
  EXPECT_EQ(create(&generator, too_small), nullptr);
  EXPECT_FALSE(field || generator);

  Owned<FiniteField> twist_field;
  Owned<PFXECPoint> twist_generator;
  EXPECT_EQ(ZovaFq3CurveCreate(kFqBits, params.a12.data(), params.b12.data(), params.g2x.data(),
                               params.g2y.data(), params.coeffs.data(), kFq3Degree, params.order_g2.data(),
                               kFq3Words, params.q12_field, &twist_field, &twist_generator, {}, too_small),
            nullptr);
  EXPECT_FALSE(twist_field || twist_generator);
  // Shows that the failures came after some allocation, without which the check for live blocks
  // would prove nothing.
  EXPECT_GT(heap.Allocations(), 0);
  EXPECT_EQ(heap.LiveBlocks(), 0);
}

Words ValueOf(const Owned<BigNum>& number) {
  return {number->value, number->value + number->size};
}

TEST(GroupsigBigNumFactory, ReadsOctetsOrWholeWords) {
  const Word words[] = {0x04030201, 5};
  // On a little-endian machine the first five octets are 01 02 03 04 05. Read with the highest
  // first they make 0x0102030405, which is the words 0x02030405 and 1.
  EXPECT_EQ(ValueOf(ZovaBigNumCreate(words, 5, true)), (Words{0x02030405, 1}));
  EXPECT_EQ(ValueOf(ZovaBigNumCreate(words, 8, false)), (Words{0x04030201, 5}));
  // Without the octet flag, five bytes are refused because they are not whole words. With no data,
  // the same size is just rounded up to room for two words.
  EXPECT_EQ(ZovaBigNumCreate(words, 5, false), nullptr);
  EXPECT_EQ(ZovaBigNumCreate(nullptr, 5, false)->room, 2);
}

// A RandomCallback that draws 0, 1, 2 and so on.
int32_t Count(Word* words, uint32_t bits, void* counter) {
  WordsFill(0, words, WordsForBits(bits));
  words[0] = (*static_cast<Word*>(counter))++;
  return 0;
}

TEST(GroupsigRandomSearch, DrawsAHundredTimesForAValueThatReachesTheBound) {
  constexpr Word kModulus = 101;
  const Owned<PrimeField> field = ZovaFqFieldCreate(&kModulus, 7);
  const Owned<PFElement> element = ZovaFqElementCreate(nullptr, 0, field);
  const Owned<BigNum> modulus = ZovaBigNumCreate(&kModulus, sizeof(Word), false);
  const Owned<BigNum> number = ZovaBigNumCreate(nullptr, kFqOctets, false);

  const struct {
    Word bound;
    ZovaStatus status;
    Word value;
  } kCases[] = {{0, ZOVA_OK, 0}, {99, ZOVA_OK, 99}, {100, ZOVA_E_TRIES_EXHAUSTED, 99}};
  // The counter starts at 101, so the draws reduced modulo 101 are 0, 1, 2 and so on. The
  // hundredth is 200, or 99, which just meets a bound of 99. A bound of 100 would take one draw
  // more, so the search gives up and leaves 99 behind.
  for (const auto& c : kCases) {
    Word counter = kModulus;
    EXPECT_EQ(ZovaRandomFqElement(element, &c.bound, 1, field, Count, &counter), c.status);
    EXPECT_EQ(*element->value, c.value);

    counter = kModulus;
    const Owned<BigNum> bound = ZovaBigNumCreate(&c.bound, sizeof(Word), false);
    EXPECT_EQ(ZovaRandomBigNum(number, modulus, bound, Count, &counter), c.status);
    EXPECT_EQ(ValueOf(number), Words{c.value});
  }

  const auto failing = [](Word*, uint32_t, void*) { return 1; };
  EXPECT_EQ(ZovaRandomBigNum(number, modulus, modulus, failing, nullptr), ZOVA_E_FAILED);
  // Count would dereference the null counter, so this call must return before the first draw. The
  // same goes for the call that runs out of memory below.
  EXPECT_EQ(ZovaRandomBigNum(number, modulus, nullptr, Count, nullptr), ZOVA_E_NULL_ARGUMENT);
  EXPECT_EQ(ZovaRandomFqElement(element, nullptr, 0, field, nullptr, nullptr), ZOVA_E_NULL_ARGUMENT);
  const WatchedHeap heap(0);
  EXPECT_EQ(ZovaRandomFqElement(element, nullptr, 0, field, Count, nullptr), ZOVA_E_NO_MEMORY);
}

}  // namespace
}  // namespace qiv::test
