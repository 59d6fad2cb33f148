// Images from the applet's drawing to their decryption, and input back to the applet's reading of it.

#include <set>

#include "crypto/aes_modes.h"
#include "fixtures.h"
#include "samples.h"
#include "support/context_buffer.h"
#include "util/wipe.h"

namespace qiv::test {
namespace {

using sim::PictureKind;

std::vector<uint32_t> Decrypt(ByteView encrypted, ByteView key, ImageIv counter) {
  const ContextBuffer<AesContext> aes(AesContextSize);
  AesInit(key.data(), 128, aes);
  std::vector<uint32_t> pixels(encrypted.size() / sizeof(uint32_t));
  AesDecryptCtr(encrypted.data(), reinterpret_cast<uint8_t*>(pixels.data()),
                static_cast<int>(encrypted.size()), aes, counter.data(), 128);
  WipeObject(*aes.Get());
  return pixels;
}

uint32_t CentreOf(const ButtonRect& button) {
  return (button.y + button.height / 2u) << 16 | (button.x + button.width / 2u);
}

class Images : public ChannelFixture {
 protected:
  // Fetches the image of the last reply, which must be the applet's last picture.
  sim::Picture FetchAndCompare() {
    m_window = ParseWindowReply(m_reply);
    Bytes encrypted(m_channel.ImageBufferSize(m_window.image_size));
    EXPECT_EQ(m_channel.GetImageFromFw(m_window.handle, m_window.image_size, encrypted), QIV_S_SUCCESS);
    encrypted.resize(m_window.image_size);

    sim::Picture picture = sim::LastPicture();
    EXPECT_TRUE(Decrypt(encrypted, m_window.key, m_window.iv) == picture.pixels);
    EXPECT_EQ(picture.image_id, 0x80000005);
    return picture;
  }

  sim::Picture Show(uint8_t image_type) {
    StandardImage image;
    image.params.QivImageType = image_type;
    const size_t room = image_type == QIV_IMAGE_PINPAD ? kPinpadReplySize : kPlainReplySize;
    uint32_t length = 0;
    EXPECT_EQ(m_channel.SendQivStdWindowRequest(&image.params, {m_reply.data(), room}, &length),
              QIV_S_SUCCESS);
    EXPECT_EQ(length, room);
    return FetchAndCompare();
  }

  sim::Picture ShowExtended(uint32_t type, uint32_t flags, const QivCreateImageParametersEx& params,
                            uint32_t length, uint32_t element) {
    EXPECT_EQ(m_channel.SendQivStdWindowRequestEx(type, flags, &params, length, m_reply, 1, element),
              QIV_S_SUCCESS);
    return FetchAndCompare();
  }

  // Gives the applet's verdict.
  std::string Submit(std::optional<std::span<const uint32_t>> clicks, std::optional<ByteView> buttons = {}) {
    std::array<uint8_t, 16> response{};
    const uint32_t size = response.size();
    EXPECT_EQ(m_channel.SubmitClickInput(1, clicks, buttons, 4, &size, response.data()), QIV_S_SUCCESS);
    return reinterpret_cast<const char*>(response.data());
  }

