// What the window shows on a host's road, step by step: exactly the images that were shown and not released,
// with the digits entered on a pad kept, and further clicks counted.

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/base/faults.h"
#include "support/host_test.h"

namespace qiv::test {
namespace {

constexpr uint32_t kPadId = kImageId + 3;  // of a standard pad
constexpr uint32_t kOkId = kImageId + 20;
constexpr uint32_t kFreeId = kImageId + 30;
constexpr uint32_t kFrameId = 7;

std::vector<std::pair<LONG, LONG>> Pairs(const std::vector<POINT>& points) {
  std::vector<std::pair<LONG, LONG>> pairs;
  for (const POINT& point : points) pairs.emplace_back(point.x, point.y);
  return pairs;
}

class WindowContents : public RendererTest {
 protected:
  // A digit's button, and what a click on it sends the applet.
  struct Digit {
    POINT place;  // its middle, in client coordinates
    POINT click;  // on a standard pad: the middle in the pad's own pixels
    uint8_t id;   // on a pad of independent buttons: the button's id
  };

  // A pad as the user sees it.
  struct ShownPad {
    uint32_t id;  // of one of its images, which takes the clicks for all
    bool independent;
    std::map<char, Digit> digits;
    std::vector<Placed> parts;       // the pictures that it is made of, each where the window shows it
    std::vector<uint32_t> part_ids;  // of the image of each part; the strip has none
  };

  // A refused call, and the status with which it is refused.
  struct Refusal {
    std::string_view what;
    std::function<QivResultType()> call;
    QivResultType status;
  };

