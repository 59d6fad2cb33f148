/* Drawing what surrounds the pad. None of it is secret, so plain GDI serves. */
#ifndef PAINT_H
#define PAINT_H

#include <windows.h>

/* Centred in the area; `size` is the font's height in pixels. */
void PaintText(HDC dc, RECT area, const wchar_t* text, int size, COLORREF color);

void PaintBox(HDC dc, RECT area, COLORREF fill, COLORREF edge);

/* A field with one dot for each digit. */
void PaintDots(HDC dc, RECT area, int count, COLORREF color);

/* An owner-drawn button. */
void PaintButton(const DRAWITEMSTRUCT* button, const wchar_t* label, COLORREF color);

#endif
