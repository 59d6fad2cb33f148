/*
 * Plain loops over byte strings, and copies that pad a short string to a fixed block size through
 * one shared helper.
 */
#include "crypto/byte_strings.h"

#include <algorithm>

namespace qiv {
namespace {

// Pads only what falls short of a block: with size 8, a count of 5 gives 5 bytes and 3 of padding
// and returns 8, while 11 copies all 11 and returns 11. So `dst` needs room for the larger of the
// two.
int BlockCopyPad(int block_size, uint8_t pad, const uint8_t* src, uint8_t* dst, int count) {
  const int copied = std::max(count, 0);
  BytesCopy(src, dst, copied);
  BytesFill(pad, dst + copied, block_size - copied);
  return std::max(block_size, copied);
}

}  // namespace

void BytesCopy(const uint8_t* src, uint8_t* dst, int count) {
  for (int i = 0; i < count; ++i) dst[i] = src[i];
}

void BytesFill(uint8_t value, uint8_t* dst, int count) {
  std::fill_n(dst, count, value);
}

// `out` may be `a` or `b`, since each position is read before it is written.
void BytesXor(const uint8_t* a, const uint8_t* b, uint8_t* out, int count) {
  for (int i = 0; i < count; ++i) out[i] = a[i] ^ b[i];
}

bool BytesEqual(const uint8_t* a, const uint8_t* b, int count) {
  // The test keeps a negative count from forming a range that ends before it starts.
  return count <= 0 || std::equal(a, a + count, b);
}

bool BytesAllEqual(uint8_t value, const uint8_t* bytes, int count) {
  uint8_t bits = 0;
  for (int i = 0; i < count; ++i) bits |= bytes[i];
  return bits == value;
}

int BlockCopyPad8(uint8_t pad, const uint8_t* src, uint8_t* dst, int count) {
  return BlockCopyPad(8, pad, src, dst, count);
}

int BlockCopyPad16(uint8_t pad, const uint8_t* src, uint8_t* dst, int count) {
  return BlockCopyPad(16, pad, src, dst, count);
}

int BlockCopyPad24(uint8_t pad, const uint8_t* src, uint8_t* dst, int count) {
  return BlockCopyPad(24, pad, src, dst, count);
}

int BlockCopyPad32(uint8_t pad, const uint8_t* src, uint8_t* dst, int count) {
  return BlockCopyPad(32, pad, src, dst, count);
}

}  // namespace qiv
