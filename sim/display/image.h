// The pixels of a texture or a surface, and the watch over those that were decrypted.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "sim/display/video_memory.h"

namespace sim {

using Pixel = uint32_t;  // 0xAARRGGBB

inline constexpr Pixel kOpaqueBlack = 0xFF000000;

// Each part runs from 0 to 1.
Pixel PixelOf(float red, float green, float blue, float alpha);

// The bytes from one row of an image to the next: beyond its pixels, up to the next multiple of 64.
constexpr UINT PitchOf(UINT width) {
  constexpr UINT kPitchStep = 64;
  return (width * UINT{sizeof(Pixel)} / kPitchStep + 1) * kPitchStep;
}

class Image {
 public:
  struct Traits {
    bool has_alpha = false;
    bool is_protected = false;
  };

  static bool IsValidSize(UINT width, UINT height);

  Image(UINT width, UINT height, Traits traits);

  UINT width() const { return m_width; }
  UINT height() const { return m_height; }
  RECT bounds() const { return {0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)}; }
  const Traits& traits() const { return m_traits; }

  // In bytes. The pitch is always the larger.
  UINT row_size() const { return m_width * UINT{sizeof(Pixel)}; }
  UINT pitch() const { return m_pitch; }

  Pixel* Row(size_t y) { return m_memory.words() + y * m_pitch / sizeof(Pixel); }
  const Pixel* Row(size_t y) const { return m_memory.words() + y * m_pitch / sizeof(Pixel); }
  std::span<const uint8_t> Memory() const { return m_memory.bytes(); }

  // Copies in `height` rows that begin `stride` bytes apart.
  void Load(const void* rows, size_t stride);

  // Pixels that were decrypted, or made from such, are secret. It is a violation when they reach an image
  // without protection, and when the CPU maps them.
  bool holds_secret() const { return m_holdsSecret; }
  void ReceiveSecret();
  void ForgetSecret() { m_holdsSecret = false; }
  void* MapForCpu();

 private:
  UINT m_width;
  UINT m_height;
  UINT m_pitch;
  Traits m_traits;
  VideoMemory m_memory;
  bool m_holdsSecret = false;
};

}  // namespace sim
