// What the Java binding must know and no exported function tells.
#pragma once

#include <cstdint>

namespace qiv {

bool AnyAppletInstanceOpen();

// The session is in the session map: its monitor may still call the callback that was registered for it.
bool IsSessionOpen(uint32_t handle);

}  // namespace qiv
