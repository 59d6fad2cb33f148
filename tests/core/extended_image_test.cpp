// Extended images through the built DLL: in one piece, and as independent buttons.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "support/host_test.h"

namespace qiv::test {
namespace {

using testing::ElementsAre;

constexpr POINT kOrigin = {0, 0};

class ExtendedImages : public RendererTest {
 protected:
  // The parts of the latest independent-button pad, where the host placed them.
  std::vector<Placed> Parts() const {
    const std::vector<sim::Picture> all = sim::Pictures();
    const std::span latest = std::span(all).last(m_image.params.ExtraBlock1 ? 11 : 10);
    std::vector<Placed> parts;
    for (size_t i = 0; i < latest.size(); ++i) {
      const QivPoint place = i < 10 ? m_image.positions[i] : QivPoint{};
      parts.push_back({latest[i], {place.x, place.y}});
    }
    return parts;
  }

  static std::vector<uint32_t> TakeRequestedElements() {
    std::vector<uint32_t> elements;
    for (const sim::AppletMessage& message : sim::TakeAppletMessages()) {
      if (message.request == sim::AppletRequest::Window) elements.push_back(message.context_handle);
    }
    return elements;
  }

  ExtendedImage m_image;
};
ON_EACH_RENDERER(ExtendedImages);

TEST_P(ExtendedImages, AWholeImageIsShownAndClickedLikeAStandardOne) {
  m_window.Place(100, 100, 600, 800);
  Open();
  const struct {
    uint32_t type, flags, scale_to_window;
    POINT origin;
    uint8_t sub_command;
  } cases[] = {{QIV_IMAGE_PINPAD, 0, 0, {150, 200}, 4},
               {QIV_IMAGE_CUSTOM, QIV_FLAG_SUBMIT_EX, 0x10000, kOrigin, 7}};

  for (const auto& [type, flags, scale_to_window, origin, sub_command] : cases) {
    const int scale = scale_to_window != 0 ? 2 : 1;
    m_image.flags = flags;
    m_image.params.ScaleToWindow = scale_to_window;
    ASSERT_EQ(m_image.Show(m_session, type), QIV_S_SUCCESS);
    EXPECT_EQ(m_image.Show(m_session, type), QIV_E_IMAGE_ID_IN_USE);
    QIVRepaintImage(m_session, kImageId);
    EXPECT_TRUE(Shows({{sim::LastPicture(), origin, scale}}));

    ClickDigits("580", origin, scale);
    EXPECT_EQ(Submit(), "580");
    EXPECT_EQ(sim::TakeAppletMessages().back().payload.at(0), sub_command);
    uint32_t no_room = 0;
    EXPECT_EQ(QIVSubmitInputAndGetResponse(m_session, kImageId, &no_room, nullptr), QIV_S_SUCCESS);
    EXPECT_EQ(sim::TakeEntries().at(0).sub_command, 4) << "whatever the flags";
    QIVReleaseImage(m_session, kImageId);
  }

  sim::MisbehaveOn(sim::AppletRequest::Window, {.image_size = 0});
  EXPECT_EQ(m_image.Show(m_session), QIV_S_SUCCESS);
  EXPECT_EQ(QIVRepaintImage(m_session, kImageId), QIV_E_INVALID_IMAGE_ID) << "the applet had nothing to show";
}

TEST_P(ExtendedImages, IndependentButtonsAreComposedAndSubmittedById) {
  m_image.MakeButtonsIndependent();
  const struct {
    uint32_t comms;
    bool strip, scaled;
  } cases[] = {{0, true, false}, {0, false, true}, {QIV_COMMSMODE_DIRECT, false, false}};

  for (const auto& [comms, strip, scaled] : cases) {
    Open(comms);
    m_image.params.ExtraBlock1 = strip ? &m_image.title : nullptr;
    m_image.params.ScaleToWindow = scaled;
    ASSERT_EQ(m_image.Show(m_session), QIV_S_SUCCESS);
    EXPECT_TRUE(Shows(Parts()));
    for (const uint32_t id : {kImageId + 9, QIV_ALL_IMAGES}) {
      EXPECT_EQ(QIVRepaintImage(m_session, id), QIV_S_SUCCESS);
      EXPECT_TRUE(Shows(Parts()));
    }

    EXPECT_EQ(Press(PlaceOfDigit('1', kOrigin)), QIV_E_VALID_MOUSE_INPUT);
    EXPECT_EQ(Release(PlaceOfDigit('2', kOrigin)), QIV_E_INVALID_MOUSE_INPUT);
    EXPECT_EQ(Press(PlaceOfDigit('1', kOrigin)), QIV_E_VALID_MOUSE_INPUT);
    EXPECT_EQ(Press({5, 5}), QIV_E_INVALID_MOUSE_INPUT);
    EXPECT_TRUE(Shows(Parts())) << "the mark of the earlier press";
    EXPECT_EQ(Release(PlaceOfDigit('1', kOrigin)), QIV_E_INVALID_MOUSE_INPUT) << "that press is over";
    ClickDigits("9081726354", kOrigin);
    EXPECT_EQ(Submit(kImageId + 4), "9081726354");
    EXPECT_EQ(Submit(), "") << "after a submission";
    ClickDigits("5", kOrigin);
    EXPECT_EQ(QIVReleaseImage(m_session, kImageId + 9), QIV_S_SUCCESS);
    EXPECT_EQ(Submit(), "") << "after a release";

    EXPECT_EQ(QIVReleaseImage(m_session, QIV_ALL_IMAGES), QIV_S_SUCCESS);
    EXPECT_EQ(TakeCancelCount(), 10u);
    EXPECT_TRUE(Shows({}));
    QIVDeInit(0);
  }
}

TEST_P(ExtendedImages, AReleasedButtonLeavesTheOthersShownAndClickable) {
  m_image.MakeButtonsIndependent();
  // Whatever fill the host asks for, the pad is what remains on screen.
  const struct {
    bool strip, scaled;
    std::optional<uint32_t> refresh;  // for QIVReleaseImageEx
  } cases[] = {{true, false, std::nullopt},
               {false, true, std::nullopt},
               {true, false, REFRESH_BK_GDI_FILL},
               {false, false, 0}};

  for (const auto& [strip, scaled, refresh] : cases) {
    SCOPED_TRACE(testing::Message() << "strip " << strip << ", scaled " << scaled << ", refresh "
                                    << refresh.value_or(REFRESH_BK_D3D_FILL));
    Open();
    m_image.params.ExtraBlock1 = strip ? &m_image.title : nullptr;
    m_image.params.ScaleToWindow = scaled;
    ASSERT_EQ(m_image.Show(m_session), QIV_S_SUCCESS);

    constexpr int kReleased = 4;
    std::vector<Placed> others = Parts();
    const char released_digit = others[kReleased].picture.buttons.at(0).digit;
    others.erase(others.begin() + kReleased);
    ASSERT_EQ(refresh ? QIVReleaseImageEx(m_session, kImageId + kReleased, *refresh)
                      : QIVReleaseImage(m_session, kImageId + kReleased),
              QIV_S_SUCCESS);
    EXPECT_TRUE(Shows(others));
    for (const uint32_t id : {kImageId, QIV_ALL_IMAGES}) {
      EXPECT_EQ(QIVRepaintImage(m_session, id), QIV_S_SUCCESS);
      EXPECT_TRUE(Shows(others)) << "after a repaint of " << std::hex << id;
    }

    std::string digits = "7294051863";
    std::erase(digits, released_digit);
    ClickDigits(digits, kOrigin);
    EXPECT_TRUE(Shows(others)) << "after the clicks";
    EXPECT_EQ(Submit(), digits);
    EXPECT_EQ(Press(PlaceOfDigit(released_digit, kOrigin), kImageId + kReleased), QIV_E_INVALID_IMAGE_ID);
    EXPECT_EQ(Click(PlaceOfDigit(released_digit, kOrigin)), QIV_E_INVALID_MOUSE_INPUT)
        << "through another id";
    EXPECT_EQ(Submit(), "");
    QIVDeInit(0);
  }
}

// A button is released by its place in the pad, not by where it lies: of two buttons at one origin, the one
// that stays is shown there and takes the clicks.
TEST_P(ExtendedImages, OfTwoButtonsAtOneOriginOnlyTheReleasedOneGoes) {
  Open();
  m_image.MakeButtonsIndependent();
  m_image.positions[5] = m_image.positions[4];
  for (const int released : {5, 4}) {
    SCOPED_TRACE(testing::Message() << "button " << released << " released");
    ASSERT_EQ(m_image.Show(m_session), QIV_S_SUCCESS);
    std::vector<Placed> others = Parts();
    const int kept = released == 5 ? 4 : 5;
    const char kept_digit = others[kept].picture.buttons.at(0).digit;
    others.erase(others.begin() + released);
    ASSERT_EQ(QIVReleaseImage(m_session, kImageId + released), QIV_S_SUCCESS);
    EXPECT_TRUE(Shows(others));
    EXPECT_EQ(QIVRepaintImage(m_session, QIV_ALL_IMAGES), QIV_S_SUCCESS);
    EXPECT_TRUE(Shows(others)) << "after a repaint";
    ClickDigits(std::string(1, kept_digit), kOrigin);
    EXPECT_EQ(Submit(kImageId + 9), std::string(1, kept_digit));
    ASSERT_EQ(QIVReleaseImage(m_session, QIV_ALL_IMAGES), QIV_S_SUCCESS);
  }
}

// A pad that has given way to another picture is no longer on screen, and its buttons' places are that
// picture's: releasing one of them touches nothing there.
TEST_P(ExtendedImages, ALeftOverButtonOfAnEarlierPadTouchesNothingThatCameAfter) {
  Open();
  m_image.MakeButtonsIndependent();
  ASSERT_EQ(m_image.Show(m_session), QIV_S_SUCCESS);
  ASSERT_EQ(QIVReleaseImage(m_session, kImageId + 4), QIV_S_SUCCESS);

  constexpr uint32_t kLaterPad = kImageId + 20;
  m_image.params.AppParam = kLaterPad;
  ASSERT_EQ(m_image.Show(m_session), QIV_S_SUCCESS);
  const std::vector<Placed> later_pad = Parts();
  const auto enter = [&](std::string_view digits) {
    for (const char digit : digits) {
      ASSERT_EQ(Click(PlaceOfDigit(digit, kOrigin), kLaterPad), QIV_E_VALID_MOUSE_INPUT) << digit;
    }
  };
  enter("01234");
  ASSERT_EQ(QIVReleaseImage(m_session, kImageId), QIV_S_SUCCESS);
  EXPECT_TRUE(Shows(later_pad));
  EXPECT_EQ(QIVRepaintImage(m_session, QIV_ALL_IMAGES), QIV_S_SUCCESS);
  EXPECT_TRUE(Shows(later_pad)) << "after a repaint";
  enter("56789");
  EXPECT_EQ(Submit(kLaterPad), "0123456789") << "the presses before the release are kept";

  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_OK, kImageId + 40)), QIV_S_SUCCESS);
  const std::vector<Placed> ok = {{sim::LastPicture(), kCentred}};
  ASSERT_EQ(QIVReleaseImage(m_session, kImageId + 1), QIV_S_SUCCESS);
  EXPECT_TRUE(Shows(ok));
  EXPECT_EQ(QIVRepaintImage(m_session, kImageId + 40), QIV_S_SUCCESS);
  EXPECT_TRUE(Shows(ok)) << "after a repaint";
}

