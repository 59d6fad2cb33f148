// The whole road, once for every call on it that can fail, with that call failing.

#include <utility>

#include "sim/base/simulator.h"
#include "support/host_test.h"
#include "support/resource_use.h"

namespace qiv::test {
namespace {

// The images are small, since the road is travelled hundreds of times.
class FaultSweep : public RendererTest {
 protected:
  struct Journey {
    bool operator==(const Journey&) const = default;

    std::vector<QivResultType> statuses;
    std::vector<std::string> entries;  // as the applet understood them
  };

  FaultSweep() {
    m_window.Place(100, 100, 128, 192);
    SetRegistryValue(L"JexQivFeatures", 1);
  }

  // Like a careless host, it carries on whatever the statuses.
  Journey Travel() {
    m_journey = {};
    Note(Init());
    Note(Establish());
    const uint32_t mask = 0;
    Note(QIVRegisterEvents(
        m_session, &mask, [](const QivEventRecord*) {}, 0));
    Note(QIVRegisterEvents(m_session, &mask, nullptr, 0));
    UseStandardPad();
    UseIndependentButtons();
    UseFrame();
    Note(QIVWindowMove(m_session));
    Note(QIVCloseSession(m_session));
    Note(QIVDeInit(m_instance));
    for (const sim::Entry& entry : sim::TakeEntries()) m_journey.entries.push_back(entry.text);
    return m_journey;
  }

 private:
  bool Note(QivResultType status) {
    m_journey.statuses.push_back(status);
    return status == QIV_S_SUCCESS;
  }

  void EnterDigit(bool shown, char digit, int scale) {
    Note(Click(shown ? PlaceOfDigit(digit, {0, 0}, scale) : POINT{30, 100}));
    Note(QIVSubmitInput(m_session, kImageId, 0, nullptr));
    Note(QIVReleaseImage(m_session, QIV_ALL_IMAGES));
  }

  void UseStandardPad() {
    QivCreateImageParameters pad = StandardImage(QIV_IMAGE_PINPAD);
    pad.ImageWidth = 64;
    pad.ImageHeight = 96;
    pad.ButtonWidth = pad.ButtonHeight = 16;
    pad.FrameBorderWidth = pad.ButtonBorderWidth = 1;
    EnterDigit(Note(Show(pad, nullptr)), '4', 2);
  }

  void UseIndependentButtons() {
    ExtendedImage pad;
    pad.params.ImageWidth = 96;
    pad.params.ImageHeight = 128;
    pad.params.ButtonWidth = pad.params.ButtonHeight = 16;
    pad.MakeButtonsIndependent();
    pad.AddStrip();
    EnterDigit(Note(pad.Show(m_session)), '2', 1);
  }

  void UseFrame() {
    const sim::StreamFrame frame = sim::MakeFrame(32, 48, {{4, 4, 28, 44}});
    Note(QIVSetStreamKey(m_session, 16, frame.key.data()));
    Note(
        QIVSubmitFrame(m_session, 1, nullptr, static_cast<uint32_t>(frame.bytes.size()), frame.bytes.data()));
    Note(QIVRepaintImage(m_session, 1));
    Note(Click({64, 96}, 1));
  }

  Journey m_journey;
};
ON_EACH_RENDERER(FaultSweep);

TEST_P(FaultSweep, EveryFailureEndsInAStatusAndLeavesTheLibrarySound) {
  const Journey clean = Travel();
  ASSERT_THAT(clean.statuses, testing::Each(testing::AnyOf(QIV_S_SUCCESS, QIV_E_VALID_MOUSE_INPUT)));
  ASSERT_THAT(clean.entries, testing::ElementsAre("4", "2"));

  // Only now: the first journey has also set up what lasts for the life of the process.
  sim::TakeCalls();
  Travel();
  const std::vector<std::string> calls = sim::TakeCalls();
  RecordProperty("fallible_calls", static_cast<int>(calls.size()));

  const auto travel_with_fault = [&](size_t call) {
    sim::Reset();
    sim::FailCall(sim::kAnyCall, {.skip = call});
    const Journey faulty = Travel();
    EXPECT_THAT(faulty.statuses, testing::Each(testing::Le(QIV_E_ELEMENT_IDS_MISMATCH)));
    EXPECT_TRUE(faulty.statuses != clean.statuses || faulty == clean) << "a failure was reported as success";

    // This one could not establish its session unless the machine's count were back at 0.
    sim::ClearFaults();
    EXPECT_TRUE(Travel() == clean);
    EXPECT_THAT(sim::TakeViolations(), testing::IsEmpty());
    TakeEvents();
    return ResourceUse::Now();
  };

  ResourceUse at_rest = ResourceUse::Now();
  for (size_t call = 0; call < calls.size() && !HasFailure(); ++call) {
    SCOPED_TRACE("with call " + std::to_string(call) + " failing, " + calls[call]);
    const ResourceUse before = std::exchange(at_rest, travel_with_fault(call));
    // The runtime takes some things once, such as for the first exception. A leak is taken every time.
    if (at_rest != before) {
      EXPECT_EQ(travel_with_fault(call), at_rest);
    }
  }
}

}  // namespace
}  // namespace qiv::test
