#include "diag/trace.h"

#include <evntprov.h>

#include <algorithm>
#include <atomic>

#include "platform/last_error.h"

namespace qiv::trace {
namespace {

std::atomic<REGHANDLE> g_provider;

void Describe(EVENT_DATA_DESCRIPTOR& descriptor, const Value& value) {
  EventDataDescCreate(&descriptor, value.text ? value.text : &value.number, value.size);
}

void Write(Function function, const Value& state, const EventData& event) {
  const LastErrorKeeper keeper;
  const type::UInt32 function_id(function);

  std::array<EVENT_DATA_DESCRIPTOR, 2 + EventData::kMaxFields> data;
  Describe(data[0], function_id);
  Describe(data[1], state);
  for (size_t i = 0; i < event.count; ++i) Describe(data[2 + i], event.values[i]);

  EVENT_DESCRIPTOR descriptor{};
  descriptor.Id = event.descriptor.id;
  descriptor.Level = event.descriptor.level;
  descriptor.Keyword = event.descriptor.keyword;
  EventWrite(g_provider, &descriptor, static_cast<ULONG>(2 + event.count), data.data());
}

}  // namespace

void RegisterProvider() {
  REGHANDLE provider = 0;
  EventRegister(&kProviderId, nullptr, nullptr, &provider);
  g_provider = provider;
}

void UnregisterProvider() {
  EventUnregister(g_provider.exchange(0));
}

void Scope::Note(const wchar_t* state, const TextRecord& record) const {
  Write(m_function, type::UnicodeString(state), record);
}

void Scope::Note(Message message, const TextRecord& record) const {
  Note(kMessageTexts[static_cast<size_t>(message)], record);
}

void Scope::Note(Message message, const MessageRecord& record) const {
  Write(m_function, type::UInt32(message), record);
}

// The event has the shape of a standard image: the six colours fill its colour fields in order, and the
// border widths are cut to its bytes.
TextRecord ExtendedImage(uint32_t session_handle, uint32_t image_type,
                         const QivCreateImageParametersEx& params, uint32_t length) {
  std::array<uint32_t, QIV_BUTTON_COUNT> colors{};
  if (params.DistinctButtonColors) std::copy_n(params.DistinctButtonColors, colors.size(), colors.begin());

  return ExtendedImageEnter(
      session_handle, Fields(QivImagePosition{}), kNone, static_cast<uint8_t>(image_type), kNone,
      params.AppParam, params.ImageWidth, params.ImageHeight, static_cast<uint8_t>(params.FrameBorderWidth),
      params.ButtonWidth, params.ButtonHeight, static_cast<uint8_t>(params.ButtonBorderWidth), kNone, kNone,
      params.ExColor0, params.ExColor1, params.ExColor2, params.ExColor3, params.ExColor4, params.ExColor5,
      std::tuple_cat(colors), params.DistinctButtonColors != nullptr, kNone, kNone, length, kNone, kNone);
}

}  // namespace qiv::trace
