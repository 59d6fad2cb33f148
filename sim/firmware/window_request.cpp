#include "sim/firmware/window_request.h"

#include <algorithm>

#include "jexQiv.h"

namespace sim::firmware {
namespace {

constexpr uint8_t kExtendedSubCommand = 6;
constexpr uint32_t kStripElement = 11;
constexpr int kStripHeight = 62;

// An extended request ends in so many zeros, and more for each block.
constexpr size_t kPadding = 37;
constexpr size_t kPaddingPerBlock = 8;
constexpr size_t kMaxBlocks = 4;

Color ReadColor(Reader& reader) {
  return reader.U32() & kWhite;
}

int ReadBorderWidth(Reader& reader) {
  const uint32_t width = reader.U32();
  Require(width <= UINT16_MAX, "a border is wider than any image");
  return static_cast<int>(width);
}

PictureKind StandardKind(uint8_t image_type) {
  if (image_type == QIV_IMAGE_PINPAD) return PictureKind::Pinpad;
  if (image_type == QIV_IMAGE_OK) return PictureKind::OkButton;
  Require(image_type == QIV_IMAGE_CAPTCHA, "its image type is not a standard one");
  return PictureKind::Captcha;
}

WindowRequest ParseStandard(const AppletMessage& message) {
  Require(message.context_handle == 0, "a standard image has no elements");
  Reader reader(message.payload);
  WindowRequest request;
  request.sub_command = reader.U8();
  request.image_type = reader.U8();
  request.kind = StandardKind(request.image_type);
  request.session_handle = reader.U32();
  request.image_id = reader.U32();
  request.width = reader.U16();
  request.height = reader.U16();
  request.frame_border = reader.U8();
  request.button_width = reader.U16();
  request.button_height = reader.U16();
  request.button_border = reader.U8();
  request.font_type = reader.U8();
  request.text_length = reader.U8();
  request.colors = {ReadColor(reader), ReadColor(reader), ReadColor(reader),
                    ReadColor(reader), ReadColor(reader), ReadColor(reader)};
  request.logo.width = reader.U16();
  request.logo.height = reader.U16();
  PutBytes(request.logo.rgb, reader.Take(size_t{3} * request.logo.width * request.logo.height));
  reader.End();
  return request;
}

void ReadExtendedBase(Reader& reader, WindowRequest& request) {
  request.sub_command = reader.U8();
  request.independent_buttons = (reader.U8() & QIV_FLAG_INDEPENDENT_BUTTONS) != 0;
  request.image_type = reader.U8();
  request.session_handle = reader.U32();
  request.image_id = reader.U32();
  request.width = reader.U16();
  request.height = reader.U16();
  reader.U32();  // scaling is the host's business
  request.colors.title = ReadColor(reader);
  request.colors.frame_border = ReadColor(reader);
  request.colors.button_border = ReadColor(reader);
  request.colors.font = ReadColor(reader);
  request.frame_border = ReadBorderWidth(reader);
  request.button_width = reader.U16();
  request.button_height = reader.U16();
  request.colors.button = ReadColor(reader);
  request.colors.background = ReadColor(reader);
  request.button_border = ReadBorderWidth(reader);
}

PictureKind ExtendedKind(const AppletMessage& message, const WindowRequest& request,
                         bool follows_last_button) {
  Require(request.image_type == QIV_IMAGE_PINPAD || request.image_type == QIV_IMAGE_CUSTOM,
          "its image type is not an extended one");
  const PictureKind whole =
      request.image_type == QIV_IMAGE_PINPAD ? PictureKind::Pinpad : PictureKind::Custom;
  const bool sized_as_button =
      request.width == request.button_width && request.height == request.button_height;
  const bool sized_as_strip = request.height == kStripHeight;

  if (!message.framed) {
    if (sized_as_button) return PictureKind::SingleButton;
    return sized_as_strip && follows_last_button ? PictureKind::Strip : whole;
  }
  if (message.context_handle == 0) return whole;
  if (message.context_handle == kStripElement) {
    Require(sized_as_strip && follows_last_button, "the strip is of the wrong height or out of turn");
    return PictureKind::Strip;
  }
  Require(sized_as_button && message.context_handle <= kButtonCount, "there is no such button");
  return PictureKind::SingleButton;
}

bool IsPadding(ByteSpan rest, size_t blocks) {
  return rest.size() == kPadding + blocks * kPaddingPerBlock &&
         std::ranges::count(rest, 0) == std::ssize(rest);
}

std::wstring TitleOf(ByteSpan block) {
  const auto end = std::ranges::find(block, 0);
  const bool printable = std::all_of(block.begin(), end, [](uint8_t c) { return c >= ' ' && c <= '~'; });
  return printable ? std::wstring(block.begin(), end) : std::wstring();
}

void ReadOptionalParts(Reader reader, bool with_colors, WindowRequest& request) {
  if (with_colors) {
    for (Color& color : request.button_colors.emplace()) color = ReadColor(reader);
  }
  if (request.kind == PictureKind::SingleButton || request.kind == PictureKind::Strip) {
    const auto little_endian = [&] { return static_cast<int16_t>(_byteswap_ushort(reader.U16())); };
    for (POINT& position : request.button_positions) position = {little_endian(), little_endian()};
  }

  request.title.clear();
  for (size_t blocks = 0; !IsPadding(reader.Rest(), blocks); ++blocks) {
    Require(blocks < kMaxBlocks, "its optional parts do not add up to its length");
    const ByteSpan block = reader.Take(reader.U32());
    if (blocks == 0) request.title = TitleOf(block);
  }
}

WindowRequest ParseExtended(const AppletMessage& message, bool follows_last_button) {
  Reader reader(message.payload);
  WindowRequest request;
  ReadExtendedBase(reader, request);
  request.kind = ExtendedKind(message, request, follows_last_button);

  // Nothing but the length tells whether the distinct colours are there.
  try {
    ReadOptionalParts(reader, false, request);
  } catch (const Malformed&) {
    ReadOptionalParts(reader, true, request);
  }
  return request;
}

}  // namespace

bool IsExtendedWindowRequest(ByteSpan payload) {
  // Without flags it has the standard sub-command, and then a 0 where a standard request has its type.
  return payload.size() >= 2 && (payload[0] == kExtendedSubCommand || payload[1] == 0);
}

WindowRequest ParseWindowRequest(const AppletMessage& message, bool follows_last_button) {
  return IsExtendedWindowRequest(message.payload) ? ParseExtended(message, follows_last_button)
                                                  : ParseStandard(message);
}

}  // namespace sim::firmware
