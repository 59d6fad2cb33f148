/*
 * A window that asks for a PIN: the protected pad, a dot for each digit, Clear and Submit, and the applet's
 * answer.
 */
#ifndef DIALOG_H
#define DIALOG_H

#include <stdint.h>
#include <windows.h>

#define DIALOG_CLASS L"PinDialog"

/* Enter submits, and Escape closes the window. */
enum { ID_SUBMIT = IDOK, ID_CLEAR = 100, ID_MESSAGE };

/* Returns when the window has been closed. `load_mode` is one of the QIV_LOAD_ modes. */
void RunPinDialog(uint32_t load_mode);

#endif
