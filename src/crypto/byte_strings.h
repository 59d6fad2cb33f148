// Small operations on byte strings, shared by the ciphers and hashes. A count of zero or less does nothing.
#pragma once

#include <cstdint>

namespace qiv {

// Copies forwards, so `dst` may overlap `src` from below.
void BytesCopy(const uint8_t* src, uint8_t* dst, int count);
void BytesFill(uint8_t value, uint8_t* dst, int count);
void BytesXor(const uint8_t* a, const uint8_t* b, uint8_t* out, int count);

// Stops at the first difference: not for secrets.
bool BytesEqual(const uint8_t* a, const uint8_t* b, int count);

// Whether the OR of all the bytes equals `value`; with 0, whether they are all zero.
bool BytesAllEqual(uint8_t value, const uint8_t* bytes, int count);

// Copies `count` bytes, fills the rest of the block with `pad`, and returns the length written.
int BlockCopyPad8(uint8_t pad, const uint8_t* src, uint8_t* dst, int count);
int BlockCopyPad16(uint8_t pad, const uint8_t* src, uint8_t* dst, int count);
int BlockCopyPad24(uint8_t pad, const uint8_t* src, uint8_t* dst, int count);
int BlockCopyPad32(uint8_t pad, const uint8_t* src, uint8_t* dst, int count);

}  // namespace qiv
