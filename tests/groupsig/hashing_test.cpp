// The values of the challenges and of hashed points are in vectors_test.cpp.

#include "groupsig/hashing.h"

#include "helpers.h"

namespace qiv::test {
namespace {

using GroupsigHashing = SchemeTest;

// Of the 344 bits, the first is the sign, the next 336 are the number and the last 7 are dropped.
// The final 0xFF thus leaves 1 in the lowest word, and the second bit of 0xC0 lands on bit 335,
// which is 0x8000 in word 10. The count goes in as the room, 12, and comes out as the 11 words
// used, with the spare word zeroed.
TEST(GroupsigHashToElement, SplitsOffTheFirstBit) {
  Bytes hash(43);
  hash.front() = 0xC0;
  hash.back() = 0xFF;
  Words words(12, 9);
  int sign = 0;
  int count = 12;
  EXPECT_EQ(ZovaHashToFqElement(hash.data(), 43, &sign, words.data(), &count), CRYPTO_OK);
  EXPECT_EQ(sign, 1);
  EXPECT_EQ(count, 11);
  EXPECT_EQ(words, (Words{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x8000, 0}));

  EXPECT_EQ(ZovaHashToFqElement(hash.data(), 42, &sign, words.data(), &count), CRYPTO_E_BAD_SIZE);
  // 336 bits need 11 words, so room for 10 is refused.
  count = 10;
  EXPECT_EQ(ZovaHashToFqElement(hash.data(), 43, &sign, words.data(), &count), CRYPTO_E_BAD_SIZE);
}

TEST_F(GroupsigHashing, AHashedPointLiesInTheSubgroupOfACurveWithACofactor) {
  const uint8_t message = 'm';
  const Owned<PFECPoint> p = ZovaFqPointCreate(params.g1_curve);
  // Starts as a failure, so that EC_VALID can only come from the check.
  EcResult result = EC_BAD_ORDER;
  EXPECT_EQ(ZovaHashToFqPoint(&message, 1, p, params.g1_curve), ZOVA_OK);
  PFECPointCheck(p, &result, params.g1_curve);
  EXPECT_EQ(result, EC_VALID);
  // A null message is refused even when its length is zero.
  EXPECT_EQ(ZovaHashToFqPoint(nullptr, 0, p, params.g1_curve), ZOVA_E_NULL_ARGUMENT);
}

TEST(GroupsigHashToPoint, GivesUpOnACurveWithoutPointsAndRefusesOneOfAnotherSize) {
  // y^2 = x^3 + 2x + 2 has no finite point over GF(3).
  const FqWords two = {2};
  const FqWords three = {3};
  // Only the declared size differs between the cases, so the refusal at 224 bits comes from that
  // size and not from the curve's values.
  for (const auto& [bits, status] : {std::pair(256, ZOVA_E_TRIES_EXHAUSTED), {224, ZOVA_E_BAD_PARAMETER}}) {
    Owned<PrimeField> field;
    Owned<PFECPoint> p;
    const Owned<ECPField> curve = ZovaFqCurveCreate(bits, two.data(), two.data(), two.data(), two.data(),
                                                    three.data(), three.data(), 1, &field, &p);
    const uint8_t message = 'm';
    EXPECT_EQ(ZovaHashToFqPoint(&message, 1, p, curve), status);
  }
}

TEST_F(GroupsigHashing, AChallengeWritesItsDigestOnlyOnSuccess) {
  ZovaGroupPubKey key{};
  ASSERT_EQ(ZovaGroupPubKeyCreate(answers.Group().Hex("Cert").data(), &params, &key), ZOVA_OK);
  const uint8_t bytes[kZovaNonceSize] = {};
  const Owned<PFXQElement> r4 = NewGtElement();
  const Context<const PFECPoint> g1 = params.g1;
  const Context<const PFECPoint> g3 = params.g3;
  // Repeated generators will do as transcript entries, since only the statuses and the writing of
  // the digest are tested.
  const ZovaSignatureTranscript signature = {g3, g3, g1, g1, g1, g1, g3, r4, bytes};
  const ZovaNrProofTranscript proof = {g3, g3, g3, g3, g3, g3, g3};
  Bytes digest(32);

  EXPECT_EQ(ZovaSignatureChallenge(&params, &key, signature, bytes, 1, digest.data(), 20),
            ZOVA_E_BAD_PARAMETER);
  EXPECT_EQ(ZovaSignatureChallenge(&params, &key, signature, nullptr, 0, digest.data(), 32),
            ZOVA_E_NULL_ARGUMENT);
  EXPECT_EQ(ZovaNrProofChallenge(&params, proof, bytes, 1, digest.data(), 20), ZOVA_E_BAD_PARAMETER);
  EXPECT_EQ(ZovaNrProofChallenge(&params, {g3, g3, g3, g3, nullptr, g3, g3}, bytes, 1, digest.data(), 32),
            ZOVA_E_NULL_ARGUMENT);
  *key.w->Y() ^= 1;
  // One bit of the key's Y has just been flipped, which spoils the key for later signature
  // challenges. The proof challenge below takes no key and still succeeds.
  EXPECT_EQ(ZovaSignatureChallenge(&params, &key, signature, bytes, 1, digest.data(), 32), ZOVA_E_FAILED);
  // Covers all the failures above at once, so the successful call has to stay after it.
  EXPECT_EQ(digest, Bytes(32));

  // An empty message is accepted as long as its pointer is not null.
  EXPECT_EQ(ZovaNrProofChallenge(&params, proof, bytes, 0, digest.data(), 32), ZOVA_OK);
  EXPECT_NE(digest, Bytes(32));
}

}  // namespace
}  // namespace qiv::test
