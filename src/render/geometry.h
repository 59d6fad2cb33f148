// Rectangles.
#pragma once

#include <windows.h>

#include <cstdint>

namespace qiv {

// Unsigned, so that no pair of edges can overflow.
inline uint32_t Width(const RECT& rect) {
  return static_cast<uint32_t>(rect.right) - static_cast<uint32_t>(rect.left);
}

inline uint32_t Height(const RECT& rect) {
  return static_cast<uint32_t>(rect.bottom) - static_cast<uint32_t>(rect.top);
}

inline RECT RectAt(uint32_t left, uint32_t top, uint32_t width, uint32_t height) {
  return {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + width),
          static_cast<LONG>(top + height)};
}

// Edges included.
inline bool LiesInside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// A rectangle of the image's size in the middle of the window; a larger image overhangs it on both sides.
// With a null pointer nothing is computed.
void GetDestRectCentered(const RECT* image, const RECT* window, RECT* centered);
RECT GetDestRectCentered(const RECT& image, const RECT& window);

namespace QivGlym {

// Whether a corner of the rectangle with the smaller area lies in the other, edges included. `can_fit` tells
// that the area of `r1` is not larger than that of `r2`. False when a pointer is null.
bool IsIntersect(const RECT* r1, const RECT* r2, bool* can_fit);

}  // namespace QivGlym
}  // namespace qiv
