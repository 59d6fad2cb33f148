// Images from the applet's drawing to their decryption, and input back to the applet's reading of it.

#include <cstring>
#include <set>
#include <tuple>

#include "crypto/aes_modes.h"
#include "fixtures.h"
#include "samples.h"
#include "support/context_buffer.h"
#include "util/wipe.h"

namespace qiv::test {
namespace {

using sim::AppletRequest;
using sim::PictureKind;

// The counter comes by value, so whatever decryption does to it leaves m_window.iv as it was.
// Sizes are in bytes: a pad of 300 by 400 has 480000 of them and gives 120000 pixels.
std::vector<uint32_t> Decrypt(ByteView encrypted, ByteView key, ImageIv counter) {
  const ContextBuffer<AesContext> aes(AesContextSize);
  AesInit(key.data(), 128, aes);
  std::vector<uint32_t> pixels(encrypted.size() / sizeof(uint32_t));
  AesDecryptCtr(encrypted.data(), reinterpret_cast<uint8_t*>(pixels.data()),
                static_cast<int>(encrypted.size()), aes, counter.data(), 128);
  WipeObject(*aes.Get());
  return pixels;
}

// Packs a click with y in the high 16 bits and x in the low. A button of 80 by 60 at x 10, y 70
// has its centre at 50, 100, which gives 0x00640032.
uint32_t CentreOf(const ButtonRect& button) {
  return (button.y + button.height / 2u) << 16 | (button.x + button.width / 2u);
}

// Each request replaces m_window, so the handle, size, key and IV that FetchAndCompare uses belong
// to the newest window. Copy what is needed of an older one before asking for the next.
class Images : public ChannelFixture {
 protected:
  // Fetches the image of the last reply, which must be the applet's last picture, into a buffer that starts
  // filled with `fill`. The buffer stays in m_image.
  sim::Picture FetchAndCompare(uint8_t fill = 0) {
    m_image.assign(m_channel.ImageBufferSize(m_window.image_size), fill);
    EXPECT_EQ(m_channel.GetImageFromFw(m_window.handle, m_window.image_size, m_image), QIV_S_SUCCESS);

    sim::Picture picture = sim::LastPicture();
    // The buffer can be longer than the image, since framed mode needs room behind it for a
    // chunk's trailer. Only the first image_size bytes are pixels.
    const ByteView encrypted = ByteView(m_image).first(m_window.image_size);
    EXPECT_TRUE(Decrypt(encrypted, m_window.key, m_window.iv) == picture.pixels);
    EXPECT_EQ(picture.image_id, 0x80000005);
    return picture;
  }

  void RequestWindow(uint8_t image_type) {
    StandardImage image;
    image.params.QivImageType = image_type;
    const size_t room = image_type == QIV_IMAGE_PINPAD ? kPinpadReplySize : kPlainReplySize;
    uint32_t length = 0;
    EXPECT_EQ(m_channel.SendQivStdWindowRequest(&image.params, {m_reply.data(), room}, &length),
              QIV_S_SUCCESS);
    EXPECT_EQ(length, room);
    m_window = ParseWindowReply(m_reply);
  }

  sim::Picture Show(uint8_t image_type) {
    RequestWindow(image_type);
    return FetchAndCompare();
  }

  sim::Picture ShowExtended(uint32_t type, uint32_t flags, const QivCreateImageParametersEx& params,
                            uint32_t length, uint32_t element) {
    EXPECT_EQ(m_channel.SendQivStdWindowRequestEx(type, flags, &params, length, m_reply, 1, element),
              QIV_S_SUCCESS);
    m_window = ParseWindowReply(m_reply);
    return FetchAndCompare();
  }

  // Gives the applet's verdict.
  std::string Submit(std::optional<std::span<const uint32_t>> clicks, std::optional<ByteView> buttons = {}) {
    // Zero-filled, so that a verdict shorter than 16 bytes is terminated when it becomes a string.
    std::array<uint8_t, 16> response{};
    const uint32_t size = response.size();
    EXPECT_EQ(m_channel.SubmitClickInput(1, clicks, buttons, 4, &size, response.data()), QIV_S_SUCCESS);
    return reinterpret_cast<const char*>(response.data());
  }

