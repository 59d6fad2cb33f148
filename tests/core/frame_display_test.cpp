// Frames through the built DLL.

#include "support/hex.h"
#include "support/host_test.h"

namespace qiv::test {
namespace {

constexpr uint32_t kFrameId = 7;

// Where the parts of a frame from sim::MakeFrame without elements begin: its size, its vector, its pixels.
constexpr size_t kPayloadLength = 2;
// The header takes 8 bytes. Each part is a type byte, a four-byte length and its value, so the
// size part ends at 8 + 5 + 8 = 21 and the vector part at 21 + 5 + 16 = 42.
constexpr size_t kSizePart = 8;
constexpr size_t kVectorPart = 21;
constexpr size_t kPixelPart = 42;

// Writes big-endian, as a frame holds its numbers. The bytes come by value, so one good frame can
// serve many cases, and `at` throws if the word would run past the end.
Bytes WithWord(Bytes bytes, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(value >> (24 - 8 * i));
  return bytes;
}

Bytes WithByte(Bytes bytes, size_t offset, uint8_t value) {
  bytes.at(offset) = value;
  return bytes;
}

// Without the parts from `begin` to `end`, and with a payload length that says so.
Bytes WithoutParts(Bytes bytes, size_t begin, size_t end) {
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
              bytes.begin() + static_cast<std::ptrdiff_t>(end));
  // The payload length counts what follows the 8-byte header; without the vector part it is 21
  // less.
  return WithWord(bytes, kPayloadLength, static_cast<uint32_t>(bytes.size() - kSizePart));
}

// The clicks of a submission, as the applet got them: x and y of each, big-endian.
std::vector<std::pair<int, int>> SentClicks(const sim::AppletMessage& message) {
  std::vector<std::pair<int, int>> clicks;
  const std::vector<uint8_t>& payload = message.payload;
  // The first two payload bytes are no click and are skipped. Bytes 00 9B 00 D2 give (155, 210),
  // and a tail of less than four bytes is left out.
  for (size_t at = 2; at + 4 <= payload.size(); at += 4) {
    clicks.emplace_back(payload[at] << 8 | payload[at + 1], payload[at + 2] << 8 | payload[at + 3]);
  }
  return clicks;
}

class Frames : public RendererTest {
 protected:
  // The key has to be in place before the submission, since it belongs to this very frame. A
  // refusal by the submission is returned as it is; after a success without Direct3D 11, the
  // status is that of the repaint.
  QivResultType ShowFrame(const sim::StreamFrame& frame, const QivImagePosition* position,
                          uint32_t id = kFrameId) {
    EXPECT_EQ(QIVSetStreamKey(m_session, 16, frame.key.data()), QIV_S_SUCCESS);
    const auto size = static_cast<uint32_t>(frame.bytes.size());
    const QivResultType status = QIVSubmitFrame(m_session, id, position, size, frame.bytes.data());
    return status == QIV_S_SUCCESS && !IsD3D11() ? QIVRepaintImage(m_session, id) : status;
  }

