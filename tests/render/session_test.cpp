// Setting a session up, watching over it, and closing it.

#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <tuple>
#include <vector>

#include "render/renderer.h"
#include "render/renderer_fixture.h"
#include "sim/base/simulator.h"
#include "sim/driver/driver.h"

namespace qiv::test {
namespace {

using namespace std::chrono_literals;
using sim::DriverRequest;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

uint32_t WordAt(const sim::DriverRecord& record, size_t offset) {
  uint32_t word = 0;
  std::memcpy(&word, &record.input.at(offset), sizeof word);
  return word;
}

// Every event, a line each, with its fields.
std::string TraceText(const std::vector<TraceEvent>& events) {
  std::string text;
  for (const TraceEvent& event : events) {
    text += event.Title();
    for (const auto& [name, value] : event.fields) text += " " + name + "=" + value;
    text += "\n";
  }
  return text;
}

// Signed answers, each of which differs from the one asked for in its number, type or channel.
constexpr struct {
  sim::ForgedAnswer forged;
  const char* name;
} kForgedAnswers[] = {
    {sim::ForgedAnswer::Replayed, "the last answer again"},
    {sim::ForgedAnswer::OtherKind, "the answer to the other query"},
    {sim::ForgedAnswer::OtherChannel, "an answer for another channel"},
    {sim::ForgedAnswer::Renumbered, "an answer with the next number"},
};

class SessionTest : public BothRenderers {
 protected:
  HRESULT Query() { return renderer->GetGlymSessionStatus(alive); }

  // The steps that were entered, by their names without the class.
  std::vector<std::string> TakeEnteredSteps() {
    std::vector<std::string> steps;
    for (const TraceEvent& event : TakeEvents()) {
      if (event.state == "Enter") steps.push_back(event.function.substr(event.function.rfind(':') + 1));
    }
    return steps;
  }

