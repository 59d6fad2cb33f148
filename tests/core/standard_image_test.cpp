// Standard images through the built DLL: what the window shows, and what the applet is told.

#include "sim/base/secret_watch.h"
#include "support/host_test.h"

namespace qiv::test {
namespace {

using testing::IsEmpty;

using StandardImages = RendererTest;
ON_EACH_RENDERER(StandardImages);

TEST_P(StandardImages, APadAppearsCentredAndTheAppletGetsItsDigits) {
  for (const uint32_t comms : {0u, QIV_COMMSMODE_DIRECT}) {
    Open(comms);
    QivCreateImageParameters pad = StandardImage(QIV_IMAGE_PINPAD);
    // The pad has to appear centred whatever this says.
    const QivImagePosition ignored{150, 200};
    ASSERT_EQ(QIVCreateStdImage(m_session, &ignored, &pad, sizeof pad, 0, 0), QIV_S_SUCCESS);
    EXPECT_EQ(uint32_t{pad.Reserved1}, m_session);
    EXPECT_FALSE(sim::HeapHoldsSecret()) << "only the driver has the key now";
    // Without Direct3D 11, creating the image leaves the window as it was until the host asks for
    // a repaint.
    if (!IsD3D11()) {
      EXPECT_TRUE(Shows({}));
      QIVRepaintImage(m_session, kImageId);
    }
    EXPECT_TRUE(Shows({{sim::LastPicture(), kCentred}}));

    ClickDigits("09182736455");
    EXPECT_EQ(Submit(), "09182736455");
    // Messages are framed in the default mode and go unframed in direct mode.
    EXPECT_EQ(sim::TakeAppletMessages().back().framed, comms == 0);
    // Ends the library's state, so that the next round can open it in the other mode.
    QIVDeInit(0);
  }
}

TEST_P(StandardImages, WithoutAPositionThePadFillsTheWindow) {
  // Twice the pad's 300 by 400, so the picture is expected at scale 2 from the corner.
  m_window.Place(100, 100, 600, 800);
  Open();
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD), nullptr), QIV_S_SUCCESS);
  EXPECT_TRUE(Shows({{sim::LastPicture(), {0, 0}, 2}}));

  // Clicked where the enlarged button is, while the applet must get the point in the picture's own
  // pixels, at half those coordinates.
  ClickDigits("7", {0, 0}, 2);
  ASSERT_EQ(QIVSubmitInput(m_session, kImageId, 0, nullptr), QIV_S_SUCCESS);
  const POINT sent = sim::TakeEntries().at(0).clicks.at(0);
  const POINT centre = sim::ButtonOfDigit('7').Centre();
  EXPECT_EQ(std::pair(sent.x, sent.y), std::pair(centre.x, centre.y)) << "in the pixels of the image";
}

TEST_P(StandardImages, TheMarkComesAndGoes) {
  Open();
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS);
  const Screenshot unmarked = m_window.Capture();
  RECT button = sim::ButtonOfDigit('3').bounds;
  OffsetRect(&button, kCentred.x, kCentred.y);

  // On the pressed button, on another one and outside the pad: each release must take the mark
  // away, but only the first makes a click.
  for (const POINT release : {PlaceOfDigit('3'), PlaceOfDigit('4'), POINT{1, 1}}) {
    ASSERT_EQ(Press(PlaceOfDigit('3')), QIV_E_VALID_MOUSE_INPUT);
    const RECT mark = ChangedSince(unmarked);
    const int line = IsD3D11() ? 0 : 1;  // an outline lies on the edges, a tint within them
    EXPECT_EQ(std::tuple(mark.left, mark.top, mark.right, mark.bottom),
              std::tuple(button.left, button.top, button.right + line, button.bottom + line));

    const Screenshot marked = m_window.Capture();
    EXPECT_EQ(QIVRepaintImage(m_session, kImageId), QIV_S_SUCCESS);
    // A repaint during a press has to draw the mark again, not just the picture.
    EXPECT_TRUE(m_window.Capture() == marked);

    Release(release);
    EXPECT_TRUE(m_window.Capture() == unmarked);
    EXPECT_EQ(QIVRepaintImage(m_session, kImageId), QIV_S_SUCCESS);
    EXPECT_TRUE(m_window.Capture() == unmarked);
  }
  EXPECT_EQ(Submit(), "3");
}

