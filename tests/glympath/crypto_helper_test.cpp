#include "glympath/crypto_helper.h"

#include "sim/base/faults.h"
#include "sim/driver/identity.h"
#include "sim/driver/platform_crypto.h"
#include "support/simulated_test.h"
#include "support/vector_file.h"

namespace qiv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// What the simulator leaves as the last error of a call that it fails.
const HRESULT kInjectedError = HRESULT_FROM_WIN32(ERROR_GEN_FAILURE);

HRESULT InitializeForDriver(CryptoHelper& helper) {
  const sim::driver::RsaKey key = sim::driver::PrivateKey();
  return helper.Initialize(key.modulus.data(), static_cast<uint32_t>(key.modulus.size()),
                           key.public_exponent.data(), static_cast<uint32_t>(key.public_exponent.size()));
}

sim::driver::Block AsBlock(ByteView bytes) {
  sim::driver::Block block{};
  ByteReader(bytes).CopyTo(block);
  return block;
}

class CryptoHelperTest : public SimulatedTest {
 protected:
  HRESULT ComputeTag(Bytes message) {
    const auto length = static_cast<uint32_t>(message.size());
    message.push_back(0xEE);  // an empty message needs an address too
    return helper.ComputeOMAC(message.data(), length, tag.data());
  }

  // The tag that libgcrypt computes under the helper's key.
  sim::driver::Block ReferenceTag(const Bytes& message) {
    SecretBytes key;
    EXPECT_EQ(helper.ExportSessionKey(&key), S_OK);
    return sim::driver::Cmac(AsBlock(key), message);
  }

  CryptoHelper helper{CryptoMode::Cng};
  sim::driver::Block tag{};
};

// They are the examples of RFC 4493 as well.
TEST_F(CryptoHelperTest, ReproducesThePublishedTags) {
  const std::vector<VectorRecord> vectors = ReadVectors("CMAC/nist-800-38b-aes128.txt");
  sim::PresetGeneratedKey(AsBlock(vectors.front().Hex("KEY")));
  ASSERT_EQ(InitializeForDriver(helper), S_OK);

  for (const VectorRecord& vector : vectors) {
    EXPECT_EQ(ComputeTag(vector.Hex("MESSAGE")), S_OK);
    EXPECT_EQ(ToHex(tag), vector.Text("OUTPUT")) << vector.origin;
  }
  EXPECT_THAT(TakeDebugOutput(), IsEmpty());
}

TEST_F(CryptoHelperTest, AgreesWithTheDriverOnEveryLengthUnderFreshKeys) {
  Bytes message;
  while (message.size() < 66) {
    ASSERT_EQ(InitializeForDriver(helper), S_OK);
    ASSERT_EQ(ComputeTag(message), S_OK);
    EXPECT_EQ(tag, ReferenceTag(message)) << message.size();
    ASSERT_EQ(helper.Cleanup(), S_OK);
    message.push_back(tag.front());
  }
}

TEST_F(CryptoHelperTest, AFailedTagDoesNotSpoilTheNext) {
  ASSERT_EQ(InitializeForDriver(helper), S_OK);
  const Bytes message(40, 0x5A);
  constexpr size_t kEncryptionsPerTag = 5;

  for (size_t skip = 0; skip < kEncryptionsPerTag; ++skip) {
    sim::FailCall("CryptEncrypt", {.skip = skip});
    EXPECT_EQ(ComputeTag(message), kInjectedError);
    const bool in_subkeys = skip < 2;
    EXPECT_EQ(TakeDebugOutput(),
              std::string("** CryptoHelper: CryptEncrypt returned unrecognized (0x1f)\n") +
                  (in_subkeys ? "** CryptoHelper: CryptoAPI: CBCProcessData returned  (0x8007001f)\n" : ""));

    EXPECT_EQ(ComputeTag(message), S_OK);
    EXPECT_EQ(tag, ReferenceTag(message)) << skip;
  }
}

TEST_F(CryptoHelperTest, ReportsEachFailingCall) {
  const struct {
    const char* call;
    size_t skip;
    const char* logged_as;
    HRESULT result;
  } cases[] = {
      {"CryptAcquireContextA", 0, "CryptAcquireContext", kInjectedError},
      {"BCryptOpenAlgorithmProvider", 0, "BCryptOpenAlgorithmProvider", E_FAIL},
      {"BCryptImportKeyPair", 0, "BCryptImportKeyPair", E_FAIL},
      {"CryptGenKey", 0, "CryptGenKey", kInjectedError},
      {"CryptExportKey", 0, "CryptExportKey", kInjectedError},
      {"CryptExportKey", 1, "CryptExportKey", kInjectedError},
      {"BCryptEncrypt", 0, "BCryptEncrypt", E_FAIL},
      {"BCryptEncrypt", 1, "BCryptEncrypt", E_FAIL},
      {"CryptReleaseContext", 0, "CrytpReleaseContext", kInjectedError},
  };
  for (const auto& test : cases) {
    sim::FailCall(test.call, {.skip = test.skip});
    CryptoHelper failing(CryptoMode::Cng);
    SecretBytes key;
    Bytes wrapped;
    HRESULT hr = InitializeForDriver(failing);
    if (SUCCEEDED(hr)) hr = failing.ExportSessionKey(&key);
    if (SUCCEEDED(hr)) hr = failing.RsaOaepEncrypt(key, &wrapped);
    if (SUCCEEDED(hr)) hr = failing.Cleanup();

    EXPECT_EQ(hr, test.result) << test.call;
    EXPECT_THAT(TakeDebugOutput(),
                StartsWith(std::string("** CryptoHelper: ") + test.logged_as + " returned "));
  }
}

