// The whole road, once for every call on it that can fail, with that call failing.

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "sim/base/simulator.h"
#include "support/host_test.h"
#include "support/resource_use.h"

namespace qiv::test {
namespace {

enum class Renderer { Either, D3D11, D3D9 };

// Where the caption lies, which the road asks for.
constexpr int kCaptionRows = 24;

// Where on the road a fallible call was made: in which export, on which image, and the how-manieth call of
// its name within that export.
struct Place {
  Renderer renderer;
  std::string image;  // empty outside the images' parts of the road
  std::string step;
  size_t step_index;  // among the steps of the road
  std::string call;
  size_t occurrence;
};

std::ostream& operator<<(std::ostream& out, const Place& place) {
  out << place.call << " #" << place.occurrence << " in " << place.step;
  return place.image.empty() ? out : out << " of the " << place.image;
}

// A failure that the library only logs, or otherwise lives with: the road goes on as if there had been none,
// and the window shows what it would have shown. An empty field, and a missing occurrence, stand for any.
struct Tolerated {
  std::string_view step;
  std::string_view call;
  std::optional<size_t> occurrence = std::nullopt;
  std::string_view image = {};
  Renderer renderer = Renderer::Either;

  bool Covers(const Place& place) const {
    const auto matches = [](std::string_view wanted, std::string_view found) {
      return wanted.empty() || wanted == found;
    };
    return matches(step, place.step) && matches(call, place.call) && matches(image, place.image) &&
           occurrence.value_or(place.occurrence) == place.occurrence &&
           (renderer == Renderer::Either || renderer == place.renderer);
  }
};

constexpr Tolerated kTolerated[] = {
    // A setting that cannot be read counts as 0; the log level and the features are read first. Without
    // the caption the road looks the same to the host.
    {"QIVInit", "RegOpenKeyExW", 0},
    {"QIVInit", "RegQueryValueExW", 0},
    {"QIVInit", "RegOpenKeyExW", 1},
    {"QIVInit", "RegQueryValueExW", 1},
    // Hardware that cannot be asked about its Direct3D 11 protection gets the Direct3D 9Ex renderer.
    {"QIVInit", "D3D11CreateDevice"},
    {"QIVInit", "QueryInterface(ID3D11VideoDevice)"},
    {"QIVInit", "ID3D11VideoDevice::GetContentProtectionCaps"},
    // Nothing needs the answer to the new-hardware-key call; without its font there is no caption.
    {"QIVEstablishSession", "ID3D11VideoContext1::GetDataForNewHardwareKey"},
    {"QIVEstablishSession", "CreateFontIndirectW"},
    // The caption strip and the outlines of a Direct3D 9Ex click mark are drawn on the side.
    {"", "GetDC"},
    {"", "PatBlt"},
    {"", "DrawTextExW"},
    {"", "CreatePen"},
    // Without the driver's rate conversions the video processor takes its first.
    {"", "ID3D11VideoProcessorEnumerator::GetVideoProcessorRateConversionCaps"},
    // A click counts whether or not its mark could be drawn and taken away again. Independent buttons are
    // found without the client area, so only the renderer reads it; on the other images the session core
    // reads it to place the click, after the Direct3D 9Ex renderer has shown the image again in both of its
    // buffers.
    {"QIVMouseDown", "ID3D11VideoContext::VideoProcessorBlt"},
    {"QIVMouseDown", "IDXGISwapChain::Present"},
    {"QIVMouseDown", "GetClientRect", std::nullopt, "buttons"},
    {"QIVMouseUp", "ID3D11VideoContext::VideoProcessorBlt"},
    {"QIVMouseUp", "IDXGISwapChain::Present"},
    {"QIVMouseUp", "IDirect3DDevice9Ex::GetBackBuffer"},
    {"QIVMouseUp", "IDirect3DDevice9Ex::ColorFill"},
    {"QIVMouseUp", "IDirect3DDevice9Ex::StretchRect"},
    {"QIVMouseUp", "IDirect3DDevice9Ex::PresentEx"},
    {"QIVMouseUp", "GetClientRect", std::nullopt, "buttons"},
    {"QIVMouseUp", "GetClientRect", 0, "", Renderer::D3D9},
    {"QIVMouseUp", "GetClientRect", 1, "", Renderer::D3D9},
    // A window move refreshes the monitor that clicks are tested against, and does not judge the window.
    {"QIVWindowMove", "MonitorFromWindow"},
    {"QIVWindowMove", "GetMonitorInfoW"},
    {"QIVWindowMove", "GetWindowRect"},
    // The cancels of a release of every image, and the applet's answers to them, are only noted. Closing a
    // session and closing the last applet instance cannot fail: the repainting and the host library's own
    // closing are only noted too.
    {"QIVReleaseImage(QIV_ALL_IMAGES)", "KYH_SendAndRecv2"},
    {"QIVReleaseImage(QIV_ALL_IMAGES)", "malloc"},
    {"QIVCloseSession", ""},
    {"QIVDeInit", ""},
};

// Success, or one of the codes that report work done.
bool IsGood(QivResultType status) {
  return status == QIV_S_SUCCESS || status == QIV_E_VALID_MOUSE_INPUT ||
         status == QIV_E_VALID_UNIQUE_MOUSE_INPUT || status == QIV_E_CREATED_NON_SHARED_SESSION ||
         status == QIV_E_IMAGE_SPANNING_DISPLAYS;
}

// The images are small, since the road is travelled hundreds of times.
class FaultSweep : public RendererTest {
 protected:
  struct Journey {
    bool operator==(const Journey&) const = default;

