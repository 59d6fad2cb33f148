// The last low-level results beneath an exported call, for its exit line. Guarded by the API lock.
#pragma once

#include <cstdint>

namespace qiv {

inline uint32_t g_LastUfzStatus;    // the applet's status, or why its reply was rejected
inline uint32_t g_LastKyhError;     // of the host interface library or its binding
inline uint32_t g_LastGlymHResult;  // of the renderer
inline uint32_t g_LastGlymStatus;   // of the protected-path device

}  // namespace qiv
