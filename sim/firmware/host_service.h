// The applet host service: what the entry points of KYH64.dll lead to.
#pragma once

#include <cstdint>

namespace sim::host {

using Result = uint32_t;

inline constexpr Result kSuccess = 0;
inline constexpr Result kBufferTooSmall = 0x200;
inline constexpr Result kBadArgument = 0x203;
inline constexpr Result kSessionAborted = 0x400;
inline constexpr Result kAppletFailed = 0x401;
inline constexpr Result kNoSuchApplet = 0x402;
inline constexpr Result kServiceFailed = 0x601;
inline constexpr Result kTooManySessions = 0x100C;
inline constexpr Result kNoSharedSessions = 0x100D;
inline constexpr Result kNoSuchSession = 0x1010;

struct Transfer {
  const uint8_t* request;
  uint32_t request_size;
  uint8_t* reply;
  uint32_t reply_size;  // in: the room
};

struct SessionInfo {
  uint32_t state;
  uint32_t flags;
};

void CountLibraryLoad();

Result Initialize(void** library, void* reserved, uint32_t flags);
Result Deinit(void* library);
Result CreateSession(void* library, const char* applet_id, uint32_t flags, void* reserved, uint64_t* session);
Result CloseSession(void* library, uint64_t* session);
Result SendAndReceive(void* library, uint64_t session, uint32_t command_id, Transfer* transfer,
                      void* reserved);
Result GetSessionInfo(void* library, uint64_t session, SessionInfo* info);

}  // namespace sim::host
