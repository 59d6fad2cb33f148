// Writing the library's ETW events. The events, functions and messages are those of resources/events.txt.
//
//   QivResultType JexQiv::Clear(uint32_t id) {
//     const trace::Scope scope(Function::JexQiv_Clear, trace::CoreClearEnter(id));
//     return scope.Run(trace::ResultExit, [&] { ... });
//   }
//
// Writing never fails, allocates nothing, keeps the thread's last error, and may be done from any thread.
#pragma once

#include <windows.h>

#include <tuple>

#include "diag/trace_events.h"
#include "jexQiv.h"

namespace qiv {
namespace trace {

void RegisterProvider();
void UnregisterProvider();

// The events of one function.
class Scope {
 public:
  explicit constexpr Scope(Function function) : m_function(function) {}
  Scope(Function function, const TextRecord& enter) : Scope(function) { Enter(enter); }

  void Enter(const TextRecord& record) const { Note(L"Enter", record); }
  void Exit(const TextRecord& record) const { Note(L"Exit", record); }

  // A progress event. Where the event's State is a text, a message is written as its text.
  void Note(const wchar_t* state, const TextRecord& record) const;
  void Note(Message message, const TextRecord& record) const;
  void Note(Message message, const MessageRecord& record) const;

  // Runs the function's body, and writes the exit event that `exit` makes of its result.
  auto Run(const auto& exit, const auto& body) const {
    const auto result = body();
    Exit(exit(result));
    return result;
  }

 private:
  Function m_function;
};

// For a function whose Enter and Exit events carry nothing: both are written by this object.
class PlainScope : public Scope {
 public:
  explicit PlainScope(Function function) : Scope(function, PlainEnter()) {}
  ~PlainScope() { Exit(PlainExit()); }
};

// The two wordings of the null-pointer event.
inline TextRecord PointerIsNull() {
  return NullPointer(L"Pointer Passed Is NULL");
}
inline TextRecord NullPointerPassed() {
  return NullPointer(L"Null pointer passed.");
}

// The fields of records that several events carry, in the events' order.
inline auto Fields(const RECT& rect) {
  return std::tuple(rect.top, rect.left, rect.bottom, rect.right);
}

inline auto Fields(QivProps props) {
  return std::tuple(uint64_t{props.WindowHandle}, uint32_t{props.WindowBackgroundColor},
                    uint64_t{props.AppletInstanceId});
}

inline auto Fields(QivImagePosition position) {
  return std::tuple(uint16_t{position.ImagePositionX}, uint16_t{position.ImagePositionY});
}

inline auto Fields(const QivCreateImageParameters& p) {
  // By value: a reference to a packed field would be misaligned.
  const auto values = [](auto... value) { return std::tuple(value...); };
  return values(p.Reserved0, p.QivImageType, p.Reserved1, p.AppParam, p.ImageWidth, p.ImageHeight,
                p.FrameBorderWidth, p.ButtonWidth, p.ButtonHeight, p.ButtonBorderWidth, p.FontType,
                p.TextLength, p.QivImageColor, p.FrameColor, p.FrameBorderColor, p.ButtonColor,
                p.ButtonBorderColor, p.FontColor, p.LogoWidth, p.LogoHeight);
}

// The Enter event of every function that handles an extended image.
TextRecord ExtendedImage(uint32_t session_handle, uint32_t image_type,
                         const QivCreateImageParametersEx& params, uint32_t length);

}  // namespace trace

using trace::Function;
using trace::Message;

}  // namespace qiv
