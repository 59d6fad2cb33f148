// The applet: it answers the payload of a request with the data of a reply. All sessions reach the same one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/base/secret_watch.h"
#include "sim/firmware/firmware.h"
#include "sim/firmware/wire.h"

namespace sim::firmware {

inline constexpr uint32_t kStatusNoMemory = 12;
inline constexpr uint32_t kStatusInvalidInput = 13;
inline constexpr uint32_t kStatusNotImplemented = 14;

struct Answer {
  uint32_t status = 0;
  Bytes data = {};
  // What of the request the host must forget once the answer reaches it as it was given.
  std::vector<std::pair<SecretKind, Bytes>> secrets = {};
};

// Each throws Malformed.
Answer AnswerWindow(const AppletMessage& message, std::optional<uint32_t> announced_size);
Answer AnswerChunk(const AppletMessage& message);
Answer AnswerInput(const AppletMessage& message, std::string_view pin);
Answer AnswerCancel(const AppletMessage& message);

}  // namespace sim::firmware
