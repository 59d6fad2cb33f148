// Loading and unloading the library, and its applet instances.

#include <array>
#include <functional>

#include "platform/handles.h"
#include "sim/base/simulator.h"
#include "sim/display/machine.h"
#include "support/host_test.h"

namespace qiv::test {
namespace {

using testing::ElementsAre;
using Lifecycle = HostTest;

// GetModuleHandleW takes no reference, so asking does not keep the library loaded.
bool IsHostLibraryLoaded() {
  return GetModuleHandleW(L"KYH64.dll") != nullptr;
}

// This program is linked to the library and can never free it, so it loads a copy.
UniqueModule LoadCopyOfTheDll() {
  // Under another file name the loader maps the copy as a module of its own, with its own globals
  // and reference count. CopyFileW overwrites a copy left by an earlier run. If copying or loading
  // fails the result is empty, which the caller must test.
  constexpr wchar_t kCopy[] = L".\\jexQiv64_copy.dll";
  std::array<wchar_t, 4096> path{};
  GetModuleFileNameW(TheDll(), path.data(), DWORD{path.size()});
  return UniqueModule(CopyFileW(path.data(), kCopy, FALSE) ? LoadLibraryW(kCopy) : nullptr);
}

// Function serves only for its type. The address comes from the given module, so
// ExportOf<QIVInitEx>(dll, "QIVInitEx") reaches the copy's export and not the linked one.
template <auto Function>
auto ExportOf(const UniqueModule& module, const char* name) {
  return reinterpret_cast<decltype(Function)>(
      reinterpret_cast<void (*)()>(GetProcAddress(module.get(), name)));
}

TEST_F(Lifecycle, TheFirstInstanceLoadsAndTheLastUnloads) {
  EXPECT_EQ(QIVDeInit(0), QIV_E_ALREADY_DEINITIALIZED);

  uint64_t first = 0;
  uint64_t second = 0;
  // This applet id has 40 characters, of which the host service receives the first 32. The flag in
  // the request is true for a shared session, which 0 asks for, and false for
  // QIV_COMMSSESSION_NON_SHARED.
  ASSERT_EQ(QIVInit(0, "0123456789012345678901234567890123456789", &first), QIV_S_SUCCESS);
  ASSERT_EQ(QIVInit(QIV_COMMSSESSION_NON_SHARED, "other", &second), QIV_S_SUCCESS);
  EXPECT_NE(first, second);
  EXPECT_EQ(sim::HostLibraryLoads(), 1u);
  EXPECT_THAT(sim::TakeSessionRequests(),
              ElementsAre(sim::SessionRequest{"01234567890123456789012345678901", true},
                          sim::SessionRequest{"other", false}));

  EXPECT_EQ(QIVDeInit(first), QIV_S_SUCCESS);
  // An id is good for one close. The host library stays for the second instance and goes with it.
  EXPECT_EQ(QIVDeInit(first), QIV_E_INVALID_APP_INSTANCE_ID);
  EXPECT_TRUE(IsHostLibraryLoaded());
  EXPECT_EQ(QIVDeInit(second), QIV_S_SUCCESS);
  EXPECT_FALSE(IsHostLibraryLoaded());
  EXPECT_FALSE(sim::IsHostLibraryInitialized());
  EXPECT_EQ(sim::OpenHostSessions(), 0u);
}

TEST_F(Lifecycle, AnInstanceThatCannotBeClosedUnloadsEverything) {
  ASSERT_EQ(Init(), QIV_S_SUCCESS);
  ASSERT_EQ(Init(), QIV_S_SUCCESS);
  // With two instances open, a failing close of one still reports success and takes the other down
  // too, so QIVDeInit(0) finds nothing left.
  sim::FailCall("KYH_CloseSession");
  EXPECT_EQ(QIVDeInit(m_instance), QIV_S_SUCCESS);
  EXPECT_EQ(QIVDeInit(0), QIV_E_ALREADY_DEINITIALIZED);
}

TEST_F(Lifecycle, RefusalsOfAnInstanceHaveTheirOwnStatuses) {
  uint64_t id = 0;
  EXPECT_EQ(QIVInitEx(0, kAppletId, &id, QIV_LOAD_NOTHING), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_FALSE(IsHostLibraryLoaded());

  EXPECT_EQ(QIVInit(0, nullptr, &id), QIV_E_INVALID_APP_NAME);
  EXPECT_EQ(QIVInit(0, kAppletId, nullptr), QIV_E_INVALID_PARAMS);
  EXPECT_EQ(QIVInit(0, sim::kMissingAppletId, &id), QIV_E_INVALID_APP_NAME);
  // The firmware now has room for one session and refuses to share. The plain request fails and
  // leaves id at 0; QIV_COMMSSESSION_SHARED_FAIL_FIX gets a non-shared session instead, which
  // takes the only place, so the last Init finds none.
  sim::ConfigureFirmware({.refuses_shared_sessions = true, .max_sessions = 1});
  EXPECT_EQ(QIVInit(0, kAppletId, &id), QIV_E_SHARED_SESSION_NOT_SUPPORTED);
  EXPECT_EQ(id, 0u);

  EXPECT_EQ(Init(QIV_COMMSSESSION_SHARED_FAIL_FIX), QIV_E_CREATED_NON_SHARED_SESSION);
  EXPECT_EQ(Establish(), QIV_S_SUCCESS) << "that warning comes with a usable instance";
  EXPECT_EQ(Init(QIV_COMMSSESSION_NON_SHARED), QIV_E_MAX_APP_SESSIONS_REACHED);
}

TEST_F(Lifecycle, AttachesToALivingInstanceAndLeavesItOpen) {
  uint64_t living = sim::OpenForeignSession();
  uint64_t ended = sim::OpenForeignSession();
  uint64_t unknown = 0xBAD;
  sim::KillSession(ended);

  // Without a name, a nonzero id asks to attach to that instance, whereas an id of 0 makes the
  // same call fail for its missing name. The instance must be alive, and a second attachment to it
  // is refused.
  EXPECT_EQ(QIVInit(0, nullptr, &ended), QIV_E_INVALID_APP_INSTANCE_ID);
  EXPECT_EQ(QIVInit(0, nullptr, &unknown), QIV_E_INVALID_APP_INSTANCE_ID);
  EXPECT_EQ(QIVInit(0, nullptr, &living), QIV_S_SUCCESS);
  EXPECT_EQ(QIVInit(0, nullptr, &living), QIV_E_FAILURE);

  m_instance = living;
  EXPECT_EQ(Establish(), QIV_S_SUCCESS);
  EXPECT_EQ(QIVDeInit(living), QIV_S_SUCCESS);
  // Both foreign sessions still count, the killed one included: QIVDeInit lets go of an attached
  // instance without closing it.
  EXPECT_EQ(sim::OpenHostSessions(), 2u);
}

// The host service hands a shared session's id out again, and each opening counts until it is closed.
TEST_F(Lifecycle, ASessionOutlivesTheReplacementOfItsInstance) {
  sim::ConfigureFirmware({.repeats_session_ids = true});
  const struct {
    const char* end;
    std::function<void(uint64_t)> close;
  } ends[] = {{"QIVDeInit of the instance", [](uint64_t id) { EXPECT_EQ(QIVDeInit(id), QIV_S_SUCCESS); }},
              {"QIVDeInit(0)", [](uint64_t) { EXPECT_EQ(QIVDeInit(0), QIV_S_SUCCESS); }},
              {"QIVCloseSession, then QIVDeInit", [this](uint64_t id) {
                 EXPECT_EQ(QIVCloseSession(m_session), QIV_S_SUCCESS);
                 EXPECT_EQ(sim::OpenHostSessions(), 1u) << "the session has let go of the first opening";
                 EXPECT_EQ(QIVDeInit(id), QIV_S_SUCCESS);
               }}};
  // Each round has two openings of one id: the session holds the first, and the second Init made
  // the other. The session goes on working, and the close must bring the count from 2 to 0, by way
  // of 1 where the session is closed first.
  for (const auto& [end, close] : ends) {
    Open();
    const uint64_t in_use = m_instance;
    ASSERT_EQ(Init(), QIV_S_SUCCESS);
    ASSERT_EQ(m_instance, in_use);
    EXPECT_EQ(sim::OpenHostSessions(), 2u) << end;

    ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS);
    ClickDigits("42");
    EXPECT_EQ(Submit(), "42");
    close(in_use);
    EXPECT_EQ(sim::OpenHostSessions(), 0u) << end;
  }

  // Here no session holds the first opening, so the second Init closes it and the count stays at
  // 1.
  ASSERT_EQ(Init(), QIV_S_SUCCESS);
  const uint64_t unused = m_instance;
  ASSERT_EQ(Init(), QIV_S_SUCCESS);
  ASSERT_EQ(m_instance, unused);
  EXPECT_EQ(sim::OpenHostSessions(), 1u) << "nothing used the first opening";
  EXPECT_EQ(QIVDeInit(unused), QIV_S_SUCCESS);
  EXPECT_EQ(sim::OpenHostSessions(), 0u);
}

TEST_F(Lifecycle, TheRendererIsDirect3D11WhereItCanDecrypt) {
  Open();
  EXPECT_EQ(sim::PresentingApi(), sim::Api::D3D11);
  // The renderer is chosen at load, so the library must be unloaded before the changed machine can
  // count.
  QIVDeInit(0);

  sim::Machine machine = sim::CurrentMachine();
  // Hardware protection alone does not qualify Direct3D 11: the load still succeeds, but presents
  // through Direct3D 9Ex.
  machine.d3d11_protection_caps = sim::kHardwareProtection;
  sim::SetMachine(machine);
  Open();
  EXPECT_EQ(sim::PresentingApi(), sim::Api::D3D9);
}

TEST_F(Lifecycle, TheProbeLeavesTheHostLibraryAsItFoundIt) {
  EXPECT_EQ(QIVGetCapabilities(0, kAppletId), QIV_S_SUCCESS);
  EXPECT_EQ(QIVGetCapabilities(0, sim::kMissingAppletId), QIV_E_UNAVAILABLE);
  EXPECT_EQ(QIVGetCapabilities(0, nullptr), QIV_E_UNAVAILABLE);
  // These fail the probe at the graphics device, the signature check and the start of the host
  // library; none may leave that library loaded.
  for (const char* call : {"D3D11CreateDevice", "WinVerifyTrust", "KYH_Initialize"}) {
    sim::FailCall(call);
    EXPECT_EQ(QIVGetCapabilities(0, kAppletId), QIV_E_UNAVAILABLE) << call;
    EXPECT_FALSE(IsHostLibraryLoaded()) << call;
  }
  EXPECT_EQ(sim::OpenHostSessions(), 0u);

  // A probe during an open session must not unload the library that the session uses, which the
  // image shown afterwards proves.
  Open();
  EXPECT_EQ(QIVGetCapabilities(0, kAppletId), QIV_S_SUCCESS);
  EXPECT_EQ(Show(StandardImage(QIV_IMAGE_OK)), QIV_S_SUCCESS);
}

TEST_F(Lifecycle, MessagesPassThroughWithoutASession) {
  const uint8_t message[] = {1, 2, 3};
  // Three bytes come back into room for four. With 0 the message is framed, carries context handle
  // 7 and data type 300, and the size returns as 3. In direct mode it goes unframed and the size
  // stays 4, so it does not tell the reply's length.
  for (const uint32_t comms : {0u, QIV_COMMSMODE_DIRECT}) {
    ASSERT_EQ(Init(comms), QIV_S_SUCCESS);
    std::array<uint8_t, 4> reply{};
    uint32_t size = reply.size();
    EXPECT_EQ(QIVSendRecv(m_instance, 7, 300, sizeof message, message, &size, reply.data(), 0x51),
              QIV_S_SUCCESS);
    EXPECT_THAT(reply, ElementsAre(1, 2, 3, 0));
    EXPECT_EQ(size, comms == 0 ? 3u : 4u);

    const sim::AppletMessage sent = sim::TakeAppletMessages().at(0);
    EXPECT_EQ(std::tuple(sent.session, sent.command_id, sent.framed),
              std::tuple(m_instance, 0x51u, comms == 0));
    if (sent.framed) {
      EXPECT_EQ(std::tuple(sent.context_handle, sent.data_type), std::tuple(7u, 300));
    }
  }
}

using Loading = RendererTest;
ON_EACH_RENDERER(Loading);

// A refused load leaves nothing behind, whatever refused it.
TEST_P(Loading, TellsWhatTheMachineLacksAndCanBeTriedAgain) {
  const sim::Machine sound = sim::CurrentMachine();
  sim::Machine foreign = sound;
  foreign.adapters[0].vendor_id = 0x1234;
  sim::Machine headless = sound;
  headless.adapters[0].outputs = {std::nullopt};

  // The adapter without a display is the one case whose status depends on the renderer.
  const struct {
    const char* what;
    std::function<void()> cause;
    QivResultType status;
  } refusals[] = {
      {"an adapter of another maker", [&] { sim::SetMachine(foreign); }, QIV_E_UNAVAILABLE},
      {"an adapter without a display", [&] { sim::SetMachine(headless); },
       IsD3D11() ? QIV_E_UNAVAILABLE : QIV_E_NO_DISPLAY_CONNECTED_TO_NUVG},
      {"a display that cannot be examined", [] { sim::FailCall("GetMonitorInfoW"); }, QIV_E_WINAPI_FAILURE},
      {"no host library registered", [] { sim::RemoveHostLibrary(); }, QIV_E_INTERNAL_SERVICE_ERROR},
      {"a registered folder without the library",
       [] { sim::InstallHostLibrary(sim::RegistryPlace::Service, L"C:\\nowhere"); },
       QIV_E_INTERNAL_SERVICE_ERROR},
      {"a registered folder that cannot be expanded", [] { sim::FailCall("ExpandEnvironmentStringsW"); },
       QIV_E_REGISTRY_READ_ERROR},
      {"an unsigned library", [] { sim::FailCall("WinVerifyTrust", {.result = TRUST_E_NOSIGNATURE}); },
       QIV_E_INTERNAL_SERVICE_ERROR},
      {"a library without an entry point", [] { sim::FailCall("GetProcAddress"); },
       QIV_E_INTERNAL_SVC_API_UNAVAILABLE},
      {"a library that fails to start", [] { sim::FailCall("KYH_Initialize"); },
       QIV_E_INTERNAL_SERVICE_ERROR},
  };
  for (const auto& [what, cause, status] : refusals) {
    SCOPED_TRACE(what);
    cause();
    EXPECT_EQ(Init(), status);
    // Each cause is undone before the checks, so that one refusal cannot bring about the next.
    // QIVDeInit(0) then confirms that the failed load counted no instance.
    sim::ClearFaults();
    sim::SetMachine(sound);
    sim::InstallHostLibrary();
    EXPECT_THAT(sim::LiveComObjects(), testing::IsEmpty());
    EXPECT_FALSE(IsHostLibraryLoaded());
    EXPECT_EQ(QIVDeInit(0), QIV_E_ALREADY_DEINITIALIZED);
  }

  ASSERT_EQ(Init(), QIV_S_SUCCESS);
  EXPECT_EQ(Establish(), QIV_S_SUCCESS);
}

TEST_P(Loading, FreeingTheLibraryClosesWhatTheHostLeftOpen) {
  UniqueModule dll = LoadCopyOfTheDll();
  ASSERT_TRUE(dll);
  sim::Attach(dll.get());

  ASSERT_EQ(ExportOf<QIVInitEx>(dll, "QIVInitEx")(0, kAppletId, &m_instance, m_loadMode), QIV_S_SUCCESS);
  // The instance and the session belong to the copy, so the calls that use them go through the
  // copy's exports.
  const QivProps props = m_window.Props(m_instance);
  ASSERT_EQ(ExportOf<QIVEstablishSession>(dll, "QIVEstablishSession")(&props, &m_session), QIV_S_SUCCESS);
  const uint32_t mask = 0;
  const QivEventCallback ignore = [](const QivEventRecord*) {};
  ASSERT_EQ(ExportOf<QIVRegisterEvents>(dll, "QIVRegisterEvents")(m_session, &mask, ignore, 0),
            QIV_S_SUCCESS);
  QivCreateImageParameters pad = StandardImage(QIV_IMAGE_PINPAD);
  ASSERT_EQ(ExportOf<QIVCreateStdImage>(dll, "QIVCreateStdImage")(m_session, nullptr, &pad, sizeof pad, 0, 0),
            QIV_S_SUCCESS);

  // The module goes while an instance, a session, an event callback and an image are still open.
  // Unloading alone must end them, down to the host library's own shutdown and an empty window.
  dll.reset();
  EXPECT_THAT(sim::LiveComObjects(), testing::IsEmpty());
  EXPECT_EQ(sim::OpenHostSessions(), 0u);
  EXPECT_FALSE(sim::IsHostLibraryInitialized());
  EXPECT_FALSE(IsHostLibraryLoaded());
  EXPECT_TRUE(Shows({}));
}

}  // namespace
}  // namespace qiv::test
