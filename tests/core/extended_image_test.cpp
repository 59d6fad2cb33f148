// Extended images through the built DLL: in one piece, and as independent buttons.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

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

  // Presses each button of a pad on screen, and looks at its mark.
  void ExpectEachPressMarked(const ExtendedImage& image);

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
  m_image.PlaceButtons();
  // Whatever fill the host asks for, the pad is what remains on screen, independent or not.
  const struct {
    bool strip, scaled;
    std::optional<uint32_t> refresh;  // for QIVReleaseImageEx
    uint32_t flags;
  } cases[] = {{true, false, std::nullopt, QIV_FLAG_INDEPENDENT_BUTTONS},
               {false, true, std::nullopt, QIV_FLAG_INDEPENDENT_BUTTONS},
               {true, false, REFRESH_BK_GDI_FILL, QIV_FLAG_INDEPENDENT_BUTTONS},
               {false, false, 0, QIV_FLAG_INDEPENDENT_BUTTONS},
               {true, false, std::nullopt, 0},
               {false, true, REFRESH_BK_GDI_FILL, 0}};

  for (const auto& [strip, scaled, refresh, flags] : cases) {
    SCOPED_TRACE(testing::Message() << "strip " << strip << ", scaled " << scaled << ", refresh "
                                    << refresh.value_or(REFRESH_BK_D3D_FILL) << ", flags " << flags);
    Open();
    m_image.flags = flags;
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

// Without the flag that makes them independent, placed buttons are still drawn where the host placed them,
// and take their clicks there through any one of the pad's ids: the applet gets the middle of each button
// clicked, in the window in which it was placed.
TEST_P(ExtendedImages, PlacedButtonsTakeClicksWhereTheyAreDrawn) {
  m_image.PlaceButtons();
  constexpr uint32_t kAnyId = kImageId + 3;
  const struct {
    const char* what;
    int width, height;  // of the window
    bool framed;
    uint32_t scale_to_window;
  } cases[] = {
      {"the image's size", 300, 400, false, 0},
      {"one pixel larger", 301, 401, false, 0x10000},
      {"odd sizes", 333, 457, false, 0},
      {"much larger, stretched", 1000, 900, false, 0x10000},
      {"with a frame and a caption", 420, 520, true, 0},
  };

  for (const auto& [what, width, height, framed, scale_to_window] : cases) {
    SCOPED_TRACE(what);
    if (framed) m_window.AddFrame();
    m_window.Place(100, 100, width, height);
    POINT client_origin{};
    ClientToScreen(m_window.Handle(), &client_origin);
    ASSERT_EQ(client_origin.x != 100 && client_origin.y != 100, framed)
        << "the frame puts the client area off";
    Open();
    m_image.params.ScaleToWindow = scale_to_window;
    ASSERT_EQ(m_image.Show(m_session), QIV_S_SUCCESS);
    const std::vector<Placed> parts = Parts();
    ASSERT_TRUE(Shows(parts));
    for (const uint32_t id : {kAnyId, QIV_ALL_IMAGES}) {
      ASSERT_EQ(QIVRepaintImage(m_session, id), QIV_S_SUCCESS) << "a repaint of " << std::hex << id;
      ASSERT_TRUE(Shows(parts)) << "after a repaint of " << std::hex << id;
    }

    // A press is tested against the button's rectangle with its far edges, one pixel beyond what it shows.
    std::string digits;
    std::vector<std::pair<LONG, LONG>> middles;
    std::vector<uint32_t> places;
    for (uint32_t place = 0; place < QIV_BUTTON_COUNT; ++place) {
      const Placed& part = parts[place];
      const sim::DrawnButton& button = part.picture.buttons.at(0);
      const RECT& drawn = button.bounds;
      const LONG right = drawn.right - 1;
      const LONG bottom = drawn.bottom - 1;
      const POINT hits[] = {button.Centre(),      {drawn.left, drawn.top}, {right, drawn.top},
                            {drawn.left, bottom}, {right, bottom},         {drawn.right, drawn.bottom}};
      const POINT misses[] = {{drawn.left - 1, drawn.top},
                              {drawn.left, drawn.top - 1},
                              {drawn.right + 1, bottom},
                              {right, drawn.bottom + 1}};
      for (const POINT point : hits) {
        ASSERT_EQ(Click(point, kAnyId), QIV_E_VALID_MOUSE_INPUT) << point.x << ", " << point.y;
        digits += button.digit;
        middles.emplace_back(button.Centre().x, button.Centre().y);
        places.push_back(place);
      }
      for (const POINT point : misses) {
        ASSERT_EQ(Press(point, kAnyId), QIV_E_INVALID_MOUSE_INPUT) << point.x << ", " << point.y;
      }
    }
    ASSERT_TRUE(Shows(parts)) << "after the clicks";
    std::vector<uint32_t> element_ids(places.size() + 1);
    auto count = static_cast<uint32_t>(element_ids.size());
    ASSERT_EQ(QIVGetImageElementIDs(m_session, kAnyId, element_ids.data(), &count, QIV_ELEMENT_IDS_COPY),
              QIV_S_SUCCESS);
    element_ids.resize(count);
    EXPECT_EQ(element_ids, places) << "the buttons clicked, by their places";

    ASSERT_EQ(QIVSubmitInput(m_session, kAnyId, 0, nullptr), QIV_S_SUCCESS);
    const std::vector<sim::Entry> entries = sim::TakeEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].sub_command, 4);
    EXPECT_EQ(entries[0].text, digits);
    std::vector<std::pair<LONG, LONG>> sent;
    for (const POINT click : entries[0].clicks) sent.emplace_back(click.x, click.y);
    EXPECT_EQ(sent, middles);
    QIVDeInit(0);
  }
}

