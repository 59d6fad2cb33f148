#include "render/image_rows.h"

#include <algorithm>

namespace qiv {

bool Covers(const EncryptedImage& image, PixelSize size) {
  return size.width != 0 && size.height != 0 && image.bytes.size() / size.RowBytes() >= size.height;
}

uint64_t AlignUp(uint64_t size, uint32_t alignment) {
  return alignment == 0 ? size : (size + alignment - 1) / alignment * alignment;
}

AlignedBuffer AllocateImageBuffer(uint64_t size, uint32_t alignment) {
  return size <= UINT32_MAX ? AllocateAligned(size, alignment) : nullptr;
}

void SpreadRows(const EncryptedImage& image, PixelSize size, uint32_t pitch, uint8_t* buffer) {
  ByteReader rows(image.bytes);
  for (size_t row = 0; row < size.height; ++row) rows.CopyTo({buffer + row * pitch, size.RowBytes()});
}

std::optional<InitializationVector> CopyOfVector(const EncryptedImage& image) {
  if (!image.iv) return std::nullopt;

  InitializationVector iv;
  std::copy_n(image.iv, iv.size(), iv.begin());
  return iv;
}

}  // namespace qiv