  void ShowStandardPad() {
    ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD, kPadId)), QIV_S_SUCCESS);
    const sim::Picture picture = sim::LastPicture();
    ShownPad pad{kPadId, false, {}, {{picture, kCentred}}, {kPadId}};
    for (const sim::DrawnButton& button : picture.buttons) {
      const POINT centre = button.Centre();
      pad.digits[button.digit] = {{kCentred.x + centre.x, kCentred.y + centre.y}, centre, 0};
    }
    TakeWindow(pad);
  }

  // With its strip, at the places that the block gives.
  void ShowIndependentPad() {
    m_independent.MakeButtonsIndependent();
    m_independent.AddStrip();
    ASSERT_EQ(m_independent.Show(m_session), QIV_S_SUCCESS);
    const std::vector<sim::Picture> all = sim::Pictures();
    ShownPad pad{kImageId, true, {}, {}, {}};
    for (size_t i = all.size() - 11; i < all.size(); ++i) {
      const sim::Picture& part = all[i];
      const bool strip = part.buttons.empty();
      const uint32_t button = static_cast<uint32_t>(pad.parts.size());
      const QivPoint place = strip ? QivPoint{} : m_independent.positions[button];
      pad.parts.push_back({part, {place.x, place.y}});
      pad.part_ids.push_back(strip ? 0 : kImageId + button);
      // A button is drawn where the host places it.
      if (!strip) pad.digits[part.buttons[0].digit] = {part.buttons[0].Centre(), {}, part.buttons[0].id};
    }
    TakeWindow(pad);
  }

  void ShowOk() {
    ASSERT_EQ(Show(StandardImage(QIV_IMAGE_OK, kOkId)), QIV_S_SUCCESS);
    m_ok = sim::LastPicture();
    m_shown = {{*m_ok, kCentred}};
    m_pad.reset();
  }

  // At its own size.
  QivResultType SubmitFrame(const sim::StreamFrame& frame) {
    EXPECT_EQ(QIVSetStreamKey(m_session, 16, frame.key.data()), QIV_S_SUCCESS);
    const QivResultType status = QIVSubmitFrame(
        m_session, kFrameId, &kOwnSize, static_cast<uint32_t>(frame.bytes.size()), frame.bytes.data());
    return status == QIV_S_SUCCESS ? QIVRepaintImage(m_session, kFrameId) : status;
  }

  void TakeWindow(const ShownPad& pad) {
    m_pad = pad;
    m_shown = pad.parts;
    m_entered.clear();
    m_sentIds.clear();
    m_sentClicks.clear();
  }

  // A button of the pad on screen has been released: its digit is gone with it, and so are the presses.
  void Released(uint32_t id) {
    const auto index = std::ranges::find(m_pad->part_ids, id) - m_pad->part_ids.begin();
    m_pad->digits.erase(m_pad->parts.at(index).picture.buttons.at(0).digit);
    m_pad->parts.erase(m_pad->parts.begin() + index);
    m_pad->part_ids.erase(m_pad->part_ids.begin() + index);
    if (m_pad->id == id) m_pad->id = m_pad->part_ids.at(0);
    // The strip goes with the last button.
    if (m_pad->digits.empty()) m_pad->parts.clear();
    m_shown = m_pad->parts;
    m_entered.clear();
    m_sentIds.clear();
  }

  // The window shows what it should, also once the host has repainted all of it, and the pad on screen takes
  // one more click, on a digit that it has not had yet if it can.
  // With nothing on screen, a repaint of all tells whether any image is left that could not be shown.
  void Check(std::string_view step, QivResultType when_nothing_shown = QIV_E_INVALID_IMAGE_ID) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(Shows(m_shown));
    const QivResultType repainted = QIVRepaintImage(m_session, QIV_ALL_IMAGES);
    ASSERT_EQ(repainted, m_shown.empty() ? when_nothing_shown : QIV_S_SUCCESS);
    ASSERT_TRUE(Shows(m_shown)) << "after a repaint of all";
    if (!m_pad || m_pad->digits.empty()) return;

    const auto next = m_pad->digits.upper_bound(m_entered.empty() ? ' ' : m_entered.back());
    const auto& [digit, button] = next != m_pad->digits.end() ? *next : *m_pad->digits.begin();
    ASSERT_EQ(Click(button.place, m_pad->id), QIV_E_VALID_MOUSE_INPUT) << "the click on " << digit;
    m_entered += digit;
    if (m_pad->independent) {
      m_sentIds.push_back(button.id);
    } else {
      m_sentClicks.push_back(button.click);
    }
    ASSERT_TRUE(Shows(m_shown)) << "after a click";
  }

  void CheckRefusals(const std::vector<Refusal>& refusals) {
    for (const Refusal& refusal : refusals) {
      ASSERT_EQ(refusal.call(), refusal.status) << refusal.what;
      sim::ClearFaults();
      Check(refusal.what);
      if (HasFatalFailure()) return;
    }
  }

  // The pad on screen sends all that it has taken since it was shown or last submitted. What the applet makes
  // of that depends on what it drew last, which the refused calls have changed.
  void ExpectEntered() {
    sim::TakeAppletMessages();
    ASSERT_EQ(QIVSubmitInput(m_session, m_pad->id, 0, nullptr), QIV_S_SUCCESS);
    const std::vector<sim::Entry> entries = sim::TakeEntries();
    ASSERT_EQ(entries.size(), 1u);
    if (m_pad->independent) {
      const std::vector<uint8_t> payload = sim::TakeAppletMessages().at(0).payload;
      EXPECT_THAT(std::vector(payload.begin() + 2, payload.end()), testing::ElementsAreArray(m_sentIds))
          << "the ids of the buttons of " << m_entered;
    } else {
      EXPECT_EQ(Pairs(entries[0].clicks), Pairs(m_sentClicks)) << "the clicks on " << m_entered;
    }
    m_entered.clear();
    m_sentIds.clear();
    m_sentClicks.clear();
  }

  // The refusals of an image in one piece: the applet's, the host's, and those of the window.
  std::vector<Refusal> RefusalsOfImages(uint32_t id_in_use) {
    const auto create = [this](QivCreateImageParameters params) {
      return [this, params]() mutable {
        return QIVCreateStdImage(m_session, &kOwnSize, &params, sizeof params, 0, 0);
      };
    };
    QivCreateImageParameters large = StandardImage(QIV_IMAGE_OK, kFreeId);
    large.ImageWidth = 401;
    QivCreateImageParameters unknown = StandardImage(7, kFreeId);
    const auto applet_refusing = [this, create] {
      sim::MisbehaveOn(sim::AppletRequest::Window, {.times = 1, .status = 13});
      return create(StandardImage(QIV_IMAGE_OK, kFreeId))();
    };
    const auto applet_drawing_nothing = [this, create] {
      sim::MisbehaveOn(sim::AppletRequest::Window, {.times = 1, .image_size = 0});
      return create(StandardImage(QIV_IMAGE_OK, kFreeId))();
    };
    const auto chunk_refused = [this, create] {
      sim::MisbehaveOn(sim::AppletRequest::Chunk, {.times = 1, .status = 13});
      return create(StandardImage(QIV_IMAGE_OK, kFreeId))();
    };
    const auto client_unreadable = [create] {
      sim::FailCall("GetClientRect");
      return create(StandardImage(QIV_IMAGE_OK, kFreeId))();
    };
    const auto whole_in_use = [this, id_in_use] {
      m_whole.params.AppParam = id_in_use;
      return m_whole.Show(m_session);
    };
    const auto whole_too_large = [this] {
      m_whole.params.AppParam = kFreeId;
      m_whole.params.ImageHeight = 501;
      const QivResultType status = m_whole.Show(m_session);
      m_whole.params.ImageHeight = 400;
      return status;
    };
    const auto frame_with_bad_version = [this] {
      sim::StreamFrame frame = sim::MakeFrame(100, 80);
      frame.bytes[0] = 2;
      return QIVSubmitFrame(m_session, kFrameId, &kOwnSize, static_cast<uint32_t>(frame.bytes.size()),
                            frame.bytes.data());
    };
    const auto frame_too_large = [this] {
      const sim::StreamFrame frame = sim::MakeFrame(401, 80);
      return QIVSubmitFrame(m_session, kFrameId, &kOwnSize, static_cast<uint32_t>(frame.bytes.size()),
                            frame.bytes.data());
    };
    const auto no_response_buffer = [this, id_in_use] {
      uint32_t size = 4;
      return QIVSubmitInputAndGetResponse(m_session, id_in_use, &size, nullptr);
    };
    const auto short_key = [this] {
      const uint8_t key[16] = {};
      return QIVSetStreamKey(m_session, 15, key);
    };
    return {
        {"a release of an unknown image", [this] { return QIVReleaseImage(m_session, kFreeId); },
         QIV_E_INVALID_IMAGE_ID},
        {"a repaint of an unknown image", [this] { return QIVRepaintImage(m_session, kFreeId); },
         QIV_E_INVALID_IMAGE_ID},
        {"a press on an unknown image",
         [this] {
           return Press({200, 250}, kFreeId);
         },
         QIV_E_INVALID_IMAGE_ID},
        {"a clear of an unknown image", [this] { return QIVClearInput(m_session, kFreeId); },
         QIV_E_INVALID_IMAGE_ID},
        {"a submission with a response but no buffer", no_response_buffer, QIV_E_INVALID_PARAMS},
        {"a stream key that is too short", short_key, QIV_E_INVALID_PARAMS},
        {"an image of an id in use", create(StandardImage(QIV_IMAGE_OK, id_in_use)), QIV_E_IMAGE_ID_IN_USE},
        {"an image larger than the window", create(large), QIV_E_IMAGE_WINDOW_BOUNDS},
        {"an image of an unknown type", create(unknown), QIV_E_INVALID_QIVSTDIMAGE_TYPE},
        {"an image that the applet refuses", applet_refusing, QIV_E_INVALID_APP_INPUT},
        {"an image that the applet does not draw", applet_drawing_nothing, QIV_E_INVALID_INPUT},
        {"an image that cannot be fetched", chunk_refused, QIV_E_FAILURE},
        {"an image in a window that cannot be measured", client_unreadable, QIV_E_WINAPI_FAILURE},
        {"a whole extended image of an id in use", whole_in_use, QIV_E_IMAGE_ID_IN_USE},
        {"a whole extended image larger than the window", whole_too_large, QIV_E_IMAGE_WINDOW_BOUNDS},
        {"a frame of another version", frame_with_bad_version, QIV_E_INVALID_MSGUNIT_HEADER},
        {"a frame larger than the window", frame_too_large, QIV_E_IMAGE_WINDOW_BOUNDS}};
  }

  // The refusals of a pad of independent buttons, before and after some of its buttons were fetched. Of the
  // ids from `first` on, the fourth is in use.
  std::vector<Refusal> RefusalsOfPads(uint32_t first) {
    const auto refused_first = [this] {
      sim::MisbehaveOn(sim::AppletRequest::Window, {.times = 1, .status = 13});
      return m_other.Show(m_session);
    };
    const auto fourth_in_use = [this, first] {
      m_other.params.AppParam = first;
      const QivResultType status = m_other.Show(m_session);
      m_other.params.AppParam = kFreeId;
      return status;
    };
    const auto beyond_the_window = [this] {
      const QivPoint last = m_other.positions[9];
      m_other.positions[9] = {400 - 64 + 1, 0};
      const QivResultType status = m_other.Show(m_session);
      m_other.positions[9] = last;
      return status;
    };
    return {{"a pad whose first button the applet refuses", refused_first, QIV_E_INVALID_APP_INPUT},
            {"a pad whose fourth id is in use", fourth_in_use, QIV_E_IMAGE_ID_IN_USE},
            {"a pad with a button beyond the window", beyond_the_window, QIV_E_IMAGE_WINDOW_BOUNDS}};
  }

  void SetUp() override {
    m_other.params.AppParam = kFreeId;
    m_other.MakeButtonsIndependent();
  }

  std::vector<Placed> m_shown;
  std::optional<sim::Picture> m_ok;
  std::optional<ShownPad> m_pad;
  std::string m_entered;
  std::vector<uint8_t> m_sentIds;
  std::vector<POINT> m_sentClicks;
  ExtendedImage m_independent;
  ExtendedImage m_whole;  // in one piece
  ExtendedImage m_other;  // a pad of independent buttons that is refused
};
ON_EACH_RENDERER(WindowContents);

