// Establishing and closing the machine's one session.

#include "platform/handles.h"
#include "sim/base/simulator.h"
#include "sim/display/machine.h"
#include "sim/driver/driver.h"
#include "support/host_test.h"

namespace qiv::test {
namespace {

// Starts the child with the argument as its argv[1], waits without a time limit for it to end, and
// returns its exit code.
DWORD RunOtherHost(const std::wstring& argument) {
  // CreateProcessW may write into the command line, so it needs a mutable buffer rather than a
  // literal.
  std::wstring command = L"other_host.exe " + argument;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &child));
  const UniqueHandle process(child.hProcess);
  const UniqueHandle thread(child.hThread);

  // If the child never started, this value stays and cannot pass for a status of zero.
  DWORD exit_code = STILL_ACTIVE;
  WaitForSingleObject(process.get(), INFINITE);
  GetExitCodeProcess(process.get(), &exit_code);
  return exit_code;
}

// Only the first adapter's outputs are replaced, by one 1000 by 800 monitor with the given work
// area; the rest of the machine is kept.
void SetWorkArea(RECT area) {
  sim::Machine machine = sim::CurrentMachine();
  machine.adapters[0].outputs = {sim::Monitor{{0, 0, 1000, 800}, area, true}};
  sim::SetMachine(machine);
}

using OtherProcess = HostTest;

TEST_F(OtherProcess, IsRefusedWhileASessionExistsAndFreesItsOwnByExiting) {
  Open();
  EXPECT_EQ(RunOtherHost(L"simulated"), QIV_E_MAX_QIV_SESSIONS_REACHED);
  ASSERT_EQ(QIVCloseSession(m_session), QIV_S_SUCCESS);
  EXPECT_EQ(RunOtherHost(L"simulated"), QIV_S_SUCCESS);
  // The child exited without closing its session, so success here shows that the end of its
  // process freed the place.
  EXPECT_EQ(Establish(), QIV_S_SUCCESS);
}

TEST_F(OtherProcess, GetsAStatusOnAMachineWithoutTheHardware) {
  EXPECT_THAT(RunOtherHost(L"plain"), testing::AnyOf(QIV_E_UNAVAILABLE, QIV_E_WINAPI_FAILURE));
}

using Session = RendererTest;
ON_EACH_RENDERER(Session);

TEST_P(Session, PaintsTheBackgroundAndLeavesNothingBehind) {
  Open();
  EXPECT_EQ(sim::PresentingApi(), IsD3D11() ? sim::Api::D3D11 : sim::Api::D3D9);
  EXPECT_TRUE(Shows({}));

  // Copied before the refused Establish, so the checks below do not depend on what that call
  // leaves in m_session.
  const uint32_t first = m_session;
  EXPECT_EQ(Establish(), QIV_E_MAX_QIV_SESSIONS_REACHED);
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS) << "a refusal must not harm the session";
  EXPECT_EQ(sim::LastPicture().session_handle, first);

  EXPECT_EQ(QIVCloseSession(first), QIV_S_SUCCESS);
  EXPECT_TRUE(Shows({}));
  EXPECT_EQ(sim::TakeAppletMessages().back().request, sim::AppletRequest::Cancel);
  EXPECT_EQ(QIVCloseSession(first), QIV_E_INVALID_SESSION_HANDLE);

  ASSERT_EQ(Establish(), QIV_S_SUCCESS);
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS);
  // The session is still open and showing a pad, so QIVDeInit alone has to release the renderer's
  // COM objects.
  EXPECT_EQ(QIVDeInit(m_instance), QIV_S_SUCCESS);
  EXPECT_THAT(sim::LiveComObjects(), testing::IsEmpty());
  Open();
}

TEST_P(Session, EndsOnlyWithItsOwnInstance) {
  ASSERT_EQ(Init(), QIV_S_SUCCESS);
  // Open initialises again and replaces m_instance, so the earlier instance must be saved first.
  const uint64_t bystander = m_instance;
  Open();
  EXPECT_EQ(QIVDeInit(bystander), QIV_S_SUCCESS);
  // QIVWindowMove serves as a probe of whether the session handle is still valid.
  EXPECT_EQ(QIVWindowMove(m_session), QIV_S_SUCCESS);

  const uint64_t own = m_instance;
  // Another instance stays initialised, so the handle turns invalid because its owner has gone,
  // and Establish can then succeed without a new Init.
  ASSERT_EQ(Init(), QIV_S_SUCCESS);
  EXPECT_EQ(QIVDeInit(own), QIV_S_SUCCESS);
  EXPECT_EQ(QIVWindowMove(m_session), QIV_E_INVALID_SESSION_HANDLE);
  EXPECT_EQ(Establish(), QIV_S_SUCCESS);
}

