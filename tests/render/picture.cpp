/*
 * Builds expected pictures in memory and compares them with captures of the window. Pattern or a
 * plain colour gives a base, Draw, Enlarged and Part derive others from it, and Bytes turns one
 * into plaintext for encryption. Pixels are COLORREFs, stored row by row from the top.
 */
#include "render/picture.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace qiv::test {
namespace {

constexpr int kChannels = 3;

// A COLORREF has red in its lowest byte: RGB(1, 2, 3) is 0x030201, so channel 0 is 1 and channel 2
// is 3.
int Channel(COLORREF color, int channel) {
  return color >> 8 * channel & 0xFF;
}

// An alpha of 1 gives `above` exactly, so a plain Draw copies. At 0.6, 200 over 100 becomes 160.
COLORREF Blend(COLORREF below, COLORREF above, double alpha) {
  COLORREF blend = 0;
  for (int i = 0; i < kChannels; ++i) {
    blend |= std::lround(std::lerp(Channel(below, i), Channel(above, i), alpha)) << 8 * i;
  }
  return blend;
}

bool AreClose(COLORREF a, COLORREF b, int tolerance) {
  for (int i = 0; i < kChannels; ++i) {
    if (std::abs(Channel(a, i) - Channel(b, i)) > tolerance) return false;
  }
  return true;
}

}  // namespace

Picture::Picture(SIZE size, COLORREF color) : m_size(size), m_pixels(size.cx * size.cy, color) {}

Picture::Picture(const Screenshot& shot) : m_size{shot.width, shot.height}, m_pixels(shot.pixels) {}

// 7, 11 and 19 are odd, so each channel runs through 256 values before it repeats; seeds 256 apart
// give the same picture.
Picture Picture::Pattern(SIZE size, int seed) {
  Picture picture(size, 0);
  for (LONG y = 0; y < size.cy; ++y) {
    for (LONG x = 0; x < size.cx; ++x) picture.Pixel(x, y) = RGB(x * 7 % 256, y * 11 % 256, seed * 19 % 256);
  }
  return picture;
}

// The other picture must lie wholly inside this one. The bounds check covers just the combined
// index, so in a picture 200 wide, column 200 is the first pixel of the next row.
Picture& Picture::Draw(const Picture& other, POINT origin, double alpha) {
  for (LONG y = 0; y < other.m_size.cy; ++y) {
    for (LONG x = 0; x < other.m_size.cx; ++x) {
      COLORREF& pixel = Pixel(origin.x + x, origin.y + y);
      pixel = Blend(pixel, other.At(x, y), alpha);
    }
  }
  return *this;
}

Picture Picture::Enlarged(int factor) const {
  Picture large({m_size.cx * factor, m_size.cy * factor}, 0);
  for (LONG y = 0; y < large.m_size.cy; ++y) {
    for (LONG x = 0; x < large.m_size.cx; ++x) large.Pixel(x, y) = At(x / factor, y / factor);
  }
  return large;
}

Picture Picture::Part(const RECT& rect) const {
  Picture part({rect.right - rect.left, rect.bottom - rect.top}, 0);
  for (LONG y = 0; y < part.m_size.cy; ++y) {
    for (LONG x = 0; x < part.m_size.cx; ++x) part.Pixel(x, y) = At(rect.left + x, rect.top + y);
  }
  return part;
}

std::array<LONG, 4> Picture::EdgesOn(COLORREF background) const {
  RECT edges{};
  for (LONG y = 0; y < m_size.cy; ++y) {
    for (LONG x = 0; x < m_size.cx; ++x) {
      const RECT pixel = {x, y, x + 1, y + 1};
      // UnionRect ignores an empty rectangle, so the first pixel found sets the edges by itself. A
      // picture of nothing but background gives four zeros.
      if (At(x, y) != background) UnionRect(&edges, &edges, &pixel);
    }
  }
  return {edges.left, edges.top, edges.right, edges.bottom};
}

std::vector<uint8_t> Picture::Bytes() const {
  std::vector<uint8_t> bytes;
  for (const COLORREF pixel : m_pixels) {
    bytes.insert(bytes.end(), {GetBValue(pixel), GetGValue(pixel), GetRValue(pixel), 0});
  }
  return bytes;
}

testing::AssertionResult Picture::Matches(const Picture& expected, int tolerance) const {
  if (m_size.cx != expected.m_size.cx || m_size.cy != expected.m_size.cy) {
    return testing::AssertionFailure() << "the size is " << m_size.cx << " x " << m_size.cy;
  }
  for (LONG y = 0; y < m_size.cy; ++y) {
    for (LONG x = 0; x < m_size.cx; ++x) {
      if (AreClose(At(x, y), expected.At(x, y), tolerance)) continue;
      std::ostringstream text;
      // The hexadecimal values are COLORREFs, so they read blue, green, red.
      text << "(" << x << ", " << y << ") is " << std::hex << At(x, y) << " and not " << expected.At(x, y);
      return testing::AssertionFailure() << text.str();
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace qiv::test
