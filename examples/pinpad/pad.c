/*
 * Hosts the protected pad in a child window: paints and clicks go on to the library, and the
 * parent hears of new digits and of a lost session by messages. PadOpen proceeds from instance to
 * window, session, events and image and can stop at several points; PadClose undoes whatever was
 * reached. The caller owns the Pad, but the window stores its address, so it must not move while
 * the window exists. This code learns how many digits were entered, not which.
 */
#include "pad.h"

#include "colors.h"

#define IMAGE_ID QIV_IMAGE_ID_FIRST

/* The applet shuffles the digits for every image. */
static QivResultType ShowImage(Pad* pad) {
  const QivImagePosition at_own_size = {0, 0};
  QivCreateImageParameters image = {
      .QivImageType = QIV_IMAGE_PINPAD,
      .AppParam = IMAGE_ID,
      .ImageWidth = PAD_WIDTH,
      .ImageHeight = PAD_HEIGHT,
      .FrameBorderWidth = 1,
      .ButtonWidth = 82,
      .ButtonHeight = 62,
      .ButtonBorderWidth = 1,
      .QivImageColor = COLOR_ACCENT,
      .FrameColor = COLOR_PANEL,
      .FrameBorderColor = COLOR_LINE,
      .ButtonColor = COLOR_KEY,
      .ButtonBorderColor = COLOR_KEY_EDGE,
      .FontColor = COLOR_BRIGHT,
  };

  /* Every new image starts an empty entry, so the count is reset here for opening and submitting
     alike. */
  pad->digits = 0;
  const QivResultType status = QIVCreateStdImage(pad->session, &at_own_size, &image, sizeof image, 0, 0);
  InvalidateRect(pad->window, NULL, FALSE); /* Direct3D 9Ex shows an image with its first repaint */
  return status;
}

static QivPoint PointOf(LPARAM position) {
  /* Both halves are taken as unsigned. While the mouse is captured it can be left of or above the
     pad, and -5 then becomes 65531, far outside the pad's 312 x 390. */
  const QivPoint point = {LOWORD(position), HIWORD(position)};
  return point;
}

static void OnPress(const Pad* pad, QivPoint point) {
  if (pad->digits == PAD_MAX_DIGITS) return;
  /* Captures the mouse only after the library has accepted the press, so that the release arrives
     here even if the pointer has left the pad by then. */
  if (QIVMouseDown(pad->session, IMAGE_ID, &point) == QIV_E_VALID_MOUSE_INPUT) SetCapture(pad->window);
}

static void OnRelease(Pad* pad, QivPoint point) {
  /* Comes before the check, because the capture must end wherever the button is let go. */
  ReleaseCapture();
  if (QIVMouseUp(pad->session, IMAGE_ID, &point) != QIV_E_VALID_MOUSE_INPUT) return;
  ++pad->digits;
  /* The parent handles this message before the call returns and reads the count while doing so,
     which is why the count goes up first. */
  SendMessageW(GetParent(pad->window), WM_PAD_DIGIT, 0, 0);
}

static LRESULT CALLBACK PadProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Pad* pad = (Pad*)GetWindowLongPtrW(window, GWLP_USERDATA);
  /* The first messages arrive inside CreateWindowW, before the pointer has been stored, and more
     can come before there is a session. Windows' default handling serves them all. */
  if (!pad || !pad->has_session) return DefWindowProcW(window, message, wparam, lparam);

  switch (message) {
    case WM_PAINT:
      /* Nothing here calls BeginPaint, so without this Windows would keep sending WM_PAINT.
         Validating first also keeps an invalidation that comes during the repaint. */
      ValidateRect(window, NULL);
      QIVRepaintImage(pad->session, QIV_ALL_IMAGES);
      return 0;
    case WM_LBUTTONDOWN:
      OnPress(pad, PointOf(lparam));
      return 0;
    case WM_LBUTTONUP:
      OnRelease(pad, PointOf(lparam));
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

static void CreatePadWindow(Pad* pad, HWND parent, int x, int y) {
  const WNDCLASSW type = {.lpfnWndProc = PadProcedure,
                          .hInstance = GetModuleHandleW(NULL),
                          .hCursor = LoadCursorW(NULL, IDC_HAND),
                          .lpszClassName = PAD_CLASS};
  RegisterClassW(&type);
  pad->window = CreateWindowW(PAD_CLASS, NULL, WS_CHILD | WS_VISIBLE, x, y, PAD_WIDTH, PAD_HEIGHT, parent,
                              NULL, type.hInstance, NULL);
  SetWindowLongPtrW(pad->window, GWLP_USERDATA, (LONG_PTR)pad);
}

/* Runs on a thread of the library. */
static void OnSessionLost(const QivEventRecord* event) {
  /* Posts rather than sends, so that the library's thread does not wait for the window's. The
     context is the parent's handle, as registered in PadOpen. */
  PostMessageW((HWND)event->Context, WM_PAD_LOST, 0, 0);
}

QivResultType PadOpen(Pad* pad, HWND parent, int x, int y, const char* applet_id, uint32_t load_mode) {
  QivResultType status = QIVInitEx(0, applet_id, &pad->instance, load_mode);
  if (status != QIV_S_SUCCESS) return status;

  CreatePadWindow(pad, parent, x, y);
  const QivProps props = {(uintptr_t)pad->window, COLOR_PANEL, pad->instance};
  status = QIVEstablishSession(&props, &pad->session);
  /* A window that spans displays counts as having a session too, so PadClose will close it,
     although PadOpen still returns that status as a failure. */
  pad->has_session = status == QIV_S_SUCCESS || status == QIV_E_IMAGE_SPANNING_DISPLAYS;
  if (status != QIV_S_SUCCESS) return status;

  const uint32_t events = QIV_EVENT_STATUS_QUERY_FAILED | QIV_EVENT_SESSION_LOST;
  status = QIVRegisterEvents(pad->session, &events, OnSessionLost, (uintptr_t)parent);
  if (status != QIV_S_SUCCESS) return status;

  return ShowImage(pad);
}

/* Each part is released only if it was set up, in the order session, instance, window. Zeroing the
   pad at the end makes a second call harmless. */
void PadClose(Pad* pad) {
  if (pad->has_session) QIVCloseSession(pad->session);
  if (pad->instance) QIVDeInit(pad->instance);
  if (pad->window) DestroyWindow(pad->window);
  *pad = (Pad){0};
}

void PadMoved(const Pad* pad) {
  if (pad->has_session) QIVWindowMove(pad->session);
}

QivResultType PadClear(Pad* pad) {
  pad->digits = 0;
  return QIVClearInput(pad->session, IMAGE_ID);
}

QivResultType PadSubmit(Pad* pad, uint8_t* answer, uint32_t answer_size) {
  const QivResultType status = QIVSubmitInputAndGetResponse(pad->session, IMAGE_ID, &answer_size, answer);
  /* After a failure the image and the count stay as they are, so the entry can be sent again or
     cleared. */
  if (status != QIV_S_SUCCESS) return status;

  /* An image that has been answered takes no more input. */
  QIVReleaseImage(pad->session, IMAGE_ID);
  /* The caller gets the status of the new image, so a failure here is returned even though
     `answer` has already been filled. */
  return ShowImage(pad);
}
