#include "glym_device_fixture.h"
#include "sim/driver/protected_path.h"

namespace qiv::test {
namespace {

using sim::DriverRequest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

std::string Line(const std::string& text) {
  return "** ZOVA: " + text + "\n returned  (0x80004005)";
}

class GlymDeviceTest : public GlymDeviceFixture {
 protected:
  // Of each version's device and crypto session, and of the immediate context, which is the video context
  // too.
  std::vector<ULONG> ReferenceCounts() const {
    std::vector<ULONG> counts;
    for (IUnknown* object :
         std::initializer_list<IUnknown*>{dx9.device.Get(), dx9.crypto_session.Get(), dx11.device.Get(),
                                          dx11.crypto_session.Get(), dx11.context.Get()}) {
      object->AddRef();
      counts.push_back(object->Release());
    }
    return counts;
  }

  // Those of them that the device holds.
  std::vector<ULONG> HeldReferences() const {
    std::vector<ULONG> counts = ReferenceCounts();
    std::ranges::transform(counts, first_counts, counts.begin(), std::minus());
    return counts;
  }

  const std::vector<ULONG> first_counts = ReferenceCounts();
};

TEST_F(GlymDeviceTest, HoldsItsInterfacesUntilItIsUninitialized) {
  EXPECT_EQ(device.InitializeDeviceDX11(dx11.device.Get(), nullptr, dx11.video_context.Get(),
                                        dx11.crypto_session.Get(), 1),
            0x5000u);
  EXPECT_THAT(HeldReferences(), ElementsAre(0, 0, 0, 1, 0));
  EXPECT_EQ(InitializeDX11(0), 0x5001u);
  EXPECT_EQ(device.InitializeDevice(nullptr, dx9.crypto_session.Get(), 1), 0x5000u);
  EXPECT_THAT(HeldReferences(), ElementsAre(0, 1, 0, 1, 2));

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(device.UninitializeDevice(), 0u);
    EXPECT_THAT(HeldReferences(), ::testing::Each(0));
  }
}

TEST_F(GlymDeviceTest, RefusesOperationsOutOfOrder) {
  EXPECT_EQ(device.InitializeDevice(dx9.device.Get(), nullptr, 1), 0x5000u);
  EXPECT_EQ(Create(), 0x6000u);
  EXPECT_EQ(device.ForceHeavyMode(0x30000), 0x701Cu);
  EXPECT_EQ(device.GetGlymHandle(&handle), 0x701Eu);
  EXPECT_EQ(device.CleanupZOVA(), S_OK);
  device.UninitializeDevice();

  ASSERT_EQ(InitializeDX11(1), 0u);
  EXPECT_EQ(device.SetNewKey(4, key.data()), 0x6001u);
  EXPECT_EQ(device.CreateGlym(15, 1, key.data(), nullptr, key.data()), 0x5000u);
  EXPECT_EQ(Create(), 0u);
  EXPECT_EQ(Create(), 0x6000u);
  EXPECT_EQ(device.SetNewKey(4, key.data()), 0x6002u);
  EXPECT_EQ(device.InvalidateStreamKey(0), E_UNEXPECTED);

  device.UninitializeDevice();
  EXPECT_EQ(device.ForceHeavyMode(0x30000), 0x6001u);
  EXPECT_EQ(device.GetGlymHandle(&handle), 0x701Eu);
  EXPECT_EQ(device.SetNewKey(4, key.data()), 0x6001u);
  EXPECT_THAT(TakeFunctions(), IsEmpty());
}

TEST_F(GlymDeviceTest, RunsTheRenderersSessionOverEitherDirect3D) {
  for (const std::string api : {"DX9", "DX11"}) {
    ASSERT_EQ(api == "DX9" ? InitializeDX9(1) : InitializeDX11(1), 0u);
    ASSERT_EQ(Create(), 0u);
    EXPECT_EQ(device.ForceHeavyMode(0x30000), 0u);
    EXPECT_THAT(TakeDebugOutput(), IsEmpty());

    EXPECT_EQ(device.GetGlymHandle(&handle), 0u);
    EXPECT_EQ(std::exchange(handle, 0), sim::driver::kProtectedSessionHandle);
    EXPECT_EQ(TakeDebugOutput(), Line("KeyExchange Function ID: GUID_ARVEX_PROPRIETARY_FUNCTION") +
                                     Line("m_p" + api + "CryptoSession entered"));

    EXPECT_EQ(device.SetNewKey(4, key.data()), 0u);
    EXPECT_EQ(device.UninitializeDevice(), 0u);
    EXPECT_THAT(
        TakeFunctions(),
        ElementsAre("525 00000300 09000000 00000000 00000000", "524 00000300 10000000 00000000 00000000",
                    "523 04000000 00112233 44556677 8899aabb ccddeeff 00000000 00000000 00000000 00000000"));
    TakeDebugOutput();
  }
}

// A device with its service created, over Direct3D 11.
class GlymSessionTest : public GlymDeviceFixture {
 protected:
  void Start(uint32_t session_type = 1) {
    ASSERT_EQ(InitializeDX11(1), 0u);
    ASSERT_EQ(Create(16, session_type), 0u);
  }
};

TEST_F(GlymSessionTest, SpeaksTheOlderOfTheTwoVersions) {
  Start();
  for (const auto& [version, header] :
       {std::pair(0x20000u, "524 00000200"), std::pair(0x40000u, "524 00000300")}) {
    sim::ConfigureDriver({.api_version = version});
    EXPECT_EQ(device.ForceHeavyMode(0x30000), 0u);
    EXPECT_EQ(device.GetGlymHandle(&handle), 0u);
    EXPECT_THAT(TakeFunctions().back(), StartsWith(header));
  }
}

TEST_F(GlymSessionTest, ReportsARefusalByResultOrByStatus) {
  Start();
  for (const sim::Misbehaviour refusal :
       {sim::Misbehaviour{.result = E_FAIL}, sim::Misbehaviour{.status = 1}}) {
    for (const DriverRequest request : {DriverRequest::GetCapabilities, DriverRequest::GetHandle,
                                        DriverRequest::InvalidateStreamKey, DriverRequest::CloseSession}) {
      sim::MisbehaveOn(request, refusal);
    }
    EXPECT_EQ(device.ForceHeavyMode(0x30000), 0x7010u);
    handle = 7;
    EXPECT_EQ(device.GetGlymHandle(&handle), 0x701Eu);
    EXPECT_EQ(handle, 7u);
    EXPECT_EQ(TakeDebugOutput().ends_with(Line("ZovaSDK Logging: Negotiate key exchange failed")),
              FAILED(refusal.result));
    EXPECT_EQ(device.SetNewKey(4, key.data()), 0u) << "asking for the handle is enough";

    device.FinishKeyExchange();
    EXPECT_EQ(device.InvalidateStreamKey(0), E_FAIL);
    EXPECT_EQ(device.CleanupZOVA(), E_FAIL);
  }
}

TEST_F(GlymSessionTest, SendsStreamOneOnlyInADualSession) {
  Start();
  EXPECT_EQ(device.GetGlymHandle(nullptr), 0x5000u);
  ASSERT_EQ(device.GetGlymHandle(&handle), 0u);
  EXPECT_EQ(device.SetNewKey(1, key.data()), 0x701Du);
  EXPECT_EQ(device.SetNewKey(7, key.data()), 0x1005u);
  EXPECT_EQ(device.SetNewKey(4, nullptr), 0x5000u);

  Start(2);
  EXPECT_EQ(device.SetNewKey(1, key.data()), 0u);
  EXPECT_EQ(TakeFunctions().back(),
            "523 01000000 00000000 00000000 00000000 00000000 00112233 44556677 8899aabb ccddeeff");
}

TEST_F(GlymSessionTest, WrapsEachKeyUnderTheLastThatItsStreamAccepted) {
  Start(2);
  device.FinishKeyExchange();
  uint8_t fill = 0;
  for (const auto& [stream_type, result] :
       {std::pair(0, S_OK), {1, S_OK}, {4, E_FAIL}, {4, S_OK}, {1, E_FAIL}, {1, S_OK}, {0, S_OK}}) {
    const Bytes next(16, ++fill);
    sim::MisbehaveOn(DriverRequest::SetStreamKey, {.result = result});
    EXPECT_EQ(device.SetNewKey(stream_type, next.data()), result == S_OK ? 0u : 0x7013u);
    EXPECT_EQ(sim::TakeDriverRecords().back().key, next);
  }
}

// The key, the block and its cipher are the example of FIPS 197.
TEST_F(GlymSessionTest, WrapsTheFirstKeyUnderTheOneGivenAtCreation) {
  const Bytes first = FromHex("000102030405060708090a0b0c0d0e0f");
  ASSERT_EQ(InitializeDX9(1), 0u);
  ASSERT_EQ(device.CreateGlym(1, 1, key.data(), key.data(), first.data()), 0u);
  device.FinishKeyExchange();
  EXPECT_EQ(device.SetNewKey(0, key.data()), 0u);

  device.UninitializeDevice();
  EXPECT_THAT(TakeFunctions(), ElementsAre(StartsWith("523 00000000 69c4e0d8 6a7b0430 d8cdb780 70b4c55a")))
      << "a session of this type is not closed";
}

TEST_F(GlymSessionTest, ClosesAnExchangedSessionThroughTheFunctionOfItsMode) {
  const struct {
    uint32_t mode;
    std::string id;
    std::string name;
  } cases[] = {{0, "512", "GLYM_KEY_EXCHANGE"},
               {1, "525", "GLYM_KEY_EXCHANGE_HEAVY"},
               {2, "526", "GLYM_KEY_EXCHANGE_ID"}};

  for (const auto& [mode, id, name] : cases) {
    Start();
    device.FinishKeyExchange(mode);
    device.UninitializeDevice();
    EXPECT_THAT(TakeFunctions(),
                ElementsAre(id + " 00000300 07000000 00000000 0c000000 a0000000 00000000 00000000",
                            id + " 00000300 07000000 00000000 0c000000 a0000000 b1000000 01000000",
                            id + " 00000300 05000000 00000000 04000000 a0000000"));
    EXPECT_THAT(TakeDebugOutput(),
                StartsWith(Line("CleanupZOVA Called from CGlymDevice Uninitialize Device") +
                           Line("CleanUp ZOVA called!") + Line("KeyExchange Function ID: " + name)));
  }
}

// The driver forgets its keys on closing, so the next key must be wrapped under zeros again.
TEST_F(GlymSessionTest, ForgetsTheStreamKeyWhenItClosesTheSession) {
  Start();
  device.FinishKeyExchange();
  const Bytes second(16, 0x5C);
  ASSERT_EQ(device.SetNewKey(0, key.data()), 0u);
  ASSERT_EQ(device.CleanupZOVA(), S_OK);
  ASSERT_EQ(device.SetNewKey(0, second.data()), 0u);

  const std::vector<sim::DriverRecord> records = sim::TakeDriverRecords();
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records.front().key, key);
  EXPECT_EQ(records.back().key, second);
}

TEST_F(GlymDeviceTest, ClosesAnExchangedSessionWhenItIsDestroyed) {
  {
    ExchangingDevice abandoned;
    ASSERT_EQ(abandoned.InitializeDevice(dx9.device.Get(), dx9.crypto_session.Get(), 1), 0u);
    abandoned.FinishKeyExchange();
  }
  EXPECT_THAT(TakeDebugOutput(), StartsWith(Line("CleanupZOVA Called from CGlymDevice Destructor")));
  EXPECT_EQ(sim::TakeDriverRecords().back().request, DriverRequest::CloseSession);
}

}  // namespace
}  // namespace qiv::test
