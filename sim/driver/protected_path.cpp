/*
 * Checks a protected-path request, reports it to Receive, and only then changes the stream keys,
 * if the result is no failure. A stream key has a bare layout of its own, while the other
 * functions carry a command behind a 16-byte header. State lasts between calls: the capabilities
 * command settles the version that the other commands must name, and asking for a handle ends the
 * wrapping of keys.
 */
#include "sim/driver/protected_path.h"

#include <algorithm>

#include "sim/base/secret_watch.h"

namespace sim::driver {
namespace {

// The header of a command's input and output.
constexpr size_t kVersionAt = 0;
constexpr size_t kCommandAt = 4;
constexpr size_t kStatusAt = 8;
constexpr size_t kLengthAt = 12;
constexpr size_t kHeaderSize = 16;

constexpr size_t kDriverVersionAt = 28;
constexpr size_t kHandleAt = 16;
constexpr size_t kInvalidatedStreamAt = 24;

constexpr size_t kStreamKeyInputSize = 36;
// A stream type of 4 bytes is followed by a 16-byte slot for each stream, 36 bytes in all. Only
// the slot of the named stream is read.
constexpr size_t kStreamKeyAt[] = {4, 20};

struct Command {
  uint32_t id;
  DriverRequest request;
  size_t input_size;
  size_t output_size;
};

// The sizes include the header, so an invalidation of 28 bytes has 12 of its own.
constexpr Command kCommands[] = {
    {5, DriverRequest::CloseSession, 20, 20},
    {7, DriverRequest::InvalidateStreamKey, 28, 20},
    {9, DriverRequest::GetCapabilities, 16, 40},
    {16, DriverRequest::GetHandle, 16, 20},
};

// Command 9, for instance, is taken under function 525 but refused under 512, while commands 5 and
// 7 go under any of the three key-exchange functions.
bool Carries(uint32_t function, DriverRequest request) {
  if (request == DriverRequest::GetHandle) return function == kGetHandle;
  if (request == DriverRequest::GetCapabilities) return function == kKeyExchangeHeavy;
  return function == kKeyExchange || function == kKeyExchangeHeavy || function == kKeyExchangeId;
}

std::optional<size_t> StreamOf(uint32_t stream_type) {
  if (stream_type == 0 || stream_type == 4) return 0;
  if (stream_type == 1) return 1;
  return std::nullopt;
}

}  // namespace

HRESULT ProtectedPath::Execute(uint32_t function, Input input, Output output) {
  return function == kSetStreamKey ? SetStreamKey(input, output) : RunCommand(function, input, output);
}

HRESULT ProtectedPath::SetStreamKey(Input input, Output output) {
  if (input.size() != kStreamKeyInputSize || !output.empty()) return Reject("a stream key of the wrong size");
  CheckKeyTaken(input);
  const std::optional<size_t> stream = StreamOf(Load<uint32_t>(input, 0));
  if (!stream) return Reject("a key for an unknown type of stream");

  auto key = Load<Block>(input, kStreamKeyAt[*stream]);
  // Each stream has a chain of its own. After an invalidation the slot is empty, so the chain
  // starts from zeros again.
  if (m_keysComeWrapped) key = DecryptBlock(m_keys[*stream].value_or(Block{}), key);

  const HRESULT hr = Receive({DriverRequest::SetStreamKey, CopyOf(input), kSetStreamKey, CopyOf(key)}).result;
  // A refused key is not stored, so the old one stays in use and still unwraps the next.
  if (SUCCEEDED(hr)) m_keys[*stream] = key;
  return hr;
}

HRESULT ProtectedPath::RunCommand(uint32_t function, Input input, Output output) {
  if (input.size() < kHeaderSize) return Reject("a function without a header");
  const Command* const command =
      std::ranges::find(kCommands, Load<uint32_t>(input, kCommandAt), &Command::id);
  if (command == std::end(kCommands) || !Carries(function, command->request)) {
    return Reject("a command that function " + std::to_string(function) + " does not have");
  }
  if (input.size() != command->input_size || output.size() != command->output_size ||
      Load<uint32_t>(input, kStatusAt) != 0 ||
      Load<uint32_t>(input, kLengthAt) != input.size() - kHeaderSize) {
    return Reject("a malformed command " + std::to_string(command->id));
  }
  // The capabilities command is exempt because it is the one that settles the version.
  if (command->request != DriverRequest::GetCapabilities &&
      Load<uint32_t>(input, kVersionAt) != m_apiVersion) {
    return Reject("a command in another version than the agreed one");
  }

  // Done before the outcome is known, so keys come unwrapped from here on even if this request is
  // made to fail.
  if (command->request == DriverRequest::GetHandle) m_keysComeWrapped = false;
  const Misbehaviour misbehaviour = Receive({command->request, CopyOf(input), function});
  if (FAILED(misbehaviour.result)) return misbehaviour.result;

  std::ranges::fill(output, uint8_t{0});
  // Version and command are echoed from the input; what nobody writes stays zero. With a non-zero
  // status the command is not carried out, although the call itself succeeds.
  std::ranges::copy(input.first(kStatusAt), output.begin());
  Store(output, kStatusAt, misbehaviour.status);
  if (misbehaviour.status == 0) CarryOut(command->request, input, output);
  return misbehaviour.result;
}

void ProtectedPath::CarryOut(DriverRequest request, Input input, Output output) {
  if (request == DriverRequest::GetCapabilities) {
    const uint32_t own_version = Settings().api_version;
    // The lower version wins: a caller at 0x20000 and a driver at 0x30000 agree on 0x20000, and
    // the driver still reports 0x30000.
    m_apiVersion = std::min(Load<uint32_t>(input, kVersionAt), own_version);
    Store(output, kDriverVersionAt, own_version);
  } else if (request == DriverRequest::GetHandle) {
    Store(output, kHandleAt, kProtectedSessionHandle);
  } else if (request == DriverRequest::InvalidateStreamKey) {
    // The comparison serves as the index: stream type 1 clears slot 1, any other value slot 0.
    m_keys[Load<uint32_t>(input, kInvalidatedStreamAt) == 1].reset();
  } else {
    // Closing drops both keys but keeps the agreed version and the wrapping mode.
    m_keys = {};
  }
}

}  // namespace sim::driver
