// The library against the issuer, signer and pairing of data/generate.gp. Nothing here depends on which
// curves that was given.

#include "groupsig/hashing.h"
#include "groupsig/octets.h"
#include "helpers.h"

namespace qiv::test {
namespace {

// Runs each test once for every answer file, whose name is the test's parameter and goes on to
// SchemeTest, which loads it.
class AnswerFile : public testing::WithParamInterface<const char*>, public SchemeTest {
 protected:
  AnswerFile() : SchemeTest(GetParam()) {}

  // Builds a point from x and then y, three coefficients each. It goes around the library's own
  // decoding and does not look at the status of setting the point, so the octets must be sound.
  Owned<PFXECPoint> TwistPoint(const Bytes& octets) const {
    ByteReader reader(octets);
    const auto coordinate = [&] {
      Fq3Words words;
      ReadValues(reader, words);
      return ZovaFq3ElementCreate(params.q12_cubed_field, words.data(), kFq3Words);
    };
    // The two reads are separate statements because both advance the same reader, and the order in
    // which function arguments are evaluated is not fixed.
    const Owned<PFXElement> x = coordinate();
    const Owned<PFXElement> y = coordinate();
    Owned<PFXECPoint> p = ZovaFq3PointCreate(params.g2_curve);
    PFXECPointSet(x, y, p, params.g2_curve);
    return p;
  }
};

TEST_P(AnswerFile, CurvesAreValid) {
  // The results start out as an error, so a validation that never writes its answer fails the
  // test.
  EcResult g1 = EC_BAD_ORDER;
  EcResult g2 = EC_BAD_ORDER;
  EcResult g3 = EC_BAD_ORDER;
  ECPFieldValidate(params.g1_curve, &g1);
  ECFFieldValidate(params.g2_curve, &g2);
  ECPFieldValidate(params.g3_curve, &g3);
  EXPECT_EQ(g1, EC_VALID);
  EXPECT_EQ(g2, EC_VALID);
  EXPECT_EQ(g3, EC_VALID);
}

TEST_P(AnswerFile, Pairing) {
  for (const VectorRecord& record : answers.Section("Pairing")) {
    SCOPED_TRACE(record.origin);
    const Owned<PFECPoint> p = ZovaFqPointCreate(params.g1_curve);
    ASSERT_EQ(ZovaFqPointFromOctets(record.Hex("P").data(), kFqPointOctets, p, params.g1_curve), CRYPTO_OK);
    EXPECT_EQ(Text(Pair(p, TwistPoint(record.Hex("Q")))), record.Text("E"));
  }
}

TEST_P(AnswerFile, PairingIsBilinearOnRandomPoints) {
  const Owned<PFECPoint> p = RandomPoint(params.g1_curve);
  const Owned<PFXECPoint> q = RandomTwistPoint();
  const Words a = RandomWords(kFqWords);
  const Words b = RandomWords(kFqWords);
  const Owned<PFXQElement> expected = Pair(p, q);
  // The text is kept because the two exponentiations below overwrite the element.
  const std::string before = Text(expected);
  PFXQElementExp(expected, a.data(), kFqWords, expected, params.gt_field);
  PFXQElementExp(expected, b.data(), kFqWords, expected, params.gt_field);

  // Multiplying p by a and q by b must give the same as raising the first pairing to a and then to
  // b. The points are overwritten, so the first pairing has to be computed before this.
  PFECPointMul(p, a.data(), kFqWords, p, params.g1_curve);
  PFXECPointMul(q, b.data(), kFqWords, q, params.g2_curve);
  EXPECT_EQ(Text(Pair(p, q)), Text(expected));
  // A pairing that is one everywhere would satisfy the equation above, but the exponents could not
  // change it, and this would fail.
  EXPECT_NE(Text(expected), before);
}

TEST_P(AnswerFile, HashToPoint) {
  for (const VectorRecord& record : answers.Section("HashToPoint")) {
    SCOPED_TRACE(record.origin);
    const Bytes message = record.Hex("Msg");
    const Owned<PFECPoint> p = ZovaFqPointCreate(params.g3_curve);
    EXPECT_EQ(ZovaHashToFqPoint(message.data(), Length(message), p, params.g3_curve), ZOVA_OK);
    EXPECT_EQ(Text(p, params.g3_curve), record.Text("Point"));
  }
}

TEST_P(AnswerFile, PrecomputationBlob) {
  VerifyCase c = answers.Case(answers.Section("Verify").front());
  c.precompute = true;
  // The buffer is filled with a pattern first, so any byte the verifier's creation does not write
  // shows up in the comparison.
  c.precomp.assign(kZovaVerifierPrecompSize, 0xA5);
  OwnedVerifier verifier;
  ASSERT_EQ(c.Create(verifier), ZOVA_OK);
  EXPECT_EQ(ToHex(c.precomp), answers.Group().Text("Precomp"));
}

TEST_P(AnswerFile, VerifyWithComputedPairings) {
  for (const VectorRecord& record : answers.Section("Verify")) {
    VerifyCase c = answers.Case(record);
    // With the computation asked for and no buffer for its result, the verifier has to work from
    // pairings it computes itself.
    c.precompute = true;
    c.precomp.clear();
    EXPECT_EQ(c.Run(), record.Number("Status")) << record.Text("Name");
  }
}

TEST_P(AnswerFile, VerifyWithThePrecomputationBlob) {
  for (const VectorRecord& record : answers.Section("Verify")) {
    // The case is used as it stands, with the pairing values taken from the file. The statuses
    // must be the same as with computed ones.
    EXPECT_EQ(answers.Case(record).Run(), record.Number("Status")) << record.Text("Name");
  }
}

INSTANTIATE_TEST_SUITE_P(GroupsigVectors, AnswerFile, testing::Values(kFullSizeAnswers));
// The same tests on small curves, under a prefix of their own so that either group can be run
// alone.
INSTANTIATE_TEST_SUITE_P(GroupsigSmallCurves, AnswerFile, testing::Values(kSmallCurveAnswers));

}  // namespace
}  // namespace qiv::test