  std::vector<uint32_t> ClickedElements() {
    std::vector<uint32_t> ids(32);
    // The count goes in as the room in `ids` and comes back as the number of ids, to which the
    // vector is then cut. The longest run here makes 13 clicks, well within 32.
    auto count = static_cast<uint32_t>(ids.size());
    QIVGetImageElementIDs(m_session, kFrameId, ids.data(), &count, QIV_ELEMENT_IDS_COPY);
    ids.resize(count);
    return ids;
  }
};
ON_EACH_RENDERER(Frames);

TEST_P(Frames, ClicksLandOnTheElementsThatAreDrawn) {
  Open();
  // At its own size a 200 by 250 frame is centred in the 400 by 500 window: (400 - 200) / 2 = 100
  // and (500 - 250) / 2 = 125. Without a position it fills the window at twice its size.
  const struct {
    const QivImagePosition* position;
    POINT origin;
    int scale;
  } cases[] = {{&kOwnSize, {100, 125}, 1}, {nullptr, {0, 0}, 2}};

  // The second frame has the id of the first, and replaces it.
  for (const auto& [position, origin, scale] : cases) {
    const sim::StreamFrame frame = sim::MakeFrame(200, 250, {{10, 10, 60, 60}, {120, 180, 190, 240}});
    ASSERT_EQ(ShowFrame(frame, position), QIV_S_SUCCESS);
    EXPECT_TRUE(Shows({{frame.picture, origin, scale}}));

    // From the frame's pixels to client coordinates: (125, 185) becomes (225, 310) in the first
    // case and (250, 370) in the second.
    const auto at = [origin = origin, scale = scale](int x, int y) {
      return POINT{origin.x + x * scale, origin.y + y * scale};
    };
    // Between the two elements, so there is nothing to press.
    EXPECT_EQ(Press(at(100, 100), kFrameId), QIV_E_INVALID_MOUSE_INPUT);
    EXPECT_EQ(Press(at(125, 185), kFrameId), QIV_E_VALID_MOUSE_INPUT);
    EXPECT_FALSE(Shows({{frame.picture, origin, scale}})) << "the mark";
    // A release at another point of the pressed element still makes a click, and takes the mark
    // away.
    EXPECT_EQ(Release(at(185, 235), kFrameId), QIV_E_VALID_MOUSE_INPUT);
    EXPECT_EQ(Click(at(15, 15), kFrameId), QIV_E_VALID_MOUSE_INPUT);
    EXPECT_TRUE(Shows({{frame.picture, origin, scale}}));
    // In the order of the clicks, not of the elements. The second round expects the same two ids,
    // so those clicked on the replaced frame must be gone.
    EXPECT_THAT(ClickedElements(), testing::ElementsAre(1, 0));
  }

  // Clicks on a frame are not sent by this call; the test of refused replacements sends them with
  // QIVSubmitInputAndGetResponse.
  EXPECT_EQ(QIVSubmitInput(m_session, kFrameId, 0, nullptr), QIV_E_INVALID_QIVSTDIMAGE_TYPE);
  EXPECT_EQ(QIVReleaseImageEx(m_session, kFrameId, REFRESH_BK_GDI_FILL), QIV_S_SUCCESS);
  EXPECT_TRUE(Shows({}));
}

TEST_P(Frames, OnlyTenElementsTakeClicksButAnyNumberOfThem) {
  m_window.Place(100, 100, 220, 20);
  Open();
  std::vector<RECT> elements;
  // Eleven elements, each 10 wide and 20 apart: the tenth spans x from 180 to 190, the eleventh
  // from 200 to 210.
  for (int x = 0; x < 11 * 20; x += 20) elements.push_back({x, 0, x + 10, 10});
  ASSERT_EQ(ShowFrame(sim::MakeFrame(220, 20, elements), &kOwnSize), QIV_S_SUCCESS);

  EXPECT_EQ(Click({205, 5}, kFrameId), QIV_E_INVALID_MOUSE_INPUT);
  // More than the 128 clicks after which a PIN pad refuses the next.
  for (int i = 0; i < 130; ++i) ASSERT_EQ(Click({185, 5}, kFrameId), QIV_E_VALID_MOUSE_INPUT);
}

TEST_P(Frames, ThePadThatAFrameReplacesIsCancelledButNoFrame) {
  Open();
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS);
  // Under the pad's own id, so that the frame replaces the pad instead of standing beside it.
  ASSERT_EQ(ShowFrame(sim::MakeFrame(64, 64), nullptr, kImageId), QIV_S_SUCCESS);
  EXPECT_EQ(TakeCancelCount(), 1u);
  EXPECT_EQ(QIVReleaseImage(m_session, kImageId), QIV_S_SUCCESS);
  // The applet drew the pad but not the frame, so only the pad's end is something to tell it.
  EXPECT_EQ(TakeCancelCount(), 0u);
}

TEST_P(Frames, AFrameTakesOverFromIndependentButtons) {
  Open();
  ExtendedImage pad;
  pad.MakeButtonsIndependent();
  ASSERT_EQ(pad.Show(m_session), QIV_S_SUCCESS);
  QIVReleaseImage(m_session, QIV_ALL_IMAGES);

  // As large as the window, so the frame's pixels are client coordinates and (350, 450) lies on
  // its element.
  const sim::StreamFrame frame = sim::MakeFrame(400, 500, {{300, 400, 390, 490}});
  ASSERT_EQ(ShowFrame(frame, &kOwnSize), QIV_S_SUCCESS);
  EXPECT_EQ(Click({350, 450}, kFrameId), QIV_E_VALID_MOUSE_INPUT);
  EXPECT_TRUE(Shows({{frame.picture, {0, 0}}}));
}