  SecretArray<kPinpadReplySize> m_reply;
  WindowReply m_window;
};

std::string DigitsOf(const sim::Picture& picture) {
  std::string digits;
  for (const sim::DrawnButton& button : picture.buttons) digits += button.digit;
  return digits;
}

TEST_P(Images, APinPadIsDrawnAsAskedAndReadsItsClicks) {
  const sim::Picture pad = Show(QIV_IMAGE_PINPAD);
  ASSERT_EQ(m_window.image_size, 300u * 400 * 4);
  EXPECT_EQ(pad.session_handle, 0x01020304u);

  const ButtonRect first = m_window.buttons[0];
  EXPECT_EQ(std::pair(+first.width, +first.height), std::pair(80, 60));
  EXPECT_EQ(pad.ColorAt(5, 5), 0x232221u);
  EXPECT_EQ(pad.ColorAt(6, 6), 0xFF8040u);
  EXPECT_EQ(pad.ColorAt(6, 393), 0x131211u);
  EXPECT_EQ(pad.ColorAt(first.x - 1, first.y + 30), 0x434241u);
  EXPECT_EQ(pad.ColorAt(first.x, first.y + 30), 0x333231u);
  EXPECT_GT(std::ranges::count(pad.pixels, 0xFFF1F2F3), 100);  // the digits
  const uint32_t logo[] = {0xFFA1A2A3, 0xFFB1B2B3};
  EXPECT_FALSE(std::ranges::search(pad.pixels, logo).empty());

  std::vector<uint32_t> clicks;
  for (const char digit : {'1', '2', '3', '4'}) {
    clicks.push_back(CentreOf(m_window.buttons.at(DigitsOf(pad).find(digit))));
  }
  EXPECT_EQ(Submit(clicks), sim::kAccepted);
  clicks[1] = 0;
  EXPECT_EQ(Submit(clicks), sim::kRefused);
  EXPECT_EQ(sim::TakeEntries().at(1).text, "1?34");
}

TEST_P(Images, EveryPadHasItsOwnOrderAndKey) {
  std::set<std::string> orders;
  std::set<std::string> keys;
  for (int i = 0; i < 3; ++i) {
    orders.insert(DigitsOf(Show(QIV_IMAGE_PINPAD)));
    keys.insert(ToHex(m_window.key));
  }
  EXPECT_GT(orders.size(), 1u);
  EXPECT_EQ(keys.size(), 3u);
  for (const std::string& order : orders) {
    EXPECT_TRUE(std::ranges::is_permutation(order, std::string("0123456789")));
  }
}

TEST_P(Images, AnOkButtonAndACaptchaReadTheirInput) {
  const POINT centre = Show(QIV_IMAGE_OK).buttons.at(0).Centre();
  EXPECT_EQ(Submit(std::vector<uint32_t>{uint32_t(centre.y << 16 | centre.x)}), sim::kAccepted);
  EXPECT_EQ(Submit(std::vector<uint32_t>{0}), sim::kRefused);
  sim::TakeEntries();

  const std::string text = Show(QIV_IMAGE_CAPTCHA).text;
  ASSERT_EQ(text.size(), 7u);
  for (const uint32_t length : {7, 6}) {
    EXPECT_EQ(m_channel.SubmitCaptchaString(length, std::wstring(text.begin(), text.end()).c_str()),
              QIV_S_SUCCESS);
    EXPECT_EQ(sim::TakeEntries().at(0).accepted, length == 7);
  }
}

TEST_P(Images, AnExtendedImageHasItsDistinctColours) {
  const ButtonRect& last = m_window.buttons[9];
  QivCreateImageParametersEx params = kExtendedImage;
  const sim::Picture plain = ShowExtended(QIV_IMAGE_PINPAD, 0, params, 88, 0);
  EXPECT_EQ(plain.ColorAt(last.x, last.y + 30), 0x434241u);

  params.DistinctButtonColors = kButtonColors;
  const sim::Picture custom = ShowExtended(QIV_IMAGE_CUSTOM, QIV_FLAG_SUBMIT_EX, params, 128, 0);
  EXPECT_EQ(custom.kind, PictureKind::Custom);
  EXPECT_EQ(custom.ColorAt(last.x, last.y + 30), 0x0B0AC9u);
}

TEST_P(Images, IndependentButtonsShareAKeyAndAreSubmittedByTheirIds) {
  const QivDataBlock title{3, reinterpret_cast<const uint8_t*>("Pay")};
  QivCreateImageParametersEx params = kExtendedImage;
  params.DistinctButtonColors = kButtonColors;
  params.ButtonPositions = kButtonPositions;
  params.ExtraBlock1 = &title;
  const auto show = [&](uint32_t element) {
    return ShowExtended(QIV_IMAGE_PINPAD, QIV_FLAG_INDEPENDENT_BUTTONS, params, 180, element);
  };

  std::string digits;
  std::set<std::string> keys;
  std::set<ImageIv> ivs;
  for (uint32_t i = 0; i < QIV_BUTTON_COUNT; ++i) {
    const sim::Picture button = show(kFirstButtonElement + i);
    ASSERT_EQ(button.pixels.size(), 80u * 60);
    EXPECT_EQ(button.ColorAt(5, 30), kButtonColors[i]);
    EXPECT_EQ(button.buttons.at(0).bounds.top, LONG{kButtonPositions[i].y});
    digits += DigitsOf(button);
    keys.insert(ToHex(m_window.key));
    ivs.insert(m_window.iv);
  }
  Bytes pressed;
  for (const char digit : {'1', '2', '3', '4'}) pressed.push_back(m_window.button_ids.at(digits.find(digit)));

  const sim::Picture strip = show(kStripElement);
  EXPECT_EQ(strip.kind, PictureKind::Strip);
  EXPECT_EQ(strip.pixels.size(), 300u * 62);
  keys.insert(ToHex(m_window.key));
  EXPECT_EQ(keys.size(), 1u);
  EXPECT_EQ(ivs.size(), 10u);

  EXPECT_EQ(Submit(std::vector<uint32_t>{0}, pressed), sim::kAccepted);
}

INSTANTIATE_TEST_SUITE_P(Modes, Images, kBothModes, ModeName);

}  // namespace
}  // namespace qiv::test
