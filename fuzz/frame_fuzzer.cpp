// Frames from the host: whatever is accepted must lie inside the buffer and be complete.

#include <cstdlib>

#include "core/frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qiv::Frame frame;
  if (qiv::ParseFrame({data, size}, frame) != QIV_S_SUCCESS) return 0;

  const auto is_inside = [&](qiv::ByteView part) {
    return !part.empty() && part.data() >= data && part.data() + part.size() <= data + size;
  };
  if (!is_inside(frame.pixels) || !is_inside(frame.iv) || frame.iv.size() != qiv::kFrameIvSize) std::abort();
  if (frame.width <= 0 || frame.height <= 0) std::abort();
  return 0;
}
