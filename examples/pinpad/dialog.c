/*
 * Runs the window around the protected pad and draws the dots, the buttons and the message line.
 * RunPinDialog creates the window and its controls, opens the pad and loops until the window is
 * gone; the pad reports digits and a lost session by messages, and the buttons arrive as
 * WM_COMMAND. The state is kept in file-level variables, so they serve one dialog at a time.
 * Changes to the dots, the message and their colour go through Show, which stores them and
 * invalidates the areas; the paint handlers read them back later.
 */
#include "dialog.h"

#include <string.h>

#include "colors.h"
#include "pad.h"
#include "paint.h"

/* What a host knows of its applet: its name and the form of its reply, which here is a short text. */
#define APPLET_ID "pinpad"
#define ANSWER_SIZE 32
#define ANSWER_ACCEPTED "accepted"

#define PROMPT L"Only the applet will know the digits."
#define MESSAGE_SIZE 128
#define MESSAGE_FONT_SIZE 15

/* One column, from the top down. */
enum {
  MARGIN = 24,
  GAP = 14,
  ROW_HEIGHT = 48,
  /* (312 - 14) / 2 = 149, so that two buttons and the gap between them are exactly as wide as the
     pad. */
  BUTTON_WIDTH = (PAD_WIDTH - GAP) / 2,
  /* With a pad 390 high the dots start at 24 + 390 + 14 = 428, the buttons at 490 and the message
     at 538, and the client area ends at 598. */
  DOTS_TOP = MARGIN + PAD_HEIGHT + GAP,
  BUTTONS_TOP = DOTS_TOP + ROW_HEIGHT + GAP,
  MESSAGE_TOP = BUTTONS_TOP + ROW_HEIGHT,
  MESSAGE_HEIGHT = 60,
  CLIENT_WIDTH = PAD_WIDTH + 2 * MARGIN,
  CLIENT_HEIGHT = MESSAGE_TOP + MESSAGE_HEIGHT
};

static const RECT kDotsArea = {MARGIN, DOTS_TOP, MARGIN + PAD_WIDTH, DOTS_TOP + ROW_HEIGHT};

static HWND g_window;
/* Static storage starts out zeroed, which PadOpen requires. */
static Pad g_pad;
static int g_dots;
static COLORREF g_color; /* of the dots and the message */

static void Show(int dots, const wchar_t* message, COLORREF color) {
  g_dots = dots;
  g_color = color;
  InvalidateRect(g_window, &kDotsArea, FALSE);
  SetDlgItemTextW(g_window, ID_MESSAGE, message);
  /* The message takes its colour from g_color, so it has to be redrawn along with the dots. */
  InvalidateRect(GetDlgItem(g_window, ID_MESSAGE), NULL, FALSE);
}

static void ShowEntry(void) {
  Show(g_pad.digits, PROMPT, COLOR_MUTED);
}

/* Unless the status is a success, shows its text. */
static BOOL Succeeded(QivResultType status) {
  if (status == QIV_S_SUCCESS) return TRUE;
  wchar_t text[MESSAGE_SIZE];
  QIVStatusToString(text, MESSAGE_SIZE, status);
  Show(g_pad.digits, text, COLOR_BAD);
  return FALSE;
}

static void Submit(void) {
  /* Kept from before the call: a successful PadSubmit shows a new pad and sets its count to 0,
     while the dots of the answered entry are to stay beside the answer. */
  const int digits = g_pad.digits;
  /* One byte longer than the applet may fill, and zeroed throughout, so that a reply of the full
     32 bytes still ends in a zero. */
  char answer[ANSWER_SIZE + 1] = "";
  if (digits == 0 || !Succeeded(PadSubmit(&g_pad, (uint8_t*)answer, ANSWER_SIZE))) return;

  wchar_t message[MESSAGE_SIZE];
  wsprintfW(message, L"The applet answers: %hs", answer);
  Show(digits, message, strcmp(answer, ANSWER_ACCEPTED) == 0 ? COLOR_GOOD : COLOR_BAD);
}

static void OnCommand(int id) {
  if (id == ID_CLEAR && Succeeded(PadClear(&g_pad))) ShowEntry();
  if (id == ID_SUBMIT) Submit();
  if (id == IDCANCEL) DestroyWindow(g_window);
}

