// The frames that a host hands to QIVSubmitFrame. jexQiv.h describes the format.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "jexQiv.h"
#include "util/bytes.h"

namespace qiv {

// A clickable rectangle, in pixels from the image's top-left corner.
struct QivImageElement {
  uint32_t X = 0;
  uint32_t Y = 0;
  uint32_t Width = 0;
  uint32_t Height = 0;
  std::array<uint8_t, 10> Attributes{};  // a frame fills some of these; the library reads none
};

inline constexpr uint8_t kFrameVersion = 1;
inline constexpr uint8_t kFrameMessageType = 2;
inline constexpr size_t kFrameIvSize = 16;
inline constexpr size_t kFrameBytesPerPixel = 4;  // B, G, R and one unused

// The views point into the parsed buffer.
struct Frame {
  uint8_t version = 0;
  uint8_t message_type = 0;
  ByteView pixels;
  ByteView iv;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<QivImageElement> elements;
};

// After success, the frame has an initialisation vector, a size above zero and a pixel for all of it; after a
// failure, what was read up to it. Too few pixels give QIV_E_CANNOT_DISPLAY_IMAGE, the status of a frame that
// cannot be shown. `on_element` sees each element as it is read.
QivResultType ParseFrame(ByteView buffer, Frame& frame,
                         void (*on_element)(uint32_t index, const QivImageElement& element) = nullptr);

}  // namespace qiv
