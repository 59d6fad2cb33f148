/*
 * Feeds hand-built bytes to ParseFrame and checks the fields that it fills in, or the status with
 * which it refuses them. The hex constants are whole parts: a type byte, a four-byte big-endian
 * length and the value. FrameOf joins them behind a header whose length is right, so faults in the
 * header itself are written out in full. No window, session or key is needed.
 */
#include "core/frame.h"

#include <gtest/gtest.h>

#include <string>

#include "support/hex.h"

namespace qiv::test {
namespace {

const std::string kPixels = "01 00000008 aabbccdd 11223344";
const std::string kSize = "08 00000008 00000002 00000001";
const std::string kIv = "09 00000010 000102030405060708090a0b0c0d0e0f";
// Four words, then 10 bytes of attributes, 26 bytes in all. The height needs more than 16 bits,
// and the ee bytes are those that the parser must not pass on.
const std::string kElement = "00000001 00000002 00000003 00010004 a1a2a3 eeeeee b1b2 eeee";

Bytes FrameOf(const std::string& payload_hex) {
  const Bytes payload = FromHex(payload_hex);
  // The length stays zero until the payload is measured. The last two header bytes are ffff, and
  // frames that carry them must still be read.
  Bytes frame = FromHex("01 02 00000000 ffff");
  StoreBigEndian(&frame[2], static_cast<uint32_t>(payload.size()));
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

TEST(FrameParser, ReadsEveryPartAndKeepsTheLastElementTable) {
  // A table is one byte, a four-byte count and 26 bytes for each element: 5 + 52 = 57, or 39 in
  // hex, for two, and 31, or 1f, for one. The later table replaces the earlier one instead of
  // adding to it.
  Bytes buffer = FrameOf(kIv + "07 00000039 00 00000002" + kElement + kElement + kSize + kPixels +
                         "07 0000001f 00 00000001" + kElement);
  buffer.push_back(0x05);  // beyond the payload, so not a part

  Frame frame;
  ASSERT_EQ(ParseFrame(buffer, frame), QIV_S_SUCCESS);
  EXPECT_EQ(ToHex(frame.pixels), "aabbccdd11223344");
  EXPECT_EQ(ToHex(frame.iv), "000102030405060708090a0b0c0d0e0f");
  EXPECT_EQ(std::pair(frame.width, frame.height), std::pair(2, 1));
  ASSERT_EQ(frame.elements.size(), 1u);
  const auto& [x, y, width, height, attributes] = frame.elements[0];
  EXPECT_EQ(std::tuple(x, y, width, height), std::tuple(1u, 2u, 3u, 0x10004u));
  // The ee bytes come out as zeros, while the bytes around them keep their places.
  EXPECT_EQ(ToHex(attributes), "a1a2a3000000b1b20000");
}

TEST(FrameParser, RefusesWhatIsMalformed) {
  // Some numbers are chosen to pass a check done in 32 bits: fffffff8 plus the 8 header bytes
  // wraps to 0, 80000001 elements of 26 bytes wrap to 26, the size of the one element present, and
  // 40000000 by 2 pixels of 4 bytes wrap to 0. An absent pixel part and an empty one are refused
  // with different statuses.
  const struct {
    const char* what;
    Bytes buffer;
    QivResultType status;
  } cases[] = {
      {"version", FromHex("02"), QIV_E_INVALID_MSGUNIT_HEADER},
      {"message type", FromHex("01 03 00000000 0000"), QIV_E_INVALID_MSGUNIT_HEADER},
      {"one byte", FromHex("01"), QIV_E_INSUFFICIENT_BUFFER_SIZE},
      {"short header", FromHex("01 02 00000000 00"), QIV_E_INSUFFICIENT_BUFFER_SIZE},
      {"short payload", FromHex("01 02 00000002 0000 01"), QIV_E_INSUFFICIENT_BUFFER_SIZE},
      {"length that wraps with the header", FromHex("01 02 fffffff8 0000"), QIV_E_INSUFFICIENT_BUFFER_SIZE},
      {"unknown part", FrameOf(kPixels + "05 00000000"), QIV_E_INVALID_TLV_TYPE},
      {"cut part header", FrameOf(kPixels + "08 000000"), QIV_E_INVALID_TLV_LENGTH},
      {"value beyond the payload", FrameOf("01 00000009 aabbccdd 11223344"), QIV_E_INVALID_TLV_LENGTH},
      {"short size", FrameOf("08 00000007 0000012c 000000" + kPixels), QIV_E_INVALID_TLV_LENGTH},
      {"short vector", FrameOf("09 00000001 00" + kPixels + kSize), QIV_E_INVALID_TLV_LENGTH},
      {"no element count", FrameOf("07 00000001 00" + kPixels), QIV_E_INVALID_TLV_LENGTH},
      {"too few elements", FrameOf("07 0000001f 00 00000002" + kElement + kIv + kSize),
       QIV_E_INVALID_TLV_LENGTH},
      {"count whose size wraps", FrameOf("07 0000001f 00 80000001" + kElement), QIV_E_INVALID_TLV_LENGTH},
      {"empty payload", FrameOf(""), QIV_E_FRAME_TLV_NOT_FOUND},
      {"no pixels", FrameOf(kSize + kIv), QIV_E_FRAME_TLV_NOT_FOUND},
      {"empty pixels", FrameOf("01 00000000" + kSize + kIv), QIV_E_EXPECTED_TLVS},
      {"no vector", FrameOf(kPixels + kSize), QIV_E_EXPECTED_TLVS},
      {"no size", FrameOf(kPixels + kIv), QIV_E_EXPECTED_TLVS},
      {"negative height", FrameOf(kPixels + kIv + "08 00000008 00000001 80000000"), QIV_E_EXPECTED_TLVS},
      {"pixels for less than the size", FrameOf("01 00000007 aabbccdd 112233" + kSize + kIv),
       QIV_E_CANNOT_DISPLAY_IMAGE},
      {"size whose pixel count wraps in 32 bits", FrameOf(kPixels + kIv + "08 00000008 40000000 00000002"),
       QIV_E_CANNOT_DISPLAY_IMAGE},
  };
  for (const auto& [what, buffer, status] : cases) {
    // A new one for each case, so that nothing parsed earlier can make up for a part that is
    // absent.
    Frame frame;
    EXPECT_EQ(ParseFrame(buffer, frame), status) << what;
  }
}

}  // namespace
}  // namespace qiv::test