// Under the id of a live frame or captcha, a frame refused for any reason that the manual gives takes nothing
// away: not what the window shows, not the clicks, and the applet hears of nothing.
TEST_P(Frames, ARefusedReplacementLeavesTheImageOfItsIdAsItWas) {
  // Made without elements, because the offsets at the top hold only for such a frame.
  const sim::StreamFrame replacement = sim::MakeFrame(200, 250);
  const Bytes& good = replacement.bytes;
  // A row of 200 pixels takes 800 bytes, so height 251 asks for 200800 where the frame has 200000.
  // Cutting one byte makes the header promise more than is handed over, and cutting them all hands
  // over size 0.
  const struct {
    const char* what;
    Bytes bytes;
    QivResultType status;
    size_t cut = 0;  // from the end of the buffer that is handed over
    const char* failing_call = nullptr;
  } refusals[] = {
      {"no bytes", good, QIV_E_INVALID_PARAMS, good.size()},
      {"version", WithByte(good, 0, 2), QIV_E_INVALID_MSGUNIT_HEADER},
      {"message type", WithByte(good, 1, 3), QIV_E_INVALID_MSGUNIT_HEADER},
      {"payload beyond the buffer", good, QIV_E_INSUFFICIENT_BUFFER_SIZE, 1},
      {"unknown part", WithByte(good, kSizePart, 5), QIV_E_INVALID_TLV_TYPE},
      {"part beyond the payload", WithWord(good, kSizePart + 1, 0x7FFFFFFF), QIV_E_INVALID_TLV_LENGTH},
      {"no pixels", WithoutParts(good, kPixelPart, good.size()), QIV_E_FRAME_TLV_NOT_FOUND},
      {"no vector", WithoutParts(good, kVectorPart, kPixelPart), QIV_E_EXPECTED_TLVS},
      {"no width", WithWord(good, kSizePart + 5, 0), QIV_E_EXPECTED_TLVS},
      {"a row more than its pixels", WithWord(good, kSizePart + 9, 251), QIV_E_CANNOT_DISPLAY_IMAGE},
      {"larger than the window", sim::MakeFrame(200, 501).bytes, QIV_E_IMAGE_WINDOW_BOUNDS},
      {"client area unreadable", good, QIV_E_WINAPI_FAILURE, 0, "GetClientRect"},
  };

  Open();
  QivCreateImageParameters captcha = StandardImage(QIV_IMAGE_CAPTCHA);
  // Without a button size the captcha has no buttons, and that is how the loop below tells it from
  // the frame.
  captcha.ButtonWidth = captcha.ButtonHeight = 0;
  ASSERT_EQ(Show(captcha), QIV_S_SUCCESS);
  const sim::Picture captcha_picture = sim::LastPicture();
  const sim::StreamFrame frame = sim::MakeFrame(200, 250, {{10, 10, 60, 60}, {120, 180, 190, 240}});
  const struct {
    const char* live;
    uint32_t id;
    sim::Picture picture;
    POINT origin;
  } images[] = {{"captcha", kImageId, captcha_picture, kCentred},
                {"frame", kFrameId, frame.picture, {100, 125}}};

  for (const auto& [live, id, picture, origin] : images) {
    if (id == kFrameId) {
      QIVReleaseImage(m_session, kImageId);
      ASSERT_EQ(ShowFrame(frame, &kOwnSize), QIV_S_SUCCESS);
    }
    const bool takes_clicks = !picture.buttons.empty();
    // Both images are shown at their own size, so the origin is added to a button's centre without
    // scaling.
    const auto click = [this, id = id, origin = origin, picture = &picture](size_t element) {
      const POINT centre = picture->buttons.at(element).Centre();
      return Click({origin.x + centre.x, origin.y + centre.y}, id);
    };
    std::vector<uint32_t> clicked;
    if (takes_clicks) {
      // A click from before the first refusal, so that there is something to lose.
      ASSERT_EQ(click(1), QIV_E_VALID_MOUSE_INPUT);
      clicked.push_back(1);
    }
    // The live frame was shown with another key; changing it must not disturb what is on screen or
    // what a repaint draws.
    ASSERT_EQ(QIVSetStreamKey(m_session, 16, replacement.key.data()), QIV_S_SUCCESS);
    // Showing the image has sent messages of its own; they are dropped so that the checks below
    // see only what a refused call sends.
    sim::TakeAppletMessages();

    for (const auto& [what, bytes, status, cut, failing_call] : refusals) {
      if (failing_call) sim::FailCall(failing_call);
      const auto size = static_cast<uint32_t>(bytes.size() - cut);
      EXPECT_EQ(QIVSubmitFrame(m_session, id, &kOwnSize, size, bytes.data()), status) << live << ", " << what;
      // Checked before and after a repaint: the first look finds damage on the screen, the second
      // finds damage to what the library would draw again.
      EXPECT_TRUE(Shows({{picture, origin}})) << live << ", " << what;
      EXPECT_EQ(QIVRepaintImage(m_session, id), QIV_S_SUCCESS) << live << ", " << what;
      EXPECT_TRUE(Shows({{picture, origin}})) << live << ", " << what << ", repainted";
      EXPECT_THAT(sim::TakeAppletMessages(), testing::IsEmpty()) << live << ", " << what;
      if (takes_clicks) {
        // The two elements take turns, which gives 1, 1, 0, 1, 0 and so on with the click made
        // before the loop. A lost or repeated click would then show in the order.
        const size_t element = clicked.size() % 2;
        EXPECT_EQ(click(element), QIV_E_VALID_MOUSE_INPUT) << live << ", " << what;
        clicked.push_back(static_cast<uint32_t>(element));
      }
    }

    if (!takes_clicks) {
      // The text that the applet drew is accepted only if its captcha has outlived all the
      // refusals.
      const std::wstring answer(picture.text.begin(), picture.text.end());
      EXPECT_EQ(QIVSubmitInput(m_session, id, static_cast<uint16_t>(answer.size()), answer.c_str()),
                QIV_S_SUCCESS);
      EXPECT_TRUE(sim::TakeEntries().at(0).accepted);
      continue;
    }
    EXPECT_EQ(ClickedElements(), clicked);
    std::vector<std::pair<int, int>> centres;
    // The applet gets clicks in the frame's own pixels, so the origin is not added here.
    for (const uint32_t element : clicked) {
      const POINT centre = picture.buttons.at(element).Centre();
      centres.emplace_back(centre.x, centre.y);
    }
    uint8_t response[16] = {};
    uint32_t room = sizeof response;
    QIVSubmitInputAndGetResponse(m_session, id, &room, response);
    const std::vector<sim::AppletMessage> sent = sim::TakeAppletMessages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(SentClicks(sent[0]), centres);
  }
}

