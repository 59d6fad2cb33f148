// What an attached module has told the debugger and ETW.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct RawEvent {
  uint16_t id;
  uint8_t version;
  uint8_t channel;
  uint8_t level;
  uint8_t opcode;
  uint16_t task;
  uint64_t keyword;
  std::vector<std::vector<uint8_t>> fields;
};

// Each gives what has come since it was last called. Wide lines come as UTF-8.
std::vector<std::string> TakeDebugLines();
std::vector<RawEvent> TakeEvents();

}  // namespace sim
