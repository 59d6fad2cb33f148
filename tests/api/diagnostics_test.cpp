// What the exported functions tell the debugger and ETW.

#include <algorithm>
#include <array>
#include <regex>

#include "sim/display/machine.h"
#include "sim/driver/driver.h"
#include "support/host_test.h"

namespace qiv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Pair;

// Narrows two streams before the tests compare them: debug lines down to the calling thread's API
// log, and event titles down to those of the upper layers. Taking a stream empties it, so tests
// first take and drop what their setup wrote.
class Diagnostics : public HostTest {
 protected:
  // The lines of the API log among debug lines, without their prefix.
  static std::vector<std::string> ApiLog(const std::vector<std::string>& lines) {
    // A line counts only with this thread's id and the [QIV] tag at its very start, so the
    // untagged registry messages of a load and the lines of other threads are left out.
    const std::string prefix = "[" + std::to_string(GetCurrentThreadId()) + "] [QIV] ";
    std::vector<std::string> log;
    for (const std::string& line : lines) {
      if (line.starts_with(prefix)) log.push_back(line.substr(prefix.size()));
    }
    return log;
  }
  static std::vector<std::string> TakeLog() { return ApiLog(sim::TakeDebugLines()); }

  // The events of the exports and the session object.
  static std::vector<std::string> TakeUpperEvents() {
    // Titles that start with one of these are dropped. Matching is anchored and case-sensitive:
    // QivG goes while QIVInit stays, and JexQivSession::EstablishSession stays because it is not
    // among the listed methods.
    static const std::regex kLower(
        "^(QivG|QivUFZ|IsHw|GetDest|JexQivSession::(Kyh|Send|Get|Submit|Qiv|~|Jex))");
    std::vector<std::string> titles = TakeEventTitles();
    std::erase_if(titles, [](const std::string& title) { return std::regex_search(title, kLower); });
    return titles;
  }
};

TEST_F(Diagnostics, TheLogIsOffUnlessTheRegistryTurnsItOn) {
  SetRegistryValue(L"JexQivLogLevel", 0x80000000);
  ASSERT_EQ(Init(), QIV_S_SUCCESS);
  const std::string output = TakeDebugOutput();
  EXPECT_THAT(output, testing::StartsWith(
                          "Log level not found in registry.\nFeatures setting not found in registry.\n"));
  EXPECT_THAT(output, testing::Not(testing::HasSubstr("[QIV]")));

  SetRegistryValue(L"JexQivLogLevel", 1);
  ASSERT_EQ(Init(), QIV_S_SUCCESS);
  EXPECT_EQ(TakeDebugOutput(), "") << "the settings are read only by the call that loads";

  // After this unload the next init reads the registry again, so level 1 takes effect. The refused
  // applet gives three lines: the inner QIVInit has no entry line, its exit line carries 0x402,
  // and the outer exit line has zeros before the same status, 10.
  QIVDeInit(0);
  uint64_t id = 0;
  QIVInitEx(0, sim::kMissingAppletId, &id, QIV_LOAD_DEFAULT);
  EXPECT_THAT(TakeLog(),
              ElementsAre("QIVInitEx\n", "QIVInit:0x0:0x402:0x0:0x0:10\n", "QIVInitEx:0x0:0x0:0x0:0x0:10\n"));
}

