#include "core/frame.h"

namespace qiv {
namespace {

enum class TlvType : uint8_t { Pixels = 1, Elements = 7, Size = 8, Iv = 9 };

constexpr size_t kElementSize = 26;

QivImageElement ReadElement(ByteReader& reader) {
  QivImageElement element{reader.U32(), reader.U32(), reader.U32(), reader.U32()};
  const MutableBytes attributes = element.Attributes;
  reader.CopyTo(attributes.subspan(0, 3));
  reader.Skip(3);
  reader.CopyTo(attributes.subspan(6, 2));
  reader.Skip(2);
  return element;
}

bool ReadElements(ByteReader& value, Frame& frame, void (*on_element)(uint32_t, const QivImageElement&)) {
  value.Skip(1);
  const uint32_t count = value.U32();
  if (!value.Ok() || count > value.Rest().size() / kElementSize) return false;

  frame.elements.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    frame.elements[i] = ReadElement(value);
    if (on_element) on_element(i, frame.elements[i]);
  }
  return true;
}

QivResultType ReadHeader(ByteReader& reader, Frame& frame, ByteView& payload) {
  frame.version = reader.U8();
  if (reader.Ok() && frame.version != kFrameVersion) return QIV_E_INVALID_MSGUNIT_HEADER;
  frame.message_type = reader.U8();
  if (reader.Ok() && frame.message_type != kFrameMessageType) return QIV_E_INVALID_MSGUNIT_HEADER;

  const uint32_t length = reader.U32();
  reader.Skip(2);
  payload = reader.Bytes(length);
  return reader.Ok() ? QIV_S_SUCCESS : QIV_E_INSUFFICIENT_BUFFER_SIZE;
}

}  // namespace

QivResultType ParseFrame(ByteView buffer, Frame& frame,
                         void (*on_element)(uint32_t, const QivImageElement&)) {
  ByteReader header(buffer);
  ByteView payload;
  if (const QivResultType status = ReadHeader(header, frame, payload); status != QIV_S_SUCCESS) return status;

  bool has_pixels = false;
  for (ByteReader tlvs(payload); !tlvs.Empty();) {
    const TlvType type{tlvs.U8()};
    ByteReader value(tlvs.Bytes(tlvs.U32()));
    if (!tlvs.Ok()) return QIV_E_INVALID_TLV_LENGTH;

    switch (type) {
      case TlvType::Pixels:
        frame.pixels = value.Rest();
        has_pixels = true;
        break;
      case TlvType::Elements:
        if (!ReadElements(value, frame, on_element)) return QIV_E_INVALID_TLV_LENGTH;
        break;
      case TlvType::Size:
        frame.width = static_cast<int32_t>(value.U32());
        frame.height = static_cast<int32_t>(value.U32());
        break;
      case TlvType::Iv:
        frame.iv = value.Bytes(kFrameIvSize);
        break;
      default:
        return QIV_E_INVALID_TLV_TYPE;
    }
    if (!value.Ok()) return QIV_E_INVALID_TLV_LENGTH;
  }

  if (!has_pixels) return QIV_E_FRAME_TLV_NOT_FOUND;
  if (frame.width <= 0 || frame.height <= 0 || frame.pixels.empty() || frame.iv.empty()) {
    return QIV_E_EXPECTED_TLVS;
  }
  // Found here, before an image of the same id gives way to the frame. Both sides are below 2^31, so the
  // product fits.
  const uint64_t needed = uint64_t{static_cast<uint32_t>(frame.width)} * static_cast<uint32_t>(frame.height) *
                          kFrameBytesPerPixel;
  return frame.pixels.size() < needed ? QIV_E_CANNOT_DISPLAY_IMAGE : QIV_S_SUCCESS;
}

}  // namespace qiv
