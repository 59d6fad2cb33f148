#include "sim/base/capture.h"

#include <windows.h>

#include <evntprov.h>

#include <span>
#include <utility>

#include "sim/base/imports.h"
#include "sim/base/simulator.h"
#include "sim/base/state.h"

namespace sim {
namespace {

struct Captured {
  std::vector<std::string> lines;
  std::vector<RawEvent> events;
};

void CaptureLine(const char* line) {
  const Inside inside;
  Locked<Captured>()->lines.emplace_back(line);
}

void CaptureWideLine(const wchar_t* line) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  std::vector<char> narrow(size);
  WideCharToMultiByte(CP_UTF8, 0, line, -1, narrow.data(), size, nullptr, nullptr);
  CaptureLine(narrow.data());
}

ULONG CaptureEvent(REGHANDLE, const EVENT_DESCRIPTOR* header, ULONG count, EVENT_DATA_DESCRIPTOR* data) {
  const Inside inside;
  RawEvent event{header->Id,     header->Version, header->Channel, header->Level,
                 header->Opcode, header->Task,    header->Keyword, {}};
  for (const EVENT_DATA_DESCRIPTOR& field : std::span(data, count)) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(field.Ptr);
    event.fields.emplace_back(bytes, bytes + field.Size);
  }
  Locked<Captured>()->events.push_back(std::move(event));
  return ERROR_SUCCESS;
}

const Redirect kCalls[] = {
    {"OutputDebugStringA", CaptureLine},
    {"OutputDebugStringW", CaptureWideLine},
    {"EventWrite", CaptureEvent},
};

const OnReset kReset([] { *Locked<Captured>() = {}; });

}  // namespace

std::vector<std::string> TakeDebugLines() {
  return std::exchange(Locked<Captured>()->lines, {});
}

std::vector<RawEvent> TakeEvents() {
  return std::exchange(Locked<Captured>()->events, {});
}

}  // namespace sim
