// Arithmetic on rectangles, whose right and bottom edges are exclusive.
#pragma once

#include <windows.h>

#include <algorithm>

namespace sim {

constexpr LONG Width(const RECT& rect) {
  return rect.right - rect.left;
}

constexpr LONG Height(const RECT& rect) {
  return rect.bottom - rect.top;
}

constexpr bool IsEmpty(const RECT& rect) {
  return rect.right <= rect.left || rect.bottom <= rect.top;
}

constexpr bool IsInverted(const RECT& rect) {
  return rect.right < rect.left || rect.bottom < rect.top;
}

// Inverted where the two lie apart: by as much as the gap between them.
constexpr RECT Intersection(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

constexpr bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace sim
