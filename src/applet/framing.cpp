#include "applet/framing.h"

#include <algorithm>
#include <cstring>

namespace qiv {
namespace {

constexpr size_t kTrailingByte = 1;
constexpr size_t kUncountedBytes = 8;  // a message's length leaves out its version, its type and itself

void WriteMessageStart(ByteWriter& writer, uint16_t type, size_t message_size) {
  writer.U32(UFZ_PROTO_VERSION);
  writer.U16(type);
  writer.U16(static_cast<uint16_t>(message_size - kUncountedBytes));
}

UFZResponseTrailer ReadTrailer(ByteView bytes) {
  ByteReader reader(bytes);
  return {reader.U32(), reader.U16(), reader.U16(), reader.U32(), reader.U16()};
}

}  // namespace

uint64_t Framing::RequestSize(uint64_t payload_size) const {
  return m_direct ? payload_size : sizeof(UFZRequestHeader) + payload_size + kTrailingByte;
}

size_t Framing::ReceiveCapacity(size_t data_size) const {
  return std::min(data_size, kMaxMessageSize - TrailerSize()) + TrailerSize();
}

MutableBytes Framing::FrameRequest(const RequestShape& shape, size_t receive_capacity,
                                   MutableBytes request) const {
  if (m_direct) return request;

  ByteWriter writer(request);
  WriteMessageStart(writer, UFZ_MSG_REQUEST, request.size());
  writer.U32(shape.context_handle);
  writer.U16(shape.data_type);
  writer.U16(static_cast<uint16_t>(receive_capacity));
  writer.U16(static_cast<uint16_t>(shape.states_payload_size ? shape.payload_size : 0));
  return writer.Reserve(shape.payload_size);
}

void Framing::PresetTrailer(MutableBytes receive_area) const {
  if (m_direct) return;

  ByteWriter writer(receive_area.last(TrailerSize()));
  WriteMessageStart(writer, UFZ_MSG_RESPONSE, receive_area.size());
  writer.Reserve(sizeof(UFZResponseTrailer::ui32UfzStatus));
  writer.U16(static_cast<uint16_t>(receive_area.size() - TrailerSize()));
}

CheckedReply CheckAndFlipTrailer(uint16_t expected_type, MutableBytes reply) {
  if (reply.size() < sizeof(UFZResponseTrailer)) return {ReplyVerdict::TooShort, UFZ_E_RESP_TOO_SHORT};

  const MutableBytes place = reply.last(sizeof(UFZResponseTrailer));
  const UFZResponseTrailer trailer = ReadTrailer(place);
  std::memcpy(place.data(), &trailer, offsetof(UFZResponseTrailer, ui16DataLength));

  if (trailer.ui32UfzStatus == QIV_UFZ_PROTO_API_VERSION_ERROR) return {ReplyVerdict::ApiVersionError};
  if (trailer.ui32Version != UFZ_PROTO_VERSION) {
    return {ReplyVerdict::VersionMismatch, UFZ_E_VERSION_MISMATCH};
  }
  if (trailer.ui16MsgType != expected_type) return {ReplyVerdict::TypeMismatch, UFZ_E_MSG_TYPE_MISMATCH};
  if (expected_type != UFZ_MSG_RESPONSE) return {ReplyVerdict::UnexpectedMessage, UFZ_E_UNEXPECTED_MESSAGE};

  std::memcpy(place.data(), &trailer, sizeof trailer);
  if (trailer.ui32UfzStatus != 0) {
    return {ReplyVerdict::AppletFailed, static_cast<int32_t>(trailer.ui32UfzStatus)};
  }
  if (trailer.ui16DataLength > reply.size() - sizeof trailer) return {ReplyVerdict::LengthMismatch};
  return {.verdict = ReplyVerdict::Ok, .data = reply.first(trailer.ui16DataLength)};
}

void ReplyDestination::Take(ByteView data) const {
  if (!buffer || !size) return;

  const bool in_place = buffer == data.data();
  if (!in_place && data.size() <= *size) std::ranges::copy(data, buffer);
  *size = static_cast<uint32_t>(data.size());
}

}  // namespace qiv
