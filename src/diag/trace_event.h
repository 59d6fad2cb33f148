// What a trace event is made of. The events themselves are generated into diag/trace_events.h.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include <guiddef.h>

namespace qiv::trace {

// Stands for a field for which the writer has no value; it is written as 0.
inline constexpr struct None {
} kNone;

// One field on its way to ETW: a number held here, or a terminated text held by the caller.
struct Value {
  uint32_t size = 0;
  uint64_t number = 0;
  const void* text = nullptr;
};

// The types of fields. Each can be made only from values that it holds without loss, except that a
// hexadecimal field also takes a pointer, or its low half.
namespace type {

template <uint32_t Size>
struct Number : Value {
  explicit Number(None) : Value{Size} {}

  template <typename T>
  requires((std::integral<T> || std::is_enum_v<T>)&&sizeof(T) <= Size)  //
      explicit Number(T value)
      : Value{Size, static_cast<uint64_t>(value)} {}
};

template <uint32_t Size>
struct Hex : Number<Size> {
  using Number<Size>::Number;
  explicit Hex(const void* pointer) : Number<Size>(kNone) {
    this->number = reinterpret_cast<uintptr_t>(pointer);
  }
};

using UInt8 = Number<1>;
using UInt16 = Number<2>;
using UInt32 = Number<4>;
using UInt64 = Number<8>;
using Int32 = Number<4>;
using Int64 = Number<8>;
using HexInt32 = Hex<4>;
using HexInt64 = Hex<8>;

struct Boolean : Value {
  explicit Boolean(std::same_as<bool> auto value) : Value{4, value} {}
};

struct Float : Value {
  explicit Float(std::same_as<float> auto value) : Value{4, std::bit_cast<uint32_t>(value)} {}
};

struct Pointer : Value {
  explicit Pointer(const void* pointer) : Value{sizeof pointer, reinterpret_cast<uintptr_t>(pointer)} {}
};

// A null text is written as an empty one.
template <typename Char>
struct Text : Value {
  explicit Text(const Char* characters) : Value{sizeof(Char), 0, characters} {
    if (characters) size += static_cast<uint32_t>(std::char_traits<Char>::length(characters) * sizeof(Char));
  }
};

using AnsiString = Text<char>;
using UnicodeString = Text<wchar_t>;

}  // namespace type

enum class Function : uint32_t;
enum class Message : uint32_t;
enum class StateKind { Text, Message };

struct Descriptor {
  uint16_t id;
  uint8_t level;
  uint64_t keyword;
};

// An event with the values of its further fields, ready to be written.
struct EventData {
  static constexpr size_t kMaxFields = 40;

  Descriptor descriptor;
  size_t count;
  std::array<Value, kMaxFields> values;
};

template <StateKind>
struct Record : EventData {};

using TextRecord = Record<StateKind::Text>;
using MessageRecord = Record<StateKind::Message>;

namespace detail {

template <typename T>
auto AsTuple(T value) {
  return std::tuple<T>(value);
}

template <typename... T>
auto AsTuple(std::tuple<T...> values) {
  return values;
}

}  // namespace detail

// Calling an event with a value for each field makes a record; a tuple stands for as many fields as it holds.
// A call with too many, too few or unfitting values does not compile.
template <StateKind Kind, typename... Fields>
struct Event {
  template <typename... Args>
  static constexpr bool kAccepts = [] {
    using Given = decltype(std::tuple_cat(detail::AsTuple(std::declval<Args>())...));
    return std::tuple_size_v<Given> == sizeof...(Fields) &&
           std::is_constructible_v<std::tuple<Fields...>, Given>;
  }();

  template <typename... Args>
  Record<Kind> operator()(Args... args) const requires kAccepts<Args...> {
    return std::apply(
        [this](auto... value) {
          return Record<Kind>{{descriptor, sizeof...(Fields), {Fields(value)...}}};
        },
        std::tuple_cat(detail::AsTuple(args)...));
  }

  Descriptor descriptor;
};

}  // namespace qiv::trace
