/*
 * Runs the EnterPin example in a real window while a timer posts clicks on the digit buttons, then
 * asks the simulator what was entered and whether a session is still open.
 */
#include "support/host_test.h"

extern "C" QivResultType EnterPin(HWND window, const char* applet_id, int digits);

namespace qiv::test {
namespace {

constexpr std::string_view kPin = "9027";

// Runs in the example's own message loop, so the pad is there by then.
void CALLBACK PostClicks(HWND window, UINT, UINT_PTR timer, DWORD) {
  // A timer repeats until it is killed, and a second tick would type the digits again.
  KillTimer(window, timer);
  for (const char digit : kPin) {
    const POINT centre = sim::ButtonOfDigit(digit).Centre();
    // Posting only queues the message; the example's loop handles the clicks after this callback
    // returns.
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
  }
}

using MinimalExample = HostTest;

TEST_F(MinimalExample, EntersAPinAndLeavesNothingOpen) {
  m_window.Place(100, 100, 300, 400);
  SetTimer(m_window.Handle(), 1, USER_TIMER_MINIMUM, PostClicks);

  EXPECT_EQ(EnterPin(m_window.Handle(), kAppletId, kPin.size()), QIV_S_SUCCESS);
  EXPECT_THAT(sim::TakeEntries(), testing::ElementsAre(testing::Field(&sim::Entry::text, kPin)));
  EXPECT_EQ(sim::OpenHostSessions(), 0u);
}

}  // namespace
}  // namespace qiv::test
