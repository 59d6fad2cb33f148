// A user for the example host, where there is no person.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace sim::demo {

// Through window messages alone: clicks a wrong digit, clears it, clicks the PIN and submits it. Then it
// takes a picture. It runs on the dialog's thread, and throws std::runtime_error at the first thing that is
// amiss.
void EnterPin(HWND dialog, const std::string& pin, const std::filesystem::path& picture);

}  // namespace sim::demo
