#include "applet/framing.h"

#include <gtest/gtest.h>

#include <numeric>

#include "applet/window_reply.h"
#include "support/hex.h"

namespace qiv::test {
namespace {

TEST(Framing, JudgesAReplyByItsTrailer) {
  using enum ReplyVerdict;
  const struct {
    const char* reply;
    ReplyVerdict verdict;
    int32_t ufz_status;
    const char* data = "";
    uint16_t expected_type = 101;
  } cases[] = {
      {"00010000 0065 0006 00000000 00", TooShort, -2},
      {"00010000 0065 0006 00000000 0000", Ok, 0},
      {"aa 00010000 0065 ffff 00000000 0001", Ok, 0, "aa"},
      {"aabbcc 00010000 0065 0009 00000000 0002", Ok, 0, "aabb"},
      {"aa 00010000 0065 0007 00000000 0002", LengthMismatch, 0},
      {"aa 00010000 0065 0007 00000000 fff3", LengthMismatch, 0},  // 1 when 14 is added in 16 bits
      {"00020000 0064 0006 0000012d 0000", ApiVersionError, 0},
      {"00020000 0064 0006 0000000d 0000", VersionMismatch, -4},
      {"00010000 0064 0006 0000000d 0000", TypeMismatch, -3},
      {"00010000 0064 0006 0000000d 0000", UnexpectedMessage, -5, "", 100},
      {"00010000 0065 0006 0000000d 0009", AppletFailed, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    Bytes reply = FromHex(c.reply);
    const CheckedReply checked = CheckAndFlipTrailer(c.expected_type, reply);
    EXPECT_EQ(checked.verdict, c.verdict);
    EXPECT_EQ(checked.ufz_status, c.ufz_status);
    EXPECT_EQ(ToHex(checked.data), c.data);
  }
}

TEST(Framing, LeavesTheTrailerInHostOrderAsFarAsItWasRead) {
  Bytes accepted = FromHex("aabb 00010000 0065 0008 00000000 0002");
  CheckAndFlipTrailer(101, accepted);
  EXPECT_EQ(accepted, FromHex("aabb 00000100 6500 0800 00000000 0200"));

  Bytes rejected = FromHex("aabb 00010000 0064 0008 0000000d 0002");
  CheckAndFlipTrailer(101, rejected);
  EXPECT_EQ(rejected, FromHex("aabb 00000100 6400 0800 0d000000 0002"));
}

TEST(Framing, DataThatDoesNotFitIsOnlyMeasured) {
  Bytes buffer = FromHex("eeee");
  uint32_t size = 2;
  ReplyDestination{buffer.data(), &size}.Take(FromHex("010203"));
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(ToHex(buffer), "eeee");

  size = 2;
  ReplyDestination{buffer.data(), &size}.Take(FromHex("0102"));
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(ToHex(buffer), "0102");
}

TEST(Framing, PresetsATrailerAroundItsStatus) {
  Bytes area(16, 0xEE);
  Framing(QIV_COMMSMODE_DIRECT).PresetTrailer(area);
  EXPECT_EQ(area, Bytes(16, 0xEE));
  Framing(0).PresetTrailer(area);
  EXPECT_EQ(area, FromHex("eeee 00010000 0065 0008 eeeeeeee 0002"));
}

TEST(WindowReply, FindsEachFieldAtItsOffset) {
  Bytes reply(kPlainReplySize);
  std::iota(reply.begin(), reply.end(), uint8_t{0});
  const WindowReply window = ParseWindowReply(reply);

  EXPECT_EQ(window.sub_command, 0);
  EXPECT_EQ(window.window_type, 1);
  EXPECT_EQ(window.handle, 0x02030405u);
  EXPECT_EQ(window.key.data(), &reply[6]);
  EXPECT_EQ(window.key.size(), 16u);
  EXPECT_EQ(ToHex(window.iv), "161718191a1b1c1d1e1f202122232425");
  EXPECT_EQ(window.image_size, 0x26272829u);
  const auto [x, y, width, height] = window.buttons[9];
  EXPECT_EQ(std::tuple(x, y, width, height), std::tuple(0x7273, 0x7475, 0x7677, 0x7879));
  EXPECT_EQ(ToHex(window.button_ids), "dadbdcdddedfe0e1e2e3");
}

TEST(WindowReply, ACutBufferHasNoKeyAndNoImage) {
  Bytes reply(21, 0xEE);
  const WindowReply window = ParseWindowReply(reply);
  EXPECT_TRUE(window.key.empty());
  EXPECT_EQ(window.image_size, 0u);
}

}  // namespace
}  // namespace qiv::test
