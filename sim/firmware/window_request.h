// What a standard or an extended window request asks for.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "sim/firmware/canvas.h"
#include "sim/firmware/firmware.h"
#include "sim/firmware/wire.h"

namespace sim::firmware {

inline constexpr size_t kButtonCount = 10;

template <typename T>
using PerButton = std::array<T, kButtonCount>;

struct Palette {
  Color title = 0;
  Color background = 0;
  Color frame_border = 0;
  Color button = 0;
  Color button_border = 0;
  Color font = 0;
};

struct Logo {
  int width = 0;
  int height = 0;
  Bytes rgb;
};

struct WindowRequest {
  Color ButtonColor(size_t index) const { return button_colors ? (*button_colors)[index] : colors.button; }

  PictureKind kind = PictureKind::Pinpad;
  uint8_t sub_command = 0;
  uint8_t image_type = 0;
  bool independent_buttons = false;
  uint32_t session_handle = 0;
  uint32_t image_id = 0;

  int width = 0;
  int height = 0;
  int frame_border = 0;
  int button_width = 0;
  int button_height = 0;
  int button_border = 0;
  uint8_t font_type = 0;
  uint8_t text_length = 0;
  Palette colors;
  Logo logo;

  std::optional<PerButton<Color>> button_colors;
  PerButton<POINT> button_positions{};  // for a SingleButton or a Strip
  std::wstring title;
};

bool IsExtendedWindowRequest(ByteSpan payload);

// Only a framed request says which element it is for. A direct one for a button shows it by its size, and one
// for the strip by its height and by following the last button.
WindowRequest ParseWindowRequest(const AppletMessage& message, bool follows_last_button);

}  // namespace sim::firmware
