#include "glym_device_fixture.h"
#include "sim/base/faults.h"
#include "sim/base/simulator.h"
#include "sim/driver/protected_path.h"

namespace qiv::test {
namespace {

using sim::DriverRequest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class GlymAuxDeviceTest : public GlymDeviceFixture {
 protected:
  size_t AuxiliaryObjects() const { return sim::LiveComObjects().size() - direct3d_objects; }

  void ExpectInitializationToFail(uint32_t status) {
    EXPECT_EQ(InitializeDX9(0), status);
    EXPECT_EQ(AuxiliaryObjects(), 0u);
    EXPECT_EQ(Create(), 0x6000u);
  }

  const size_t direct3d_objects = sim::LiveComObjects().size();
};

TEST_F(GlymAuxDeviceTest, CarriesASessionInAnyModeButTheFirst) {
  for (const uint32_t mode : {0, 2}) {
    ASSERT_EQ(InitializeDX9(mode), 0u);
    ASSERT_EQ(Create(16, 2), 0u);
    EXPECT_EQ(device.IsKeyExchangeTypeSupported(16), 0u);
    EXPECT_EQ(device.ForceHeavyMode(0x30000), 0x701Cu);
    EXPECT_EQ(device.GetGlymHandle(&handle), 0u);
    EXPECT_EQ(std::exchange(handle, 0), sim::driver::kProtectedSessionHandle);
    EXPECT_EQ(device.SetNewKey(4, key.data()), 0u);
    EXPECT_EQ(device.UninitializeDevice(), 0u);

    EXPECT_EQ(AuxiliaryObjects(), 0u);
    EXPECT_EQ(device.GetGlymHandle(&handle), 0x701Eu);
    EXPECT_THAT(TakeFunctions(), ElementsAre("1", "2", StartsWith("7 "), "8 10000102", StartsWith("524 "),
                                             StartsWith("523 04000000 00112233"), StartsWith("9 ")));
  }
  EXPECT_THAT(TakeDebugOutput(), IsEmpty());
}

TEST_F(GlymAuxDeviceTest, InitializingAgainEndsTheEarlierService) {
  ASSERT_EQ(InitializeDX9(0), 0u);
  ASSERT_EQ(Create(), 0u);
  EXPECT_EQ(TakeFunctions().back(), "8 10000001");

  EXPECT_EQ(InitializeDX9(0), 0u);
  EXPECT_THAT(TakeFunctions(), ElementsAre(StartsWith("9 "), "1", "2"));
  EXPECT_EQ(AuxiliaryObjects(), 3u);
}

TEST_F(GlymAuxDeviceTest, NeedsADriverThatOffersTheDecoderAndTheAccelerator) {
  const std::pair<sim::DriverSettings, uint32_t> cases[] = {
      {{.lists_aux_decoder = false}, 0x1000},
      {{.aux_render_targets = 0}, 0x1000},
      {{.aux_configurations = 0}, 0x1000},
      {{.lists_accel_service = false}, 0x5001},
      {{.lists_accel_service = false, .other_accelerators = 0}, 0x5001},
      {{.other_accelerators = -2}, 0x5001},
      {{.other_accelerators = 0x10000000}, 0x5001},  // the size of the list would wrap to 16 bytes
  };
  for (const auto& [settings, status] : cases) {
    sim::ConfigureDriver(settings);
    ExpectInitializationToFail(status);
  }
}

TEST_F(GlymAuxDeviceTest, LeavesNothingBehindWhicheverCallFails) {
  sim::TakeCalls();
  ASSERT_EQ(InitializeDX9(0), 0u);
  const std::vector<std::string> calls = sim::TakeCalls();
  device.UninitializeDevice();

  constexpr size_t kCallsToCreate = 6;
  ASSERT_GT(calls.size(), kCallsToCreate);
  for (size_t skip = 0; skip < calls.size(); ++skip) {
    SCOPED_TRACE(calls[skip]);
    sim::FailCall(sim::kAnyCall, {.skip = skip});
    ExpectInitializationToFail(skip < kCallsToCreate ? 0x1000 : 0x5001);
  }
}

TEST_F(GlymAuxDeviceTest, ReportsAServiceThatIsNotOfferedOrNotCreated) {
  sim::ConfigureDriver({.key_exchange_types = 0x11});
  ASSERT_EQ(InitializeDX9(0), 0u);
  EXPECT_EQ(device.IsKeyExchangeTypeSupported(0x13), 0x11u);
  EXPECT_EQ(Create(2), 0x7000u);

  sim::MisbehaveOn(DriverRequest::QueryAccelCaps, {.result = E_FAIL});
  EXPECT_EQ(Create(), 0x7000u);
  sim::MisbehaveOn(DriverRequest::QueryAccelCaps, {});

  sim::MisbehaveOn(DriverRequest::CreateAccelService, {.result = E_FAIL});
  EXPECT_EQ(Create(), 0x7001u);
  EXPECT_EQ(Create(), 0x6000u);
}

}  // namespace
}  // namespace qiv::test
