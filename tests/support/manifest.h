// Trace events as a consumer sees them: decoded with nothing but the manifest inside the built DLL.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/base/capture.h"

namespace qiv::test {

struct Manifest {
  struct Field {
    std::string name;
    std::string type;
    std::string map;
  };
  struct Event {
    uint8_t level;
    uint64_t keyword;
    std::vector<Field> fields;
  };

  static const Manifest& OfTheDll();

  std::map<uint16_t, Event> events;
  std::map<std::string, std::map<uint64_t, std::string>> maps;
};

struct TraceEvent {
  uint16_t id = 0;
  std::string function;
  std::string state;
  // The further fields: mapped values by name, hexadecimal ones and pointers as "0x1f", the others plainly.
  std::map<std::string, std::string> fields;

  // "QIVGetVersion Exit"
  std::string Title() const { return function + " " + state; }
};

// Fails the running test when the event does not match its declaration.
TraceEvent Decode(const sim::RawEvent& event);

// The bytes that a numeric field takes, and how a consumer reads one of its values.
size_t FieldSize(const Manifest::Field& field);
std::string Present(const Manifest::Field& field, uint64_t value);

}  // namespace qiv::test
