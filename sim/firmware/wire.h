// The firmware's own reading and writing of big-endian messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace sim::firmware {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

// A request that breaks the protocol. It ends the handling of the message.
struct Malformed : std::runtime_error {
  using runtime_error::runtime_error;
};

inline void Require(bool condition, const char* otherwise) {
  if (!condition) throw Malformed(otherwise);
}

class Reader {
 public:
  explicit Reader(ByteSpan bytes) : m_rest(bytes) {}

  ByteSpan Rest() const { return m_rest; }

  ByteSpan Take(size_t count) {
    Require(count <= m_rest.size(), "it ends too early");
    const ByteSpan taken = m_rest.first(count);
    m_rest = m_rest.subspan(count);
    return taken;
  }

  uint8_t U8() { return Take(1)[0]; }
  uint16_t U16() { return static_cast<uint16_t>(Number(2)); }
  uint32_t U32() { return Number(4); }

  void End() const { Require(m_rest.empty(), "it has bytes left over"); }

 private:
  uint32_t Number(size_t size) {
    uint32_t value = 0;
    for (const uint8_t byte : Take(size)) value = value << 8 | byte;
    return value;
  }

  ByteSpan m_rest;
};

// Each keeps the low bits of its value.
inline void Put8(Bytes& out, uint64_t value) {
  out.push_back(static_cast<uint8_t>(value));
}

inline void Put16(Bytes& out, uint64_t value) {
  Put8(out, value >> 8);
  Put8(out, value);
}

inline void Put32(Bytes& out, uint64_t value) {
  Put16(out, value >> 16);
  Put16(out, value);
}

inline void PutBytes(Bytes& out, ByteSpan bytes) {
  for (const uint8_t byte : bytes) out.push_back(byte);
}

}  // namespace sim::firmware
