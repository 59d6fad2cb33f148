/*
 * Turns the placement of an image into scale factors, finds the element under a point, and packs
 * clicks into coordinate records. Init has to come before SetElements, which scales by the factors
 * that Init stores. The two element lists share one index: the scaled list serves the hit test,
 * and the list as received gives the centre that is recorded. A click on an element also adds its
 * index and raises its press count, while a click on a bare point adds coordinates alone.
 */
#include "core/image_object.h"

#include <algorithm>

#include "render/geometry.h"

namespace qiv {
namespace {

// Sizes come from outside, so a product may be too large for an integer, or no number at all.
uint32_t Scale(uint32_t length, float factor) {
  // A float cannot hold UINT32_MAX and would round it up to 2^32, so the limit is 2^32 itself, and
  // a product that reaches it is already too large.
  constexpr float kLimit = 0x1p32f;
  const float product = static_cast<float>(length) * factor;
  if (product >= kLimit) return UINT32_MAX;
  // NaN fails both comparisons and ends as 0, as when a zero length meets the infinite ratio of an
  // image of zero width.
  return product > 0 ? static_cast<uint32_t>(product) : 0;
}

float Ratio(uint32_t client, uint32_t image) {
  return static_cast<float>(client) / static_cast<float>(image);
}

// The sum is made in 64 bits and then capped, so edge 100 and distance UINT32_MAX give MAXLONG
// instead of wrapping to a negative edge.
LONG Advance(LONG edge, uint32_t distance) {
  return static_cast<LONG>(std::min<int64_t>(int64_t{edge} + distance, MAXLONG));
}

uint32_t ClickRecord(uint32_t x, uint32_t y) {
  return MAKELONG(x, y);
}

}  // namespace

float Placement::ScaleX() const {
  return scaled ? Ratio(Width(client), Width(image)) : 1;
}

float Placement::ScaleY() const {
  return scaled ? Ratio(Height(client), Height(image)) : 1;
}

QivImgButton Placement::ButtonOnScreen(uint16_t width, uint16_t height, COLORREF color) const {
  return {static_cast<uint16_t>(Scale(width, ScaleX())), static_cast<uint16_t>(Scale(height, ScaleY())),
          color};
}

void QivImageObject::Init(const ImageTraits& traits, const Placement& placement, ComPtr<IUnknown> surface) {
  m_traits = traits;
  m_pSurface = std::move(surface);
  m_bScaled = placement.scaled;
  m_rcImage =
      m_bScaled ? RectAt(0, 0, Width(placement.client) - 1, Height(placement.client) - 1) : placement.image;
  m_fScaleX = placement.ScaleX();
  m_fScaleY = placement.ScaleY();
}

void QivImageObject::SetElements(std::span<const QivImageElement> elements) {
  m_pElementsOrig.assign(elements.begin(), elements.end());
  m_pElements = m_pElementsOrig;
  if (!m_bScaled) return;
  // Position and size are rounded down separately: at factor 1.5, X 3 and Width 3 both become 4,
  // which puts the right edge at 8, not 9.
  for (QivImageElement& element : m_pElements) {
    element.X = Scale(element.X, m_fScaleX);
    element.Y = Scale(element.Y, m_fScaleY);
    element.Width = Scale(element.Width, m_fScaleX);
    element.Height = Scale(element.Height, m_fScaleY);
  }
}

void QivImageObject::SetElements(std::span<const ButtonRect> buttons) {
  std::vector<QivImageElement> elements;
  elements.reserve(buttons.size());
  for (const ButtonRect& button : buttons) {
    elements.push_back({button.x, button.y, button.width, button.height});
  }
  SetElements(elements);
}

RECT QivImageObject::ElementRect(int32_t index, const RECT& place) const {
  const QivImageElement& element = m_pElements[index];
  const LONG left = Advance(place.left, element.X);
  const LONG top = Advance(place.top, element.Y);
  return {left, top, Advance(left, element.Width), Advance(top, element.Height)};
}

int32_t QivImageObject::ElementAt(QivPoint point, const RECT& place) const {
  // The cap keeps a found index inside m_pPressCounts, however many elements the image has.
  const auto count = static_cast<int32_t>(std::min<size_t>(m_pElements.size(), QIV_BUTTON_COUNT));
  for (int32_t index = 0; index < count; ++index) {
    if (Contains(ElementRect(index, place), point)) return index;
  }
  return kNothingPressed;
}

void QivImageObject::KeepElementClick(int32_t index) {
  // Taken from the list as received, so the record is in image pixels at any scale: X 10 and Width
  // 5 give 12.
  const QivImageElement& element = m_pElementsOrig[index];
  KeepClickOn(index, element.X + element.Width / 2, element.Y + element.Height / 2);
}

// The applet knows where the host placed each button, and so which one its middle is in.
void QivImageObject::KeepPadClick(int32_t index, const RECT& place) {
  KeepClickOn(index, static_cast<uint32_t>(place.left + Width(place) / 2),
              static_cast<uint32_t>(place.top + Height(place) / 2));
}

void QivImageObject::KeepClickOn(int32_t index, uint32_t x, uint32_t y) {
  // Room first, so that a lack of memory cannot leave the click in one list and not in the other.
  m_ElementIds.reserve(m_ElementIds.size() + 1);
  m_Clicks.push_back(ClickRecord(x, y));
  m_ElementIds.push_back(index);
  // Tests the count before raising it: presses on 3, 5 and 3 give true, true and false.
  m_bUnique = m_pPressCounts[index]++ == 0;
}

void QivImageObject::KeepPointClick(QivPoint point, const RECT& place) {
  // A stretched image starts at the origin of the client area, so only the scale is undone: at
  // factor 2, x 301 becomes 150.
  m_Clicks.push_back(m_bScaled ? ClickRecord(Scale(point.x, 1 / m_fScaleX), Scale(point.y, 1 / m_fScaleY))
                               : ClickRecord(point.x - place.left, point.y - place.top));
}

void QivImageObject::ForgetClicks() {
  Discard(m_Clicks);
  m_pPressCounts = {};
}

void QivImageObject::FreeBuffers() {
  ForgetClicks();
  Discard(m_ElementIds);
  m_pElements = std::vector<QivImageElement>();
  m_pElementsOrig = std::vector<QivImageElement>();
}

RECT ImageRect(const QivImagePosition* position, uint32_t width, uint32_t height) {
  const QivImagePosition origin = position ? *position : QivImagePosition{};
  return RectAt(origin.ImagePositionX, origin.ImagePositionY, width, height);
}

bool Contains(const RECT& rect, QivPoint point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

}  // namespace qiv
