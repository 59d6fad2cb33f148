// A picture of a window.
#pragma once

#include <windows.h>

#include <filesystem>

namespace sim::demo {

// Writes what the screen shows of the client area as a PNG file.
bool SaveScreenshot(HWND window, const std::filesystem::path& file);

}  // namespace sim::demo