// The buttons of a pad are drawn at their own size, also when its images are scaled to a large window, and so
// is the mark of each: it reaches no neighbour.
TEST_P(ExtendedImages, EachPressedButtonIsMarked) {
  m_image.MakeButtonsIndependent();
  m_image.AddStrip();
  const struct {
    SIZE window;
    bool scaled;
  } cases[] = {{{400, 500}, false}, {{1000, 900}, true}};

  for (const auto& [window, scaled] : cases) {
    SCOPED_TRACE(testing::Message() << window.cx << " x " << window.cy << (scaled ? ", scaled" : ""));
    m_window.Place(100, 100, window.cx, window.cy);
    Open();
    m_image.params.ScaleToWindow = scaled;
    ASSERT_EQ(m_image.Show(m_session), QIV_S_SUCCESS);
    EXPECT_THAT(TakeRequestedElements(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
    const Screenshot unmarked = m_window.Capture();

    for (const QivPoint place : m_image.positions) {
      const POINT inside{place.x + 10, place.y + 10};
      Press(PlaceOfDigit('0', kOrigin));  // whose release the host misses
      Press(inside);
      const RECT mark = ChangedSince(unmarked);
      const int line = IsD3D11() ? 0 : 1;
      EXPECT_EQ(std::tuple(mark.left, mark.top, mark.right, mark.bottom),
                std::tuple(place.x, place.y, place.x + 64 + line, place.y + 60 + line));
      if (IsD3D11()) {
        const int dimmed = (2 * GetRValue(unmarked.At(inside.x, inside.y)) + 3 * GetRValue(kBackground)) / 5;
        EXPECT_NEAR(GetRValue(m_window.Capture().At(inside.x, inside.y)), dimmed, 1);
      }
      Release(inside);
      EXPECT_TRUE(m_window.Capture() == unmarked);
    }
    EXPECT_EQ(QIVReleaseImage(m_session, QIV_ALL_IMAGES), QIV_S_SUCCESS);
    QIVDeInit(0);
  }
}

TEST_P(ExtendedImages, APadThatCannotBeCompletedFails) {
  Open();
  m_image.MakeButtonsIndependent();

  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_OK, kImageId + 3)), QIV_S_SUCCESS);
  TakeRequestedElements();
  EXPECT_EQ(m_image.Show(m_session), QIV_E_IMAGE_ID_IN_USE);
  EXPECT_THAT(TakeRequestedElements(), ElementsAre(1, 2, 3));
  QIVReleaseImage(m_session, QIV_ALL_IMAGES);

  ExtendedImage with_strip;
  with_strip.MakeButtonsIndependent();
  with_strip.AddStrip();
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_OK, kImageId + 10)), QIV_S_SUCCESS);
  EXPECT_EQ(with_strip.Show(m_session), QIV_E_IMAGE_ID_IN_USE);
  QIVReleaseImage(m_session, QIV_ALL_IMAGES);

  // The size of the last button must not cover for that of another. A pad that lacks a button is not shown
  // at all, and leaves no button behind.
  for (const uint32_t size : {0, 64 * 4 * 60 - 4}) {
    sim::MisbehaveOn(sim::AppletRequest::Window, {.skip = 4, .times = 1, .image_size = size});
    EXPECT_EQ(m_image.Show(m_session), QIV_E_CANNOT_DISPLAY_IMAGE);
    EXPECT_TRUE(Shows({}));
    EXPECT_EQ(QIVRepaintImage(m_session, kImageId), QIV_E_INVALID_IMAGE_ID);
    EXPECT_EQ(Press(PlaceOfDigit('1', kOrigin)), QIV_E_INVALID_IMAGE_ID);
  }

  m_image.positions[9] = {400 - 64 + 1, 0};
  EXPECT_EQ(m_image.Show(m_session), QIV_E_IMAGE_WINDOW_BOUNDS);
  QIVReleaseImage(m_session, QIV_ALL_IMAGES);
  m_image.positions[9] = {400 - 64, 500 - 60};
  EXPECT_EQ(m_image.Show(m_session), QIV_S_SUCCESS);
}