  bool alive = false;
};

INSTANTIATE_FOR_BOTH_RENDERERS(SessionTest);

// The driver itself checks every size, handle and tag.
TEST_P(SessionTest, SpeaksTheProtocolInOrder) {
  Start();
  EXPECT_NE(handle, 0u);
  EXPECT_EQ(renderer->GetBufferAlignment(), IsD3D11() ? 64u : 4096u);
  EXPECT_TRUE(Shows(Background()));
  Query();
  Query();

  const std::vector<sim::DriverRecord> records = sim::TakeDriverRecords();
  std::vector<DriverRequest> requests;
  for (const sim::DriverRecord& record : records) requests.push_back(record.request);
  using enum DriverRequest;
  ASSERT_THAT(requests,
              ElementsAre(ChannelKey, ConfigureInitialize, QueryDeviceHandle, ConfigureCryptoSession,
                          GetCapabilities, GetHandle, SetStreamKey, QuerySessionStatus, QuerySessionStatus));

  const uint32_t first_query = WordAt(records[1], 48);
  const uint32_t first_command = WordAt(records[1], 52);
  EXPECT_EQ(WordAt(records[1], 40), first_command);
  EXPECT_EQ(WordAt(records[3], 40), first_command + 1);
  EXPECT_EQ(WordAt(records[2], 24), first_query);
  EXPECT_EQ(WordAt(records[7], 24), first_query + 1);
  EXPECT_EQ(WordAt(records[8], 24), first_query + 2);
}

TEST_P(SessionTest, TracesItsStepsUnderItsOwnName) {
  TakeEvents();
  Establish();
  std::vector<std::string> titles = TakeEventTitles();
  std::erase_if(titles, [&](const std::string& title) { return !title.starts_with(Named("@::")); });
  std::string trace;
  for (const std::string& title : titles) trace += title.substr(title.rfind(':') + 1) + "\n";

  EXPECT_THAT(trace, testing::StartsWith(R"(EstablishSession Enter
CanQivImageBeDisplayedInWindow Enter
GetQivHardwareId Enter
GetQivHardwareId Exit
CanQivImageBeDisplayedInWindow Exit
CreateD3DDevice Enter
GetContentProtectionCaps Enter
GetContentProtectionCaps Exit
CreateD3DDevice Exit
InitAuthSession Enter
InitAuthSession Exit
InitializeCryptoSession Enter
InitializeCryptoSession Exit
ConfigureCryptoSession Enter
ConfigureCryptoSession Exit
InitializeGLYMDevice Enter
InitializeGLYMDevice Exit
DoCryptoSession Enter
DoCryptoSession Forcing heavy mode SUCCEEDED
DoCryptoSession GetGlymHandle succeeded
DoCryptoSession Exit
EstablishSession QIV_MSG_GLYM_KEY_EXCHG_COMPLETE_READY_TO_DECRYPT
RefreshBackground Enter
)"));
  EXPECT_THAT(trace, testing::EndsWith("RefreshBackground Exit\nEstablishSession Exit\n"));

  Close();
  if (IsD3D11()) {
    EXPECT_THAT(TakeEnteredSteps(), ElementsAre("CloseSession", "CleanupObjects", "DestroyAuthSession",
                                                "DestroyAuthChannel", "DestroyD3D"));
  } else {
    EXPECT_THAT(TakeEnteredSteps(),
                ElementsAre("CloseSession", "ReleaseResources", "DestroyGLYMDevice", "DestroyCryptoSession",
                            "DestroyAuthSession", "DestroyAuthChannel", "DestroyD3D"));
  }
}

TEST_P(SessionTest, StopsAtADriverThatMisbehaves) {
  const auto misbehave = [](DriverRequest request, sim::Misbehaviour how) {
    return [=] { sim::MisbehaveOn(request, how); };
  };
  const auto configure = [](sim::DriverSettings settings) { return [=] { sim::ConfigureDriver(settings); }; };
  const auto no_protection = [] {
    ChangeMachine(
        [](sim::Machine& machine) { machine.d3d11_protection_caps = machine.d3d9_protection_caps = 0; });
  };

  using enum DriverRequest;
  const struct {
    std::function<void()> arrange;
    HRESULT hr;
    const char* text;
    uint32_t glym_status = 0;
  } cases[] = {
      {no_protection, E_FAIL, "@::InitAuthSession:The Gfx Device DOES NOT SUPPORT Hardware Protection!\n"},
      {configure({.certificate = std::vector<uint8_t>(100, 7)}), E_INVALIDARG,
       "@::InitAuthSession:Initialize Public key Failed hr(0x80070057)!\n"},
      {misbehave(ChannelKey, {.result = E_ACCESSDENIED}), E_ACCESSDENIED,
       "@::InitAuthSession:NegotiateAuthenticatedChannelKeyExchange:: hr(80070005): E_ACCESSDENIED: "},
      {misbehave(ConfigureInitialize, {.result = E_FAIL}), E_FAIL,
       "@::InitAuthSession:ConfigureAuthenticatedChannel:: "},
      {configure({.null_channel_handle = true}), E_POINTER,
       "QIV:@::ConfigureCryptoSession:AuthChannel or AuthChannel handle is nullptr!\n"},
      {configure({.null_crypto_session_handle = true}), E_POINTER,
       IsD3D11() ? "@::InitializeCryptoSession:Error: DX11 GetCryptoSessionHandle: nullptr!\n"
                 : "QIV:@::ConfigureCryptoSession:CryptoSession or CryptoSession handle is nullptr!\n"},
      {misbehave(QueryDeviceHandle, {.altered_byte = 48}), E_FAIL,
       "QIV:@::ConfigureCryptoSession:Auth Channel OMAC Verify failed with hr(0x80004005)!\n"},
      {configure({.null_device_handle = true}), E_POINTER, "HANDLE_OUTPUT->DeviceHandle is nullptr!\n"},
      {misbehave(ConfigureCryptoSession, {.result = E_FAIL}), E_FAIL,
       "@::ConfigureCryptoSession:Configure crypto session failed with error hr(0x80004005)!\n"},
      {misbehave(GetCapabilities, {.status = 1}), E_FAIL,
       "QIV:@::DoCryptoSession:Forcing heavy mode FAILED: ", GLYM_STATUS_GET_CAPS_FAILED},
      {misbehave(GetHandle, {.status = 1}), E_FAIL,
       "QIV:@::DoCryptoSession:GetGlymHandle failed result: ", GLYM_STATUS_GET_HANDLE_FAILED},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.text);
    test.arrange();
    EXPECT_EQ(Establish(), QIV_E_INTERNAL_SERVICE_ERROR);
    EXPECT_EQ(renderer->GetLastHResult(), test.hr);
    EXPECT_EQ(renderer->GetLastGlymStatus(), test.glym_status);
    EXPECT_THAT(TakeDebugOutput(), HasSubstr(Named(test.text)));

    EXPECT_EQ(Close(), S_OK);
    EXPECT_TRUE(NoViolations());
    sim::Reset();
  }
}

// Direct3D 9Ex hands out the channel's handle with the channel; the first command then goes out with none.
TEST_F(D3D9RendererTest, OnlyWarnsOfAChannelWithoutAHandle) {
  sim::ConfigureDriver({.null_channel_handle = true});
  sim::TakeDriverRecords();
  EXPECT_EQ(Establish(), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_THAT(TakeDebugOutput(),
              HasSubstr("QivGLYMDX9::InitAuthSession:Warning: DX9 Auth Channel Handle: nullptr!\n"));
  const std::vector<sim::DriverRecord> records = sim::TakeDriverRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].request, DriverRequest::ConfigureInitialize);