TEST_P(WindowContents, OfAStandardPadAndWhatTakesItsPlace) {
  Open();
  ShowStandardPad();
  ASSERT_NO_FATAL_FAILURE(Check("a pad"));
  ASSERT_EQ(QIVRepaintImage(m_session, kPadId), QIV_S_SUCCESS);
  ASSERT_NO_FATAL_FAILURE(Check("a repaint of the pad"));
  ASSERT_EQ(QIVWindowMove(m_session), QIV_S_SUCCESS);
  ASSERT_NO_FATAL_FAILURE(Check("a window move"));

  ASSERT_NO_FATAL_FAILURE(CheckRefusals(RefusalsOfImages(kPadId)));
  ASSERT_NO_FATAL_FAILURE(CheckRefusals(RefusalsOfPads(kImageId)));
  ExpectEntered();

  // The press that was pending on the pad goes with it, and so does its mark.
  const POINT pending = m_pad->digits.at('5').place;
  ASSERT_EQ(Press(pending, kPadId), QIV_E_VALID_MOUSE_INPUT);
  const ShownPad pad = *m_pad;
  ShowOk();
  ASSERT_NO_FATAL_FAILURE(Check("an OK image over a pad with a press pending"));
  EXPECT_EQ(Release(pending, kPadId), QIV_E_INVALID_MOUSE_INPUT) << "on the pad that gave way";
  EXPECT_EQ(QIVRepaintImage(m_session, kOkId), QIV_S_SUCCESS);
  EXPECT_TRUE(Shows(m_shown)) << "no mark is drawn on the OK image";
  EXPECT_EQ(Click({200, 250}, kOkId), QIV_E_VALID_MOUSE_INPUT);

  for (const uint32_t refresh : {REFRESH_BK_D3D_FILL, REFRESH_BK_GDI_FILL, 0u}) {
    SCOPED_TRACE(testing::Message() << "refresh " << refresh);
    if (refresh != REFRESH_BK_D3D_FILL) ShowOk();
    ASSERT_EQ(QIVReleaseImageEx(m_session, kOkId, refresh), QIV_S_SUCCESS);
    m_shown.clear();
    ASSERT_NO_FATAL_FAILURE(Check("a release of the OK image", QIV_E_CANNOT_DISPLAY_IMAGE));
    EXPECT_EQ(QIVRepaintImage(m_session, kOkId), QIV_E_INVALID_IMAGE_ID);
    EXPECT_TRUE(Shows({}));
  }

  // The pad is still alive, but only Direct3D 9Ex can show it again; until then it takes no clicks.
  EXPECT_EQ(Click(pad.digits.at('1').place, kPadId), QIV_E_INVALID_MOUSE_INPUT) << "the pad is not on screen";
  if (IsD3D11()) {
    EXPECT_EQ(QIVRepaintImage(m_session, kPadId), QIV_E_CANNOT_DISPLAY_IMAGE);
    ASSERT_NO_FATAL_FAILURE(
        Check("a repaint of a pad that Direct3D 11 no longer has", QIV_E_CANNOT_DISPLAY_IMAGE));
  } else {
    EXPECT_EQ(QIVRepaintImage(m_session, kPadId), QIV_S_SUCCESS);
    TakeWindow(pad);
    ASSERT_NO_FATAL_FAILURE(Check("a repaint that brings the pad back"));
    ExpectEntered();
  }

  ASSERT_EQ(QIVCloseSession(m_session), QIV_S_SUCCESS);
  EXPECT_TRUE(Shows({})) << "after the session was closed";
  ASSERT_EQ(Establish(), QIV_S_SUCCESS);
  m_shown.clear();
  m_pad.reset();
  ASSERT_NO_FATAL_FAILURE(Check("a new session"));
  ShowStandardPad();
  ASSERT_NO_FATAL_FAILURE(Check("a pad in the new session"));
  ExpectEntered();
}

