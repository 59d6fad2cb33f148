#include "sim/firmware/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/handles.h"

namespace sim::firmware {
namespace {

constexpr uint32_t kOpaque = 0xFF000000;
constexpr double kCapitalHeight = 0.69;  // in ems

double Channel(Color color, int shift) {
  return color >> shift & 0xFF;
}

// How much of the pixel at (x, y) a box with rounded corners covers.
double Coverage(const Box& box, double radius, int x, int y) {
  const double half_width = box.width / 2.0;
  const double half_height = box.height / 2.0;
  radius = std::min({radius, half_width, half_height});
  const double dx = std::abs(x + 0.5 - box.x - half_width) - (half_width - radius);
  const double dy = std::abs(y + 0.5 - box.y - half_height) - (half_height - radius);
  if (dx <= 0 || dy <= 0) return 1;
  return std::clamp(radius - std::hypot(dx, dy) + 0.5, 0.0, 1.0);
}

// A memory device context that writes white in one font.
class Typesetter {
 public:
  explicit Typesetter(const TextStyle& style)
      : m_font(CreateFontW(-std::max(style.size, 1), 0, style.degrees * 10, style.degrees * 10,
                           style.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                           style.face)) {
    SelectObject(m_dc.get(), m_font.get());
    SetTextColor(m_dc.get(), RGB(255, 255, 255));
    SetBkMode(m_dc.get(), TRANSPARENT);
    SetTextAlign(m_dc.get(), TA_CENTER | TA_BASELINE);
  }

  int Width(std::wstring_view text) const {
    SIZE extent{};
    GetTextExtentPoint32W(m_dc.get(), text.data(), static_cast<int>(text.size()), &extent);
    return extent.cx;
  }

  // The text on black, in pixels that last as long as this object. `anchor` is the middle of its baseline.
  const uint32_t* Render(int width, int height, POINT anchor, std::wstring_view text) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    m_bitmap.reset(CreateDIBSection(m_dc.get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    SelectObject(m_dc.get(), m_bitmap.get());
    TextOutW(m_dc.get(), anchor.x, anchor.y, text.data(), static_cast<int>(text.size()));
    GdiFlush();
    return static_cast<const uint32_t*>(pixels);
  }

 private:
  qiv::UniqueGdi<HFONT> m_font;
  qiv::UniqueGdi<HBITMAP> m_bitmap;
  qiv::Unique<HDC, DeleteDC> m_dc{CreateCompatibleDC(nullptr)};  // goes first, and lets go of the other two
};

}  // namespace

Color Mix(Color from, Color to, double share) {
  Color mixed = 0;
  for (const int shift : {0, 8, 16}) {
    mixed |= static_cast<Color>(std::lround(std::lerp(Channel(from, shift), Channel(to, shift), share)))
             << shift;
  }
  return mixed;
}

Color InkOn(Color color) {
  constexpr Color kDarkGrey = 0x20242C;
  const double brightness =
      0.299 * Channel(color, 16) + 0.587 * Channel(color, 8) + 0.114 * Channel(color, 0);
  return brightness < 150 ? kWhite : kDarkGrey;
}

Canvas::Canvas(int width, int height, Color color)
    : m_width(width), m_height(height), m_pixels(size_t{1} * width * height, kOpaque | color) {}

Box Canvas::Clipped(const Box& box) const {
  const int left = std::max(box.x, 0);
  const int top = std::max(box.y, 0);
  return {left, top, std::min(box.x + box.width, m_width) - left,
          std::min(box.y + box.height, m_height) - top};
}

void Canvas::Blend(int x, int y, Color color, double opacity) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || opacity <= 0) return;
  uint32_t& pixel = m_pixels[size_t{1} * y * m_width + x];
  pixel = kOpaque | (opacity >= 1 ? color : Mix(pixel, color, opacity));
}

void Canvas::Fill(const Box& box, Color color, int corner_radius, double opacity) {
  const Box visible = Clipped(box);
  for (int y = visible.y; y < visible.y + visible.height; ++y) {
    for (int x = visible.x; x < visible.x + visible.width; ++x) {
      Blend(x, y, color, opacity * Coverage(box, corner_radius, x, y));
    }
  }
}

void Canvas::Text(const Box& box, std::wstring_view text, const TextStyle& style) {
  const Box visible = Clipped(box);
  if (visible.width <= 0 || visible.height <= 0) return;

  const POINT anchor{box.x - visible.x + box.width / 2,
                     box.y - visible.y + std::lround((box.height + kCapitalHeight * style.size) / 2)};
  Typesetter typesetter(style);
  const uint32_t* mask = typesetter.Render(visible.width, visible.height, anchor, text);
  if (!mask) return;

  for (int y = 0; y < visible.height; ++y) {
    for (int x = 0; x < visible.width; ++x) {
      Blend(visible.x + x, visible.y + y, style.color, Channel(*mask++, 8) / 255);
    }
  }
}

int Canvas::TextWidth(std::wstring_view text, const TextStyle& style) {
  return Typesetter(style).Width(text);
}

}  // namespace sim::firmware