  EXPECT_EQ(Close(), S_OK);
  sim::MisbehaveOn(DriverRequest::ConfigureInitialize, {.result = E_ACCESSDENIED});
  EXPECT_EQ(Establish(), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(renderer->GetLastHResult(), E_ACCESSDENIED);
}

TEST_F(D3D11RendererTest, RefusesASwapChainThatIsNotTheOneRequested) {
  ChangeMachine([](sim::Machine& machine) { machine.swap_chain_as_requested = false; });
  EXPECT_EQ(Establish(), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_THAT(TakeDebugOutput(), HasSubstr("The SwapChain that was created does not match target config."));
  EXPECT_THAT(sim::LiveComObjects(), IsEmpty());
}

TEST_P(SessionTest, KeepsTheStatusOfARefusedKey) {
  Start();
  sim::MisbehaveOn(DriverRequest::SetStreamKey, {.result = E_ACCESSDENIED});
  EXPECT_EQ(renderer->SetNewKey(kKey), E_FAIL);
  EXPECT_EQ(renderer->GetLastGlymStatus(), GLYM_STATUS_SET_STREAM_KEY_FAILED);
  EXPECT_THAT(TakeDebugOutput(), HasSubstr(Named("QIV:@::SetNewKey:SetNewKey failed result: ") +
                                           GlymStatusText(GLYM_STATUS_SET_STREAM_KEY_FAILED)));
}

TEST(GlymStatusToStringTest, KeepsWithinItsBuffer) {
  char text[] = "untouched";
  GlymStatusToString(std::span(text, 0), 0);
  EXPECT_STREQ(text, "untouched");
  GlymStatusToString(std::span(text, 5), 0);
  EXPECT_STREQ(text, "Succ");
}

TEST_P(SessionTest, BelievesOnlyAnAuthenticAnswerAboutTheSession) {
  Start();
  EXPECT_EQ(Query(), S_OK);
  EXPECT_TRUE(alive);

  TakeDebugOutput();
  for (size_t offset = 0; offset < 56; ++offset) {
    sim::MisbehaveOn(DriverRequest::QuerySessionStatus, {.altered_byte = offset});
    alive = true;
    EXPECT_EQ(Query(), E_FAIL) << offset;
    EXPECT_FALSE(alive);
    EXPECT_EQ(TakeDebugOutput(), IsD3D11() ? "QivGLYMDX11::GetGlymSessionStatus:GLYM session Status OMAC "
                                             "verification failed with hr(0x80004005)!\n"
                                           : "");
  }

  sim::MisbehaveOn(DriverRequest::QuerySessionStatus, {});
  sim::LoseProtectedSession();
  alive = true;
  EXPECT_EQ(Query(), S_OK);
  EXPECT_FALSE(alive);
}

// The last answer told of a session that was alive, and has since been lost. An answer to another query is
// refused as one with a wrong tag is, in result, lines and trace.
TEST_P(SessionTest, BelievesOnlyTheAnswerToTheQueryItAsked) {
  Start();
  ASSERT_EQ(Query(), S_OK);
  ASSERT_TRUE(alive);
  sim::LoseProtectedSession();

  const auto refusal = [this](sim::Misbehaviour driver) {
    sim::MisbehaveOn(DriverRequest::QuerySessionStatus, driver);
    TakeDebugOutput();
    TakeEvents();
    alive = true;
    const HRESULT hr = Query();
    return std::tuple(hr, alive, TakeDebugOutput(), TraceText(TakeEvents()));
  };

  const auto wrong_tag = refusal({.altered_byte = 0});
  EXPECT_EQ(std::get<0>(wrong_tag), E_FAIL);
  EXPECT_FALSE(std::get<1>(wrong_tag));
  EXPECT_EQ(std::get<2>(wrong_tag), IsD3D11() ? "QivGLYMDX11::GetGlymSessionStatus:GLYM session Status OMAC "
                                                "verification failed with hr(0x80004005)!\n"
                                              : "");
  for (const auto& [forged, name] : kForgedAnswers) {
    EXPECT_EQ(refusal({.forged = forged}), wrong_tag) << name;
  }

  sim::MisbehaveOn(DriverRequest::QuerySessionStatus, {});
  alive = true;
  EXPECT_EQ(Query(), S_OK);
  EXPECT_FALSE(alive);
}

// A session is refused at the device handle just as it is for a wrong tag, in status, lines and trace.
TEST_P(SessionTest, TakesTheDeviceHandleOnlyFromTheAnswerToItsQuery) {
  const auto refusal = [this](sim::Misbehaviour driver) {
    sim::MisbehaveOn(DriverRequest::QueryDeviceHandle, driver);
    TakeDebugOutput();
    TakeEvents();
    const QivResultType status = Establish();
    auto result = std::tuple(status, renderer->GetLastHResult(), TakeDebugOutput(), TraceText(TakeEvents()));
    EXPECT_EQ(Close(), S_OK);
    return result;
  };

  const auto wrong_tag = refusal({.altered_byte = 0});
  EXPECT_EQ(std::get<0>(wrong_tag), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_THAT(
      std::get<2>(wrong_tag),
      HasSubstr(Named("QIV:@::ConfigureCryptoSession:Auth Channel OMAC Verify failed with hr(0x80004005)")));
  // The channel has given no earlier answer to this query.
  for (const auto& [forged, name] : kForgedAnswers) {
    if (forged != sim::ForgedAnswer::Replayed) {
      EXPECT_EQ(refusal({.forged = forged}), wrong_tag) << name;
    }
  }
}

// The driver reports two threads in one device, and a sequence number that comes twice.
TEST_P(SessionTest, TheQueryTakesTurnsWithOtherOperations) {
  Start();
  sim::MisbehaveOn(DriverRequest::QuerySessionStatus, {.stall = 2ms});
  auto queries = std::async(std::launch::async, [&] {
    for (int i = 0; i < 30; ++i) EXPECT_EQ(Query(), S_OK);
  });

  const Sealed image({40, 30}, 1);
  const Pad pad(1);
  while (queries.wait_for(0s) != std::future_status::ready) {
    EXPECT_EQ(renderer->SetNewKey(kKey), S_OK);
    EXPECT_EQ(Show(image), S_OK);
    EXPECT_TRUE(DrawMark({10, 10, 20, 20}) && EraseMark());
    EXPECT_EQ(Show(pad, false), S_OK);
    EXPECT_EQ(renderer->RefreshBackground(nullptr, 0, false, REFRESH_BK_D3D_FILL), S_OK);
  }
}

TEST_P(SessionTest, SurvivesAThreadThatIsTerminatedInTheQuery) {
  Start();
  sim::TakeDriverRecords();
  sim::MisbehaveOn(DriverRequest::QuerySessionStatus, {.stall = 1h});
  const auto query = [](void* glym) -> DWORD {
    bool ignored = false;
    return static_cast<QivGLYM*>(glym)->GetGlymSessionStatus(ignored);
  };
  const UniqueHandle thread(CreateThread(nullptr, 0, query, renderer.get(), 0, nullptr));
  while (sim::TakeDriverRecords().empty()) Sleep(10);
  Sleep(50);
  TerminateThread(thread.get(), 0);
  WaitForSingleObject(thread.get(), INFINITE);

  sim::MisbehaveOn(DriverRequest::QuerySessionStatus, {});
  EXPECT_EQ(Query(), S_OK);
  EXPECT_TRUE(alive);
  EXPECT_EQ(Close(), S_OK);
}

TEST_P(SessionTest, ClosingReleasesEverythingAndANewSessionHasANewKey) {
  const std::vector<std::string> idle = sim::LiveComObjects();
  std::vector<std::vector<uint8_t>> channel_keys;
  for (int round = 0; round < 2; ++round) {
    Start();
    channel_keys.push_back(sim::TakeDriverRecords().at(0).key);
    EXPECT_EQ(Show(Pad(round), true), S_OK);
    EXPECT_EQ(Close(true), S_OK);
    EXPECT_TRUE(Shows(Background()));
    EXPECT_EQ(sim::LiveComObjects(), idle);
  }
  EXPECT_NE(channel_keys[0], channel_keys[1]);
}

TEST_P(SessionTest, ReplacesASessionThatWasNeverClosed) {
  const Pad pad(1);
  for (int round = 0; round < 2; ++round) {
    Start();
    EXPECT_EQ(Show(pad, true), S_OK);
    EXPECT_TRUE(Shows(pad.Expected(true)));
  }
}

TEST_P(SessionTest, WithoutASessionEveryOperationFailsAndPaintsNothing) {
  const Sealed image({40, 30}, 1);
  Start();
  Close();
  const Picture before(window.Capture());

  EXPECT_EQ(renderer->SetNewKey(kKey), E_UNEXPECTED);
  EXPECT_EQ(Show(image), E_UNEXPECTED);
  EXPECT_EQ(DecryptPart(image, 0), E_UNEXPECTED);
  EXPECT_EQ(renderer->DoVideoProcessorBltEx(&kClient, Pad::kButton, {}), E_UNEXPECTED);
  EXPECT_EQ(Repaint(), E_UNEXPECTED);
  EXPECT_EQ(renderer->RefreshBackground(nullptr, 0, false, REFRESH_BK_D3D_FILL), E_UNEXPECTED);
  EXPECT_EQ(renderer->RefreshBackground(nullptr, 0, true, REFRESH_BK_GDI_FILL), E_FAIL);
  for (const bool pad : {false, true}) {
    renderer->SetIndependentBtns(pad);
    EXPECT_FALSE(DrawMark({10, 10, 20, 20}));
    EXPECT_FALSE(EraseMark());
  }
  TakeDebugOutput();
  EXPECT_EQ(Query(), E_POINTER);
  EXPECT_EQ(TakeDebugOutput(), IsD3D11() ? "QIV:QivGLYMDX11::GetGlymSessionStatus:Glym Session query called "
                                           "before Auth session created!\n"
                                         : "");
  EXPECT_EQ(Close(true), S_OK);
  EXPECT_TRUE(Shows(before));
}

}  // namespace
}  // namespace qiv::test