TEST_P(WindowContents, OfAPadOfIndependentButtons) {
  Open();
  ShowOk();
  ShowIndependentPad();
  ASSERT_NO_FATAL_FAILURE(Check("a pad over an OK image"));
  ASSERT_NO_FATAL_FAILURE(CheckRefusals(RefusalsOfImages(kImageId + 4)));
  ASSERT_NO_FATAL_FAILURE(CheckRefusals(RefusalsOfPads(kOkId - 3)));
  // The presses are the pad's: what becomes of the clicks of another image leaves them alone.
  ASSERT_EQ(QIVClearInput(m_session, kOkId), QIV_S_SUCCESS);
  ASSERT_NO_FATAL_FAILURE(Check("a clear of the OK image below"));
  ASSERT_EQ(QIVSubmitInput(m_session, kOkId, 0, nullptr), QIV_S_SUCCESS);
  sim::TakeEntries();
  ASSERT_NO_FATAL_FAILURE(Check("a submission of the OK image below"));
  ExpectEntered();

  // Buttons go, one with each way of filling; each takes the pad's presses with it.
  const struct {
    uint32_t button;
    uint32_t refresh;
  } releases[] = {{3, REFRESH_BK_D3D_FILL}, {0, REFRESH_BK_GDI_FILL}, {6, 0}};
  for (const auto& [button, refresh] : releases) {
    SCOPED_TRACE(testing::Message() << "button " << button << ", refresh " << refresh);
    ASSERT_EQ(QIVReleaseImageEx(m_session, kImageId + button, refresh), QIV_S_SUCCESS);
    Released(kImageId + button);
    ASSERT_NO_FATAL_FAILURE(Check("a release of a button"));
    ASSERT_EQ(QIVRepaintImage(m_session, kImageId + 9), QIV_S_SUCCESS);
    ASSERT_NO_FATAL_FAILURE(Check("a repaint of a button"));
  }
  ExpectEntered();

  // A frame over the pad, with a press pending on it. The pad's buttons are left behind, and releasing them
  // touches nothing on screen.
  const POINT pending = m_pad->digits.begin()->second.place;
  const uint32_t pressed = m_pad->id;
  ASSERT_EQ(Press(pending, pressed), QIV_E_VALID_MOUSE_INPUT);
  const sim::StreamFrame frame = sim::MakeFrame(200, 250, {{10, 10, 60, 60}});
  ASSERT_EQ(SubmitFrame(frame), QIV_S_SUCCESS);
  m_shown = {{frame.picture, {100, 125}}};
  m_pad.reset();
  ASSERT_NO_FATAL_FAILURE(Check("a frame over a pad with a press pending"));
  EXPECT_EQ(Release(pending, pressed), QIV_E_INVALID_MOUSE_INPUT) << "on the pad that gave way";
  // Once a frame is the latest, releases tell the applet nothing, also after a pad that was refused.
  ASSERT_NO_FATAL_FAILURE(CheckRefusals(RefusalsOfPads(kOkId - 3)));
  TakeCancelCount();
  for (const uint32_t button : {1, 2, 4, 5, 7, 8, 9}) {
    ASSERT_EQ(QIVReleaseImage(m_session, kImageId + button), QIV_S_SUCCESS);
    ASSERT_TRUE(Shows(m_shown)) << "after the release of button " << button << " of the pad that gave way";
  }
  ASSERT_NO_FATAL_FAILURE(Check("the buttons left behind released"));
  EXPECT_EQ(Click({115, 135}, kFrameId), QIV_E_VALID_MOUSE_INPUT);

  // The OK image from before the pad has given way for good on Direct3D 11, and comes back on Direct3D 9Ex.
  ASSERT_EQ(QIVReleaseImage(m_session, kFrameId), QIV_S_SUCCESS);
  EXPECT_EQ(TakeCancelCount(), 0u) << "for the buttons left behind and the frame";
  m_shown.clear();
  ASSERT_NO_FATAL_FAILURE(Check("a release of the frame", QIV_E_CANNOT_DISPLAY_IMAGE));
  if (IsD3D11()) {
    EXPECT_EQ(QIVRepaintImage(m_session, kOkId), QIV_E_CANNOT_DISPLAY_IMAGE);
    EXPECT_TRUE(Shows({}));
    EXPECT_EQ(Click({200, 250}, kOkId), QIV_E_INVALID_MOUSE_INPUT);
  } else {
    EXPECT_EQ(QIVRepaintImage(m_session, kOkId), QIV_S_SUCCESS);
    m_shown = {{*m_ok, kCentred}};
    ASSERT_NO_FATAL_FAILURE(Check("a repaint that brings the OK image back"));
    EXPECT_EQ(Click({200, 250}, kOkId), QIV_E_VALID_MOUSE_INPUT);
    // Its place is filled, and what lies around it is what both buffers of the overlay hold.
    ASSERT_EQ(QIVReleaseImage(m_session, kOkId), QIV_S_SUCCESS);
    m_shown.clear();
    ASSERT_NO_FATAL_FAILURE(Check("a release of the OK image that came back"));
  }
}

