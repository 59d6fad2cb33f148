/*
 * Checks the helper that wraps a session key for the key in a driver's certificate, first alone
 * and then against a simulated driver channel. InitPublicKey reads the certificate,
 * PrepareAuthSignature writes the wrapped key into 256 bytes, and the channel takes it in
 * NegotiateKeyExchange. After that, commands and answers carry a tag made with the session key and
 * a sequence number that has to move on. The last test checks the simulator's own counter mode.
 */
#include "glympath/auth_helper.h"

#include <d3d11.h>

#include "certificate_builder.h"
#include "platform/content_protection.h"
#include "platform/maker_ids.h"
#include "sim/base/faults.h"
#include "sim/base/heap.h"
#include "sim/base/secret_watch.h"
#include "sim/base/simulator.h"
#include "sim/driver/channel.h"
#include "sim/driver/crypto_session.h"
#include "sim/driver/platform_crypto.h"
#include "support/simulated_test.h"

namespace qiv::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

Bytes DriverCertificateWith(const std::string& key_info) {
  Bytes certificate = CertificateParts{.key = key_info}.Encode();
  // The certificate begins only after 45 leading bytes. 0x30 is also the DER tag of a sequence, so
  // a search for the first such byte would stop too early.
  certificate.insert(certificate.begin(), 45, 0x30);
  return certificate;
}

class AuthHelperTest : public SimulatedTest {
 protected:
  HRESULT Init(const Bytes& certificate) {
    return helper.InitPublicKey(certificate.data(), static_cast<uint32_t>(certificate.size()));
  }

  Bytes DriverCertificate() const {
    UINT size = 0;
    channel.GetCertificateSize(&size);
    Bytes certificate(size);
    channel.GetCertificate(size, certificate.data());
    return certificate;
  }

  // The fixture's address serves as the device handle. Members are initialised in the order of
  // declaration, so it has to stand before channel, which takes it.
  const HANDLE device = this;
  sim::driver::Channel channel{kSessionStatusQueryDX11, device};
  AuthHelper helper;
  // The fill is not zero, so that zeros written by the helper can be told from bytes it left
  // alone.
  Bytes wrapped = Bytes(256, 0xEE);
};

TEST_F(AuthHelperTest, RefusesACertificateWithoutAUsableKey) {
  EXPECT_EQ(helper.InitPublicKey(nullptr, 100), E_INVALIDARG);
  EXPECT_EQ(helper.InitPublicKey(wrapped.data(), 0), E_INVALIDARG);
  EXPECT_EQ(helper.Crypto(), nullptr);
  EXPECT_EQ(helper.PrepareAuthSignature(wrapped.data()), E_FAIL);

  const Bytes real = DriverCertificate();
  // In order: too short for the 45 leading bytes, nothing after them, the last byte missing, the
  // leading bytes missing, an elliptic-curve key, a modulus of 257 bytes where the output holds
  // 256, and an RSA key with an empty second part.
  const Bytes unusable[] = {
      Bytes(real.begin(), real.begin() + 44),
      Bytes(real.begin(), real.begin() + 45),
      Bytes(real.begin(), real.end() - 1),
      Bytes(real.begin() + 45, real.end()),
      DriverCertificateWith(KeyInfo(kP256Algorithm, "04" + Repeat(1, 64))),
      DriverCertificateWith(RsaKeyInfo("01" + Repeat(0xC5, 256))),
      DriverCertificateWith(RsaKeyInfo(Repeat(0x45, 256), "")),
  };
  for (const Bytes& certificate : unusable) {
    EXPECT_EQ(Init(certificate), E_INVALIDARG) << certificate.size();
    // Unlike null or empty input, these get as far as creating the crypto object, but leave no key
    // to encrypt with.
    EXPECT_NE(helper.Crypto(), nullptr);
    EXPECT_EQ(helper.PrepareAuthSignature(wrapped.data()), E_FAIL);
  }
  EXPECT_EQ(helper.PrepareAuthSignature(nullptr), E_INVALIDARG);
}

TEST_F(AuthHelperTest, ZerosFollowTheCiphertextOfAShorterKey) {
  // The 00 in front keeps the DER integer positive, since 0xC5 has its top bit set. The modulus
  // itself has 192 bytes, and so has the ciphertext; the last 64 bytes of the output must be
  // cleared.
  ASSERT_EQ(Init(DriverCertificateWith(RsaKeyInfo("00" + Repeat(0xC5, 192)))), S_OK);
  ASSERT_EQ(helper.PrepareAuthSignature(wrapped.data()), S_OK);
  EXPECT_THAT(Bytes(wrapped.begin() + 176, wrapped.begin() + 192), Not(Each(0)));
  EXPECT_THAT(Bytes(wrapped.begin() + 192, wrapped.end()), Each(0));
}

