/*
 * Plays the user of the PIN dialog by sending it window messages, and compares the result with
 * what the firmware drew and what the applet received. EnterPin leads the run: it finds the pad,
 * clicks, submits, saves the picture and then examines the entry. Each stage relies on the one
 * before it, so the first failed Expect ends the run with an exception.
 */
#include "sim/demo/autopilot.h"

#include <array>
#include <stdexcept>

#include "sim/demo/example.h"
#include "sim/demo/screenshot.h"
#include "sim/firmware/firmware.h"

namespace sim::demo {
namespace {

void Expect(bool condition, const std::string& otherwise) {
  if (!condition) throw std::runtime_error(otherwise);
}

// Lets the dialog do what it has put off, such as painting.
void Settle() {
  // SendMessageW does not pass through the queue, and Windows makes WM_PAINT only when the queue
  // has nothing else, so this loop is what lets a repaint happen before the next step looks at the
  // screen.
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

std::string MessageOf(HWND dialog) {
  std::array<char, 256> text{};
  GetDlgItemTextA(dialog, ID_MESSAGE, text.data(), int{text.size()});
  return text.data();
}

// A person reads the digits off the screen; the autopilot asks the firmware where it drew them.
void ClickDigit(HWND pad, char digit) {
  const POINT centre = ButtonOfDigit(digit).Centre();
  SendMessageW(pad, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  SendMessageW(pad, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
  Settle();
}

void ClickButton(HWND dialog, int id) {
  SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0);
  Settle();
}

// One row of pixels through each button.
bool ShowsLastPicture(HWND pad) {
  const Picture picture = LastPicture();
  const HDC dc = GetDC(pad);
  bool same = true;
  for (const DrawnButton& button : picture.buttons) {
    const int y = button.Centre().y;
    for (int x = button.bounds.left; x < button.bounds.right; ++x) {
      same &= GetPixel(dc, x, y) == picture.ColorAt(x, y);
    }
  }
  ReleaseDC(pad, dc);
  return same;
}

}  // namespace

void EnterPin(HWND dialog, const std::string& pin, const std::filesystem::path& picture) {
  Settle();
  const HWND pad = FindWindowExW(dialog, nullptr, PAD_CLASS, nullptr);
  Expect(pad != nullptr, "there is no pad: " + MessageOf(dialog));
  Expect(ShowsLastPicture(pad), "the pad is not on the screen");

  // The wrong digit proves that Clear works: if it did nothing, the PIN 271828 would arrive as
  // 0271828 and fail the comparison below.
  ClickDigit(pad, '0');
  ClickButton(dialog, ID_CLEAR);
  for (const char digit : pin) ClickDigit(pad, digit);
  ClickButton(dialog, ID_SUBMIT);
  Expect(SaveScreenshot(dialog, picture), "cannot write " + picture.string());

  const std::vector<Entry> entries = TakeEntries();
  // This must precede front(), which needs an entry to exist.
  Expect(entries.size() == 1, "the applet did not receive one entry: " + MessageOf(dialog));
  Expect(entries.front().text == pin, "the applet received " + entries.front().text);
  Expect(MessageOf(dialog).ends_with(kAccepted), "the dialog says: " + MessageOf(dialog));
  Expect(ShowsLastPicture(pad), "the pad for the next entry is not on the screen");
}

}  // namespace sim::demo