// An image that a pad has replaced comes back on Direct3D 9Ex, which keeps its surface, and the pad gives way
// to it. Direct3D 11 shows the background instead, and the pad comes back when it is asked for.
TEST_P(WindowContents, AnEarlierImageComesBackOnlyWhereItCan) {
  Open();
  ShowOk();
  ShowIndependentPad();
  const ShownPad pad = *m_pad;
  if (IsD3D11()) {
    EXPECT_EQ(QIVRepaintImage(m_session, kOkId), QIV_E_CANNOT_DISPLAY_IMAGE);
    EXPECT_TRUE(Shows({}));
    EXPECT_EQ(Click({200, 250}, kOkId), QIV_E_INVALID_MOUSE_INPUT);
    EXPECT_EQ(QIVRepaintImage(m_session, QIV_ALL_IMAGES), QIV_S_SUCCESS);
    ASSERT_NO_FATAL_FAILURE(Check("the pad asked for again"));
    ExpectEntered();
    return;
  }
  EXPECT_EQ(QIVRepaintImage(m_session, kOkId), QIV_S_SUCCESS);
  EXPECT_TRUE(Shows({{*m_ok, kCentred}}));
  m_pad.reset();
  EXPECT_EQ(Click(pad.digits.begin()->second.place), QIV_E_INVALID_MOUSE_INPUT) << "on the pad that gave way";
  EXPECT_EQ(Click({200, 250}, kOkId), QIV_E_VALID_MOUSE_INPUT);
  // Its place is filled on both buffers of the overlay, and what lies around it there is the background: not
  // even the first of the two presents shows the pad again.
  std::optional<Screenshot> between;
  sim::BeforeCall("IDirect3DDevice9Ex::PresentEx", [&] {
    sim::BeforeCall("IDirect3DDevice9Ex::PresentEx", [&] { between = m_window.Capture(); });
  });
  ASSERT_EQ(QIVReleaseImage(m_session, kOkId), QIV_S_SUCCESS);
  ASSERT_TRUE(between.has_value());
  EXPECT_EQ(std::ranges::count_if(between->pixels, [](COLORREF pixel) { return pixel != kBackground; }), 0)
      << "pixels that are not the background after the first present";
  m_shown.clear();
  ASSERT_NO_FATAL_FAILURE(Check("a release of the OK image that came back", QIV_E_CANNOT_DISPLAY_IMAGE));
}

