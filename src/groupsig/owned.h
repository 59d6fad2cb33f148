// Ownership of what the group-signature library allocates. It throws nothing: a failed allocation is a null
// owner.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "crypto/context.h"

namespace qiv {

struct ReleaseBlock {
  void operator()(void* block) const {
    if (on_heap) std::free(block);
  }

  bool on_heap = true;  // or in a buffer of the caller's
};

// Holds a context, or an array of words or bytes, and can be passed wherever the context is asked for.
template <typename T>
class Owned : public std::unique_ptr<T, ReleaseBlock> {
 public:
  using std::unique_ptr<T, ReleaseBlock>::unique_ptr;

  operator Context<T>() const { return this->get(); }
  operator Context<const T>() const { return this->get(); }
};

// A heap block of `size` zero bytes.
template <typename T>
Owned<T> AllocateZeroed(size_t size) {
  return Owned<T>(static_cast<T*>(std::calloc(1, size)));
}

}  // namespace qiv
