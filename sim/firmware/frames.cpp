// The frames that an applet streams to a host, which hands them to the library.

#include "sim/firmware/artwork.h"
#include "sim/firmware/firmware.h"
#include "sim/firmware/secrets.h"
#include "sim/firmware/wire.h"

namespace sim {
namespace {

using namespace firmware;

constexpr uint8_t kVersion = 1;
constexpr uint8_t kMessageType = 2;
constexpr size_t kElementExtraSize = 10;

enum PartType : uint8_t { kPixels = 1, kElements = 7, kSize = 8, kIv = 9 };

void PutPart(Bytes& payload, PartType type, ByteSpan value) {
  Put8(payload, type);
  Put32(payload, value.size());
  PutBytes(payload, value);
}

Bytes SizeValue(int width, int height) {
  Bytes value;
  Put32(value, width);
  Put32(value, height);
  return value;
}

Bytes ElementsValue(const std::vector<RECT>& elements) {
  Bytes value;
  Put8(value, 0);
  Put32(value, elements.size());
  for (const RECT& element : elements) {
    Put32(value, element.left);
    Put32(value, element.top);
    PutBytes(value, SizeValue(element.right - element.left, element.bottom - element.top));
    PutBytes(value, Bytes(kElementExtraSize));
  }
  return value;
}

}  // namespace

StreamFrame MakeFrame(int width, int height, const std::vector<RECT>& elements) {
  StreamFrame frame{
      .bytes = {}, .key = NewKey(SecretKind::StreamKey), .picture = DrawFrame(width, height, elements)};
  const Block iv = NewIv();

  Bytes payload;
  PutPart(payload, kSize, SizeValue(width, height));
  PutPart(payload, kIv, iv);
  if (!elements.empty()) PutPart(payload, kElements, ElementsValue(elements));
  PutPart(payload, kPixels, Encrypt(frame.picture, frame.key, iv));

  Put8(frame.bytes, kVersion);
  Put8(frame.bytes, kMessageType);
  Put32(frame.bytes, payload.size());
  Put16(frame.bytes, 0);
  PutBytes(frame.bytes, payload);
  return frame;
}

}  // namespace sim
