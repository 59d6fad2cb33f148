// The decrypted parts of an independent-button pad, and where they go.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>

#include "render/geometry.h"
#include "render/qiv_glym.h"

namespace qiv {

// A part that is missing is null.
template <typename Surface>
class PadParts {
 public:
  // `part` is a button's number or kPadStrip.
  ComPtr<Surface>& operator[](int part) { return m_parts[part - kPadStrip]; }

  bool HasAllButtons() const { return std::all_of(m_parts.begin() + 1, m_parts.end(), IsThere); }
  bool HasAnyButton() const { return std::any_of(m_parts.begin() + 1, m_parts.end(), IsThere); }

  // Lets go of the buttons that are not shown. A pad without buttons keeps no strip either.
  void KeepOnly(const std::bitset<kPadButtonCount>& shown) {
    for (int button = 0; button < kPadButtonCount; ++button) {
      if (!shown[button]) (*this)[button].Reset();
    }
    if (!HasAnyButton()) (*this)[kPadStrip].Reset();
  }

  void Reset() {
    for (ComPtr<Surface>& part : m_parts) part.Reset();
  }

 private:
  static bool IsThere(const ComPtr<Surface>& part) { return part.Get() != nullptr; }

  std::array<ComPtr<Surface>, kPadButtonCount + 1> m_parts;  // the strip first
};

inline RECT ButtonPlace(int index, const QivImgButton& size) {
  const QivPoint origin = g_IndependentBtnOrigins[index];
  return RectAt(origin.x, origin.y, size.width, size.height);
}

// A part at the origin: the whole of its own surface, and the strip's place in the pad.
inline RECT Bounds(const QivImgButton& size) {
  return RectAt(0, 0, size.width, size.height);
}

}  // namespace qiv
