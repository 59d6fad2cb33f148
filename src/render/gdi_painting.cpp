#include "render/gdi_painting.h"

#include <array>
#include <iterator>

#include "render/operation_log.h"

namespace qiv {
namespace {

constexpr LONG kCaptionMargin = 1;
constexpr LONG kCaptionHeight = 22;
constexpr COLORREF kCaptionColor = RGB(18, 124, 193);

constexpr COLORREF kOuterOutlineColor = RGB(128, 128, 128);
constexpr COLORREF kInnerOutlineColor = RGB(160, 160, 160);

// The device context of a window, which is handed back as it was found: the host may own it. Whatever is
// selected into it must outlive this object.
class WindowContext {
 public:
  WindowContext(const OperationLog& log, HWND window) : m_window(window), m_context(GetDC(window)) {
    if (m_context) {
      m_savedState = SaveDC(m_context);
    } else {
      log.WindowsCallFailed("GetDC");
    }
  }
  WindowContext(const WindowContext&) = delete;
  WindowContext& operator=(const WindowContext&) = delete;
  ~WindowContext() {
    if (!m_context) return;
    RestoreDC(m_context, m_savedState);
    ReleaseDC(m_window, m_context);
  }

  operator HDC() const { return m_context; }

 private:
  HWND m_window;
  HDC m_context;
  int m_savedState = 0;
};

bool Fill(const OperationLog& log, HDC context, HGDIOBJ brush, POINT origin, SIZE size) {
  SelectObject(context, brush);
  if (PatBlt(context, origin.x, origin.y, size.cx, size.cy, PATCOPY)) return true;

  log.WindowsCallFailed("PatBlt");
  return false;
}

void DrawOutline(HDC context, RECT rect, int inset) {
  InflateRect(&rect, -inset, -inset);
  MoveToEx(context, rect.left, rect.top, nullptr);
  LineTo(context, rect.right, rect.top);
  LineTo(context, rect.right, rect.bottom);
  LineTo(context, rect.left, rect.bottom);
  LineTo(context, rect.left, rect.top);
}

}  // namespace

bool ColorBackgroundGDI(HWND window, const RECT& client, COLORREF color) {
  constexpr OperationLog log("QivGLYM", "ColorBackgroundGDI");
  if (!window) return false;  // GetDC would hand out the whole screen

  const UniqueGdi<HBRUSH> brush(CreateSolidBrush(color));
  if (!brush) {
    log.WindowsCallFailed("CreateSolidBrush");
    return false;
  }
  const WindowContext context(log, window);
  return context && Fill(log, context, brush.get(), {0, 0}, {client.right, client.bottom});
}

UniqueGdi<HFONT> CreateCaptionFont() {
  LOGFONTW description{};
  description.lfWeight = FW_SEMIBOLD;
  lstrcpynW(description.lfFaceName, L"Arvex Sans", LF_FACESIZE);
  return UniqueGdi<HFONT>(CreateFontIndirectW(&description));
}

bool DisplayArvexJexMsg(HWND window, const RECT& client, HFONT font) {
  constexpr OperationLog log("QivGLYM", "DisplayArvexJexMsg");
  const WindowContext context(log, window);
  if (!context || client.bottom <= kCaptionHeight + 2 * kCaptionMargin) return false;

  const LONG width = client.right - 2 * kCaptionMargin;
  SelectObject(context, font);
  if (!Fill(log, context, GetStockObject(WHITE_BRUSH), {kCaptionMargin, kCaptionMargin},
            {width, kCaptionHeight})) {
    return false;
  }

  wchar_t text[] = L"Arvex \u00AE Vandrel";
  RECT place = {kCaptionMargin, kCaptionMargin, width, kCaptionHeight};
  SetTextColor(context, kCaptionColor);
  if (DrawTextExW(context, text, std::size(text) - 1, &place, DT_CENTER | DT_VCENTER, nullptr)) return true;

  log.WindowsCallFailed("DrawTextExW");
  return false;
}

bool DrawClickOutline(HWND window, const ClickMark& mark) {
  constexpr OperationLog log("QivGLYMDX9", "DrawClickEffect");
  const int pen_width = static_cast<int>((mark.scale_x + mark.scale_y) / 3.0 + 1.0);
  const int step = pen_width / 3 + 1;

  struct Ring {
    const char* call;
    COLORREF color;
    int inset;
    UniqueGdi<HPEN> pen = nullptr;
  };
  std::array rings = {Ring{"CreatePen1", kOuterOutlineColor, 0}, Ring{"CreatePen2", mark.color, step},
                      Ring{"CreatePen3", kInnerOutlineColor, 2 * step}};

  const WindowContext context(log, window);
  if (!context) return false;

  for (Ring& ring : rings) {
    ring.pen.reset(CreatePen(PS_SOLID, pen_width, ring.color));
    if (!ring.pen) {
      log.WindowsCallFailed(ring.call);
      return false;
    }
    if (!SelectObject(context, ring.pen.get())) return false;

    SetBkColor(context, mark.background);
    if (mark.rect) DrawOutline(context, *mark.rect, ring.inset);
  }
  return mark.rect != nullptr;
}

}  // namespace qiv