// 1024 bits leave OAEP with SHA-512 no room for a message.
TEST_F(AuthHelperTest, AFailedEncryptionLeavesOnlyZeros) {
  // OAEP takes 2 * 64 + 2 = 130 bytes with this hash, and the modulus has only 128.
  ASSERT_EQ(Init(DriverCertificateWith(RsaKeyInfo("00" + Repeat(0xC5, 128)))), S_OK);
  EXPECT_EQ(helper.PrepareAuthSignature(wrapped.data()), E_FAIL);
  EXPECT_THAT(wrapped, Each(0));
}

TEST_F(AuthHelperTest, FreesNoMemoryThatHoldsTheSessionKey) {
  static constexpr sim::driver::Block kKey = {9, 1,    8,    2,    7,    3,    6,    4,
                                              5, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07};
  // The watch below needs the key's bytes, so they are fixed before the helper can generate its
  // own.
  sim::PresetGeneratedKey(kKey);
  ASSERT_EQ(Init(DriverCertificate()), S_OK);
  sim::WatchHeap(GetModuleHandleW(nullptr));
  sim::WatchSecret(sim::SecretKind::ChannelKey, kKey);

  EXPECT_EQ(helper.PrepareAuthSignature(wrapped.data()), S_OK);
  // The first encryption goes through and the second fails, so the error path also runs with work
  // already done.
  sim::FailCall("BCryptEncrypt", {.skip = 1});
  EXPECT_EQ(helper.PrepareAuthSignature(wrapped.data()), E_FAIL);
}

// Plays the renderer's part with the platform's own records, so the driver's decoding is put to the test too.
class ChannelTest : public AuthHelperTest {
 protected:
  static constexpr UINT kFirstConfigure = 0x7FFF0001;
  // The last 32-bit number: the next query wraps to 0, and the driver has to accept that as the
  // successor.
  static constexpr UINT kFirstQuery = 0xFFFFFFFF;

  void SetUp() override {
    ASSERT_EQ(Init(DriverCertificate()), S_OK);
    ASSERT_EQ(helper.PrepareAuthSignature(wrapped.data()), S_OK);
    ASSERT_EQ(channel.NegotiateKeyExchange(256, wrapped.data()), S_OK);

    // The tag needs the key agreed on above, so this comes after the exchange. The record
    // announces the first number of both sequences and uses up the first configure number itself,
    // so the next command carries kFirstConfigure + 1.
    auto start =
        Command<D3D11_AUTHENTICATED_CONFIGURE_INITIALIZE_INPUT>(kConfigureInitialize, kFirstConfigure);
    start.StartSequenceConfigure = kFirstConfigure;
    start.StartSequenceQuery = kFirstQuery;
    ASSERT_EQ(Send(Signed(start)), S_OK);
  }

  template <typename Record>
  Record Command(const GUID& type, UINT number) const {
    Record record;
    // The tag covers the record byte by byte, so padding between the fields must have a definite
    // value too.
    WipeObject(record);
    record.Parameters.ConfigureType = type;
    record.Parameters.hChannel = channel.Handle();
    record.Parameters.SequenceNumber = number;
    return record;
  }

  D3D11_AUTHENTICATED_CONFIGURE_CRYPTO_SESSION_INPUT Binding(UINT number) const {
    auto record =
        Command<D3D11_AUTHENTICATED_CONFIGURE_CRYPTO_SESSION_INPUT>(kConfigureCryptoSession, number);
    record.CryptoSessionHandle = session.Handle();
    record.DeviceHandle = device;
    return record;
  }

  Bytes Signed(ByteView bytes) const {
    Bytes record(bytes.begin(), bytes.end());
    // The first 16 bytes hold the tag, which covers everything after them.
    EXPECT_EQ(
        helper.Crypto()->ComputeOMAC(&record[16], static_cast<uint32_t>(record.size() - 16), &record[0]),
        S_OK);
    return record;
  }
  Bytes Signed(const auto& record) const { return Signed(BytesOf(record)); }

  HRESULT Send(const Bytes& record) {
    D3D11_AUTHENTICATED_CONFIGURE_OUTPUT output;
    return channel.Configure(static_cast<UINT>(record.size()), record.data(), &output);
  }

  HRESULT Query(const GUID& type, UINT number) {
    D3D11_AUTHENTICATED_QUERY_INPUT query;
    WipeObject(query);
    query.QueryType = type;
    query.hChannel = channel.Handle();
    query.SequenceNumber = number;
    return channel.Query(sizeof query, &query, sizeof answer, &answer);
  }

  // Computes the tag of the answer afresh and compares the whole record; only a wrong tag can make
  // the two differ.
  bool AnswerIsAuthentic() const { return std::ranges::equal(Signed(answer), BytesOf(answer)); }
  // The status answer comes in the record of the device handle query, where a nonzero low half of
  // the handle means alive.
  bool AnswerSaysAlive() const { return HandleToULong(answer.DeviceHandle) != 0; }

