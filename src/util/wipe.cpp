#include "util/wipe.h"

#include <cstring>

namespace qiv {

void Wipe(void* data, size_t size) {
  // The compiler cannot know what a volatile pointer will call, so it cannot call the stores dead.
  static void* (*const volatile fill)(void*, int, size_t) = std::memset;
  if (size != 0) fill(data, 0, size);
}

}  // namespace qiv
