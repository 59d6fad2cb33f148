// The life of the clicks on a PIN pad, which is the same on both renderers.

#include "sim/base/secret_watch.h"
#include "sim/base/simulator.h"
#include "support/host_test.h"

namespace qiv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Each test starts with a PIN pad on screen and no clicks on it; a fatal failure in SetUp keeps
// the test body from running.
class Input : public HostTest {
 protected:
  void SetUp() override {
    Open();
    ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS);
  }

  static RECT Button(int index) {
    // The picture has the button in its own pixels; the offset makes that client coordinates. It
    // goes by the latest picture, so the pad must be the last thing drawn.
    RECT bounds = sim::LastPicture().buttons.at(index).bounds;
    OffsetRect(&bounds, kCentred.x, kCentred.y);
    return bounds;
  }

  void ClickButtons(std::initializer_list<int> indexes) {
    for (const int index : indexes) {
      // The top left corner is the first pixel that belongs to a button.
      EXPECT_EQ(Click({Button(index).left, Button(index).top}), QIV_E_VALID_MOUSE_INPUT);
    }
  }

  QivResultType ClickEx(char digit) {
    const POINT place = PlaceOfDigit(digit);
    const QivPoint point{static_cast<uint16_t>(place.x), static_cast<uint16_t>(place.y)};
    Press(place);
    // Only the release tells a first click on a button from a later one, so the status of the
    // press is not returned.
    return QIVMouseUpEx(m_session, kImageId, &point);
  }

  QivResultType ElementIds(uint32_t operations, uint32_t room = 8) {
    // Filled with a value that is no button's id, so that a test can see which places were left
    // unwritten.
    m_ids.assign(room, UINT32_MAX);
    m_count = room;
    return QIVGetImageElementIDs(m_session, kImageId, m_ids.data(), &m_count, operations);
  }

  std::vector<uint32_t> m_ids;
  uint32_t m_count = 0;
};

TEST_F(Input, AClickIsAPressAndAReleaseOnOneButton) {
  const RECT first = Button(0);
  EXPECT_EQ(Release({first.left, first.top}), QIV_E_INVALID_MOUSE_INPUT) << "without a press";
  EXPECT_EQ(Press({first.left - 1, first.top}), QIV_E_INVALID_MOUSE_INPUT);
  EXPECT_EQ(Press({10, 10}), QIV_E_INVALID_MOUSE_INPUT);

  // Another button, the frame of the pad, and a place outside the pad.
  for (const POINT elsewhere : {POINT{Button(4).left, Button(4).top}, kCentred, POINT{10, 10}}) {
    EXPECT_EQ(Press({first.left, first.top}), QIV_E_VALID_MOUSE_INPUT);
    EXPECT_EQ(Release(elsewhere), QIV_E_INVALID_MOUSE_INPUT);
    EXPECT_EQ(Release({first.left, first.top}), QIV_E_INVALID_MOUSE_INPUT) << "that press is over";
  }

  EXPECT_EQ(Press({first.left, first.top}), QIV_E_VALID_MOUSE_INPUT);
  // The right and bottom edges of a RECT lie just outside it, yet a release there still completes
  // the click.
  EXPECT_EQ(Release({first.right, first.bottom}), QIV_E_VALID_MOUSE_INPUT);
  // One digit only: none of the presses that were released elsewhere has left a click.
  EXPECT_EQ(Submit(), std::string(1, sim::LastPicture().buttons[0].digit));
}

TEST_F(Input, TheFirstClickOnAButtonIsUniqueUntilTheClicksAreForgotten) {
  EXPECT_EQ(ClickEx('5'), QIV_E_VALID_UNIQUE_MOUSE_INPUT);
  EXPECT_EQ(ClickEx('5'), QIV_E_VALID_MOUSE_INPUT);
  EXPECT_EQ(ClickEx('6'), QIV_E_VALID_UNIQUE_MOUSE_INPUT);

  for (const uint32_t id : {kImageId, QIV_ALL_IMAGES}) {
    EXPECT_EQ(QIVClearInput(m_session, id), QIV_S_SUCCESS);
    EXPECT_EQ(ClickEx('5'), QIV_E_VALID_UNIQUE_MOUSE_INPUT);
  }
  // The clicks from before each clear are gone, so one 5 is sent; the submission forgets that one
  // too, and the next is unique again.
  EXPECT_EQ(Submit(), "5");
  EXPECT_EQ(ClickEx('5'), QIV_E_VALID_UNIQUE_MOUSE_INPUT);
}

TEST_F(Input, ClearedClicksAreWipedAtOnce) {
  constexpr std::string_view kDigits = "271828";
  ClickDigits(kDigits);
  std::vector<uint8_t> kept;  // as the pad keeps them: x and y in the halves of a little-endian word
  for (const char digit : kDigits) {
    const POINT centre = sim::ButtonOfDigit(digit).Centre();
    // The low byte comes first: a centre at x = 70 is kept as 46 00.
    for (const LONG half : {centre.x, centre.y}) {
      kept.insert(kept.end(), {static_cast<uint8_t>(half), static_cast<uint8_t>(half >> 8)});
    }
  }
  sim::WatchSecret(sim::SecretKind::Clicks, kept);
  // Shows that the pattern matches what the pad holds. With a wrong pattern, the check after the
  // clear would pass even if nothing were wiped.
  ASSERT_TRUE(sim::HeapHoldsSecret()) << "the pad keeps its clicks so";

  EXPECT_EQ(QIVClearInput(m_session, kImageId), QIV_S_SUCCESS);
  EXPECT_THAT(sim::TakeViolations(), IsEmpty());
}

