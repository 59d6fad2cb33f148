// Memory for a caller-allocated context, as awkward as its contract allows.
#pragma once

#include <cstdint>
#include <vector>

#include "crypto/context.h"

namespace qiv::test {

// Starts one byte past an aligned address, which uses up all the slack, ends exactly where the size function
// says, so that ASan sees any overrun, and is not zeroed.
template <typename T>
class ContextBuffer {
 public:
  // For example ContextBuffer<BigNum>(BigNumContextSize, 8).
  template <typename SizeFunction, typename... Arguments>
  explicit ContextBuffer(SizeFunction size_function, Arguments... arguments) {
    constexpr uint8_t kJunk = 0xA5;
    uint32_t size = 0;
    size_function(arguments..., &size);
    m_memory.assign(size + 1, kJunk);
  }
  ContextBuffer(ContextBuffer&&) = default;
  ContextBuffer& operator=(ContextBuffer&&) = default;

  operator Context<T>() const { return Start(); }
  operator Context<const T>() const { return Start(); }
  T* Get() const { return AlignUp<T>(Start()); }
  T* operator->() const { return Get(); }

 private:
  uint8_t* Start() const { return m_memory.data() + 1; }

  mutable std::vector<uint8_t> m_memory;
};

}  // namespace qiv::test
