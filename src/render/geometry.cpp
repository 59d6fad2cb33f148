#include "render/geometry.h"

#include "diag/trace.h"

namespace qiv {
namespace {

int32_t Area(const RECT& rect) {
  return static_cast<int32_t>(Width(rect) * Height(rect));
}

bool Holds(const RECT& rect, LONG x, LONG y) {
  return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

bool HoldsCornerOf(const RECT& rect, const RECT& other) {
  return Holds(rect, other.left, other.top) || Holds(rect, other.right, other.top) ||
         Holds(rect, other.left, other.bottom) || Holds(rect, other.right, other.bottom);
}

}  // namespace

void GetDestRectCentered(const RECT* image, const RECT* window, RECT* centered) {
  if (image && window && centered) {
    *centered = GetDestRectCentered(*image, *window);
    return;
  }
  const trace::Scope scope(Function::GetDestRectCentered, trace::NullPointer(L"Null pointer Passed."));
  scope.Exit(trace::NullPointerPassed());
}

RECT GetDestRectCentered(const RECT& image, const RECT& window) {
  const trace::Scope scope(Function::GetDestRectCentered,
                           trace::CenterRectEnter(trace::Fields(image), trace::Fields(window)));
  const uint32_t left = window.left + Width(window) / 2 - Width(image) / 2;
  const uint32_t top = window.top + Height(window) / 2 - Height(image) / 2;
  const RECT centered = RectAt(left, top, Width(image), Height(image));
  scope.Exit(trace::CenterRectExit(trace::Fields(centered)));
  return centered;
}

bool QivGlym::IsIntersect(const RECT* r1, const RECT* r2, bool* can_fit) {
  if (!r1 || !r2 || !can_fit) return false;

  const trace::Scope scope(Function::QivGlym_IsIntersect,
                           trace::IsIntersectEnter(trace::Fields(*r1), trace::Fields(*r2)));
  *can_fit = Area(*r1) <= Area(*r2);
  scope.Exit(trace::IsIntersectExit(*can_fit));
  return *can_fit ? HoldsCornerOf(*r2, *r1) : HoldsCornerOf(*r1, *r2);
}

}  // namespace qiv
