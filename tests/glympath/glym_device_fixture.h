// A CGlymDevice on the simulated driver, with a device of each Direct3D version to carry its functions.
#pragma once

#include <string>
#include <vector>

#include "glympath/glym_device.h"
#include "sim/driver/driver.h"
#include "support/direct3d.h"
#include "support/hex.h"
#include "support/simulated_test.h"

namespace qiv::test {

// A device after a key exchange, which the library itself never runs.
class ExchangingDevice : public CGlymDevice {
 public:
  void FinishKeyExchange(uint32_t mode = 0) {
    m_bKeyExchanged = true;
    m_KeyExchangeMode = static_cast<KeyExchangeMode>(mode);
    m_Handles = {0xA0, 0xB1};
  }
};

class GlymDeviceFixture : public SimulatedTest {
 protected:
  GlymZovaStatusType InitializeDX9(uint32_t mode) {
    return device.InitializeDevice(dx9.device.Get(), dx9.crypto_session.Get(), mode);
  }
  GlymZovaStatusType InitializeDX11(uint32_t mode) {
    return device.InitializeDeviceDX11(dx11.device.Get(), dx11.context.Get(), dx11.video_context.Get(),
                                       dx11.crypto_session.Get(), mode);
  }
  GlymZovaStatusType Create(uint32_t key_exchange_type = 16, uint32_t session_type = 1) {
    return device.CreateGlym(key_exchange_type, session_type, nullptr, nullptr, nullptr);
  }

  // What the driver has been sent since the last call: each function's id, and its input in groups of 4
  // bytes.
  static std::vector<std::string> TakeFunctions() {
    std::vector<std::string> functions;
    for (const sim::DriverRecord& record : sim::TakeDriverRecords()) {
      std::string text = std::to_string(record.function);
      for (ByteReader input(record.input); !input.Empty();) text += " " + ToHex(input.Bytes(4));
      functions.push_back(text);
    }
    return functions;
  }

  const Direct3D9 dx9;
  const Direct3D11 dx11;
  const Bytes key = FromHex("00112233445566778899aabbccddeeff");
  ExchangingDevice device;
  uint32_t handle = 0;
};

}  // namespace qiv::test