// However the renderer fails to draw the pad again without a button, the button leaves the screen and the
// others stay; only when even its place cannot be filled does the release say so.
TEST_P(WindowContents, ARendererFailureDuringAReleaseLeavesNoButtonBehind) {
  Open();
  const std::vector<std::string_view> calls =
      IsD3D11() ? std::vector<std::string_view>{"ID3D11VideoContext::VideoProcessorBlt",
                                                "IDXGISwapChain::Present", "GetClientRect"}
                : std::vector<std::string_view>{"IDirectXVideoProcessor::VideoProcessBlt",
                                                "IDirect3DDevice9Ex::StretchRect",
                                                "IDirect3DDevice9Ex::PresentEx", "GetClientRect"};
  for (const std::string_view call : calls) {
    SCOPED_TRACE(call);
    ShowIndependentPad();
    sim::FailCall(call);
    ASSERT_EQ(QIVReleaseImage(m_session, kImageId + 2), QIV_S_SUCCESS);
    sim::ClearFaults();
    Released(kImageId + 2);
    ASSERT_NO_FATAL_FAILURE(Check("a release with a failure on the way"));
    ExpectEntered();
    ASSERT_EQ(QIVReleaseImage(m_session, QIV_ALL_IMAGES), QIV_S_SUCCESS);
  }

  // Once the driver has recovered from a failure that left even the place unfilled, the pad is shown without
  // the button, and the last button to go takes the strip with it.
  const std::vector<std::string_view> unfillable =
      IsD3D11()
          ? std::vector<std::string_view>{"IDXGISwapChain::Present"}
          : std::vector<std::string_view>{"IDirect3DDevice9Ex::PresentEx", "IDirect3DDevice9Ex::ColorFill"};
  for (const std::string_view call : unfillable) {
    SCOPED_TRACE(call);
    ShowIndependentPad();
    TakeDebugOutput();
    sim::FailCall(call, {.times = sim::kAlways});
    EXPECT_EQ(QIVReleaseImage(m_session, kImageId + 2), QIV_E_CANNOT_DISPLAY_IMAGE);
    sim::ClearFaults();
    EXPECT_THAT(TakeDebugOutput(),
                testing::HasSubstr("the released button could not be taken off the screen"));

    Released(kImageId + 2);
    ASSERT_EQ(QIVRepaintImage(m_session, QIV_ALL_IMAGES), QIV_S_SUCCESS);
    ASSERT_NO_FATAL_FAILURE(Check("a repaint after the failure"));
    for (const uint32_t button : {0, 1, 3, 4, 5, 6, 7, 8, 9}) {
      SCOPED_TRACE(testing::Message() << "button " << button);
      ASSERT_EQ(QIVReleaseImage(m_session, kImageId + button), QIV_S_SUCCESS);
      Released(kImageId + button);
      ASSERT_NO_FATAL_FAILURE(Check("a release after the failure"));
    }
  }
}

}  // namespace
}  // namespace qiv::test
