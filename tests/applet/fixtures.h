// The applet link on the simulated firmware, at three stages of its life.
#pragma once

#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "applet/jex_qiv_session.h"
#include "applet/kyh_if.h"
#include "sim/base/faults.h"
#include "sim/base/heap.h"
#include "sim/firmware/firmware.h"
#include "support/hex.h"
#include "support/simulated_test.h"

namespace qiv::test {

class InstalledTest : public SimulatedTest {
 protected:
  InstalledTest() { sim::InstallHostLibrary(); }
  ~InstalledTest() override {
    sim::ClearFaults();
    KyhIf::UnloadKyhLibrary();
    sim::RemoveHostLibrary();
  }

  KyhResult Load() { return KyhIf::LoadKyhLibrary(m_caps); }

  QivCaps m_caps = 0;
};

class LoadedTest : public InstalledTest {
 protected:
  LoadedTest() { EXPECT_EQ(Load(), 0); }

  static KyhIf Open(uint32_t comms_config = 0) {
    KyhIf record;
    uint64_t id = 0;
    EXPECT_EQ(record.CreateSession("applet", &id, comms_config, nullptr), 0);
    return record;
  }
};

// An established channel in the mode that is the parameter. A buffer freed with a key in it fails the test.
class ChannelFixture : public LoadedTest, public testing::WithParamInterface<uint32_t> {
 protected:
  ChannelFixture() {
    sim::WatchHeap(GetModuleHandleW(nullptr));
    EXPECT_EQ(m_channel.EstablishSession({}, m_record), QIV_S_SUCCESS);
    TakeEvents();
  }

  static bool IsDirect() { return GetParam() == QIV_COMMSMODE_DIRECT; }
  static uint32_t TrailerSize() { return IsDirect() ? 0 : 14; }

  static sim::AppletMessage TakeOnlyMessage() {
    const auto messages = sim::TakeAppletMessages();
    EXPECT_EQ(messages.size(), 1u);
    return messages.at(0);
  }

  static void ExpectNothingSent() { EXPECT_EQ(sim::TakeAppletMessages().size(), 0u); }

  KyhIf m_record = Open(GetParam());
  JexQivSession m_channel;
};

inline const auto kBothModes = testing::Values(0u, QIV_COMMSMODE_DIRECT);

inline std::string ModeName(const testing::TestParamInfo<uint32_t>& info) {
  return info.param == QIV_COMMSMODE_DIRECT ? "Direct" : "Framed";
}

}  // namespace qiv::test