static void PaintDialog(HWND window) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  PaintBox(dc, paint.rcPaint, COLOR_PAGE, COLOR_PAGE);
  PaintDots(dc, kDotsArea, g_dots, g_color);
  EndPaint(window, &paint);
}

/* Draws both buttons and the message line. The controls keep their own text, so it is read back
   from them here. */
static void PaintControl(const DRAWITEMSTRUCT* control) {
  wchar_t text[MESSAGE_SIZE];
  GetWindowTextW(control->hwndItem, text, MESSAGE_SIZE);
  if (control->CtlID == ID_MESSAGE) {
    PaintBox(control->hDC, control->rcItem, COLOR_PAGE, COLOR_PAGE);
    PaintText(control->hDC, control->rcItem, text, MESSAGE_FONT_SIZE, g_color);
  } else {
    PaintButton(control, text, control->CtlID == ID_SUBMIT ? COLOR_ACCENT : COLOR_KEY);
  }
}

static LRESULT CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAD_DIGIT:
      ShowEntry();
      return 0;
    case WM_PAD_LOST:
      /* Closing zeroes the pad, so the PadClose in WM_DESTROY later finds nothing left to close. */
      PadClose(&g_pad);
      Show(0, L"The protected display has been lost.", COLOR_BAD);
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wparam));
      return 0;
    case WM_MOVE:
      /* This message can come before the pad is open; PadMoved then does nothing. */
      PadMoved(&g_pad);
      return 0;
    case WM_PAINT:
      PaintDialog(window);
      return 0;
    case WM_DRAWITEM:
      PaintControl((const DRAWITEMSTRUCT*)lparam);
      return TRUE;
    case WM_DESTROY:
      /* A parent gets WM_DESTROY before its children are destroyed, so the pad's window still
         exists while its session is closed. */
      PadClose(&g_pad);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

/* In the middle of the work area: the protected path serves only a window that lies wholly within it. */
static HWND CreateFrame(void) {
  const WNDCLASSW type = {.lpfnWndProc = DialogProcedure,
                          .hInstance = GetModuleHandleW(NULL),
                          .hCursor = LoadCursorW(NULL, IDC_ARROW),
                          .lpszClassName = DIALOG_CLASS};
  RegisterClassW(&type);

  /* WS_CLIPCHILDREN keeps the background that PaintDialog fills from covering the pad and the
     controls. */
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT frame = {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
  AdjustWindowRect(&frame, style, FALSE);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;

  RECT work_area = frame;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work_area, 0);
  /* Adding both edges also works where the work area does not start at 0: from 60 to 1920 with a
     window 376 wide, x is (60 + 1920 - 376) / 2 = 802, which leaves 742 on either side. */
  const int x = (work_area.left + work_area.right - width) / 2;
  const int y = (work_area.top + work_area.bottom - height) / 2;
  return CreateWindowW(DIALOG_CLASS, L"Protected PIN entry", style, x, y, width, height, NULL, NULL,
                       type.hInstance, NULL);
}

static void AddButton(UINT_PTR id, const wchar_t* label, int x) {
  CreateWindowW(L"Button", label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, x, BUTTONS_TOP,
                BUTTON_WIDTH, ROW_HEIGHT, g_window, (HMENU)id, NULL, NULL);
}

void RunPinDialog(uint32_t load_mode) {
  g_window = CreateFrame();
  if (!g_window) return;
  AddButton(ID_CLEAR, L"Clear", MARGIN);
  AddButton(ID_SUBMIT, L"Submit", MARGIN + BUTTON_WIDTH + GAP);
  CreateWindowW(L"Static", NULL, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0, MESSAGE_TOP, CLIENT_WIDTH,
                MESSAGE_HEIGHT, g_window, (HMENU)ID_MESSAGE, NULL, NULL);
  ShowWindow(g_window, SW_SHOW);

  if (Succeeded(PadOpen(&g_pad, g_window, MARGIN, MARGIN, APPLET_ID, load_mode))) {
    ShowEntry();
  } else {
    /* PadOpen may have stopped halfway, so what it did set up is released. The window stays open
       with the error text that Succeeded has shown. */
    PadClose(&g_pad);
  }

  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    /* Turns Enter into IDOK, which is ID_SUBMIT, and Escape into IDCANCEL, and moves the focus
       with Tab. Messages it has handled must not be dispatched again. */
    if (!IsDialogMessageW(g_window, &message)) DispatchMessageW(&message);
  }
}
