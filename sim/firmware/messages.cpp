#include "sim/firmware/messages.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "sim/base/simulator.h"
#include "sim/base/state.h"
#include "sim/firmware/applet.h"
#include "sim/firmware/window_request.h"

namespace sim::firmware {
namespace {

constexpr uint32_t kLibraryCommand = 0xFFFF0001;
constexpr uint32_t kVersion = 0x00010000;
constexpr uint16_t kRequestType = 100;
constexpr uint16_t kResponseType = 101;
constexpr size_t kMessageStartSize = 8;  // the version, the type and the length of the rest
constexpr size_t kTrailerSize = 14;

struct Traffic {
  std::vector<AppletMessage> messages;
  std::map<AppletRequest, AppletMisbehaviour> planned;
};

const OnReset kReset([] { *Locked<Traffic>() = {}; });

// A session does not say which mode it is in; no sub-command is 0, as the first byte of a header is.
bool IsFramed(ByteSpan bytes) {
  Reader reader(bytes);
  return bytes.size() >= kMessageStartSize && reader.U32() == kVersion && reader.U16() == kRequestType;
}

AppletRequest KindOf(const AppletMessage& message) {
  if (message.command_id != kLibraryCommand) return AppletRequest::Echo;
  switch (message.payload.empty() ? 0 : message.payload[0]) {
    case 1:
    case 6:
      return AppletRequest::Window;
    case 3:
      return AppletRequest::Chunk;
    case 4:
    case 7:
      return AppletRequest::Input;
    case 5:
      return AppletRequest::Cancel;
    default:
      return AppletRequest::Unknown;
  }
}

void Unwrap(AppletMessage& message) {
  message.framed = IsFramed(message.bytes);
  if (!message.framed) {
    message.payload = message.bytes;
    message.request = KindOf(message);
    return;
  }

  Reader reader(message.bytes);
  reader.Take(sizeof kVersion + sizeof kRequestType);
  Require(reader.U16() == message.bytes.size() - kMessageStartSize, "its header has the wrong length");
  message.context_handle = reader.U32();
  message.data_type = reader.U16();
  Require(reader.U16() == message.receive_capacity, "its header misstates the room for the reply");
  const size_t stated_size = reader.U16();
  PutBytes(message.payload, reader.Take(reader.Rest().size() - 1));
  Require(reader.U8() == 0, "it does not end in a zero");

  message.request = KindOf(message);
  const bool extended = message.request == AppletRequest::Window && IsExtendedWindowRequest(message.payload);
  Require(stated_size == (extended ? 0 : message.payload.size()), "its header has the wrong payload length");
}

AppletMisbehaviour MisbehaviourFor(AppletRequest request) {
  const Locked<Traffic> traffic;
  AppletMisbehaviour& planned = traffic->planned[request];
  if (planned.skip > 0) {
    --planned.skip;
    return {};
  }
  if (planned.times == 0) return {};
  --planned.times;
  return planned;
}

Answer CutToRoom(Answer answer, const AppletMessage& message) {
  const size_t trailer = std::min<size_t>(message.framed ? kTrailerSize : 0, message.receive_capacity);
  answer.data.resize(std::min(answer.data.size(), message.receive_capacity - trailer));
  return answer;
}

Answer AskApplet(const AppletMessage& message, const AppletMisbehaviour& misbehaviour, std::string_view pin) {
  if (misbehaviour.status != 0) return {misbehaviour.status};
  switch (message.request) {
    case AppletRequest::Window:
      return AnswerWindow(message, misbehaviour.image_size);
    case AppletRequest::Chunk:
      return AnswerChunk(message);
    case AppletRequest::Input:
      return CutToRoom(AnswerInput(message, pin), message);
    case AppletRequest::Cancel:
      return AnswerCancel(message);
    case AppletRequest::Echo:
      return CutToRoom({.data = message.payload}, message);
    case AppletRequest::Unknown:
      break;
  }
  return {kStatusNotImplemented};
}

// Nothing when the answer is a failure that direct mode cannot express.
std::optional<Bytes> Wrap(const Answer& answer, bool framed) {
  if (!framed) return answer.status == 0 ? std::optional(answer.data) : std::nullopt;

  Bytes reply = answer.data;
  Put32(reply, kVersion);
  Put16(reply, kResponseType);
  Put16(reply, answer.data.size() + kTrailerSize - kMessageStartSize);
  Put32(reply, answer.status);
  Put16(reply, answer.data.size());
  return reply;
}

}  // namespace

host::Result Deliver(uint64_t session, uint32_t command_id, host::Transfer& transfer, std::string_view pin) {
  AppletMessage message;
  message.session = session;
  message.command_id = command_id;
  message.bytes.assign(transfer.request, transfer.request + transfer.request_size);
  message.receive_capacity = transfer.reply_size;

  AppletMisbehaviour misbehaviour;
  Answer answer;
  try {
    Unwrap(message);
    misbehaviour = MisbehaviourFor(message.request);
    answer = AskApplet(message, misbehaviour, pin);
  } catch (const Malformed& fault) {
    ReportViolation(std::string("the applet got a malformed request: ") + fault.what());
    answer = {kStatusInvalidInput};
  }
  Locked<Traffic>()->messages.push_back(message);

  answer.data.resize(answer.data.size() - std::min(answer.data.size(), misbehaviour.missing_bytes));
  const std::optional<Bytes> reply = misbehaviour.reply ? misbehaviour.reply : Wrap(answer, message.framed);
  if (!reply) return host::kAppletFailed;
  if (reply->size() > transfer.reply_size) return host::kBufferTooSmall;

  std::copy_n(reply->begin(), reply->size() - std::min(reply->size(), misbehaviour.unwritten_bytes),
              transfer.reply);
  transfer.reply_size = misbehaviour.received_length.value_or(reply->size());
  // A host that gets a spoilt answer keeps its input, to send it again.
  if (!misbehaviour.reply && !misbehaviour.received_length && misbehaviour.missing_bytes == 0 &&
      misbehaviour.unwritten_bytes == 0) {
    for (const auto& [kind, secret] : answer.secrets) WatchInput(kind, secret);
  }
  return host::kSuccess;
}

}  // namespace sim::firmware

namespace sim {

std::vector<AppletMessage> TakeAppletMessages() {
  return std::exchange(Locked<firmware::Traffic>()->messages, {});
}

void MisbehaveOn(AppletRequest request, const AppletMisbehaviour& misbehaviour) {
  Locked<firmware::Traffic>()->planned[request] = misbehaviour;
}

}  // namespace sim
