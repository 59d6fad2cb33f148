// Frames through the built DLL.

#include "support/hex.h"
#include "support/host_test.h"

namespace qiv::test {
namespace {

constexpr uint32_t kFrameId = 7;

class Frames : public RendererTest {
 protected:
  QivResultType ShowFrame(const sim::StreamFrame& frame, const QivImagePosition* position,
                          uint32_t id = kFrameId) {
    EXPECT_EQ(QIVSetStreamKey(m_session, 16, frame.key.data()), QIV_S_SUCCESS);
    const auto size = static_cast<uint32_t>(frame.bytes.size());
    const QivResultType status = QIVSubmitFrame(m_session, id, position, size, frame.bytes.data());
    return status == QIV_S_SUCCESS && !IsD3D11() ? QIVRepaintImage(m_session, id) : status;
  }

  std::vector<uint32_t> ClickedElements() {
    std::vector<uint32_t> ids(8);
    auto count = static_cast<uint32_t>(ids.size());
    QIVGetImageElementIDs(m_session, kFrameId, ids.data(), &count, QIV_ELEMENT_IDS_COPY);
    ids.resize(count);
    return ids;
  }
};
ON_EACH_RENDERER(Frames);

TEST_P(Frames, ClicksLandOnTheElementsThatAreDrawn) {
  Open();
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

    const auto at = [origin = origin, scale = scale](int x, int y) {
      return POINT{origin.x + x * scale, origin.y + y * scale};
    };
    EXPECT_EQ(Press(at(100, 100), kFrameId), QIV_E_INVALID_MOUSE_INPUT);
    EXPECT_EQ(Press(at(125, 185), kFrameId), QIV_E_VALID_MOUSE_INPUT);
    EXPECT_FALSE(Shows({{frame.picture, origin, scale}})) << "the mark";
    EXPECT_EQ(Release(at(185, 235), kFrameId), QIV_E_VALID_MOUSE_INPUT);
    EXPECT_EQ(Click(at(15, 15), kFrameId), QIV_E_VALID_MOUSE_INPUT);
    EXPECT_TRUE(Shows({{frame.picture, origin, scale}}));
    EXPECT_THAT(ClickedElements(), testing::ElementsAre(1, 0));
  }

  EXPECT_EQ(QIVSubmitInput(m_session, kFrameId, 0, nullptr), QIV_E_INVALID_QIVSTDIMAGE_TYPE);
  EXPECT_EQ(QIVReleaseImageEx(m_session, kFrameId, REFRESH_BK_GDI_FILL), QIV_S_SUCCESS);
  EXPECT_TRUE(Shows({}));
}

TEST_P(Frames, OnlyTenElementsTakeClicksButAnyNumberOfThem) {
  m_window.Place(100, 100, 220, 20);
  Open();
  std::vector<RECT> elements;
  for (int x = 0; x < 11 * 20; x += 20) elements.push_back({x, 0, x + 10, 10});
  ASSERT_EQ(ShowFrame(sim::MakeFrame(220, 20, elements), &kOwnSize), QIV_S_SUCCESS);

  EXPECT_EQ(Click({205, 5}, kFrameId), QIV_E_INVALID_MOUSE_INPUT);
  for (int i = 0; i < 130; ++i) ASSERT_EQ(Click({185, 5}, kFrameId), QIV_E_VALID_MOUSE_INPUT);
}

TEST_P(Frames, ThePadThatAFrameReplacesIsCancelledButNoFrame) {
  Open();
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS);
  ASSERT_EQ(ShowFrame(sim::MakeFrame(64, 64), nullptr, kImageId), QIV_S_SUCCESS);
  EXPECT_EQ(TakeCancelCount(), 1u);
  EXPECT_EQ(QIVReleaseImage(m_session, kImageId), QIV_S_SUCCESS);
  EXPECT_EQ(TakeCancelCount(), 0u);
}

TEST_P(Frames, AFrameTakesOverFromIndependentButtons) {
  Open();
  ExtendedImage pad;
  pad.MakeButtonsIndependent();
  ASSERT_EQ(pad.Show(m_session), QIV_S_SUCCESS);
  QIVReleaseImage(m_session, QIV_ALL_IMAGES);

  const sim::StreamFrame frame = sim::MakeFrame(400, 500, {{300, 400, 390, 490}});
  ASSERT_EQ(ShowFrame(frame, &kOwnSize), QIV_S_SUCCESS);
  EXPECT_EQ(Click({350, 450}, kFrameId), QIV_E_VALID_MOUSE_INPUT);
  EXPECT_TRUE(Shows({{frame.picture, {0, 0}}}));
}

TEST_P(Frames, ARefusedFrameIsNotShown) {
  Open();
  EXPECT_EQ(ShowFrame(sim::MakeFrame(401, 10), nullptr), QIV_E_IMAGE_WINDOW_BOUNDS);

  const Bytes one_pixel_of_two = FromHex(
      "01 02 0000002b 0000  01 00000004 aabbccdd  08 00000008 00000002 00000001"
      "09 00000010 000102030405060708090a0b0c0d0e0f");
  EXPECT_EQ(QIVSubmitFrame(m_session, kFrameId, nullptr, 51, one_pixel_of_two.data()),
            QIV_E_CANNOT_DISPLAY_IMAGE);

  TakeEvents();
  const uint8_t wrong_version[] = {9};
  EXPECT_EQ(QIVSubmitFrame(m_session, kFrameId, nullptr, 1, wrong_version), QIV_E_INVALID_MSGUNIT_HEADER);
  const TraceEvent note = TakeEvents().at(1);
  EXPECT_EQ(note.Title() + " " + note.fields.at("Version"),
            "JexQiv::SubmitFrame Received incorrect version 9");

  EXPECT_EQ(QIVRepaintImage(m_session, kFrameId), QIV_E_INVALID_IMAGE_ID);
  EXPECT_TRUE(Shows({}));
}

}  // namespace
}  // namespace qiv::test
