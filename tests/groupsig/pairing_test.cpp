// The pairing's values, and that it is bilinear, are in vectors_test.cpp.

#include "helpers.h"
#include "support/context_buffer.h"

namespace qiv::test {
namespace {

using GroupsigPairing = SchemeTest;

TEST_F(GroupsigPairing, IsOneAtInfinityAndOtherwiseARootOfUnity) {
  Words one(kGtWords);
  one[0] = 1;
  // Infinity on either side must give the one of the target field, whose lowest word is 1 and
  // whose other words are 0.
  EXPECT_EQ(ValueOf(Pair(ZovaFqPointCreate(params.g1_curve), params.g2), params.gt_field), one);
  EXPECT_EQ(ValueOf(Pair(params.g1, ZovaFq3PointCreate(params.g2_curve)), params.gt_field), one);

  const Owned<PFXQElement> value = Pair(params.g1, params.g2);
  EXPECT_NE(ValueOf(value, params.gt_field), one);
  // The exponent is the prime order of the groups. A value that is not one but becomes one here
  // has exactly that order. Base and result are the same object.
  PFXQElementExp(value, params.p12.data(), kFqWords, value, params.gt_field);
  EXPECT_EQ(ValueOf(value, params.gt_field), one);
}

TEST_F(GroupsigPairing, NeedsAnOrderOfEmbeddingDegreeSix) {
  const ContextBuffer<PairingContext> pairing(PairingContextSize, params.g1_curve.get(),
                                              params.g2_curve.get());
  ASSERT_EQ(PairingInit(pairing, params.g1_curve, params.g2_curve, params.gt_field), CRYPTO_OK);
  const QuadFieldExt* field = nullptr;
  // Outputs that are not wanted may be null.
  PairingGet(pairing, nullptr, nullptr, &field);
  EXPECT_EQ(field, params.gt_field.get());

  // Order 11 can't have embedding degree six for any field, since 6 does not divide 11 - 1 = 10.
  // An order of 0 divides nothing but 0.
  for (const Word order : {0, 11}) {
    ECPFieldSet(nullptr, nullptr, nullptr, nullptr, &order, 1, 0, params.g1_curve);
    EXPECT_EQ(PairingInit(pairing, params.g1_curve, params.g2_curve, params.gt_field), CRYPTO_E_BAD_ARGUMENT);
    // The buffer was set up successfully above, so this shows that a refused call does not leave
    // the earlier exponent's length behind.
    EXPECT_EQ(pairing->final_exponent_length, 0);
  }
}

}  // namespace
}  // namespace qiv::test
