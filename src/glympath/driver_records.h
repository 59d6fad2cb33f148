// The records in which protected-path functions travel to the graphics driver. Padding is spelled out so that
// it is zero.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "util/bytes.h"

namespace qiv {

enum GlymFunctionId : uint32_t {
  GLYM_KEY_EXCHANGE = 512,
  GLYM_SET_STREAM_KEY = 523,
  GLYM_GET_HANDLE = 524,
  GLYM_KEY_EXCHANGE_HEAVY = 525,
  GLYM_KEY_EXCHANGE_ID = 526,
};

// The buffers of one function call. It is the parameter record of the functions with a GUID of their own.
struct GLYM_FUNCTION_PARAMS {
  void* Input = nullptr;
  uint32_t InputSize = 0;
  uint32_t Padding1 = 0;
  void* Output = nullptr;
  uint32_t OutputSize = 0;
  uint32_t Padding2 = 0;
};
static_assert(sizeof(GLYM_FUNCTION_PARAMS) == 32);

inline GLYM_FUNCTION_PARAMS FunctionParams(MutableBytes input, MutableBytes output) {
  return {.Input = input.data(),
          .InputSize = static_cast<uint32_t>(input.size()),
          .Output = output.data(),
          .OutputSize = static_cast<uint32_t>(output.size())};
}

// The parameter record of all other functions, which share GUID_ARVEX_PROPRIETARY_FUNCTION.
struct GLYM_PROPRIETARY_FUNCTION_PARAMS {
  uint32_t FunctionId;
  uint32_t Padding = 0;
  GLYM_FUNCTION_PARAMS Buffers;
};
static_assert(sizeof(GLYM_PROPRIETARY_FUNCTION_PARAMS) == 40);

// The data of a crypto session's key exchange.
struct GLYM_KEY_EXCHANGE_DATA {
  GUID Function;
  uint32_t ParamsSize;
  uint32_t Padding = 0;
  void* Params;
};
static_assert(sizeof(GLYM_KEY_EXCHANGE_DATA) == 32);

enum class GlymCommand : uint32_t {
  CloseSession = 5,
  InvalidateStreamKey = 7,
  GetCapabilities = 9,
  GetHandle = 16,
};

// Begins the input and the output of every command.
struct GLYM_FUNCTION_HEADER {
  uint32_t ApiVersion;
  GlymCommand CommandId;
  uint32_t Status = 0;        // in an output, non-zero means failure
  uint32_t BufferLength = 0;  // the bytes of input after the header
};
static_assert(sizeof(GLYM_FUNCTION_HEADER) == 16);

struct GlymCloseSessionInput {
  GLYM_FUNCTION_HEADER Header;
  uint32_t Handle;
};
static_assert(sizeof(GlymCloseSessionInput) == 20);

struct GlymInvalidateStreamKeyInput {
  GLYM_FUNCTION_HEADER Header;
  uint32_t Handle;
  uint32_t SecondHandle;
  uint32_t Stream;
};
static_assert(sizeof(GlymInvalidateStreamKeyInput) == 28);

struct GlymCommandOutput {
  GLYM_FUNCTION_HEADER Header;
  uint32_t Handle;  // only GetHandle fills it
};
static_assert(sizeof(GlymCommandOutput) == 20);

struct GlymCapabilitiesOutput {
  GLYM_FUNCTION_HEADER Header;
  uint32_t Unread1[3];
  uint32_t ApiVersion;
  uint32_t Unread2[2];
};
static_assert(sizeof(GlymCapabilitiesOutput) == 40);

constexpr uint32_t kGlymKeySize = 16;

// The input of GLYM_SET_STREAM_KEY, which has no header and no output. Only the slot of the type is filled.
struct GLYM_SET_STREAM_KEY_INPUT {
  uint32_t StreamType;
  std::array<uint8_t, kGlymKeySize> Stream0Key;
  std::array<uint8_t, kGlymKeySize> Stream1Key;
};
static_assert(sizeof(GLYM_SET_STREAM_KEY_INPUT) == 36);

// The auxiliary decoder's own extension functions. Any other number is a GlymFunctionId.
enum AuxFunctionId : uint32_t {
  kAuxGetAccelGuidCount = 1,
  kAuxGetAccelGuids = 2,
  kAuxQueryAccelCaps = 7,
  kAuxCreateAccelService = 8,
  kAuxDestroyAccelService = 9,
};

struct AuxAccelCaps {
  uint32_t Unread1;
  uint32_t KeyExchangeTypes;  // a mask
  uint32_t Unread2[3];
};
static_assert(sizeof(AuxAccelCaps) == 20);

struct AuxServiceParameter {
  uint16_t KeyExchangeType;
  uint8_t HasOtherSessionType;  // other than the single-stream one
  uint8_t SessionType;
};
static_assert(sizeof(AuxServiceParameter) == 4);

}  // namespace qiv
