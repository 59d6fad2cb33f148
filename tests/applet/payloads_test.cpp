/*
 * Pins down the bytes of the requests, written as hex, with and without a frame. Encode takes the
 * payload's size from its shape, lets Framing size the request and write the frame, and then has
 * the payload fill the part left for it. A size that disagrees with what is written shows up as a
 * failed writer or as stray bytes in the hex.
 */
#include "applet/payloads.h"

#include <gtest/gtest.h>

#include <string>

#include "samples.h"
#include "support/hex.h"

namespace qiv::test {
namespace {

constexpr Framing kFramed(0);
constexpr Framing kDirect(QIV_COMMSMODE_DIRECT);

std::string Encode(Framing framing, const auto& payload, size_t reply_size = 0) {
  Bytes request(framing.RequestSize(payload.Shape().payload_size));
  ByteWriter writer(framing.FrameRequest(payload.Shape(), framing.ReceiveCapacity(reply_size), request));
  payload.Write(writer);
  EXPECT_TRUE(writer.Ok());
  return ToHex(request);
}

// The header lacks its version and type, which never change.
void ExpectRequest(const auto& payload, size_t reply_size, const std::string& header,
                   const std::string& bytes) {
  // The payload stands between 18 bytes of header and a closing 00. The header's length field
  // leaves out its first 8 bytes, so it is the payload's size plus 11.
  EXPECT_EQ(Encode(kFramed, payload, reply_size), ToHex(FromHex("00010000 0064" + header + bytes + "00")));
  EXPECT_EQ(Encode(kDirect, payload, reply_size), ToHex(FromHex(bytes)));
}

std::string Zeros(size_t count) {
  return std::string(2 * count, '0');
}

TEST(Payloads, StandardWindow) {
  const StandardImage image;
  // The payload's 56 bytes give 0038, and 0043 with the 11 added. The reply of 308 and its trailer
  // of 14 give 0142, which is 322.
  ExpectRequest(StdWindowPayload{image.params}, 308, "0043 00000000 00c8 0142 0038",
                "01 01 01020304 80000005 012c 0190 06 0050 003c 03 02 07"
                "004080ff 00111213 00212223 00313233 00414243 54f1f2f3 0002 0001 a1a2a3 b1b2b3");
}

const std::string kExtendedStyle =
    "0c0d 0a0b 00010203 00111213 00212223 00f1f2f3 00000006 0050 003c 00414243 00515253 00000003";

TEST(Payloads, ExtendedWindowWithoutFlagsOrParts) {
  // An extended window sends 0000 as its data length although 92 bytes follow; 0067, which is 103,
  // still counts them.
  ExpectRequest(ExtendedWindowPayload{QIV_IMAGE_CUSTOM, 0, kExtendedImage, 88, 0x01020304, 0}, 308,
                "0067 00000000 00c8 0142 0000",
                "01 00 04 01020304 80000005 012c 0190" + kExtendedStyle + Zeros(37));
}

TEST(Payloads, ExtendedWindowWithEveryPart) {
  const Bytes data = FromHex("d1d2d3d4d5d6");
  const QivDataBlock blocks[] = {{1, &data[0]}, {2, &data[1]}, {0, nullptr}, {3, &data[3]}};
  QivCreateImageParametersEx params = kExtendedImage;
  params.DistinctButtonColors = kButtonColors;
  params.ButtonPositions = kButtonPositions;
  params.ExtraBlock1 = &blocks[0];
  // The pair is this block and the one after it in the array. That second one is empty, so its
  // null pointer is acceptable and only a length of 0 is sent.
  params.ExtraBlockPair = &blocks[1];
  params.ExtraBlock3 = &blocks[3];
  // Positions go out little-endian, unlike the sizes: 0a004600 is x 10, y 70.
  const std::string rest =
      kExtendedStyle +
      "00c00000 00c10000 00c20000 00c30000 00c40000 00c50000 00c60000 00c70000 00c80000 00c90a0b"
      "0a004600 6e004600 d2004600 0a008c00 6e008c00 d2008c00 0a00d200 6e00d200 d200d200 6e001801"
      "00000001 d1 00000002 d2d3 00000000 00000003 d4d5d6" +
      Zeros(69);

  // Only the low byte of the flags is sent, 0c of 0x10C. Element 3 takes a button's size, 0050 by
  // 003c.
  ExpectRequest(ExtendedWindowPayload{QIV_IMAGE_PINPAD, 0x10C, params, 216, 7, 3}, 308,
                "00ed 00000003 00ca 0142 0000", "06 0c 01 00000007 80000005 0050 003c" + rest);
  // The strip; and flags of which none is in the byte that is sent.
  ExpectRequest(ExtendedWindowPayload{QIV_IMAGE_PINPAD, 0x100, params, 216, 7, 11}, 228,
                "00ed 0000000b 00c8 00f2 0000", "06 00 01 00000007 80000005 012c 003e" + rest);
}

TEST(Payloads, ChunkInputAndCancel) {
  // A click holds y in its high half, but x is sent first: 20 << 16 | 10 becomes 000a 0014.
  const uint32_t clicks[] = {20 << 16 | 10, 5 << 16 | 300};
  const uint8_t buttons[] = {1, 5, 9};
  ExpectRequest(ChunkPayload{0x0A0B0C0D, 8704}, 8704, "0014 00000000 00c8 220e 0009", "03 0a0b0c0d 00002200");
  ExpectRequest(ClicksPayload{7, clicks}, 2, "0015 00000000 00c9 0010 000a", "07 02 000a 0014 012c 0005");
  ExpectRequest(ByteInputPayload{4, buttons}, 0, "0010 00000000 00c9 000e 0005", "04 03 01 05 09");
  ExpectRequest(CancelPayload{}, 0, "000c 00000000 00c9 000e 0001", "05");
}

}  // namespace
}  // namespace qiv::test