// The buttons of a pad are drawn at their own size, also when its images are scaled to a large window, and so
// is the mark of each: it covers the pressed button and reaches no neighbour, independent or not.
TEST_P(ExtendedImages, EachPressedButtonIsMarked) {
  const struct {
    SIZE window;
    bool scaled;
    bool independent;
  } cases[] = {{{400, 500}, false, true},
               {{1000, 900}, true, true},
               {{400, 500}, false, false},
               {{1000, 900}, true, false}};

  for (const auto& [window, scaled, independent] : cases) {
    SCOPED_TRACE(testing::Message() << window.cx << " x " << window.cy << (scaled ? ", scaled" : "")
                                    << (independent ? ", independent" : ", placed"));
    m_window.Place(100, 100, window.cx, window.cy);
    Open();
    ExtendedImage image;
    independent ? image.MakeButtonsIndependent() : image.PlaceButtons();
    image.AddStrip();
    image.params.ScaleToWindow = scaled;
    ASSERT_EQ(image.Show(m_session), QIV_S_SUCCESS);
    EXPECT_THAT(TakeRequestedElements(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
    ASSERT_NO_FATAL_FAILURE(ExpectEachPressMarked(image));
    EXPECT_EQ(QIVReleaseImage(m_session, QIV_ALL_IMAGES), QIV_S_SUCCESS);
    QIVDeInit(0);
  }
}

void ExtendedImages::ExpectEachPressMarked(const ExtendedImage& image) {
  const Screenshot unmarked = m_window.Capture();
  for (const QivPoint place : image.positions) {
    const POINT inside{place.x + 10, place.y + 10};
    Press(PlaceOfDigit('0', kOrigin));  // whose release the host misses
    Press(inside);
    const RECT mark = ChangedSince(unmarked);
    const int line = IsD3D11() ? 0 : 1;
    ASSERT_EQ(std::tuple(mark.left, mark.top, mark.right, mark.bottom),
              std::tuple(place.x, place.y, place.x + 64 + line, place.y + 60 + line));
    if (IsD3D11()) {
      const int dimmed = (2 * GetRValue(unmarked.At(inside.x, inside.y)) + 3 * GetRValue(kBackground)) / 5;
      ASSERT_NEAR(GetRValue(m_window.Capture().At(inside.x, inside.y)), dimmed, 1);
    }
    Release(inside);
    ASSERT_TRUE(m_window.Capture() == unmarked) << "after the release";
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