TEST_P(Frames, ARefusedFrameIsNotShown) {
  Open();
  EXPECT_EQ(ShowFrame(sim::MakeFrame(401, 10), nullptr), QIV_E_IMAGE_WINDOW_BOUNDS);

  // The parts take 9 + 13 + 21 = 43 bytes, 2b in hex, and with the header 51. Two pixels need 8
  // bytes, but the pixel part holds 4.
  const Bytes one_pixel_of_two = FromHex(
      "01 02 0000002b 0000  01 00000004 aabbccdd  08 00000008 00000002 00000001"
      "09 00000010 000102030405060708090a0b0c0d0e0f");
  EXPECT_EQ(QIVSubmitFrame(m_session, kFrameId, nullptr, 51, one_pixel_of_two.data()),
            QIV_E_CANNOT_DISPLAY_IMAGE);

  // Drops earlier events, so that the index below counts from this submission.
  TakeEvents();
  const uint8_t wrong_version[] = {9};
  // One byte is less than a header, yet the status names the version, which is therefore checked
  // before the size.
  EXPECT_EQ(QIVSubmitFrame(m_session, kFrameId, nullptr, 1, wrong_version), QIV_E_INVALID_MSGUNIT_HEADER);
  const TraceEvent note = TakeEvents().at(1);
  EXPECT_EQ(note.Title() + " " + note.fields.at("Version"),
            "JexQiv::SubmitFrame Received incorrect version 9");

  EXPECT_EQ(QIVRepaintImage(m_session, kFrameId), QIV_E_INVALID_IMAGE_ID);
  EXPECT_TRUE(Shows({}));
}

}  // namespace
}  // namespace qiv::test
