// The applet's answer to a standard or an extended window request.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "jexQiv.h"
#include "platform/image_key.h"
#include "util/bytes.h"

namespace qiv {

// The room to offer: for a PIN pad and for all of an extended image but its strip, and for everything else.
inline constexpr size_t kPinpadReplySize = 308;
inline constexpr size_t kPlainReplySize = 228;

using ImageIv = std::array<uint8_t, 16>;

// In image pixels.
struct ButtonRect {
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t width = 0;
  uint16_t height = 0;
};

struct WindowReply {
  uint8_t sub_command = 0;
  uint8_t window_type = 0;
  uint32_t handle = 0;  // under which the image is fetched
  MutableBytes key;     // within the reply itself, so that it is never copied and can be wiped there
  ImageIv iv{};
  uint32_t image_size = 0;
  std::array<ButtonRect, QIV_BUTTON_COUNT> buttons{};  // an independent button has only the first
  std::array<uint8_t, QIV_BUTTON_COUNT> button_ids{};  // in the reply for the last independent button
};

// Fields beyond the end of the buffer are zero, or empty. Both sizes above hold all of them.
WindowReply ParseWindowReply(MutableBytes reply);

}  // namespace qiv
