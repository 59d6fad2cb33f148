/*
 * Keeps a front and a back image for a window and paints the front one with GDI at each Present.
 * Two locked records outlive the single chain: the windows that have chains, and the latest API
 * with the number of presents. The constructor and destructor keep the first in step; a reset
 * clears the second alone.
 */
#include "sim/display/flip_chain.h"

#include <algorithm>
#include <set>
#include <utility>

#include "sim/base/state.h"

namespace sim {
namespace {

// A multiset, because a window may have several chains at once and each adds its own entry.
struct Windows : std::multiset<HWND> {};

struct Record {
  std::optional<Api> api;
  size_t presents = 0;
};

const OnReset kReset([] { *Locked<Record>() = {}; });

RECT ClientArea(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

// At least 1, since a window without a client area would otherwise give an image without pixels.
UINT SideOr(UINT side, LONG of_window) {
  return side != 0 ? side : std::max<LONG>(of_window, 1);
}

void Paint(HWND window, const Image& image) {
  const HDC dc = GetDC(window);
  if (!dc) return;  // a window that is gone shows nothing, and that is no error

  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  // The padding counts as part of the row: 100 pixels have a pitch of 448 bytes, so 112 are
  // declared here and 100 drawn.
  format.bmiHeader.biWidth = static_cast<LONG>(image.pitch() / sizeof(Pixel));
  format.bmiHeader.biHeight = -image.bounds().bottom;  // the top row comes first
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;

  const RECT client = ClientArea(window);
  const int old_mode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, image.width(), image.height(), image.Row(0),
                &format, DIB_RGB_COLORS, SRCCOPY);
  SetStretchBltMode(dc, old_mode);
  ReleaseDC(window, dc);
}

}  // namespace

FlipChain::FlipChain(Api api, HWND window, UINT width, UINT height, Image::Traits traits)
    : m_window(window),
      m_back(SideOr(width, ClientArea(window).right), SideOr(height, ClientArea(window).bottom), traits),
      m_front(m_back.width(), m_back.height(), traits) {
  Locked<Windows>()->insert(window);
  Locked<Record>()->api = api;
}

FlipChain::~FlipChain() {
  const Locked<Windows> windows;
  // Erasing by iterator removes one entry; erasing by value would also drop those of the window's
  // other chains.
  windows->erase(windows->find(m_window));
}

bool FlipChain::ExistsFor(HWND window) {
  return Locked<Windows>()->contains(window);
}

void FlipChain::Present() {
  // The contents change places, not the addresses, so pointers from BackBuffer() stay valid and
  // now see the older picture.
  std::swap(m_back, m_front);
  Paint(m_window, m_front);
  ++Locked<Record>()->presents;
}

std::optional<Api> PresentingApi() {
  return Locked<Record>()->api;
}

size_t PresentCount() {
  return Locked<Record>()->presents;
}

}  // namespace sim