  SecretArray<kPinpadReplySize> m_reply;
  WindowReply m_window;
  Bytes m_image;
};

// A digit's position in the string is its button's index, so find gives the index into
// m_window.buttons or button_ids.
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
  // ColorAt gives the bytes in reverse of the request: 0x232221 is sent as 00212223, whereas
  // pixels holds 0xFFF1F2F3 for f1f2f3. The points lie on either side of edges: 5 is still frame
  // and 6 is inside it. Row 393 is 400 - 6 - 1, the last inside, so the background differs between
  // its top and its bottom.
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
  // Point 0, 0 lies on no button. The applet notes it as a question mark, so the second entry
  // reads 1?34.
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
  // Orders are random and may repeat, so two different ones among three are enough; the keys must
  // all differ.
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
  // The whole text is handed over both times. The length alone says how much of it counts, so 6
  // must be refused.
  for (const uint32_t length : {7, 6}) {
    EXPECT_EQ(m_channel.SubmitCaptchaString(length, std::wstring(text.begin(), text.end()).c_str()),
              QIV_S_SUCCESS);
    EXPECT_EQ(sim::TakeEntries().at(0).accepted, length == 7);
  }
}

TEST_P(Images, AnExtendedImageHasItsDistinctColours) {
  // Bound before any request and read after each one: ShowExtended assigns m_window anew, so this
  // names the tenth button of the newest reply. That relies on the buttons being stored inside
  // WindowReply itself.
  const ButtonRect& last = m_window.buttons[9];
  QivCreateImageParametersEx params = kExtendedImage;
  const sim::Picture plain = ShowExtended(QIV_IMAGE_PINPAD, 0, params, 88, 0);
  EXPECT_EQ(plain.ColorAt(last.x, last.y + 30), 0x434241u);

  params.DistinctButtonColors = kButtonColors;
  // The length says how far the parameters reach: 128 is 88 plus ten colours of four bytes.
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
    // Each image shows one button, so character i of this string belongs to element
    // kFirstButtonElement + i and to id i.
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
  // The strip's key was added above but not its IV, so these are one for each button. They must
  // differ, because counter mode under a shared key would otherwise repeat its keystream.
  EXPECT_EQ(ivs.size(), 10u);

  EXPECT_EQ(Submit(std::vector<uint32_t>{0}, pressed), sim::kAccepted);
}

INSTANTIATE_TEST_SUITE_P(Modes, Images, kBothModes, ModeName);

class FramedImages : public Images {};

// An applet may write less of a chunk's reply than it reports. The library has written in advance all of the
// trailer but the status, which it reads from wherever the applet left it.
TEST_P(FramedImages, AChunkMayLeaveItsTrailerAsTheLibraryPresetIt) {
  constexpr uint8_t kFill = 0xEE;
  constexpr size_t kUncounted = 8;  // a message's length leaves out its version, its type and itself
  // The trailer has 14 bytes and ends with a status of four and a data length of two. With 14 or 6
  // unwritten, the status is read from the fill, and only a fill of zero means success. With 2
  // unwritten the applet has written the status, so even 0xEE does no harm.
  const std::pair<size_t, uint8_t> served_by_preset[] = {{14, 0}, {6, 0}, {2, 0}, {2, kFill}};
  for (const auto& [unwritten, fill] : served_by_preset) {
    SCOPED_TRACE(testing::Message() << unwritten << " bytes unwritten over " << +fill);
    RequestWindow(QIV_IMAGE_OK);
    sim::MisbehaveOn(AppletRequest::Chunk, {.unwritten_bytes = unwritten});
    FetchAndCompare(fill);
    ASSERT_FALSE(HasFailure());

    // The last chunk's trailer, turned to host order by the check.
    const auto last_chunk = static_cast<uint16_t>(m_window.image_size % UFZ_IMAGE_CHUNK_SIZE);
    // A remainder of 0 would mean a full last chunk, for which the sums below would be wrong. The
    // buffer has room for one trailer behind the image, so the last chunk's is the one left to
    // look at.
    ASSERT_NE(last_chunk, 0u);
    UFZResponseTrailer trailer;
    ASSERT_EQ(m_image.size(), m_window.image_size + sizeof trailer);
    std::memcpy(&trailer, &m_image[m_window.image_size], sizeof trailer);
    const auto message_length = static_cast<uint16_t>(last_chunk + sizeof trailer - kUncounted);
    ASSERT_EQ(std::tuple(uint32_t{trailer.ui32Version}, uint16_t{trailer.ui16MsgType},
                         uint16_t{trailer.ui16MsgLength}, uint32_t{trailer.ui32UfzStatus},
                         uint16_t{trailer.ui16DataLength}),
              std::tuple(UFZ_PROTO_VERSION, UFZ_MSG_RESPONSE, message_length, 0u, last_chunk));
  }

  // Where the applet wrote no status, the one that the fill makes refuses the chunk.
  for (const size_t unwritten : {14, 6}) {
    SCOPED_TRACE(testing::Message() << unwritten << " bytes unwritten");
    RequestWindow(QIV_IMAGE_OK);
    sim::MisbehaveOn(AppletRequest::Chunk, {.unwritten_bytes = unwritten});
    // Forgets the window request, so the count below is of chunks: one, because the first refused
    // chunk ends the fetch.
    sim::TakeAppletMessages();
    Bytes image(m_channel.ImageBufferSize(m_window.image_size), kFill);
    ASSERT_EQ(m_channel.GetImageFromFw(m_window.handle, m_window.image_size, image), QIV_E_FAILURE);
    ASSERT_EQ(m_channel.UfzStatus(), static_cast<int32_t>(0xEEEEEEEE));
    EXPECT_EQ(sim::TakeAppletMessages().size(), 1u);
  }
}

// Mode 0 alone, since direct messages have no trailer.
INSTANTIATE_TEST_SUITE_P(Modes, FramedImages, testing::Values(0u), ModeName);

}  // namespace
}  // namespace qiv::test
