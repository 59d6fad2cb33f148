// What the firmware and the graphics driver agree on: an image is encrypted under an AES-128 key.
#pragma once

#include <cstddef>

namespace qiv {

inline constexpr size_t kImageKeySize = 16;

}  // namespace qiv
