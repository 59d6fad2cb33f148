// The window that a host hands to the library, and what it shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "jexQiv.h"

namespace qiv::test {

inline constexpr COLORREF kBackground = RGB(0x20, 0x40, 0x60);

struct Screenshot {
  COLORREF At(int x, int y) const { return pixels[y * width + x]; }
  bool operator==(const Screenshot&) const = default;

  int width;
  int height;
  std::vector<COLORREF> pixels;
};

// A visible window without a frame, at (100, 100).
class HostWindow {
 public:
  HostWindow(int width, int height);
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  ~HostWindow();

  HWND Handle() const { return m_window; }
  QivProps Props(uint64_t instance_id) const;
  void Place(int x, int y, int width, int height) const;
  // Gives the window a frame and a caption, so that its client area no longer begins at its corner.
  void AddFrame() const;
  Screenshot Capture() const;

 private:
  HWND m_window;
};

}  // namespace qiv::test