TEST_F(Input, APadKeeps128Clicks) {
  const POINT place = PlaceOfDigit('8');
  for (int i = 0; i < 128; ++i) ASSERT_EQ(Click(place), QIV_E_VALID_MOUSE_INPUT);
  // The click that is too many is refused at the press and at the release, and the 128 already
  // kept can still be sent.
  EXPECT_EQ(Press(place), QIV_E_CLICK_INPUT_COUNT_MAX);
  EXPECT_EQ(Release(place), QIV_E_CLICK_INPUT_COUNT_MAX);
  EXPECT_EQ(Submit(), std::string(128, '8'));
}

TEST_F(Input, AFailedSubmissionKeepsTheClicksAndOneWithResponseRetiresThePad) {
  ClickDigits("12");
  char response[16] = {};
  uint32_t size = sizeof response;
  const auto submit_with_response = [&] {
    return QIVSubmitInputAndGetResponse(m_session, kImageId, &size, reinterpret_cast<uint8_t*>(response));
  };
  // Twice, once for each way of submitting.
  sim::MisbehaveOn(sim::AppletRequest::Input, {.times = 2, .status = 13});
  EXPECT_EQ(QIVSubmitInput(m_session, kImageId, 0, nullptr), QIV_E_INVALID_APP_INPUT);
  EXPECT_EQ(submit_with_response(), QIV_E_INVALID_APP_INPUT);

  ClickDigits("34");
  EXPECT_EQ(submit_with_response(), QIV_S_SUCCESS);
  EXPECT_EQ(response, sim::kAccepted);
  EXPECT_EQ(size, sizeof response);

  // All six calls are made before the first status is compared. The retired pad is still known by
  // its id, so the status is not the one for an unknown image.
  for (const QivResultType status :
       {Press(PlaceOfDigit('1')), Release(PlaceOfDigit('1')), submit_with_response(),
        QIVSubmitInput(m_session, kImageId, 0, nullptr), QIVClearInput(m_session, kImageId),
        QIVClearInput(m_session, QIV_ALL_IMAGES)}) {
    EXPECT_EQ(status, QIV_E_INVALID_IMAGE);
  }
}

TEST_F(Input, AnAnswerWithNowhereToGoIsNotAskedFor) {
  ClickDigits("12");
  sim::TakeAppletMessages();
  uint32_t size = 16;
  // Refused before the applet hears of it, which leaves the first two digits to be sent with the
  // next two.
  EXPECT_EQ(QIVSubmitInputAndGetResponse(m_session, kImageId, &size, nullptr), QIV_E_INVALID_PARAMS);
  EXPECT_THAT(sim::TakeAppletMessages(), IsEmpty());
  EXPECT_EQ(size, 16u);

  ClickDigits("34");
  char response[16] = {};
  EXPECT_EQ(QIVSubmitInputAndGetResponse(m_session, kImageId, &size, reinterpret_cast<uint8_t*>(response)),
            QIV_S_SUCCESS);
  EXPECT_EQ(sim::TakeEntries().at(0).text, "1234");
  EXPECT_EQ(response, sim::kAccepted);
}

// The applet got the clicks, but the library could not read its answer: they are kept, to be sent again.
TEST_F(Input, AnAnswerThatCannotBeReadKeepsTheClicks) {
  ClickDigits("2468");
  sim::MisbehaveOn(sim::AppletRequest::Input, {.unwritten_bytes = 14});
  EXPECT_NE(QIVSubmitInput(m_session, kImageId, 0, nullptr), QIV_S_SUCCESS);
  // Drops the applet's record of the first submission, so that the digits read below are those of
  // the second.
  sim::TakeEntries();
  sim::MisbehaveOn(sim::AppletRequest::Input, {});
  EXPECT_EQ(Submit(), "2468");
}

// A comparison sets the first half of the collected ids against the second. Submitting or clearing
// the input does not empty the collection; only the clear operation does.
TEST_F(Input, ElementIdsOutlastSubmissionsAndCanBeCompared) {
  ClickButtons({1, 2, 3});
  Submit();
  ClickButtons({1, 2});
  QIVClearInput(m_session, kImageId);
  // Five ids have no equal halves. The copy is made all the same, as far as the room goes.
  EXPECT_EQ(ElementIds(QIV_ELEMENT_IDS_COMPARE | QIV_ELEMENT_IDS_COPY, 2), QIV_E_ELEMENT_IDS_MISMATCH)
      << "five";
  EXPECT_THAT(m_ids, ElementsAre(1, 2));
  EXPECT_EQ(m_count, 2u);

  ClickButtons({3});
  // Now 1, 2, 3 stands against 1, 2, 3. The value 7 compares, copies and clears at once, so the
  // next clicks start a new collection.
  EXPECT_EQ(ElementIds(7), QIV_S_SUCCESS);
  EXPECT_THAT(m_ids, ElementsAre(1, 2, 3, 1, 2, 3, UINT32_MAX, UINT32_MAX));
  EXPECT_EQ(m_count, 6u);

  ClickButtons({1, 2, 1, 4});
  EXPECT_EQ(ElementIds(8), QIV_E_INVALID_INPUT);
  // 1, 2 against 1, 4 differs, but the ids are cleared nevertheless, as the count of 0 below
  // shows. Without a copy the count is that of all ids, even with room for one.
  EXPECT_EQ(ElementIds(QIV_ELEMENT_IDS_COMPARE | QIV_ELEMENT_IDS_CLEAR, 1), QIV_E_ELEMENT_IDS_MISMATCH);
  EXPECT_EQ(m_count, 4u);
  // With no operation asked for, the call only counts.
  EXPECT_EQ(ElementIds(0), QIV_S_SUCCESS);
  EXPECT_EQ(m_count, 0u);
}

}  // namespace
}  // namespace qiv::test
