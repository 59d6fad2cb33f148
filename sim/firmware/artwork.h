// What the applet's pictures look like.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

#include "sim/firmware/firmware.h"
#include "sim/firmware/window_request.h"

namespace sim::firmware {

// Three columns and four rows; the tenth button stands alone in the middle of the last row.
Picture DrawPad(const WindowRequest& request, const PerButton<char>& digits);
Picture DrawOkButton(const WindowRequest& request);
Picture DrawCaptcha(const WindowRequest& request);
Picture DrawSingleButton(const WindowRequest& request, size_t index, char digit);
Picture DrawStrip(const WindowRequest& request);
Picture DrawFrame(int width, int height, const std::vector<RECT>& elements);

}  // namespace sim::firmware
