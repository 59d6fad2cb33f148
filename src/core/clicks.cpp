// Turning presses and releases of the mouse button into clicks.

#include <utility>

#include "core/jex_qiv.h"
#include "diag/debug_lines.h"
#include "diag/trace.h"

namespace qiv {
namespace {

constexpr char kMouseDownName[] = "JexQiv::MouseDown";
constexpr char kMouseUpName[] = "JexQiv::MouseUp";

// What m_nPressed holds during a press on an image without elements.
constexpr int32_t kImagePressed = 1;

}  // namespace

QivResultType JexQiv::MouseDown(uint32_t id, QivPoint point) {
  const trace::Scope scope(Function::JexQiv_MouseDown, trace::CoreMouseDownEnter(id, point.x, point.y));
  if (!IsEstablished()) return QIV_E_INVALID_SESSION;
  if (!IsOnMonitor(point)) return QIV_E_INVALID_MOUSE_INPUT;

  QivImageObject* image = nullptr;
  if (const auto status = FindClickableImage(id, image)) return status;
  const bool hit = m_screen.m_bPad ? PressPadButton(*image, point) : PressImage(*image, point);
  return hit ? QIV_E_VALID_MOUSE_INPUT : QIV_E_INVALID_MOUSE_INPUT;
}

QivResultType JexQiv::MouseUp(uint32_t id, QivPoint point) {
  QivImageObject* image = nullptr;
  if (const auto status = FindClickableImage(id, image)) return status;
  if (image->m_nPressed == kNothingPressed) return QIV_E_INVALID_MOUSE_INPUT;

  const bool has_buttons = m_screen.m_bPad || !image->m_pElements.empty();
  const bool clicked = has_buttons ? ReleaseOnButton(*image, point) : ReleaseOnPlainImage(*image, point);
  return clicked ? QIV_E_VALID_MOUSE_INPUT : QIV_E_INVALID_MOUSE_INPUT;
}

QivResultType JexQiv::MouseUpEx(uint32_t id, QivPoint point) {
  const QivResultType status = MouseUp(id, point);
  if (status != QIV_E_VALID_MOUSE_INPUT) return status;
  return std::exchange(GetQivImageObject(id)->m_bUnique, false) ? QIV_E_VALID_UNIQUE_MOUSE_INPUT : status;
}

QivResultType JexQiv::FindLiveImage(uint32_t id, QivImageObject*& image) {
  if (!IsEstablished()) return QIV_E_INVALID_SESSION;
  image = GetQivImageObject(id);
  if (!image) return QIV_E_INVALID_IMAGE_ID;
  return image->m_bValid ? QIV_S_SUCCESS : QIV_E_INVALID_IMAGE;
}

// A click counts only on what the window shows.
QivResultType JexQiv::FindClickableImage(uint32_t id, QivImageObject*& image) {
  if (const auto status = FindLiveImage(id, image)) return status;
  if (!m_screen.Holds(*image) || image->m_traits.type == QIV_IMAGE_CAPTCHA) return QIV_E_INVALID_MOUSE_INPUT;
  return image->m_Clicks.size() > image->m_traits.max_clicks ? QIV_E_CLICK_INPUT_COUNT_MAX : QIV_S_SUCCESS;
}

// Only that monitor shows the protected picture; elsewhere the user cannot have seen what was pressed.
bool JexQiv::IsOnMonitor(QivPoint point) const {
  const RECT monitor = m_spGlym->GetMonitorRect();
  POINT on_screen{point.x, point.y};
  if (ClientToScreen(Window(), &on_screen)) return PtInRect(&monitor, on_screen);
  PrintFailedCall(kMouseDownName, "ClientToScreen");
  return false;
}

bool JexQiv::PressImage(QivImageObject& image, QivPoint point) {
  const std::optional<RECT> place = DrawnPlaceOf(kMouseDownName, image);
  if (!place || !Contains(*place, point)) return false;

  if (image.m_pElements.empty()) {
    image.m_ptDown = point;
    image.m_nPressed = kImagePressed;
    return true;
  }
  EraseLeftOverMark();
  image.m_nPressed = image.ElementAt(point, *place);
  if (image.m_nPressed == kNothingPressed) return false;
  DrawClickMark(image, image.ElementRect(image.m_nPressed, *place));
  return true;
}

// Any image of the pad takes a press on any of its buttons, where it is drawn. A press beside the buttons
// ends the one before it.
bool JexQiv::PressPadButton(QivImageObject& image, QivPoint point) {
  EraseLeftOverMark();
  image.m_nPressed = kNothingPressed;
  for (int32_t button = 0; button < kPadButtonCount; ++button) {
    if (!IsOnPadButton(button, point)) continue;
    image.m_nPressed = button;
    DrawClickMark(image, *m_screen.m_ButtonRects[button]);
    return true;
  }
  return false;
}

// A click must end on the very point where it began.
bool JexQiv::ReleaseOnPlainImage(QivImageObject& image, QivPoint point) {
  const std::optional<RECT> place = DrawnPlaceOf(kMouseUpName, image);
  if (!place || !Contains(*place, point)) return false;
  if (point.x != image.m_ptDown.x || point.y != image.m_ptDown.y) return false;

  image.m_nPressed = kNothingPressed;
  image.KeepPointClick(point, *place);
  return true;
}

// Wherever the release is, it ends the press and takes the mark away.
bool JexQiv::ReleaseOnButton(QivImageObject& image, QivPoint point) {
  const int32_t pressed = std::exchange(image.m_nPressed, kNothingPressed);
  EraseClickMark(image);

  if (m_screen.m_bPad) {
    if (!IsOnPadButton(pressed, point)) return false;
    if (m_screen.m_bIndependentBtns) {
      m_screen.m_PressedButtons.push_back(static_cast<uint8_t>(pressed));
    } else {
      image.KeepPadClick(pressed, *m_screen.m_ButtonRects[pressed]);
    }
    return true;
  }
  const std::optional<RECT> place = DrawnPlaceOf(kMouseUpName, image);
  if (!place || !Contains(*place, point) || image.ElementAt(point, *place) != pressed) return false;
  image.KeepElementClick(pressed);
  return true;
}

bool JexQiv::IsOnPadButton(int32_t button, QivPoint point) const {
  return m_screen.m_ButtonRects[button] && Contains(*m_screen.m_ButtonRects[button], point);
}

void JexQiv::DrawClickMark(QivImageObject& image, const RECT& rect) {
  const ImageTraits& traits = image.m_traits;
  if (traits.click_effect == ClickEffect::None) return;
  m_screen.m_pClickMarkImage = &image;
  m_spGlym->DrawClickEffect(Window(), &rect, traits.mark_color, traits.mark_background, image.m_fScaleX,
                            image.m_fScaleY);
}

// A press whose release the host never saw has left its mark, on whichever image it was.
void JexQiv::EraseLeftOverMark() {
  if (m_screen.m_pClickMarkImage) EraseClickMark(*m_screen.m_pClickMarkImage);
}

// A mark that could not be taken away is still there, and goes with the next press or repaint.
void JexQiv::EraseClickMark(const QivImageObject& image) {
  const bool failed = m_spGlym->EraseClickEffect(image);
  if (!failed) m_screen.m_pClickMarkImage = nullptr;
}

}  // namespace qiv