// Set-up fails at three different points. Each next attempt reports its own status instead of
// QIV_E_MAX_QIV_SESSIONS_REACHED, which shows that the failure before it kept no session.
TEST_P(Session, AFailedSetUpLeavesRoomForTheNext) {
  ASSERT_EQ(Init(), QIV_S_SUCCESS);
  sim::MisbehaveOn(sim::DriverRequest::QueryDeviceHandle, {.altered_byte = 0});
  EXPECT_EQ(Establish(), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_THAT(TakeDebugOutput(), testing::HasSubstr("Auth Channel OMAC Verify failed"));
  sim::MisbehaveOn(sim::DriverRequest::QueryDeviceHandle, {});

  SetWorkArea({0, 0, 1000, 800});
  // At 1001 pixels the window is one wider than the monitor.
  m_window.Place(0, 0, 1001, 300);
  EXPECT_EQ(Establish(), QIV_E_CANNOT_DISPLAY_IMAGE);
  m_window.Place(0, 0, 400, 500);

  sim::KillSession(m_instance);
  EXPECT_EQ(Establish(), QIV_E_INTERNAL_SERVICE_ERROR);
  Open();
}

TEST_P(Session, AWindowBeyondTheWorkAreaGetsAHandleButNoImages) {
  SetWorkArea({0, 0, 1000, 550});
  ASSERT_EQ(Init(), QIV_S_SUCCESS);
  ASSERT_EQ(Establish(), QIV_E_IMAGE_SPANNING_DISPLAYS);
  // Despite the error status a session now exists: it blocks a second one and has to be closed.
  const uint32_t handle = m_session;
  EXPECT_EQ(Establish(), QIV_E_MAX_QIV_SESSIONS_REACHED);

  EXPECT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_E_FAILURE);
  const sim::StreamFrame frame = sim::MakeFrame(64, 64);
  EXPECT_EQ(QIVSubmitFrame(handle, 1, nullptr, static_cast<uint32_t>(frame.bytes.size()), frame.bytes.data()),
            QIV_E_CANNOT_DISPLAY_IMAGE);
  EXPECT_EQ(QIVCloseSession(handle), QIV_S_SUCCESS);

  // With a height of 500 the window fits above the work area's lower edge at 550.
  m_window.Place(0, 0, 400, 500);
  EXPECT_EQ(Establish(), QIV_S_SUCCESS);
}

TEST_P(Session, PressesCountOnlyOnTheMonitorThatTheLibraryKnows) {
  sim::Machine machine = sim::CurrentMachine();
  machine.adapters[0].outputs = {sim::Monitor{{0, 0, 800, 800}}, sim::Monitor{{800, 0, 1600, 800}}};
  sim::SetMachine(machine);
  Open();
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS);

  // The window moves from the first monitor, which ends at x = 800, to the second. The same click
  // is refused until QIVWindowMove makes the library look up the monitor again.
  m_window.Place(900, 100, 400, 500);
  EXPECT_EQ(Click(PlaceOfDigit('1')), QIV_E_INVALID_MOUSE_INPUT);
  EXPECT_EQ(QIVWindowMove(m_session), QIV_S_SUCCESS);
  EXPECT_EQ(Click(PlaceOfDigit('1')), QIV_E_VALID_MOUSE_INPUT);

  // Each renderer finds its adapter through a different call, so the failure is planted in the one
  // it uses.
  sim::FailCall(IsD3D11() ? "CreateDXGIFactory" : "IDirect3D9Ex::GetAdapterIdentifier",
                {.times = sim::kAlways});
  EXPECT_EQ(QIVWindowMove(m_session), QIV_E_FAILURE);
}

TEST_P(Session, TheRegistryCanAskForTheCaption) {
  // Set before Open, so that the value is in place when the library initialises.
  SetRegistryValue(L"JexQivFeatures", 1);
  Open();
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_OK)), QIV_S_SUCCESS);
  const Screenshot shot = m_window.Capture();
  EXPECT_EQ(shot.At(2, 2), RGB(255, 255, 255));
  // The white caption covers the first sampled point but has ended by this one.
  EXPECT_EQ(shot.At(2, 30), kBackground);
}

}  // namespace
}  // namespace qiv::test
