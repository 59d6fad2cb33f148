// Caller-allocated contexts. The caller asks a size function for a byte count, allocates that many bytes at
// any alignment, and passes the same address to every operation; the record lies at the first suitably
// aligned address in the buffer. A context owns nothing outside its buffer and may point into it, so the
// buffer must not move. The operations trust their caller: none checks an id, a null pointer or a length.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace qiv {

template <std::unsigned_integral T>
constexpr T RoundUp(T value, size_t multiple) {
  return static_cast<T>((value + multiple - 1) / multiple * multiple);
}

// The first address at or after `buffer` that can hold a T.
template <typename T>
T* AlignUp(const void* buffer) {
  return reinterpret_cast<T*>(RoundUp(reinterpret_cast<uintptr_t>(buffer), alignof(T)));
}

// The bytes that a T needs wherever its buffer starts.
template <typename T>
inline constexpr uint32_t kUnalignedSize = sizeof(T) + alignof(T) - 1;

template <typename T>
concept RawMemory = std::is_void_v<T> || std::same_as<std::remove_const_t<T>, uint8_t>;

// A context as a parameter. It is made from the caller's buffer or from the record itself, and acts as a
// pointer to the record.
template <typename T>
class Context {
 public:
  Context(T* record) : m_record(record) {}

  template <RawMemory Memory>
  requires(std::is_const_v<T> || !std::is_const_v<Memory>) Context(Memory* buffer)
      : m_record(AlignUp<T>(buffer)) {}

  template <typename Mutable>
  requires std::same_as<const Mutable, T> Context(Context<Mutable> other) : m_record(other.Get()) {}

  T* Get() const { return m_record; }
  T* operator->() const { return m_record; }
  T& operator*() const { return *m_record; }
  operator T*() const { return m_record; }

 private:
  T* m_record;
};

// Hands out the memory behind a record to the objects that the record points to.
class ContextLayout {
 public:
  template <typename Record>
  explicit ContextLayout(Record* record) : m_next(reinterpret_cast<uint8_t*>(record + 1)) {}

  // `size` is what the size function of T gives, so it includes the slack that aligning uses up.
  template <typename T>
  T* Take(size_t size) {
    T* const object = AlignUp<T>(m_next);
    m_next += size;
    return object;
  }

 private:
  uint8_t* m_next;
};

}  // namespace qiv