TEST_P(ExtendedImages, NothingOfAnEarlierPadReachesTheNext) {
  Open();
  m_image.MakeButtonsIndependent();
  ASSERT_EQ(m_image.Show(m_session), QIV_S_SUCCESS);
  ClickDigits("11", kOrigin);

  ExtendedImage whole;
  whole.params.AppParam = kImageId + 20;
  ASSERT_EQ(whole.Show(m_session), QIV_S_SUCCESS);
  EXPECT_EQ(Click(PlaceOfDigit('6'), kImageId + 20), QIV_E_VALID_MOUSE_INPUT);
  EXPECT_TRUE(Shows({{sim::LastPicture(), kCentred}}));
  QIVReleaseImage(m_session, QIV_ALL_IMAGES);

  ASSERT_EQ(m_image.Show(m_session), QIV_S_SUCCESS);
  ClickDigits("2", kOrigin);
  EXPECT_EQ(Submit(), "2");
}

TEST_P(ExtendedImages, PressesDoNotOutliveTheirSession) {
  Open();
  m_image.MakeButtonsIndependent();
  ASSERT_EQ(m_image.Show(m_session), QIV_S_SUCCESS);
  ClickDigits("1234", kOrigin);
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_OK, kImageId + 20)), QIV_S_SUCCESS);
  QIVDeInit(0);

  // A pad that breaks off leaves no images, and the next one none of the presses.
  Open();
  sim::MisbehaveOn(sim::AppletRequest::Window, {.skip = 1, .times = 1, .status = 13});
  ASSERT_EQ(m_image.Show(m_session), QIV_E_INVALID_APP_INPUT);
  EXPECT_EQ(QIVSubmitInput(m_session, kImageId, 0, nullptr), QIV_E_INVALID_IMAGE_ID);
  ASSERT_EQ(m_image.Show(m_session), QIV_S_SUCCESS);
  EXPECT_EQ(Submit(), "");
}

}  // namespace
}  // namespace qiv::test