TEST_F(Diagnostics, ExitLinesCarryTheLastResultsOfTheLayersBelow) {
  SetRegistryValue(L"JexQivLogLevel", 1);
  Open();
  TakeLog();

  // An exit line holds a name, four hexadecimal results and the decimal status. The applet's
  // status 13 comes out as 0xD in the first field, beside the call's own status 38.
  sim::MisbehaveOn(sim::AppletRequest::Window, {.times = 1, .status = 13});
  Show(StandardImage(QIV_IMAGE_OK));
  EXPECT_THAT(TakeLog(), ElementsAre("QIVCreateStdImage\n", "QIVCreateStdImage:0xD:0x0:0x0:0x0:38\n"));

  // The 0xD of the failure before must not linger: a call refused this early prints four zeros.
  Show(StandardImage(0));
  EXPECT_THAT(TakeLog(), Contains("QIVCreateStdImage:0x0:0x0:0x0:0x0:9\n"))
      << "stopped before the session object";

  // This fault lasts until the empty one below replaces it. Creating the image prints E_FAIL as
  // 0x80004005 in the third field and 0x7013 in the fourth; QIVSetStreamKey itself prints only the
  // 0x7013.
  sim::MisbehaveOn(sim::DriverRequest::SetStreamKey, {.result = E_FAIL});
  Show(StandardImage(QIV_IMAGE_OK));
  EXPECT_THAT(TakeLog(), Contains("QIVCreateStdImage:0x0:0x0:0x80004005:0x7013:1\n"));
  const std::array<uint8_t, 16> key{};
  EXPECT_EQ(QIVSetStreamKey(m_session, key.size(), key.data()), QIV_E_FAILURE);
  EXPECT_THAT(TakeLog(), ElementsAre("QIVSetStreamKey\n", "QIVSetStreamKey:0x0:0x0:0x0:0x7013:1\n"));
  sim::MisbehaveOn(sim::DriverRequest::SetStreamKey, {});

  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_OK)), QIV_S_SUCCESS);
  TakeLog();
  sim::FailCall("IDXGISwapChain::Present");
  QIVRepaintImage(m_session, kImageId);
  Release({0, 0});
  // With the applet's session dead, QIVSendRecv, QIVSubmitInput and QIVReleaseImageEx log 0x400
  // and status 24, while QIVClearInput and QIVCloseSession still end with status 0.
  sim::KillSession(m_instance);
  uint32_t count = 0;
  QIVSendRecv(m_instance, 0, 0, 0, nullptr, nullptr, nullptr, 1);
  QIVSubmitInput(m_session, kImageId, 0, nullptr);
  QIVSubmitInputAndGetResponse(m_session, kImageId, &count, nullptr);
  QIVClearInput(m_session, kImageId);
  QIVGetImageElementIDs(m_session, kImageId, nullptr, &count, 0);
  QIVReleaseImageEx(m_session, kImageId, 0);
  QIVCloseSession(m_session);
  // Some exports log under another name: QIVSubmitInput as QIVSubmitButton,
  // QIVSubmitInputAndGetResponse as QIVProcessSubmitAndGetResponse, QIVClearInput as
  // QIVClearButton, QIVGetImageElementIDs as QIVRegisterEvents and QIVReleaseImageEx as
  // QIVReleaseImage.
  EXPECT_THAT(TakeLog(), IsSupersetOf({
                             "QIVRepaintImage:0x0:0x0:0x80004005:0x0:17\n",
                             "QIVMouseUp:0x0:0x0:0x80004005:0x0:6\n",
                             "QIVSendRecv:0x0:0x400:0x0:0x0:24\n",
                             "QIVSubmitButton:0x0:0x400:0x0:0x0:24\n",
                             "QIVProcessSubmitAndGetResponse:0x0:0x0:0x0:0x0:24\n",
                             "QIVClearButton:0x0:0x0:0x0:0x0:0\n",
                             "QIVRegisterEvents:0x0:0x0:0x0:0x0:0\n",
                             "QIVReleaseImage:0x0:0x400:0x0:0x0:24\n",
                             "QIVCloseSession:0x0:0xFFFFFFF4:0x0:0x0:0\n",
                         }));
}

// Without a renderer the call ends before an applet instance is opened: the log holds its entry and exit
// only.
TEST_F(Diagnostics, QIVInitWithoutARendererLogsOnlyItsEntryAndExit) {
  SetRegistryValue(L"JexQivLogLevel", 1);
  const struct {
    const char* name;
    void (*arrange)();
    QivResultType status;
  } cases[] = {
      {"neither Direct3D 11 with protection nor Direct3D 9Ex",
       [] {
         // Zero protection capabilities rule out Direct3D 11, and the failing Direct3DCreate9Ex
         // takes away the fallback.
         sim::Machine machine = sim::CurrentMachine();
         machine.d3d11_protection_caps = 0;
         sim::SetMachine(machine);
         sim::FailCall("Direct3DCreate9Ex");
       },
       QIV_E_WINAPI_FAILURE},
      {"no renderer object", [] { sim::FailCall("CreateMutexW"); }, QIV_E_MEMORY},
  };
  // These lines lack the [QIV] tag, so ApiLog would drop them. They are searched for in the raw
  // lines, next to each other and in this order.
  const std::vector<std::string> no_object = {"JexQiv::Init:", "QivGLYM object is nullptr!\n"};
  for (const auto& test : cases) {
    test.arrange();
    uint64_t id = 0;
    EXPECT_EQ(QIVInit(0, kAppletId, &id), test.status) << test.name;
    const std::vector<std::string> lines = sim::TakeDebugLines();
    EXPECT_THAT(ApiLog(lines),
                ElementsAre("QIVInit\n", "QIVInit:0x0:0x0:0x0:0x0:" + std::to_string(test.status) + "\n"))
        << test.name;
    // Holds both ways: the pair appears with QIV_E_MEMORY and is absent with the other failure.
    EXPECT_EQ(!std::ranges::search(lines, no_object).empty(), test.status == QIV_E_MEMORY) << test.name;
    EXPECT_EQ(id, 0u) << test.name;
    EXPECT_EQ(sim::HostLibraryLoads(), 0u) << test.name;
  }
}

