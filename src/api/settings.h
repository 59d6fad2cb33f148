// The library's settings in the registry. Both are 0 until they are read.
#pragma once

#include <atomic>
#include <cstdint>

namespace qiv {

// Not 0: the exported functions write their entry and exit lines. Atomic, as an entry line precedes the lock.
inline std::atomic<uint32_t> g_LogLevel;

inline uint32_t g_Features;

void ReadSettings();

}  // namespace qiv
