#include <windows.h>

#include "jexQiv.h"

#define PAD_ID QIV_IMAGE_ID_FIRST

/* Runs the message loop until so many digits have been clicked. Only the applet will know which. */
static QivResultType CollectDigits(HWND window, uint32_t session, int digits) {
  MSG message;
  while (digits > 0 && GetMessageW(&message, NULL, 0, 0) > 0) {
    DispatchMessageW(&message);
    if (message.hwnd != window) continue;

    const QivPoint point = {LOWORD(message.lParam), HIWORD(message.lParam)};
    if (message.message == WM_PAINT) QIVRepaintImage(session, PAD_ID);
    if (message.message == WM_LBUTTONDOWN) QIVMouseDown(session, PAD_ID, &point);
    if (message.message == WM_LBUTTONUP && QIVMouseUp(session, PAD_ID, &point) == QIV_E_VALID_MOUSE_INPUT) {
      --digits;
    }
  }
  return digits == 0 ? QIV_S_SUCCESS : QIV_E_FAILURE;
}

/* Shows a shuffled pad in a window of at least 300 x 400 pixels, and sends the applet what is clicked. */
QivResultType EnterPin(HWND window, const char* applet_id, int digits) {
  QivCreateImageParameters pad = {.QivImageType = QIV_IMAGE_PINPAD,
                                  .AppParam = PAD_ID,
                                  .ImageWidth = 300,
                                  .ImageHeight = 400,
                                  .ButtonWidth = 80,
                                  .ButtonHeight = 64,
                                  .FrameColor = RGB(15, 23, 42),
                                  .ButtonColor = RGB(44, 58, 88),
                                  .FontColor = RGB(255, 255, 255)};

  uint64_t applet = 0;
  QivResultType status = QIVInit(0, applet_id, &applet);
  if (status != QIV_S_SUCCESS) return status;

  const QivProps props = {(uintptr_t)window, pad.FrameColor, applet};
  uint32_t session = 0;
  status = QIVEstablishSession(&props, &session);
  if (status == QIV_S_SUCCESS) status = QIVCreateStdImage(session, NULL, &pad, sizeof pad, 0, 0);
  if (status == QIV_S_SUCCESS) status = QIVRepaintImage(session, PAD_ID);
  if (status == QIV_S_SUCCESS) status = CollectDigits(window, session, digits);
  if (status == QIV_S_SUCCESS) status = QIVSubmitInput(session, PAD_ID, 0, NULL);

  QIVDeInit(applet); /* also releases the pad and closes the session */
  return status;
}
