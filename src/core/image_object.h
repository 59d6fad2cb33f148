// An image on screen: where it lies, what on it can be clicked, and the clicks that it has taken.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "applet/window_reply.h"
#include "core/frame.h"
#include "render/qiv_glym.h"
#include "util/wipe.h"

namespace qiv {

// The image type of a frame.
inline constexpr uint32_t kFrameImageType = 0;

inline constexpr int32_t kNothingPressed = -1;

// How an image lies in the window.
struct Placement {
  float ScaleX() const;
  float ScaleY() const;

  // The size of a button of the image as it appears on screen, with the colour of its click mark.
  QivImgButton ButtonOnScreen(uint16_t width, uint16_t height, COLORREF color) const;

  // For the renderer. It points into this object and to the button.
  ImageLayout Layout(const QivImgButton& button) const { return {&image, scaled, &client, &button}; }

  RECT image{};
  RECT client{};
  bool scaled = false;  // stretched over the client area, or else centred in it
};

enum class ClickEffect : uint32_t { None = 0, Button = 1, FrameElement = 3 };

struct ImageTraits {
  uint32_t id = 0;
  uint32_t flags = 0;
  uint32_t type = 0;
  uint32_t max_clicks = 0;
  ClickEffect click_effect = ClickEffect::None;
  COLORREF mark_color = 0;
  COLORREF mark_background = CLR_INVALID;
};

struct QivImageObject : RenderedImage {
  void Init(const ImageTraits& traits, const Placement& placement, ComPtr<IUnknown> surface);
  void SetElements(std::span<const QivImageElement> elements);
  void SetElements(std::span<const ButtonRect> buttons);

  // Where an element is on screen when the image lies at `place`.
  RECT ElementRect(int32_t index, const RECT& place) const;

  // The first of the first ten elements that holds the point, or kNothingPressed.
  int32_t ElementAt(QivPoint point, const RECT& place) const;

  // Keep a click: on an element, as its centre, or on an image without any, as the pixel under the point.
  void KeepElementClick(int32_t index);
  // A click on the button of a pad at `place`, in the window's coordinates in which the host placed it.
  void KeepPadClick(int32_t index, const RECT& place);
  void KeepPointClick(QivPoint point, const RECT& place);
  void KeepClickOn(int32_t index, uint32_t x, uint32_t y);

  // The element ids stay.
  void ForgetClicks();

  // Wipes all input, and lets go of the elements.
  void FreeBuffers();

  ImageTraits m_traits;
  uint32_t m_uShowing = 0;  // of the window, when the image took it
  // If it is a button of an independent-button pad: its place in the pad, and where the pad shows it.
  struct PadButton {
    int index;
    RECT place;
  };
  std::optional<PadButton> m_padButton;
  float m_fScaleX = 1;
  float m_fScaleY = 1;
  std::vector<QivImageElement> m_pElements;      // scaled to the window
  std::vector<QivImageElement> m_pElementsOrig;  // as received

  bool m_bValid = true;  // until a submission with response retires the image
  int32_t m_nPressed = kNothingPressed;
  QivPoint m_ptDown{};  // of the press on an image without elements

  SecretVector<uint32_t> m_Clicks;      // in image pixels: x in the low half, y in the high one
  SecretVector<uint32_t> m_ElementIds;  // in the order of the clicks
  std::array<uint32_t, QIV_BUTTON_COUNT> m_pPressCounts{};
  bool m_bUnique = false;  // the last click was the first on its element
};

// At the position, or without one at the origin.
RECT ImageRect(const QivImagePosition* position, uint32_t width, uint32_t height);

// Edges included.
bool Contains(const RECT& rect, QivPoint point);

}  // namespace qiv
