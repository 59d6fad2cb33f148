#include "support/host_window.h"

namespace qiv::test {
namespace {

constexpr int kWindowOrigin = 100;

void PumpMessages() {
  for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&message);
}

}  // namespace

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

void HostWindow::AddFrame() const {
  SetWindowLongPtrW(m_window, GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME);
  SetWindowPos(m_window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
  GdiFlush();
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