  sim::driver::CryptoSession session;
  D3D11_AUTHENTICATED_QUERY_DEVICE_HANDLE_OUTPUT answer{};
};

TEST_F(ChannelTest, TheDriverUnwrapsTheKeyAndAgreesOnTheTags) {
  SecretBytes key;
  ASSERT_EQ(helper.Crypto()->ExportSessionKey(&key), S_OK);
  EXPECT_EQ(ToHex(sim::TakeDriverRecords().front().key), ToHex(key));

  ASSERT_EQ(Query(kQueryDeviceHandle, kFirstQuery), S_OK);
  EXPECT_TRUE(AnswerIsAuthentic());
  EXPECT_EQ(answer.DeviceHandle, device);
  EXPECT_EQ(answer.Output.QueryType, kQueryDeviceHandle);
  EXPECT_EQ(answer.Output.hChannel, channel.Handle());
  EXPECT_EQ(answer.Output.SequenceNumber, kFirstQuery);
  // Commands and queries are counted separately, so this takes the next configure number between
  // two queries.
  ASSERT_EQ(Send(Signed(Binding(kFirstConfigure + 1))), S_OK);

  ASSERT_EQ(Query(kSessionStatusQueryDX11, kFirstQuery + 1), S_OK);
  EXPECT_TRUE(AnswerIsAuthentic() && AnswerSaysAlive());
  EXPECT_EQ(answer.Output.QueryType, kSessionStatusQueryDX11);
  EXPECT_EQ(answer.Output.hChannel, channel.Handle());
  EXPECT_EQ(answer.Output.SequenceNumber, kFirstQuery + 1);

  sim::LoseProtectedSession();
  ASSERT_EQ(Query(kSessionStatusQueryDX11, kFirstQuery + 2), S_OK);
  EXPECT_TRUE(AnswerIsAuthentic() && !AnswerSaysAlive());

  // Byte 55, counted from 0, is the last of the answer and the top byte of DeviceHandle.
  // AnswerSaysAlive looks only at the low half and would miss the change; the tag does not.
  sim::MisbehaveOn(sim::DriverRequest::QuerySessionStatus, {.altered_byte = 55});
  ASSERT_EQ(Query(kSessionStatusQueryDX11, kFirstQuery + 3), S_OK);
  EXPECT_FALSE(AnswerIsAuthentic());
}

TEST_F(ChannelTest, TheDriverRejectsForgeriesAndReplays) {
  Bytes forged = Signed(Binding(kFirstConfigure + 1));
  // Changed after signing, so the tag no longer fits. The next command has a correct tag, but
  // SetUp has already used its number.
  forged.back() ^= 1;
  EXPECT_EQ(Send(forged), E_INVALIDARG);
  EXPECT_EQ(Send(Signed(Binding(kFirstConfigure))), E_INVALIDARG);
  EXPECT_EQ(Query(kQueryDeviceHandle, kFirstQuery), S_OK);
  EXPECT_EQ(Query(kQueryDeviceHandle, kFirstQuery), E_INVALIDARG);
  EXPECT_EQ(Query(kSessionStatusQueryDX9, kFirstQuery + 1), E_INVALIDARG);

  EXPECT_THAT(sim::TakeViolations(),
              ElementsAre(HasSubstr("wrong tag"), HasSubstr("command out of sequence"),
                          HasSubstr("query out of sequence"), HasSubstr("unknown query")));
}

// The example of NIST SP 800-38A, F.5.2, and a counter that carries through all 128 bits.
TEST(DriverCiphers, CountsBigEndianOverTheWholeBlock) {
  const auto block = [](const char* hex) { return sim::driver::Load<sim::driver::Block>(FromHex(hex), 0); };
  const sim::driver::Block key = block("2b7e151628aed2a6abf7158809cf4f3c");

  // 19 bytes are one block and three bytes of the next, so the last piece of the key stream is
  // cut. Input and output are the same buffer.
  Bytes text = FromHex("874d6191b620e3261bef6864990db6ce 9806f6");
  sim::driver::ApplyCtr(key, block("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff"), text, text);
  EXPECT_EQ(ToHex(text), "6bc1bee22e409f96e93d7e117393172aae2d8a");

  // Over zeros the output is the key stream itself. The first block encrypts the counter of all
  // ones, and the carry then leaves zero for the second.
  Bytes stream(32);
  sim::driver::ApplyCtr(key, block("ffffffffffffffffffffffffffffffff"), stream, stream);
  EXPECT_EQ(ToHex(ByteView(stream).last(16)), "7df76b0c1ab899b33e42f047b91b546f")
      << "the cipher of the zero block";
}

}  // namespace
}  // namespace qiv::test