TEST_P(StandardImages, ARepaintDrawsNoMarkForAPressThatIsOver) {
  Open();
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS);
  Press(PlaceOfDigit('3'));
  // The press is still pending when its pad goes. The new pad has the same id and must not inherit
  // the mark.
  QIVReleaseImage(m_session, kImageId);
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS);
  EXPECT_TRUE(Shows({{sim::LastPicture(), kCentred}}));

  Press(PlaceOfDigit('3'));
  // A press that hits no button also ends the one before it, so the repaint has no mark to draw.
  EXPECT_EQ(Press(kCentred), QIV_E_INVALID_MOUSE_INPUT) << "on the pad's frame";
  EXPECT_EQ(QIVRepaintImage(m_session, kImageId), QIV_S_SUCCESS);
  EXPECT_TRUE(Shows({{sim::LastPicture(), kCentred}}));
}

TEST_P(StandardImages, AnOkButtonKeepsTheVeryPoint) {
  m_window.Place(100, 100, 600, 800);
  Open();
  // The image is 300 by 400 in a window of 600 by 800. At its own size it starts at (150, 200), so
  // (220, 240) is its pixel (70, 40); at scale 2 from the corner the same point is (110, 120).
  const struct {
    const QivImagePosition* position;
    POINT origin;
    int scale;
    std::pair<LONG, LONG> sent;
  } cases[] = {{&kOwnSize, {150, 200}, 1, {70, 40}}, {nullptr, {0, 0}, 2, {110, 120}}};

  for (const auto& [position, origin, scale, sent] : cases) {
    ASSERT_EQ(Show(StandardImage(QIV_IMAGE_OK), position), QIV_S_SUCCESS);
    EXPECT_EQ(Press({220, 240}), QIV_E_VALID_MOUSE_INPUT);
    // Unlike a pad's button, a pressed OK image shows no mark.
    EXPECT_TRUE(Shows({{sim::LastPicture(), origin, scale}}));
    // One pixel off is refused but leaves the press pending, so the release after it still counts.
    // On a pad, a release elsewhere ends the press.
    EXPECT_EQ(Release({221, 240}), QIV_E_INVALID_MOUSE_INPUT);
    EXPECT_EQ(Release({220, 240}), QIV_E_VALID_MOUSE_INPUT);
    EXPECT_EQ(Release({220, 240}), QIV_E_INVALID_MOUSE_INPUT) << "one press makes one click";

    ASSERT_EQ(QIVSubmitInput(m_session, kImageId, 0, nullptr), QIV_S_SUCCESS);
    const std::vector<POINT> clicks = sim::TakeEntries().at(0).clicks;
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(std::pair(clicks[0].x, clicks[0].y), sent);
    // Frees the id for the next case.
    QIVReleaseImage(m_session, kImageId);
  }
}

TEST_P(StandardImages, ACaptchaTakesTextAndNoClicks) {
  Open();
  QivCreateImageParameters captcha = StandardImage(QIV_IMAGE_CAPTCHA);
  captcha.ButtonWidth = captcha.ButtonHeight = 0;
  ASSERT_EQ(Show(captcha), QIV_S_SUCCESS);
  const sim::Picture picture = sim::LastPicture();
  EXPECT_TRUE(Shows({{picture, kCentred}}));
  EXPECT_EQ(Press({200, 250}), QIV_E_INVALID_MOUSE_INPUT);

  // One character more than the 127 that are taken.
  const std::wstring too_long(128, L'x');
  EXPECT_EQ(QIVSubmitInput(m_session, kImageId, 128, too_long.c_str()), QIV_E_CAPTCHA_INPUT_LENGTH_MAX);
  EXPECT_EQ(QIVSubmitInput(m_session, kImageId, 1, nullptr), QIV_E_INVALID_PARAMS);
  // Both refusals came before anything was sent to the applet.
  EXPECT_THAT(sim::TakeEntries(), IsEmpty());

  // The same text with a smaller length: only as many characters as the call states are sent. The
  // answer is wrong, but the captcha stays and can be answered again.
  EXPECT_EQ(QIVSubmitInput(m_session, kImageId, 127, too_long.c_str()), QIV_S_SUCCESS);
  EXPECT_EQ(sim::TakeEntries().at(0).text, std::string(127, 'x'));
  const std::wstring answer(picture.text.begin(), picture.text.end());
  EXPECT_EQ(QIVSubmitInput(m_session, kImageId, 6, answer.c_str()), QIV_S_SUCCESS);
  EXPECT_TRUE(sim::TakeEntries().at(0).accepted);
}

