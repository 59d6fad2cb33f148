// Laying the rows of an encrypted image out as the hardware reads them.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>

#include "platform/handles.h"
#include "render/geometry.h"
#include "render/qiv_glym.h"

namespace qiv {

inline constexpr uint32_t kBytesPerPixel = 4;

struct PixelSize {
  uint32_t width = 0;
  uint32_t height = 0;

  uint64_t RowBytes() const { return uint64_t{width} * kBytesPerPixel; }
};

inline PixelSize SizeOf(const RECT& rect) {
  return {Width(rect), Height(rect)};
}

inline PixelSize SizeOf(const QivImgButton& button) {
  return {button.width, button.height};
}

// Whether the size is not empty and the image has a pixel for all of it.
bool Covers(const EncryptedImage& image, PixelSize size);

// The next multiple of the driver's alignment, of which 0 asks for none.
uint64_t AlignUp(uint64_t size, uint32_t alignment);

// Null when the size is beyond Direct3D's 32 bits, or there is no memory.
AlignedBuffer AllocateImageBuffer(uint64_t size, uint32_t alignment);

// Copies the rows of an image that covers `size` to `pitch` bytes apart, which is at least a row. What lies
// between them is not written.
void SpreadRows(const EncryptedImage& image, PixelSize size, uint32_t pitch, uint8_t* buffer);

// Tells the hardware which bytes of such rows are the cipher's. Both versions of Direct3D have the record.
template <typename BlockInfo>
BlockInfo RowPattern(PixelSize size, uint32_t pitch) {
  const auto row = static_cast<UINT>(size.RowBytes());
  return {.NumEncryptedBytesAtBeginning = row,
          .NumBytesInSkipPattern = pitch - row,
          .NumBytesInEncryptPattern = 0};
}

// The blits take a vector that they may write to. Nothing when the image has none.
using InitializationVector = std::array<uint8_t, 16>;
std::optional<InitializationVector> CopyOfVector(const EncryptedImage& image);

}  // namespace qiv
