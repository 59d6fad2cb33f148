// What the window shows: the picture that took it last. That is a standard image, a frame, or a pad of
// independent buttons with those of its buttons that have not been released.
//
// A picture takes the window only when the renderer is about to draw it, after every check of its call, so a
// refused call leaves all of this as it was. Each image knows the showing of the window that it belongs to:
// an image holds the window exactly while its showing is the latest. Clicks count only on what holds it, a
// repaint of all draws only that, and a release changes the screen only for that.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>

#include "core/image_object.h"
#include "jexQiv.h"
#include "util/wipe.h"

namespace qiv {

// The name under which a release logs what it could not do.
inline constexpr char kReleaseName[] = "JexQiv::DeleteQivImageObject";

struct Screen {
  // Where the buttons of a pad go, and which id each of them has. Independent buttons are found by the
  // applet's button id; the buttons of any other pad by their place in it, which is then their id.
  struct PadLayout {
    std::array<std::optional<RECT>, QIV_BUTTON_COUNT> rects;
    std::array<uint8_t, QIV_BUTTON_COUNT> ids;
    std::array<QivPoint, QIV_BUTTON_COUNT> origins;
    bool independent = false;
  };

  bool Holds(const QivImageObject& image) const { return image.m_uShowing == m_uShowing; }

  uint32_t m_uShowing = 0;  // counts the pictures that have taken the window

  // Of a pad on screen; empty for any other picture. Clicks on a pad are tested against m_ButtonRects.
  bool m_bPad = false;  // its buttons lie where the host placed them, and the renderer composed it
  bool m_bIndependentBtns = false;  // its clicks are kept as button ids, else as each image's own
  std::array<std::optional<RECT>, QIV_BUTTON_COUNT> m_ButtonRects;
  std::array<uint8_t, QIV_BUTTON_COUNT> m_ButtonIds{};  // by the button's place in the pad
  SecretBytes m_PressedButtons;

  QivImageObject* m_pClickMarkImage = nullptr;  // whose click mark is drawn
};

}  // namespace qiv
