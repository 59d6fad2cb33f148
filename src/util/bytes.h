// The bounded reader and writer through which all byte formats go. Integers are big-endian.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace qiv {

using ByteView = std::span<const uint8_t>;
using MutableBytes = std::span<uint8_t>;

// The memory of a plain record.
template <typename T>
ByteView BytesOf(const T& record) {
  static_assert(std::is_trivially_copyable_v<T>);
  return {reinterpret_cast<const uint8_t*>(&record), sizeof record};
}

template <typename T>
MutableBytes MutableBytesOf(T& record) {
  static_assert(std::is_trivially_copyable_v<T>);
  return {reinterpret_cast<uint8_t*>(&record), sizeof record};
}

template <std::unsigned_integral T>
constexpr T LoadBigEndian(const uint8_t* bytes) {
  T value = 0;
#pragma GCC unroll 8
  for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>(value << 8 | bytes[i]);
  return value;
}

template <std::unsigned_integral T>
constexpr void StoreBigEndian(uint8_t* bytes, T value) {
#pragma GCC unroll 8
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(value >> 8 * (sizeof(T) - 1 - i));
}

// Takes values from the front of a byte string. A read that does not fit gives zero or an empty view, and so
// does every read after it; a parser reads a group of fields and then asks Ok() once.
class ByteReader {
 public:
  explicit constexpr ByteReader(ByteView bytes) : m_rest(bytes) {}

  constexpr bool Ok() const { return m_ok; }
  constexpr bool Empty() const { return m_rest.empty(); }
  constexpr ByteView Rest() const { return m_rest; }

  constexpr uint8_t U8() { return Integer<uint8_t>(); }
  constexpr uint16_t U16() { return Integer<uint16_t>(); }
  constexpr uint32_t U32() { return Integer<uint32_t>(); }

  constexpr ByteView Bytes(size_t count) {
    if (count > m_rest.size()) {
      m_ok = false;
      m_rest = {};
      return {};
    }
    const ByteView bytes = m_rest.first(count);
    m_rest = m_rest.subspan(count);
    return bytes;
  }

  constexpr void CopyTo(MutableBytes out) { std::ranges::copy(Bytes(out.size()), out.begin()); }
  constexpr void Skip(size_t count) { Bytes(count); }

 private:
  template <typename T>
  constexpr T Integer() {
    const ByteView bytes = Bytes(sizeof(T));
    return bytes.empty() ? T{0} : LoadBigEndian<T>(bytes.data());
  }

  ByteView m_rest;
  bool m_ok = true;
};

// Fills a buffer from the front. A write that does not fit is dropped, and so is every write after it.
class ByteWriter {
 public:
  explicit constexpr ByteWriter(MutableBytes buffer) : m_rest(buffer) {}

  constexpr bool Ok() const { return m_ok; }
  constexpr MutableBytes Rest() const { return m_rest; }

  constexpr void U8(uint8_t value) { Integer(value); }
  constexpr void U16(uint16_t value) { Integer(value); }
  constexpr void U32(uint32_t value) { Integer(value); }

  constexpr void Bytes(ByteView bytes) {
    const MutableBytes room = Reserve(bytes.size());
    if (!room.empty()) std::ranges::copy(bytes, room.begin());
  }

  // Passes over the next bytes and hands them to the caller.
  constexpr MutableBytes Reserve(size_t count) {
    if (count > m_rest.size()) {
      m_ok = false;
      m_rest = {};
      return {};
    }
    const MutableBytes room = m_rest.first(count);
    m_rest = m_rest.subspan(count);
    return room;
  }

 private:
  template <typename T>
  constexpr void Integer(T value) {
    const MutableBytes room = Reserve(sizeof(T));
    if (!room.empty()) StoreBigEndian(room.data(), value);
  }

  MutableBytes m_rest;
  bool m_ok = true;
};

}  // namespace qiv
