// The payloads of the requests that a session sends. Each knows its shape and writes itself into zeroed room.
#pragma once

#include <cstdint>
#include <span>

#include "applet/framing.h"
#include "jexQiv.h"
#include "util/bytes.h"

namespace qiv {

// The first byte of a payload.
inline constexpr uint8_t UFZ_SUBCMD_STD_WINDOW = 1;
inline constexpr uint8_t UFZ_SUBCMD_GET_IMAGE_CHUNK = 3;
inline constexpr uint8_t UFZ_SUBCMD_SUBMIT_INPUT = 4;
inline constexpr uint8_t UFZ_SUBCMD_CANCEL = 5;
inline constexpr uint8_t UFZ_SUBCMD_STD_WINDOW_EX = 6;
inline constexpr uint8_t UFZ_SUBCMD_SUBMIT_INPUT_EX = 7;

inline constexpr uint16_t QIV_DATATYPE_WINDOW = 200;
inline constexpr uint16_t QIV_DATATYPE_INPUT = 201;
inline constexpr uint16_t QIV_DATATYPE_INDEPENDENT_BTNS = 202;

inline constexpr uint32_t UFZ_IMAGE_CHUNK_SIZE = 8704;

// The element that an extended request asks for: button i of an independent-button pad is the first plus i.
inline constexpr uint32_t kWholeImageElement = 0;
inline constexpr uint32_t kFirstButtonElement = 1;
inline constexpr uint32_t kStripElement = 11;
inline constexpr uint16_t kStripHeight = 62;

// One byte counts the clicks, buttons or characters of a submission.
inline constexpr size_t kMaxInputCount = UINT8_MAX;

struct StdWindowPayload {
  RequestShape Shape() const;
  void Write(ByteWriter& writer) const;

  const QivCreateImageParameters& params;  // followed by its logo
};

struct ExtendedWindowPayload {
  // A block has a length but no data. Such a payload must not be written.
  bool LacksBlockData() const;

  // The payload is longer than its fields; the rest stays zero.
  RequestShape Shape() const;
  void Write(ByteWriter& writer) const;

  uint32_t image_type;
  uint32_t flags;
  const QivCreateImageParametersEx& params;
  uint32_t params_length;
  uint32_t session_handle;
  uint32_t element_index;
};

struct ChunkPayload {
  RequestShape Shape() const;
  void Write(ByteWriter& writer) const;

  uint32_t image_handle;
  uint32_t chunk_size;
};

struct ClicksPayload {
  RequestShape Shape() const;
  void Write(ByteWriter& writer) const;

  uint8_t sub_command;
  std::span<const uint32_t> clicks;  // x in the low half, y in the high one
};

// Button ids, or the characters of a captcha.
struct ByteInputPayload {
  RequestShape Shape() const;
  void Write(ByteWriter& writer) const;

  uint8_t sub_command;
  ByteView entries;
};

struct CancelPayload {
  RequestShape Shape() const;
  void Write(ByteWriter& writer) const;
};

}  // namespace qiv
