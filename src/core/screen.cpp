// The picture that the window shows: how one takes the window, and how it leaves it.

#include <algorithm>

#include "core/jex_qiv.h"
#include "diag/debug_lines.h"

namespace qiv {

// What came before gives way: its mark, its presses and its pad, and the press that its images wait on.
void JexQiv::TakeWindow(const Screen::PadLayout* pad) {
  for (auto& [id, image] : m_ImageMap) {
    if (m_screen.Holds(image)) image.m_nPressed = kNothingPressed;
  }
  EndPicture();
  ++m_screen.m_uShowing;
  if (pad) {
    m_screen.m_bPad = true;
    m_screen.m_bIndependentBtns = pad->independent;
    m_screen.m_ButtonRects = pad->rects;
    m_screen.m_ButtonIds = pad->ids;
    g_IndependentBtnOrigins = pad->origins;
    g_IndependentBtnsShown.set();
  }
  m_spGlym->SetIndependentBtns(m_screen.m_bPad);
}

// Nothing of the picture may be clicked on a later one, or submitted with it, and the renderer's marks and
// repaints are no longer those of a pad.
void JexQiv::EndPicture() {
  m_screen.m_bPad = false;
  m_screen.m_bIndependentBtns = false;
  m_screen.m_ButtonRects = {};
  Discard(m_screen.m_PressedButtons);
  m_screen.m_pClickMarkImage = nullptr;
  m_spGlym->SetIndependentBtns(false);
}

// The picture that has just taken the window could not be drawn, and no image holds it. What the renderer may
// have drawn of it goes too, so that nothing is left on screen that takes no clicks.
void JexQiv::LoseWindow() {
  EndPicture();
  m_spGlym->RefreshBackground(nullptr, m_Props.WindowBackgroundColor, /*gdi=*/false, REFRESH_BK_D3D_FILL);
}

bool JexQiv::AnythingOnScreen() const {
  return std::ranges::any_of(m_ImageMap, [this](const auto& entry) { return m_screen.Holds(entry.second); });
}

// Over whatever the window shows, which the renderer keeps for when it is asked again.
void JexQiv::ShowBackground() {
  m_spGlym->RefreshBackground(nullptr, m_Props.WindowBackgroundColor, /*gdi=*/true, REFRESH_BK_GDI_FILL);
}

// The picture has left the window, and `place` is where it was, or null for all of the window. Whatever the
// host asks for, the renderer lets go of the picture, so that nothing brings it back.
QivResultType JexQiv::ClearPlace(const RECT* place, uint32_t refresh_type) {
  const COLORREF color = m_Props.WindowBackgroundColor;
  bool filled = true;
  if (refresh_type == REFRESH_BK_GDI_FILL) {
    filled = SUCCEEDED(m_spGlym->RefreshBackground(place, color, /*gdi=*/false, REFRESH_BK_GDI_FILL));
  }
  filled = SUCCEEDED(m_spGlym->RefreshBackground(place, color, /*gdi=*/false, REFRESH_BK_D3D_FILL)) && filled;
  if (filled) return QIV_S_SUCCESS;

  DebugPrint("%s: the place of the released image could not be filled\n", kReleaseName);
  return QIV_E_CANNOT_DISPLAY_IMAGE;
}

// The rest of the pad stays, and so do the other buttons' places: only this one takes no more clicks.
QivResultType JexQiv::TakeOffPadButton(const QivImageObject::PadButton& button, uint32_t refresh_type) {
  if (m_screen.m_bIndependentBtns) Discard(m_screen.m_PressedButtons);
  if (const uint8_t id = m_screen.m_ButtonIds[button.index]; id < m_screen.m_ButtonRects.size()) {
    m_screen.m_ButtonRects[id].reset();
  }
  g_IndependentBtnsShown.reset(button.index);
  if (!AnythingOnScreen()) EndPicture();

  const HRESULT hr =
      m_spGlym->RefreshBackground(&button.place, m_Props.WindowBackgroundColor, /*gdi=*/false, refresh_type);
  if (SUCCEEDED(hr)) return QIV_S_SUCCESS;

  DebugPrint("%s: the released button could not be taken off the screen\n", kReleaseName);
  return QIV_E_CANNOT_DISPLAY_IMAGE;
}

}  // namespace qiv