// Whether Cleanup or the end of the helper releases them, each key goes before its provider, and a release
// that fails, however often it would, is reported once.
TEST_F(CryptoHelperTest, ReportsEachFailedReleaseOnce) {
  const struct {
    const char* call;
    const char* logged_as;
    HRESULT cleanup_result;
  } cases[] = {
      {"CryptDestroyKey", "CryptDestroyKey", S_OK},
      {"BCryptDestroyKey", "BCryptDestroyKey", S_OK},
      {"CryptReleaseContext", "CrytpReleaseContext", kInjectedError},
      {"BCryptCloseAlgorithmProvider", nullptr, S_OK},
  };
  for (const auto& test : cases) {
    for (const bool cleaned_up : {true, false}) {
      SCOPED_TRACE(std::string(test.call) + (cleaned_up ? " in Cleanup" : " at the end"));
      HRESULT result = S_OK;
      {
        CryptoHelper releasing(CryptoMode::Cng);
        ASSERT_EQ(InitializeForDriver(releasing), S_OK);
        sim::TakeCalls();
        sim::FailCall(test.call, {.times = sim::kAlways});
        if (cleaned_up) result = releasing.Cleanup();
      }
      sim::ClearFaults();
      const std::string lines = TakeDebugOutput();
      ASSERT_THAT(sim::TakeCalls(), ElementsAre("CryptDestroyKey", "BCryptDestroyKey", "CryptReleaseContext",
                                                "BCryptCloseAlgorithmProvider"));
      ASSERT_EQ(lines, test.logged_as ? std::string("** CryptoHelper: ") + test.logged_as +
                                            " returned unrecognized (0x1f)\n"
                                      : "");
      ASSERT_EQ(result, cleaned_up ? test.cleanup_result : S_OK);
    }
  }
}

// It stays with the helper for a later Cleanup, and the end finds nothing left to do.
TEST_F(CryptoHelperTest, KeepsAProviderThatRefusesToBeReleased) {
  {
    CryptoHelper refused(CryptoMode::Cng);
    ASSERT_EQ(InitializeForDriver(refused), S_OK);
    sim::FailCall("CryptReleaseContext");
    ASSERT_EQ(refused.Cleanup(), kInjectedError);
    ASSERT_EQ(TakeDebugOutput(), "** CryptoHelper: CrytpReleaseContext returned unrecognized (0x1f)\n");

    sim::TakeCalls();
    ASSERT_EQ(refused.Cleanup(), S_OK);
    ASSERT_THAT(sim::TakeCalls(), ElementsAre("CryptReleaseContext"));
  }
  EXPECT_THAT(sim::TakeCalls(), IsEmpty());
  EXPECT_THAT(TakeDebugOutput(), IsEmpty());
}

TEST_F(CryptoHelperTest, RefusesBadArgumentsAndUseWithoutKeys) {
  const uint8_t byte = 3;
  EXPECT_EQ(helper.Initialize(nullptr, 1, &byte, 1), E_INVALIDARG);
  EXPECT_EQ(helper.Initialize(&byte, 0, &byte, 1), E_INVALIDARG);
  EXPECT_EQ(helper.Initialize(&byte, 1, nullptr, 1), E_INVALIDARG);
  EXPECT_EQ(helper.Initialize(&byte, 1, &byte, 0), E_INVALIDARG);
  EXPECT_EQ(helper.ComputeOMAC(nullptr, 0, tag.data()), E_INVALIDARG);
  EXPECT_EQ(helper.ComputeOMAC(&byte, 1, nullptr), E_INVALIDARG);
  EXPECT_EQ(helper.CBCProcessData(nullptr), E_INVALIDARG);
  EXPECT_EQ(helper.ExportSessionKey(nullptr), E_INVALIDARG);

  SecretBytes key;
  EXPECT_EQ(helper.ExportSessionKey(&key), E_FAIL);
  EXPECT_EQ(helper.CBCProcessData(tag.data()), E_FAIL);
  EXPECT_EQ(ComputeTag({}), E_FAIL);
  EXPECT_THAT(sim::TakeCalls(), IsEmpty());
}

TEST_F(CryptoHelperTest, ImportsThroughCryptoApiInTheOtherMode) {
  const ByteView big_endian = sim::driver::PrivateKey().modulus;
  const Bytes modulus(big_endian.rbegin(), big_endian.rend());
  CryptoHelper other(CryptoMode::CryptoApi);

  sim::FailCall("CryptImportKey");
  EXPECT_EQ(other.Initialize(modulus.data(), 256, nullptr, 65537), kInjectedError);
  EXPECT_THAT(TakeDebugOutput(), HasSubstr("CryptImportKey returned"));
  EXPECT_EQ(other.Cleanup(), S_OK);

  sim::TakeCalls();
  EXPECT_EQ(other.Initialize(modulus.data(), 256, nullptr, 65537), S_OK);
  EXPECT_THAT(sim::TakeCalls(), ElementsAre("CryptAcquireContextA", "CryptImportKey", "CryptGenKey"));
}

TEST_F(CryptoHelperTest, NamesTheLastError) {
  SetLastError(0x80090016);
  EXPECT_EQ(CryptoHelper::LogError("Call"), 0x80090016u);
  EXPECT_EQ(TakeDebugOutput(), "** CryptoHelper: Call returned NTE_BAD_KEYSET (0x80090016)\n");
  EXPECT_STREQ(CryptoHelper::GetErrorName(234), "ERROR_MORE_DATA");
}

}  // namespace
}  // namespace qiv::test
