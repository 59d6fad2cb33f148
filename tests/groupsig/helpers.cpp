/*
 * Supplies the tests with a parameter set, repeatable random values and printable encodings. The
 * fixture loads a file of known answers and builds the parameters from it, and the other helpers
 * draw on those parameters and on one engine with its default seed. Values therefore depend on the
 * order of the draws within a test, but not on the run.
 */
#include "helpers.h"

#include <algorithm>
#include <stdexcept>

#include "groupsig/octets.h"

namespace qiv::test {

// Never grows the blob: a patch that runs past the end throws, with the bytes before that point
// already written.
void Patch(Bytes& blob, size_t offset, ByteView bytes) {
  for (const uint8_t byte : bytes) blob.at(offset++) = byte;
}

// Fills whole words and does not mask the top one: for 7 bits it still writes a full word, so the
// receiver must reduce the value.
int32_t DrawFromEngine(Word* words, uint32_t bits, void* engine) {
  std::generate_n(words, WordsForBits(bits),
                  [&] { return static_cast<Word>((*static_cast<std::mt19937*>(engine))()); });
  return 0;
}

SchemeTest::SchemeTest(const std::string& file) : answers(file) {
  // Throws, since a constructor cannot use the fatal assertions of the test framework.
  if (ZovaParamsCreate(answers.Group().Hex("Params").data(), &params) != ZOVA_OK) {
    throw std::runtime_error("the parameters of " + file + " were refused");
  }
}

Words SchemeTest::RandomWords(int length) {
  Words words(length);
  DrawFromEngine(words.data(), length * kWordBits, &engine);
  return words;
}

Owned<PFECPoint> SchemeTest::RandomPoint(const Owned<ECPField>& curve) {
  Owned<PFECPoint> p = ZovaFqPointCreate(curve);
  PFECPointSetRandom(p, curve, DrawFromEngine, &engine);
  return p;
}

Owned<PFXECPoint> SchemeTest::RandomTwistPoint() {
  Owned<PFXECPoint> p = ZovaFq3PointCreate(params.g2_curve);
  PFXECPointSetRandom(p, params.g2_curve, DrawFromEngine, &engine);
  return p;
}

Owned<PFXQElement> SchemeTest::NewGtElement() const {
  return ZovaGtElementCreate(nullptr, 0, params.gt_field);
}

Owned<PFXQElement> SchemeTest::Pair(Context<const PFECPoint> p, Context<const PFXECPoint> q) const {
  Owned<PFXQElement> value = NewGtElement();
  EXPECT_EQ(PairingCompute(p, q, value, params.pairing), CRYPTO_OK);
  return value;
}

std::string SchemeTest::Text(Context<const PFECPoint> p, const Owned<ECPField>& curve) const {
  // The filler makes any octet that the encoder fails to write show up as a5 in the text instead
  // of passing for a zero.
  Bytes octets(kFqPointOctets, 0xA5);
  EXPECT_EQ(ZovaFqPointToOctets(p, octets.data(), kFqPointOctets, curve), CRYPTO_OK);
  return ToHex(octets);
}

std::string SchemeTest::Text(Context<const PFXECPoint> p) const {
  Bytes octets(kFq3PointOctets, 0xA5);
  EXPECT_EQ(ZovaFq3PointToOctets(p, octets.data(), kFq3PointOctets, params.g2_curve), CRYPTO_OK);
  return ToHex(octets);
}

std::string SchemeTest::Text(Context<const PFXQElement> e) const {
  Bytes octets(kGtOctets, 0xA5);
  EXPECT_EQ(ZovaGtElementToOctets(e, octets.data(), kGtOctets, params.gt_field), CRYPTO_OK);
  return ToHex(octets);
}

}  // namespace qiv::test