TEST_P(StandardImages, ARepaintRestoresACoveredWindow) {
  Open();
  // Paints over the window without the library's knowledge, as another program's window might.
  const auto cover = [&] {
    const HDC dc = GetDC(m_window.Handle());
    PatBlt(dc, 0, 0, 400, 500, WHITENESS);
    ReleaseDC(m_window.Handle(), dc);
  };
  cover();
  // There is no image to repaint, and the status says so, but the background is restored all the
  // same.
  EXPECT_EQ(QIVRepaintImage(m_session, QIV_ALL_IMAGES), QIV_E_INVALID_IMAGE_ID);
  EXPECT_TRUE(Shows({}));

  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS);
  for (const uint32_t id : {kImageId, QIV_ALL_IMAGES, kImageId}) {
    cover();
    EXPECT_EQ(QIVRepaintImage(m_session, id), QIV_S_SUCCESS);
    EXPECT_TRUE(Shows({{sim::LastPicture(), kCentred}}));
    // Fails the next present only. The following round has to succeed again, so one failure must
    // not spoil the image.
    sim::FailCall(IsD3D11() ? "IDXGISwapChain::Present" : "IDirect3DDevice9Ex::PresentEx");
    EXPECT_EQ(QIVRepaintImage(m_session, id), QIV_E_CANNOT_DISPLAY_IMAGE);
  }
}

TEST_P(StandardImages, AReleaseCancelsTheImageAndRepaintsAsAsked) {
  m_window.Place(100, 100, 600, 800);
  Open();
  const struct {
    const QivImagePosition* position;
    int scale;
  } places[] = {{&kOwnSize, 1}, {nullptr, 2}};

  for (const auto& [position, scale] : places) {
    for (const uint32_t refresh : {REFRESH_BK_D3D_FILL, REFRESH_BK_GDI_FILL, 0u}) {
      ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD), position), QIV_S_SUCCESS);
      EXPECT_EQ(QIVReleaseImageEx(m_session, kImageId, refresh), QIV_S_SUCCESS);
      EXPECT_EQ(TakeCancelCount(), 1u);
      // Whatever the host asks for, a released image does not stay on screen.
      EXPECT_TRUE(Shows({})) << "refresh " << refresh << ", scale " << scale;
      // Asks for everything that is left, to find an image that was taken off the screen but kept.
      EXPECT_EQ(QIVRepaintImage(m_session, QIV_ALL_IMAGES), QIV_E_INVALID_IMAGE_ID);
      EXPECT_TRUE(Shows({})) << "refresh " << refresh << ", scale " << scale << ", after a repaint";
    }
  }

  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS);
  // The applet refuses the cancel. The release passes that on but removes the image nevertheless,
  // so a second release finds no such id.
  sim::MisbehaveOn(sim::AppletRequest::Cancel, {.status = 14});
  EXPECT_EQ(QIVReleaseImage(m_session, kImageId), QIV_E_APP_API_NOT_IMPLEMENTED);
  EXPECT_EQ(QIVReleaseImage(m_session, kImageId), QIV_E_INVALID_IMAGE_ID);
}

TEST_P(StandardImages, AFailedDisplayLeavesNoImage) {
  Open();
  const QivCreateImageParameters pad = StandardImage(QIV_IMAGE_PINPAD);
  // After each failure the id must be free and the window empty. The same id is used throughout,
  // so an image left behind would make the next attempt fail with the status for an id in use.
  const auto expect_failure = [&](QivResultType status) {
    EXPECT_EQ(Show(pad), status);
    EXPECT_EQ(QIVRepaintImage(m_session, kImageId), QIV_E_INVALID_IMAGE_ID) << status;
    EXPECT_TRUE(Shows({})) << status;
  };

  sim::MisbehaveOn(sim::AppletRequest::Window, {.times = 1, .image_size = 0});
  expect_failure(QIV_E_INVALID_INPUT);
  // One byte less than 300 by 400 pixels of 4 bytes, which is 480000.
  sim::MisbehaveOn(sim::AppletRequest::Window, {.times = 1, .image_size = 300 * 4 * 400 - 1});
  expect_failure(QIV_E_CANNOT_DISPLAY_IMAGE);
  // Three chunks arrive and the fourth is a byte short, so the failure comes with part of the
  // image already fetched.
  sim::MisbehaveOn(sim::AppletRequest::Chunk, {.skip = 3, .times = 1, .missing_bytes = 1});
  expect_failure(QIV_E_FAILURE);
  sim::FailCall("_aligned_malloc");
  expect_failure(QIV_E_MEMORY);
  sim::FailCall("GetClientRect");
  expect_failure(QIV_E_WINAPI_FAILURE);
  EXPECT_THAT(TakeDebugOutput(),
              testing::HasSubstr("JexQiv::DisplayImage: GetClientRect failed with error("));

  // With no fault left, the same parameters work, and only now is the id taken.
  ASSERT_EQ(Show(pad), QIV_S_SUCCESS);
  EXPECT_EQ(Show(pad), QIV_E_IMAGE_ID_IN_USE);
}

}  // namespace
}  // namespace qiv::test
