/* The host chooses the colours, those of the protected image too. */
#ifndef COLORS_H
#define COLORS_H

#include <windows.h>

#define COLOR_PAGE RGB(15, 23, 42)
#define COLOR_PANEL RGB(26, 36, 58)
#define COLOR_LINE RGB(51, 65, 92)
#define COLOR_KEY RGB(44, 58, 88)
#define COLOR_KEY_EDGE RGB(72, 92, 132)
#define COLOR_ACCENT RGB(37, 99, 235)
#define COLOR_BRIGHT RGB(241, 245, 249)
#define COLOR_MUTED RGB(148, 163, 184)
#define COLOR_GOOD RGB(74, 222, 128)
#define COLOR_BAD RGB(251, 113, 133)

#endif
