// The driver's protected-path functions and the stream keys that they set, whichever transport carries them.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>

#include "sim/driver/ciphers.h"
#include "sim/driver/requests.h"

namespace sim::driver {

enum FunctionId : uint32_t {
  kKeyExchange = 512,
  kSetStreamKey = 523,
  kGetHandle = 524,
  kKeyExchangeHeavy = 525,
  kKeyExchangeId = 526,
};

// The handle that the driver gives every protected session.
inline constexpr uint32_t kProtectedSessionHandle = 0x61F3;

class ProtectedPath {
 public:
  HRESULT Execute(uint32_t function, Input input, Output output);

  // The key of stream 0, on which images travel.
  const std::optional<Block>& ImageKey() const { return m_keys[0]; }

 private:
  HRESULT SetStreamKey(Input input, Output output);
  HRESULT RunCommand(uint32_t function, Input input, Output output);
  void CarryOut(DriverRequest request, Input input, Output output);

  uint32_t m_apiVersion = 0x30000;
  // Until a handle has been asked for, a key comes encrypted under the one before it, and the first under
  // zeros.
  bool m_keysComeWrapped = true;
  std::array<std::optional<Block>, 2> m_keys;
};

}  // namespace sim::driver
