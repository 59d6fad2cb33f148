#include "applet/payloads.h"

#include <bit>
#include <initializer_list>

namespace qiv {
namespace {

constexpr uint64_t kBytesPerLogoPixel = 3;
constexpr uint64_t kExtendedExtraSize = 4;  // beyond the host's length and the blocks' data
constexpr uint64_t kChunkPayloadSize = 9;
constexpr uint64_t kInputPrefixSize = 2;  // the sub-command and the count

// A COLORREF, 0x00BBGGRR, travels as 00 RR GG BB.
void WriteColor(ByteWriter& writer, uint32_t color) {
  writer.Bytes(BytesOf(std::rotl(color, 8)));
}
static_assert(std::endian::native == std::endian::little);

void WriteColors(ByteWriter& writer, std::initializer_list<uint32_t> colors) {
  for (const uint32_t color : colors) WriteColor(writer, color);
}

void WriteHalvesLowFirst(ByteWriter& writer, uint32_t word) {
  writer.U16(static_cast<uint16_t>(word));
  writer.U16(static_cast<uint16_t>(word >> 16));
}

uint64_t LogoSize(const QivCreateImageParameters& params) {
  return kBytesPerLogoPixel * params.LogoWidth * params.LogoHeight;
}

// Visits the data blocks that are present, in the order in which they travel.
void ForEachBlock(const QivCreateImageParametersEx& params, const auto& visit) {
  if (params.ExtraBlock1) visit(*params.ExtraBlock1);
  if (params.ExtraBlockPair) {
    visit(params.ExtraBlockPair[0]);
    visit(params.ExtraBlockPair[1]);
  }
  if (params.ExtraBlock3) visit(*params.ExtraBlock3);
}

// The size of the picture that the applet is to draw.
void WriteElementSize(ByteWriter& writer, const QivCreateImageParametersEx& params, uint32_t element_index) {
  if (!params.ButtonPositions) {
    writer.U16(params.ImageWidth);
    writer.U16(params.ImageHeight);
  } else if (element_index == kStripElement) {
    writer.U16(params.ImageWidth);
    writer.U16(kStripHeight);
  } else {
    writer.U16(params.ButtonWidth);
    writer.U16(params.ButtonHeight);
  }
}

void WriteOptionalParts(ByteWriter& writer, const QivCreateImageParametersEx& params) {
  if (params.DistinctButtonColors) {
    for (size_t i = 0; i < QIV_BUTTON_COUNT; ++i) WriteColor(writer, params.DistinctButtonColors[i]);
  }
  // Alone of all fields, the positions travel in the host's byte order.
  if (params.ButtonPositions) {
    for (size_t i = 0; i < QIV_BUTTON_COUNT; ++i) writer.Bytes(BytesOf(params.ButtonPositions[i]));
  }
  ForEachBlock(params, [&](const QivDataBlock& block) {
    writer.U32(block.Length);
    writer.Bytes(ByteView(+block.Data, size_t{block.Length}));
  });
}

}  // namespace

RequestShape StdWindowPayload::Shape() const {
  return {.data_type = QIV_DATATYPE_WINDOW, .payload_size = sizeof params + LogoSize(params)};
}

void StdWindowPayload::Write(ByteWriter& writer) const {
  writer.U8(UFZ_SUBCMD_STD_WINDOW);
  writer.U8(params.QivImageType);
  writer.U32(params.Reserved1);
  writer.U32(params.AppParam);
  writer.U16(params.ImageWidth);
  writer.U16(params.ImageHeight);
  writer.U8(params.FrameBorderWidth);
  writer.U16(params.ButtonWidth);
  writer.U16(params.ButtonHeight);
  writer.U8(params.ButtonBorderWidth);
  writer.U8(params.FontType);
  writer.U8(params.TextLength);
  WriteColors(writer, {params.QivImageColor, params.FrameColor, params.FrameBorderColor, params.ButtonColor,
                       params.ButtonBorderColor, params.FontColor});
  writer.U16(params.LogoWidth);
  writer.U16(params.LogoHeight);
  writer.Bytes({reinterpret_cast<const uint8_t*>(&params + 1), LogoSize(params)});
}

bool ExtendedWindowPayload::LacksBlockData() const {
  bool lacks = false;
  ForEachBlock(params, [&](const QivDataBlock& block) { lacks |= block.Length != 0 && !block.Data; });
  return lacks;
}

RequestShape ExtendedWindowPayload::Shape() const {
  uint64_t size = kExtendedExtraSize + params_length;
  ForEachBlock(params, [&](const QivDataBlock& block) { size += block.Length; });

  const bool independent = (flags & QIV_FLAG_INDEPENDENT_BUTTONS) != 0;
  return {.context_handle = element_index,
          .data_type = independent ? QIV_DATATYPE_INDEPENDENT_BTNS : QIV_DATATYPE_WINDOW,
          .payload_size = size,
          .states_payload_size = false};
}

void ExtendedWindowPayload::Write(ByteWriter& writer) const {
  writer.U8(flags != 0 ? UFZ_SUBCMD_STD_WINDOW_EX : UFZ_SUBCMD_STD_WINDOW);
  writer.U8(static_cast<uint8_t>(flags));
  writer.U8(static_cast<uint8_t>(image_type));
  writer.U32(session_handle);
  writer.U32(params.AppParam);
  WriteElementSize(writer, params, element_index);
  WriteHalvesLowFirst(writer, params.ScaleToWindow);
  WriteColors(writer, {params.ExColor0, params.ExColor1, params.ExColor2, params.ExColor3});
  writer.U32(params.FrameBorderWidth);
  writer.U16(params.ButtonWidth);
  writer.U16(params.ButtonHeight);
  WriteColors(writer, {params.ExColor4, params.ExColor5});
  writer.U32(params.ButtonBorderWidth);
  WriteOptionalParts(writer, params);
}

RequestShape ChunkPayload::Shape() const {
  return {.data_type = QIV_DATATYPE_WINDOW, .payload_size = kChunkPayloadSize};
}

void ChunkPayload::Write(ByteWriter& writer) const {
  writer.U8(UFZ_SUBCMD_GET_IMAGE_CHUNK);
  writer.U32(image_handle);
  writer.U32(chunk_size);
}

RequestShape ClicksPayload::Shape() const {
  return {.data_type = QIV_DATATYPE_INPUT, .payload_size = kInputPrefixSize + clicks.size_bytes()};
}

void ClicksPayload::Write(ByteWriter& writer) const {
  writer.U8(sub_command);
  writer.U8(static_cast<uint8_t>(clicks.size()));
  for (const uint32_t click : clicks) WriteHalvesLowFirst(writer, click);
}

RequestShape ByteInputPayload::Shape() const {
  return {.data_type = QIV_DATATYPE_INPUT, .payload_size = kInputPrefixSize + entries.size()};
}

void ByteInputPayload::Write(ByteWriter& writer) const {
  writer.U8(sub_command);
  writer.U8(static_cast<uint8_t>(entries.size()));
  writer.Bytes(entries);
}

RequestShape CancelPayload::Shape() const {
  return {.data_type = QIV_DATATYPE_INPUT, .payload_size = sizeof UFZ_SUBCMD_CANCEL};
}

void CancelPayload::Write(ByteWriter& writer) const {
  writer.U8(UFZ_SUBCMD_CANCEL);
}

}  // namespace qiv
