// Pixels, for saying what a window ought to show.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

#include "support/host_window.h"

namespace qiv::test {

class Picture {
 public:
  Picture(SIZE size, COLORREF color);
  explicit Picture(const Screenshot& shot);

  // Neighbouring pixels differ, and so do the pictures of two seeds.
  static Picture Pattern(SIZE size, int seed);

  RECT Bounds() const { return {0, 0, m_size.cx, m_size.cy}; }
  COLORREF At(LONG x, LONG y) const { return m_pixels.at(y * m_size.cx + x); }

  // Covers this picture with another one, to the share `alpha`.
  Picture& Draw(const Picture& other, POINT origin, double alpha = 1);
  Picture Enlarged(int factor) const;
  Picture Part(const RECT& rect) const;

  // Left, top, right and bottom of all that is not background.
  std::array<LONG, 4> EdgesOn(COLORREF background) const;

  // Blue, green, red and zero for each pixel.
  std::vector<uint8_t> Bytes() const;

  // No channel of any pixel may be further off than `tolerance`.
  testing::AssertionResult Matches(const Picture& expected, int tolerance) const;

 private:
  COLORREF& Pixel(LONG x, LONG y) { return m_pixels.at(y * m_size.cx + x); }

  SIZE m_size;
  std::vector<COLORREF> m_pixels;
};

}  // namespace qiv::test