TEST_F(Diagnostics, TheRoadOfOneEntryIsTraced) {
  // A complete load and unload comes first and its events are dropped, so the exact list below is
  // that of a later load in the same process.
  ASSERT_EQ(Init(), QIV_S_SUCCESS);
  QIVDeInit(0);
  TakeEvents();

  Init();
  EXPECT_THAT(TakeUpperEvents(),
              ElementsAre("QIVInit Enter", "QIVLoad Enter", "JexQiv::Init Enter", "JexQiv::Init Exit",
                          "JexQiv::SetQivConfig Enter", "JexQiv::SetQivConfig Exit",
                          "QIVLoad KYH Load Success", "QIVLoad Exit", "QIVKyhInit Exit", "QIVInit Exit"));
  Establish();
  EXPECT_THAT(
      TakeUpperEvents(),
      IsSupersetOf({"QIVEstablishSession Enter", "JexQivSession::EstablishSession Creating GLYM Session",
                    "JexQivSession::EstablishSession Passed with GLYM handle", "QIVEstablishSession Exit"}));
  // Show also repaints, so the QIVRepaintImage titles follow those of the creation.
  Show(StandardImage(QIV_IMAGE_PINPAD));
  EXPECT_THAT(TakeUpperEvents(),
              ElementsAre("QIVCreateStdImage Enter", "JexQiv::DisplayImage Enter",
                          "JexQiv::DisplayImage QIV SendQivStdWindowRequest successful",
                          "JexQiv::GetLocalQivImageFromFwAndDisplay Enter",
                          "JexQiv::GetLocalQivImageFromFwAndDisplay Exit", "QIVCreateStdImage Exit",
                          "QIVRepaintImage Enter", "JexQiv::RepaintImage Enter", "JexQiv::RepaintImage Exit",
                          "QIVRepaintImage Exit"));
  // One click adds a single title, JexQiv::MouseDown Enter; letting the button go leaves none
  // here.
  ClickDigits("1");
  Submit();
  EXPECT_THAT(TakeUpperEvents(),
              ElementsAre("JexQiv::MouseDown Enter", "QIVSubmitInput Enter", "JexQiv::Submit Enter",
                          "JexQiv::Submit Exit", "QIVSubmitInput Exit"));
  QIVDeInit(m_instance);
  EXPECT_THAT(TakeUpperEvents(), IsSupersetOf({"QIVDeInit Enter", "ReleaseJexQivObjs Releasing QIV Objects",
                                               "ReleaseJexQivObjs Closing jexQiv", "ReleaseImage Exit",
                                               "ReleaseJexQivObjs Deleting session from map",
                                               "QIVUnLoad Exit", "QIVDeInit Exit"}));
}

TEST_F(Diagnostics, ImageEventsCarryTheBlockOrTheNullPointerText) {
  Open();
  TakeEvents();
  QivCreateImageParameters block = StandardImage(QIV_IMAGE_OK, 5);
  const QivImagePosition position{3, 4};

  // An unknown session is turned away before anything is traced, even an Enter event.
  QIVCreateStdImage(m_session + 1, &position, &block, sizeof block, 0, 0);
  EXPECT_THAT(TakeEvents(), IsEmpty());

  // The call is refused, but its first event already carries the block. Positions and sizes are
  // written in decimal, AppParam, colours and reserved values in lower-case hexadecimal: 0xABC
  // becomes 0xabc.
  QIVCreateStdImage(m_session, &position, &block, sizeof block, 0xABC, 9);
  const std::vector<TraceEvent> events = TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_THAT(events[0].fields,
              IsSupersetOf({Pair("ImagePositionY", "4"), Pair("QivImageType", "OK"), Pair("AppParam", "0x5"),
                            Pair("ImageHeight", "400"), Pair("FontColor", "0x301010"),
                            Pair("ReservedParams1", "0xabc")}));
  EXPECT_THAT(events[1].fields, ElementsAre(Pair("QivResult", "QIV_E_INVALID_IMAGE_ID")));

  // A null position costs the event its whole block: the error text is the only field, though the
  // block itself was passed.
  QIVCreateStdImage(m_session, nullptr, &block, sizeof block, 0, 0);
  EXPECT_THAT(TakeEvents().at(0).fields, ElementsAre(Pair("Error", "Pointer Passed Is NULL")));
}

TEST_F(Diagnostics, ACaptchasTextIsNeverTraced) {
  Open();
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_CAPTCHA)), QIV_S_SUCCESS);
  TakeEvents();
  QIVSubmitInput(m_session, kImageId, 6, L"secret");

  std::vector<std::string> values;
  for (const TraceEvent& event : TakeEvents()) {
    for (const auto& [name, value] : event.fields) values.push_back(value);
  }
  // Shows that the submission was traced at all; on an empty list the next check would pass by
  // itself.
  EXPECT_THAT(values, Contains("Pin Not Show"));
  EXPECT_THAT(values, testing::Not(Contains("secret")));
}

}  // namespace
}  // namespace qiv::test
