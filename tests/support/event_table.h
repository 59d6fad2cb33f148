// Trace events as a test expects them, field by field, and a matcher that names the first that differs.
//
//   EXPECT_TRUE(EventsAre(TakeEvents(), {{"QIVCloseSession", "Enter", {m_session}},
//                                        {"QIVCloseSession", "Exit", {QIV_S_SUCCESS}}}));
//
// A value is stated as the test knows it, and the manifest's type and map of its field say how a consumer
// reads it; kAny stands for one that the test cannot know.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/manifest.h"

namespace qiv::test {

// Stands for a value that the test cannot know, such as an address inside the library.
inline constexpr struct AnyValue {
} kAny;

// The value of one field: a number, which the manifest's type and map of the field turn into what a consumer
// reads, or that text itself.
class FieldValue {
 public:
  FieldValue(AnyValue) {}
  FieldValue(float number) : m_kind(Kind::Number), m_number(std::bit_cast<uint32_t>(number)) {}
  template <typename T>
  requires(std::integral<T> || std::is_enum_v<T>) FieldValue(T number)
      : m_kind(Kind::Number), m_number(static_cast<uint64_t>(number)) {}
  FieldValue(std::nullptr_t) : m_kind(Kind::Number) {}
  FieldValue(const void* pointer) : m_kind(Kind::Number), m_number(reinterpret_cast<uintptr_t>(pointer)) {}
  FieldValue(const char* text) : m_kind(Kind::Text), m_text(text) {}
  FieldValue(std::string text) : m_kind(Kind::Text), m_text(std::move(text)) {}

  // What a consumer reads for this value in that field, or nothing when any value will do.
  std::optional<std::string> Presented(const Manifest::Field& field) const;

 private:
  enum class Kind { Any, Number, Text };

  Kind m_kind = Kind::Any;
  uint64_t m_number = 0;
  std::string m_text;
};

// Several fields in a row, such as the edges of a rectangle.
struct FieldRun {
  std::vector<FieldValue> values;
};

// One field, or a run of them.
struct FieldPiece {
  template <typename T>
  requires std::constructible_from<FieldValue, T> FieldPiece(T value) : values{FieldValue(value)} {}
  FieldPiece(FieldRun run) : values(std::move(run.values)) {}

  std::vector<FieldValue> values;
};

struct ExpectedEvent {
  ExpectedEvent(std::string function_name, std::string state_text,
                std::initializer_list<FieldPiece> pieces = {});

  std::string function;  // by its text in the map of function names
  std::string state;
  std::vector<FieldValue> fields;  // every further field, in the order of the event's template
};

using EventTable = std::vector<ExpectedEvent>;

// Appends the rows of one table to another.
inline EventTable& operator+=(EventTable& table, const EventTable& more) {
  table.insert(table.end(), more.begin(), more.end());
  return table;
}

// Succeeds when the events are those of the table, in its order; else names the first event and field that
// differ.
testing::AssertionResult EventsAre(const std::vector<TraceEvent>& events, const EventTable& table);

}  // namespace qiv::test
