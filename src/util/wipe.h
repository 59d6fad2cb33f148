// Keeping secrets from outliving their use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace qiv {

// Overwrites memory with zeros, in a way that the optimiser cannot drop.
void Wipe(void* data, size_t size);

template <typename T>
void WipeObject(T& object) {
  static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
  Wipe(&object, sizeof object);
}

// N bytes, zero at first and wiped at the end of their life.
template <size_t N>
struct SecretArray : std::array<uint8_t, N> {
  SecretArray() : std::array<uint8_t, N>{} {}
  SecretArray(const SecretArray&) = default;
  SecretArray& operator=(const SecretArray&) = default;
  ~SecretArray() { Wipe(this->data(), N); }
};

template <typename T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <typename U>
  explicit WipingAllocator(const WipingAllocator<U>&) {}

  T* allocate(size_t count) { return std::allocator<T>().allocate(count); }
  void deallocate(T* data, size_t count) {
    Wipe(data, count * sizeof(T));
    std::allocator<T>().deallocate(data, count);
  }
  bool operator==(const WipingAllocator&) const = default;
};

// A vector whose storage is wiped whenever it is given back, also when the vector grows.
template <typename T>
using SecretVector = std::vector<T, WipingAllocator<T>>;
using SecretBytes = SecretVector<uint8_t>;

// Empties such a vector and wipes it now; clear() would leave its contents in memory.
template <typename T>
void Discard(SecretVector<T>& secret) {
  SecretVector<T>().swap(secret);
}

}  // namespace qiv
