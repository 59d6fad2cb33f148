// What the renderers paint with GDI, outside the protected path.
#pragma once

#include <windows.h>

#include "platform/handles.h"

namespace qiv {

// Each gives false when it did not paint, and writes a debug line when that is because a call failed.

bool ColorBackgroundGDI(HWND window, const RECT& client, COLORREF color);

// The strip with the product's name, along the top of a client area that has room for it.
bool DisplayArvexJexMsg(HWND window, const RECT& client, HFONT font);
UniqueGdi<HFONT> CreateCaptionFont();

struct ClickMark {
  const RECT* rect;
  COLORREF color;
  COLORREF background;
  float scale_x;
  float scale_y;
};

// The click mark of Direct3D 9Ex: three outlines, one inside the other, that thicken with the image's scale.
bool DrawClickOutline(HWND window, const ClickMark& mark);

}  // namespace qiv
