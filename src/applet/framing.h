// The envelope of every message to an applet: a header before a request and one zero byte after it, and a
// trailer after the data of a reply. In direct mode there is none. Every length must fit 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "jexQiv.h"
#include "util/bytes.h"

namespace qiv {

inline constexpr uint32_t UFZ_PROTO_VERSION = 0x00010000;
inline constexpr uint16_t UFZ_MSG_REQUEST = 100;
inline constexpr uint16_t UFZ_MSG_RESPONSE = 101;

// The statuses of an applet that the library tells apart.
inline constexpr uint32_t QIV_UFZ_RET_E_MEMORY = 12;
inline constexpr uint32_t QIV_UFZ_RET_E_INVALID_INPUT = 13;
inline constexpr uint32_t QIV_UFZ_RET_E_NOT_IMPLEMENTED = 14;
inline constexpr uint32_t QIV_UFZ_PROTO_API_VERSION_ERROR = 301;

// What stands in place of the applet's status when its reply is rejected.
inline constexpr int32_t UFZ_E_RESP_TOO_SHORT = -2;
inline constexpr int32_t UFZ_E_MSG_TYPE_MISMATCH = -3;
inline constexpr int32_t UFZ_E_VERSION_MISMATCH = -4;
inline constexpr int32_t UFZ_E_UNEXPECTED_MESSAGE = -5;

inline constexpr size_t kMaxMessageSize = UINT16_MAX;

// Both records travel big-endian.
#pragma pack(push, 1)

struct UFZRequestHeader {
  uint32_t ui32Version;
  uint16_t ui16MsgType;
  uint16_t ui16MsgLength;  // of all that follows this field
  uint32_t ui32QivContextHandle;
  uint16_t ui16QivDataType;
  uint16_t ui16RespBufSize;
  uint16_t ui16PayloadLength;
};

struct UFZResponseTrailer {
  uint32_t ui32Version;
  uint16_t ui16MsgType;
  uint16_t ui16MsgLength;
  uint32_t ui32UfzStatus;
  uint16_t ui16DataLength;
};

#pragma pack(pop)

static_assert(sizeof(UFZRequestHeader) == 18 && sizeof(UFZResponseTrailer) == 14);

// What the framing must know of a request.
struct RequestShape {
  uint32_t context_handle = 0;
  uint16_t data_type = 0;
  uint64_t payload_size = 0;
  bool states_payload_size = true;  // else the header's field is 0
};

// The framing that a comms config asks for.
class Framing {
 public:
  explicit constexpr Framing(uint32_t comms_config) : m_direct((comms_config & QIV_COMMSMODE_DIRECT) != 0) {}

  bool IsDirect() const { return m_direct; }
  size_t TrailerSize() const { return m_direct ? 0 : sizeof(UFZResponseTrailer); }

  // Above kMaxMessageSize, the request cannot be sent.
  uint64_t RequestSize(uint64_t payload_size) const;

  // The room to offer for a reply with so much data, or the most that can be offered.
  size_t ReceiveCapacity(size_t data_size) const;

  // Writes the header into a zeroed request of RequestSize() bytes, and returns the place of the payload.
  MutableBytes FrameRequest(const RequestShape& shape, size_t receive_capacity, MutableBytes request) const;

  // Ends a receive area with the trailer of a reply that fills it, all but the status.
  void PresetTrailer(MutableBytes receive_area) const;

 private:
  bool m_direct;
};

// In the order in which they are looked for.
enum class ReplyVerdict {
  TooShort,
  ApiVersionError,
  VersionMismatch,
  TypeMismatch,
  UnexpectedMessage,
  AppletFailed,
  LengthMismatch,
  Ok
};

struct CheckedReply {
  ReplyVerdict verdict;
  int32_t ufz_status = 0;  // the applet's status or a UFZ_E_ value
  ByteView data = {};      // only with the verdict Ok
};

// Checks a framed reply. Its trailer is left in host byte order, as far as the check has read it.
CheckedReply CheckAndFlipTrailer(uint16_t expected_type, MutableBytes reply);

// Where a caller wants the data of a reply. Without both pointers it gets nothing.
struct ReplyDestination {
  // Copies the data if it fits, and reports its length whether it fits or not.
  void Take(ByteView data) const;

  uint8_t* buffer = nullptr;
  uint32_t* size = nullptr;  // in: the room in the buffer
};

}  // namespace qiv
