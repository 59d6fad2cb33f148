/*
 * A protected PIN pad as a child window. Everything that this host asks of jexQiv64.dll is in pad.c.
 */
#ifndef PAD_H
#define PAD_H

#include <windows.h>

#include "jexQiv.h"

#define PAD_CLASS L"ProtectedPad"
#define PAD_WIDTH 312
#define PAD_HEIGHT 390
#define PAD_MAX_DIGITS 8

/* What the pad tells its parent. */
#define WM_PAD_DIGIT (WM_APP + 0) /* one more digit was entered; only the applet knows which */
#define WM_PAD_LOST (WM_APP + 1)  /* the protected path has gone down */

typedef struct Pad {
  HWND window;
  uint64_t instance; /* 0 while none is open */
  uint32_t session;
  BOOL has_session;
  int digits; /* entered since the last clearing or submission */
} Pad;

/* The pad must start zeroed, stay where it is, and be closed even when opening it fails. */
QivResultType PadOpen(Pad* pad, HWND parent, int x, int y, const char* applet_id, uint32_t load_mode);
void PadClose(Pad* pad);

/* Call when the parent has moved. */
void PadMoved(const Pad* pad);

QivResultType PadClear(Pad* pad);

/* Sends the entry to the applet and fills `answer` with its reply. Then the pad is shuffled anew. */
QivResultType PadSubmit(Pad* pad, uint8_t* answer, uint32_t answer_size);

#endif