    friend std::ostream& operator<<(std::ostream& out, const Journey& journey) {
      out << "statuses";
      for (const QivResultType status : journey.statuses) out << " " << status;
      out << "; entries";
      for (const std::string& entry : journey.entries) out << " \"" << entry << "\"";
      for (const std::string& window : journey.windows) {
        if (!window.empty()) out << "; " << window;
      }
      return out;
    }

    std::vector<QivResultType> statuses;  // of each step
    std::vector<std::string> entries;     // as the applet understood them
    std::vector<std::string> windows;     // what is amiss at the end of each image's part of the road
  };

  FaultSweep() {
    m_window.Place(100, 100, 128, 192);
    SetRegistryValue(L"JexQivFeatures", 1);
  }

  // Like a careless host, it carries on whatever the statuses. The fallible calls that it meets are left in
  // Places().
  Journey Travel() {
    m_journey = {};
    m_places.clear();
    Note("QIVInit", Init());
    Note("QIVEstablishSession", Establish());
    const uint32_t mask = 0;
    Note("QIVRegisterEvents", QIVRegisterEvents(
                                  m_session, &mask, [](const QivEventRecord*) {}, 0));
    Note("QIVRegisterEvents", QIVRegisterEvents(m_session, &mask, nullptr, 0));
    UseStandardPad();
    UseIndependentButtons();
    UseFrame();
    Note("QIVWindowMove", QIVWindowMove(m_session));
    Note("QIVCloseSession", QIVCloseSession(m_session));
    Note("QIVDeInit", QIVDeInit(m_instance));
    for (const sim::Entry& entry : sim::TakeEntries()) m_journey.entries.push_back(entry.text);
    return m_journey;
  }

  const std::vector<Place>& Places() const { return m_places; }

 private:
  // The calls made since the step before belong to this one.
  bool Note(std::string_view step, QivResultType status) {
    const size_t index = m_journey.statuses.size();
    m_journey.statuses.push_back(status);
    std::map<std::string, size_t> counts;
    for (std::string& call : sim::TakeCalls()) {
      const size_t occurrence = counts[call]++;
      m_places.push_back({IsD3D11() ? Renderer::D3D11 : Renderer::D3D9, m_image, std::string(step), index,
                          std::move(call), occurrence});
    }
    return status == QIV_S_SUCCESS;
  }

  // While the image is still on screen, has been clicked and repainted, as a host does on WM_PAINT: whether
  // the window shows just the pictures. The caption along its top is left out.
  void NoteWindow(const std::vector<Placed>& pictures) {
    const testing::AssertionResult shown = Shows(pictures, kCaptionRows);
    m_journey.windows.push_back(shown ? "" : "the window of the " + m_image + ": " + shown.message());
  }

  void ClickAt(POINT point, uint32_t id = kImageId) {
    Note("QIVMouseDown", Press(point, id));
    Note("QIVMouseUp", Release(point, id));
  }

  void EnterDigit(bool shown, char digit, int scale, const std::vector<Placed>& pictures) {
    ClickAt(shown ? PlaceOfDigit(digit, {0, 0}, scale) : POINT{30, 100});
    Note("QIVRepaintImage", QIVRepaintImage(m_session, kImageId));
    NoteWindow(pictures);
    Note("QIVSubmitInput", QIVSubmitInput(m_session, kImageId, 0, nullptr));
    Note("QIVReleaseImage(QIV_ALL_IMAGES)", QIVReleaseImage(m_session, QIV_ALL_IMAGES));
    NoteWindow({});
  }

