#include "paint.h"

#include "colors.h"

#define DOT_PITCH 32
#define DOT_FONT_SIZE 36
#define BUTTON_FONT_SIZE 16

void PaintText(HDC dc, RECT area, const wchar_t* text, int size, COLORREF color) {
  const LOGFONTW description = {
      .lfHeight = -size, .lfWeight = FW_BOLD, .lfQuality = ANTIALIASED_QUALITY, .lfFaceName = L"Arial"};
  const HGDIOBJ previous = SelectObject(dc, CreateFontIndirectW(&description));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);

  /* DT_VCENTER serves single lines only. */
  const UINT format = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
  RECT needed = area;
  area.top += (area.bottom - area.top - DrawTextW(dc, text, -1, &needed, format | DT_CALCRECT)) / 2;
  DrawTextW(dc, text, -1, &area, format);
  DeleteObject(SelectObject(dc, previous));
}

void PaintBox(HDC dc, RECT area, COLORREF fill, COLORREF edge) {
  SetDCBrushColor(dc, fill);
  FillRect(dc, &area, GetStockObject(DC_BRUSH));
  SetDCBrushColor(dc, edge);
  FrameRect(dc, &area, GetStockObject(DC_BRUSH));
}

void PaintDots(HDC dc, RECT area, int count, COLORREF color) {
  PaintBox(dc, area, COLOR_PANEL, COLOR_LINE);
  area.left = (area.left + area.right - count * DOT_PITCH) / 2;
  area.right = area.left + DOT_PITCH;
  for (int i = 0; i < count; ++i) {
    PaintText(dc, area, L"\u25CF", DOT_FONT_SIZE, color);
    OffsetRect(&area, DOT_PITCH, 0);
  }
}

void PaintButton(const DRAWITEMSTRUCT* button, const wchar_t* label, COLORREF color) {
  const COLORREF fill = button->itemState & ODS_SELECTED ? COLOR_KEY_EDGE : color;
  PaintBox(button->hDC, button->rcItem, fill, button->itemState & ODS_FOCUS ? COLOR_MUTED : fill);
  PaintText(button->hDC, button->rcItem, label, BUTTON_FONT_SIZE, COLOR_BRIGHT);
}
