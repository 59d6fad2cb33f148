/*
 * Checks how big-endian octet strings turn into word arrays, least significant word first, and the
 * encodings of field elements and points built on that. Wrong lengths must be refused with the
 * buffers untouched, and points off their curve must be reported. The fixture supplies the curves
 * and fields. The last test decodes one point again and again, with a later allocation failing
 * each time, until a round passes without a failure.
 */
#include "groupsig/octets.h"

#include "helpers.h"
#include "watched_heap.h"

namespace qiv::test {
namespace {

using GroupsigOctets = SchemeTest;

TEST(GroupsigWords, ConvertAndMeasure) {
  Words words(2);
  // The last four octets fill words[0], and the leading 01 lands alone in words[1], which makes
  // the value 32 + 1 = 33 bits long.
  ZovaOctetsToWords(FromHex("0102030405").data(), 5, words.data());
  EXPECT_EQ(words, (Words{0x02030405, 1}));
  EXPECT_EQ(ZovaBitLength(words.data(), 2), 33);
  EXPECT_EQ(ZovaBitLength(Words{0, 0}.data(), 2), 0);
  EXPECT_EQ(ZovaTestBit(words.data(), 32, 33), 1);
  // The last argument is the length in bits. Bit 32 is set, as the line above shows, but it reads
  // as 0 once the length is given as 32.
  for (const int outside : {-1, 32, 300}) EXPECT_EQ(ZovaTestBit(words.data(), outside, 32), 0);

  Bytes octets(6);
  // Six octets for a five-octet value get a leading zero. The refused call with three comes before
  // the comparison, so it also shows that a refusal writes nothing.
  EXPECT_EQ(ZovaWordsToOctets(words.data(), octets.data(), 6), CRYPTO_OK);
  EXPECT_EQ(ZovaWordsToOctets(words.data(), octets.data(), 3), CRYPTO_E_BAD_SIZE);
  EXPECT_EQ(ToHex(octets), "000102030405");
}

TEST_F(GroupsigOctets, ElementsAreReducedOrRefusedAndKeepToTheirLengths) {
  Bytes octets(kGtOctets);
  // The modulus itself is the smallest value that is not reduced. As the first coefficient of a
  // target field element it is refused.
  ZovaWordsToOctets(params.q12.data(), octets.data(), kFqOctets);
  const Owned<PFXQElement> gt = NewGtElement();
  EXPECT_EQ(ZovaGtElementFromOctets(octets.data(), kGtOctets, gt, params.gt_field), CRYPTO_E_BAD_ARGUMENT);

  // Now the octets hold q + 1, which the reader for a single element reduces to 1 instead of
  // refusing.
  ++octets[kFqOctets - 1];
  const Owned<PFElement> e = ZovaFqElementCreate(nullptr, 0, params.q12_field);
  EXPECT_EQ(ZovaFqElementFromOctets(octets.data(), kFqOctets, e, params.q12_field), CRYPTO_OK);
  EXPECT_EQ(ValueOf(e, params.q12_field), (Words{1, 0, 0, 0, 0, 0, 0, 0}));

  // The lengths below miss the proper 32, 96, 192 and 64 octets. The writers among these calls
  // share this buffer, so the final comparison shows that none of them wrote before refusing.
  const Bytes before = octets;
  const Owned<PFXElement> cubic = ZovaFq3ElementCreate(params.q12_cubed_field, nullptr, 0);
  EXPECT_EQ(ZovaFqElementFromOctets(octets.data(), 33, e, params.q12_field), CRYPTO_E_BAD_SIZE);
  EXPECT_EQ(ZovaFq3ElementToOctets(cubic, octets.data(), 97, params.q12_cubed_field), CRYPTO_E_BAD_SIZE);
  EXPECT_EQ(ZovaGtElementToOctets(gt, octets.data(), 191, params.gt_field), CRYPTO_E_BAD_SIZE);
  EXPECT_EQ(ZovaGtElementFromOctets(octets.data(), 191, gt, params.gt_field), CRYPTO_E_BAD_SIZE);
  EXPECT_EQ(ZovaFqPointToOctets(params.g1, octets.data(), 8, params.g1_curve), CRYPTO_E_BAD_SIZE);
  EXPECT_EQ(octets, before);
}

TEST_F(GroupsigOctets, InfinityIsAllZeros) {
  // A point just created is already at infinity and would hide a decoder that does nothing, so
  // this one starts as a random point.
  const Owned<PFECPoint> p = RandomPoint(params.g1_curve);
  EXPECT_EQ(ZovaFqPointFromOctets(Bytes(kFqPointOctets).data(), kFqPointOctets, p, params.g1_curve),
            CRYPTO_OK);
  EXPECT_TRUE(p->IsInfinity());
  EXPECT_EQ(FromHex(Text(p, params.g1_curve)), Bytes(kFqPointOctets));
  EXPECT_EQ(FromHex(Text(ZovaFq3PointCreate(params.g2_curve))), Bytes(kFq3PointOctets));
}

TEST_F(GroupsigOctets, PointsOffTheirCurveAreRefused) {
  Bytes octets = FromHex(Text(params.g1, params.g1_curve));
  octets.back() ^= 1;
  const Owned<PFECPoint> p = ZovaFqPointCreate(params.g1_curve);
  EXPECT_EQ(ZovaFqPointFromOctets(octets.data(), kFqPointOctets, p, params.g1_curve), CRYPTO_E_INVALID_POINT);
  // The coordinates are stored although the status refuses them, so a caller has to look at the
  // status before using the point.
  EXPECT_EQ(Text(p, params.g1_curve), ToHex(octets));

  *params.g2->Y() ^= 1;
  // Encoding a twist point fails too when the point is off its curve, here because a word of the
  // generator's Y was altered in place.
  EXPECT_EQ(ZovaFq3PointToOctets(params.g2, Bytes(kFq3PointOctets).data(), kFq3PointOctets, params.g2_curve),
            CRYPTO_E_FAILED);
}

TEST_F(GroupsigOctets, DecodingAPointSurvivesEachFailedAllocation) {
  const Bytes octets = FromHex(Text(params.g1, params.g1_curve));
  // Round n lets n allocations succeed and fails the next. If decoding makes two, rounds 0 and 1
  // report a lack of memory, and round 2 succeeds and ends the loop.
  for (int failing = 0;; ++failing) {
    const WatchedHeap heap(failing);
    const CryptoStatus status =
        ZovaFqPointFromOctets(octets.data(), kFqPointOctets, params.g1, params.g1_curve);
    EXPECT_EQ(heap.LiveBlocks(), 0);
    EXPECT_EQ(status, heap.Allocations() > failing ? CRYPTO_E_NO_MEMORY : CRYPTO_OK);
    if (heap.Allocations() <= failing) break;
  }
}

}  // namespace
}  // namespace qiv::test
