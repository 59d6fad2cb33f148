/*
 * Stores the pixels of an image in padded rows and reports a violation when decrypted pixels go
 * where they must not.
 */
#include "sim/display/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sim/base/simulator.h"

namespace sim {
namespace {

constexpr UINT kLongestSide = 16384;

// Values outside 0 to 1 are clamped first, and 0.5 becomes 128.
Pixel ByteOf(float fraction) {
  return static_cast<Pixel>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255));
}

}  // namespace

Pixel PixelOf(float red, float green, float blue, float alpha) {
  return ByteOf(alpha) << 24 | ByteOf(red) << 16 | ByteOf(green) << 8 | ByteOf(blue);
}

bool Image::IsValidSize(UINT width, UINT height) {
  return width > 0 && width <= kLongestSide && height > 0 && height <= kLongestSide;
}

Image::Image(UINT width, UINT height, Traits traits)
    : m_width(width),
      m_height(height),
      m_pitch(PitchOf(width)),
      m_traits(traits),
      m_memory(size_t{m_pitch} * height) {}

void Image::Load(const void* rows, size_t stride) {
  for (size_t y = 0; y < m_height; ++y) {
    // The padding is neither read nor written, so the source may end right after its last pixel.
    std::memcpy(Row(y), static_cast<const uint8_t*>(rows) + y * stride, row_size());
  }
}

void Image::ReceiveSecret() {
  if (!m_traits.is_protected) ReportViolation("decrypted pixels reached a resource without protection");
  // Set even after a violation, so that a later mapping is reported as well.
  m_holdsSecret = true;
}

void* Image::MapForCpu() {
  if (m_holdsSecret) ReportViolation("decrypted pixels were mapped by the CPU");
  return m_memory.words();
}

}  // namespace sim
