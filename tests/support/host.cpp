#include "support/host.h"

#include "sim/base/simulator.h"
#include "sim/firmware/firmware.h"

namespace qiv::test {
namespace {

constexpr uint8_t kTitle[] = {'P', 'I', 'N'};
constexpr int kWindowOrigin = 100;

void PumpMessages() {
  for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&message);
}

}  // namespace

HMODULE TheDll() {
  return GetModuleHandleW(L"jexQiv64.dll");
}

void SimulateMachine() {
  sim::Attach(TheDll());
  sim::InstallHostLibrary();
}

QivCreateImageParameters StandardImage(uint8_t type, uint32_t id) {
  QivCreateImageParameters params{};
  params.QivImageType = type;
  params.AppParam = id;
  params.ImageWidth = 300;
  params.ImageHeight = 400;
  params.FrameBorderWidth = 10;
  params.ButtonWidth = 80;
  params.ButtonHeight = 80;
  params.ButtonBorderWidth = 5;
  params.TextLength = 6;
  params.QivImageColor = RGB(0x10, 0x50, 0xA0);
  params.FrameColor = RGB(0xE0, 0xE8, 0xF0);
  params.FrameBorderColor = RGB(0x80, 0x20, 0x20);
  params.ButtonColor = RGB(0xFF, 0xF0, 0xC0);
  params.ButtonBorderColor = RGB(0x20, 0x90, 0x40);
  params.FontColor = RGB(0x10, 0x10, 0x30);
  return params;
}

ExtendedImage::ExtendedImage() : title{sizeof kTitle, kTitle} {
  const QivCreateImageParameters standard = StandardImage(QIV_IMAGE_PINPAD);
  params.AppParam = kImageId;
  params.ImageWidth = standard.ImageWidth;
  params.ImageHeight = standard.ImageHeight;
  params.FrameBorderWidth = standard.FrameBorderWidth;
  params.ButtonWidth = 64;
  params.ButtonHeight = 60;
  params.ButtonBorderWidth = 2;
  params.ExColor0 = standard.QivImageColor;
  params.ExColor1 = standard.FrameBorderColor;
  params.ExColor2 = standard.ButtonBorderColor;
  params.ExColor3 = standard.FontColor;
  params.ExColor4 = standard.ButtonColor;
  params.ExColor5 = standard.FrameColor;
}

void ExtendedImage::MakeButtonsIndependent() {
  constexpr int kGap = 10;
  constexpr int kTop = 70;
  for (int i = 0; i < std::ssize(positions); ++i) {
    positions[i] = {static_cast<uint16_t>(kGap + i % 3 * (params.ButtonWidth + kGap)),
                    static_cast<uint16_t>(kTop + i / 3 * (params.ButtonHeight + kGap))};
  }
  params.ButtonPositions = positions.data();
  flags |= QIV_FLAG_INDEPENDENT_BUTTONS;
}

QivResultType ExtendedImage::Show(uint32_t session, uint32_t type) const {
  const uint32_t length = 88 + (params.DistinctButtonColors ? 40 : 0) + (params.ButtonPositions ? 40 : 0) +
                          (params.ExtraBlock1 ? 12 : 0) + (params.ExtraBlockPair ? 24 : 0) +
                          (params.ExtraBlock3 ? 12 : 0);
  return QIVCreateStdImageEx(session, type, flags, &params, length);
}

HostWindow::HostWindow(int width, int height) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.lpszClassName = L"HostWindow";
  RegisterClassW(&window_class);
  m_window = CreateWindowW(window_class.lpszClassName, L"", WS_POPUP, kWindowOrigin, kWindowOrigin, width,
                           height, nullptr, nullptr, nullptr, nullptr);
  // Wine leaves an active window to the window manager, and waits for one that Xvfb does not have.
  ShowWindow(m_window, SW_SHOWNOACTIVATE);
  PumpMessages();
}

HostWindow::~HostWindow() {
  DestroyWindow(m_window);
}

QivProps HostWindow::Props(uint64_t instance_id) const {
  return {reinterpret_cast<uint64_t>(m_window), kBackground, instance_id};
}

void HostWindow::Place(int x, int y, int width, int height) const {
  MoveWindow(m_window, x, y, width, height, FALSE);
  PumpMessages();
}

Screenshot HostWindow::Capture() const {
  RECT client;
  GetClientRect(m_window, &client);
  Screenshot shot{client.right, client.bottom, std::vector<COLORREF>(client.right * client.bottom)};

  const HDC window_dc = GetDC(m_window);
  const HDC memory_dc = CreateCompatibleDC(window_dc);
  BITMAPINFO format{};
  format.bmiHeader = {sizeof format.bmiHeader, shot.width, -shot.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(memory_dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  SelectObject(memory_dc, bitmap);
  BitBlt(memory_dc, 0, 0, shot.width, shot.height, window_dc, 0, 0, SRCCOPY);
  const auto* pixel = static_cast<const RGBQUAD*>(bits);
  for (COLORREF& color : shot.pixels) {
    color = RGB(pixel->rgbRed, pixel->rgbGreen, pixel->rgbBlue);
    ++pixel;
  }
  DeleteDC(memory_dc);
  DeleteObject(bitmap);
  ReleaseDC(m_window, window_dc);
  return shot;
}

}  // namespace qiv::test