  void UseStandardPad() {
    m_image = "pad";
    QivCreateImageParameters pad = StandardImage(QIV_IMAGE_PINPAD);
    pad.ImageWidth = 64;
    pad.ImageHeight = 96;
    pad.ButtonWidth = pad.ButtonHeight = 16;
    pad.FrameBorderWidth = pad.ButtonBorderWidth = 1;
    const bool created =
        Note("QIVCreateStdImage", QIVCreateStdImage(m_session, nullptr, &pad, sizeof pad, 0, 0));
    const bool shown = Note("QIVRepaintImage", QIVRepaintImage(m_session, pad.AppParam)) && created;
    EnterDigit(shown, '4', 2,
               shown ? std::vector<Placed>{{sim::LastPicture(), {0, 0}, 2}} : std::vector<Placed>{});
  }

  void UseIndependentButtons() {
    m_image = "buttons";
    ExtendedImage pad;
    pad.params.ImageWidth = 96;
    pad.params.ImageHeight = 128;
    pad.params.ButtonWidth = pad.params.ButtonHeight = 16;
    pad.MakeButtonsIndependent();
    pad.AddStrip();
    const bool shown = Note("QIVCreateStdImageEx", pad.Show(m_session));
    std::vector<Placed> parts;
    if (shown) {
      const std::vector<sim::Picture> all = sim::Pictures();
      for (size_t i = all.size() - QIV_BUTTON_COUNT - 1; i < all.size(); ++i) {
        const QivPoint place = parts.size() < QIV_BUTTON_COUNT ? pad.positions[parts.size()] : QivPoint{};
        parts.push_back({all[i], {place.x, place.y}});
      }
    }
    EnterDigit(shown, '2', 1, parts);
  }

  void UseFrame() {
    m_image = "frame";
    const sim::StreamFrame frame = sim::MakeFrame(32, 48, {{4, 4, 28, 44}});
    Note("QIVSetStreamKey", QIVSetStreamKey(m_session, 16, frame.key.data()));
    Note("QIVSubmitFrame", QIVSubmitFrame(m_session, 1, nullptr, static_cast<uint32_t>(frame.bytes.size()),
                                          frame.bytes.data()));
    Note("QIVRepaintImage", QIVRepaintImage(m_session, 1));
    ClickAt({64, 96}, 1);
    Note("QIVRepaintImage", QIVRepaintImage(m_session, 1));
    NoteWindow({{frame.picture, {0, 0}, 4}});
    m_image.clear();
  }

  Journey m_journey;
  std::string m_image;
  std::vector<Place> m_places;
};
ON_EACH_RENDERER(FaultSweep);

TEST_P(FaultSweep, EveryFailureEndsInAStatusAndLeavesTheLibrarySound) {
  const Journey clean = Travel();
  ASSERT_THAT(clean.statuses, testing::Each(testing::AnyOf(QIV_S_SUCCESS, QIV_E_VALID_MOUSE_INPUT)));
  ASSERT_THAT(clean.entries, testing::ElementsAre("4", "2"));
  ASSERT_THAT(clean.windows, testing::Each(testing::IsEmpty()));

  // Only now: the first journey has also set up what lasts for the life of the process.
  Travel();
  const std::vector<Place> road = Places();
  RecordProperty("fallible_calls", static_cast<int>(road.size()));

  const auto travel_with_fault = [&](size_t call) {
    sim::Reset();
    sim::FailCall(sim::kAnyCall, {.skip = call});
    const Journey faulty = Travel();
    EXPECT_THAT(faulty.statuses, testing::Each(testing::Le(QIV_E_ELEMENT_IDS_MISMATCH)));
    const Place& place = road[call];
    if (std::ranges::any_of(kTolerated, [&](const Tolerated& t) { return t.Covers(place); })) {
      EXPECT_EQ(faulty, clean) << "a failure that the library must survive changed the road";
    } else {
      // By the very step whose call failed: none of them leaves it to a later one.
      EXPECT_FALSE(IsGood(faulty.statuses.at(place.step_index)))
          << "a failure was reported as success by " << place.step << " #" << place.step_index << ": "
          << faulty;
    }

    // This one could not establish its session unless the machine's count were back at 0.
    sim::ClearFaults();
    EXPECT_EQ(Travel(), clean) << "the road after the failure";
    EXPECT_TRUE(NoViolations());
    TakeEvents();
    return ResourceUse::Now();
  };

  ResourceUse at_rest = ResourceUse::Now();
  for (size_t call = 0; call < road.size() && !HasFailure(); ++call) {
    SCOPED_TRACE(testing::Message() << "with call " << call << " failing: " << road[call]);
    const ResourceUse before = std::exchange(at_rest, travel_with_fault(call));
    // The runtime takes some things once, such as for the first exception. A leak is taken every time.
    if (at_rest != before && !HasFailure()) {
      EXPECT_EQ(travel_with_fault(call), at_rest);
    }
  }
}

}  // namespace
}  // namespace qiv::test
