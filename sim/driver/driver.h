// The simulated graphics driver's protected path, as a test sees it: what the driver is like, how it can be
// made to misbehave, and what it was asked. Reset() restores a sound driver.
//
// A request that breaks the protocol (a wrong size, tag, handle or sequence number) is refused and reported
// as a violation.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

struct DriverSettings {
  // Handed out in place of the driver's own certificate, header included.
  std::optional<std::vector<uint8_t>> certificate = std::nullopt;
  uint32_t api_version = 0x30000;

  bool null_channel_handle = false;
  bool null_crypto_session_handle = false;
  bool null_device_handle = false;  // in the answer to the channel's query

  // The auxiliary decoder.
  bool lists_aux_decoder = true;
  UINT aux_render_targets = 1;
  UINT aux_configurations = 1;
  bool lists_accel_service = true;
  int32_t other_accelerators = 1;  // listed before that service
  uint32_t key_exchange_types = 0x11;
};

void ConfigureDriver(DriverSettings settings);

// Ends the protected sessions that exist, as a change of display mode would. The status query reports it.
void LoseProtectedSession();

enum class DriverRequest {
  // The authenticated channel.
  ChannelKey,
  ConfigureInitialize,
  ConfigureCryptoSession,
  QueryDeviceHandle,
  QuerySessionStatus,
  // The protected-path functions, through either transport.
  GetCapabilities,
  GetHandle,
  SetStreamKey,
  InvalidateStreamKey,
  CloseSession,
  // The auxiliary decoder's own functions.
  CountAccelerators,
  ListAccelerators,
  QueryAccelCaps,
  CreateAccelService,
  DestroyAccelService,
};

// What a query is answered with in place of its own answer. Each carries a valid tag.
enum class ForgedAnswer {
  None,
  Replayed,      // the answer that the channel last gave to a query of this kind, as it gave it; with none,
                 // the query's own
  OtherKind,     // the answer to the channel's other query, with this query's channel and number
  OtherChannel,  // the query's own, for a channel that is not this one
  Renumbered,    // the query's own, with the sequence number after the query's
};

struct Misbehaviour {
  std::chrono::milliseconds stall{0};                 // before answering; no lock is held meanwhile
  HRESULT result = S_OK;                              // a failure refuses the request
  uint32_t status = 0;                                // for the header of a protected-path command's output
  ForgedAnswer forged = ForgedAnswer::None;           // of a query
  std::optional<size_t> altered_byte = std::nullopt;  // of a query's answer, after it has been signed
};

// Holds for every such request from now on; `{}` mends it.
void MisbehaveOn(DriverRequest request, Misbehaviour misbehaviour);

struct DriverRecord {
  DriverRequest request;
  std::vector<uint8_t> input;
  uint32_t function = 0;          // the id under which a function came
  std::vector<uint8_t> key = {};  // a channel or stream key, in the clear
};

// The well-formed requests since the last call. Each is recorded before it is stalled or refused.
std::vector<DriverRecord> TakeDriverRecords();

}  // namespace sim
