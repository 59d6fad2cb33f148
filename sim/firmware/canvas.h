// Drawing with smooth edges. Whatever lies outside the canvas is clipped.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace sim::firmware {

using Color = uint32_t;  // 0xRRGGBB

inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;

// `share` runs from 0, all `from`, to 1.
Color Mix(Color from, Color to, double share);

// White or a dark grey, whichever stands out on the colour.
Color InkOn(Color color);

struct Box {
  // A negative margin grows the box.
  Box Inset(int margin) const { return {x + margin, y + margin, width - 2 * margin, height - 2 * margin}; }
  Box Moved(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
  Box Centred(int inner_width, int inner_height) const {
    return {x + (width - inner_width) / 2, y + (height - inner_height) / 2, inner_width, inner_height};
  }
  RECT Rect() const { return {x, y, x + width, y + height}; }

  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct TextStyle {
  const wchar_t* face;
  int size;  // of the em, in pixels
  Color color;
  bool bold = false;
  int degrees = 0;
};

class Canvas {
 public:
  Canvas(int width, int height, Color color);

  Box Bounds() const { return {0, 0, m_width, m_height}; }
  std::vector<uint32_t> TakePixels() { return std::move(m_pixels); }

  void Blend(int x, int y, Color color, double opacity = 1);
  void Fill(const Box& box, Color color, int corner_radius = 0, double opacity = 1);

  // One line, centred on the height of its capitals and digits.
  void Text(const Box& box, std::wstring_view text, const TextStyle& style);
  static int TextWidth(std::wstring_view text, const TextStyle& style);

 private:
  Box Clipped(const Box& box) const;

  int m_width;
  int m_height;
  std::vector<uint32_t> m_pixels;
};

}  // namespace sim::firmware
