/*
 * Checks AES in ECB, CBC and CTR mode against published vectors, then probes the edges of the mode
 * functions. One fixture is parameterised by the key setup function, so the same vector tests run
 * on both ciphers; the vectors come from files, the key goes into the shared context, and each
 * mode then runs through a helper that calls it twice. The second fixture keeps one fixed 128-bit
 * key and looks at partial blocks, counter wrap-around and a context whose block functions are
 * null. A key must be set before a mode is called.
 */
#include "crypto/aes.h"

#include <gtest/gtest.h>

#include "crypto/aes_modes.h"
#include "crypto/aes_safe.h"
#include "crypto/number.h"
#include "support/context_buffer.h"
#include "support/vector_file.h"

namespace qiv::test {
namespace {

// Kept as text because the sizes are spliced into the vector file names.
const std::string kKeySizes[] = {"128", "192", "256"};
// Sixteen bytes, so it can only be set as a 128-bit key. The last test's expected ciphertext
// depends on this value.
const Bytes kKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");

// Runs a mode into another buffer and in place at an odd address, and returns what both agree on.
template <typename Mode>
Bytes Process(const Bytes& input, Mode mode) {
  // The mode is called twice with the same input, so anything it captures must give the same start
  // state both times. A mode that advances its counter needs a fresh one for each call.
  Bytes output(input.size());
  EXPECT_EQ(mode(input.data(), output.data(), Length(input)), CRYPTO_OK);

  // The extra byte shifts the data by one, so source and destination are the same unaligned
  // address. A mode that reads input after overwriting it, or that relies on word alignment, gives
  // a different result here.
  Bytes odd(input.size() + 1);
  std::ranges::copy(input, odd.begin() + 1);
  mode(odd.data() + 1, odd.data() + 1, Length(input));
  EXPECT_EQ(Bytes(odd.begin() + 1, odd.end()), output);
  return output;
}

// Every test runs on the table-driven and on the composite-field cipher.
class AesTest : public testing::TestWithParam<decltype(&AesInit)> {
 protected:
  // Key length is passed in bits: 16 bytes become 128. A failed ASSERT leaves only this method, so
  // the calling test still goes on with the vector.
  void SetKey(const Bytes& key) { ASSERT_EQ(GetParam()(key.data(), 8 * Length(key), m_aes), CRYPTO_OK); }

  template <typename Check>
  void ForEachNistVector(const std::string& mode, Check check) {
    // Five families times three key sizes give fifteen files per mode, for example
    // ciphers/AES/ECB/ECBGFSbox128.rsp.
    for (const std::string family : {"GFSbox", "KeySbox", "VarKey", "VarTxt", "MMT"}) {
      for (const std::string& bits : kKeySizes) {
        for (const auto& vector : ReadVectors("ciphers/AES/" + mode + "/" + mode + family + bits + ".rsp")) {
          SCOPED_TRACE(vector.origin);
          SetKey(vector.Hex("KEY"));
          check(vector, vector.Hex("PLAINTEXT"), vector.Hex("CIPHERTEXT"));
        }
      }
    }
  }

  ContextBuffer<AesContext> m_aes{AesContextSize};
};

TEST_P(AesTest, EcbReproducesTheNistVectors) {
  ForEachNistVector("ECB", [&](const VectorRecord&, const Bytes& plain, const Bytes& cipher) {
    // The pack stands for the input, output and length that Process supplies; the lambda appends
    // the context.
    EXPECT_EQ(Process(plain, [&](auto... data) { return AesEncryptEcb(data..., m_aes); }), cipher);
    EXPECT_EQ(Process(cipher, [&](auto... data) { return AesDecryptEcb(data..., m_aes); }), plain);
  });
}

TEST_P(AesTest, CbcReproducesTheNistVectors) {
  ForEachNistVector("CBC", [&](const VectorRecord& vector, const Bytes& plain, const Bytes& cipher) {
    // One IV buffer serves both runs inside Process and then the decryption, so these checks also
    // fail if a CBC function changes the IV it is given.
    const Bytes iv = vector.Hex("IV");
    EXPECT_EQ(Process(plain, [&](auto... data) { return AesEncryptCbc(data..., m_aes, iv.data()); }), cipher);
    EXPECT_EQ(Process(cipher, [&](auto... data) { return AesDecryptCbc(data..., m_aes, iv.data()); }), plain);
  });
}

TEST_P(AesTest, CtrReproducesRfc3686) {
  for (const std::string& bits : kKeySizes) {
    for (const auto& vector : ReadVectors("ciphers/AES/CTR/aes-" + bits + "-ctr.txt")) {
      SCOPED_TRACE(vector.origin);
      SetKey(vector.Hex("KEY"));
      // The IV is parsed anew on every call because the CTR functions advance the counter in
      // place. Sharing one buffer would start the second run of Process at a later counter. The
      // temporary lives until the mode returns, and 32 is the width of the counter field in bits.
      const auto from_iv = [&](auto mode) {
        return [&, mode](auto... data) { return mode(data..., m_aes, vector.Hex("IV").data(), 32); };
      };
      EXPECT_EQ(Process(vector.Hex("PLAINTEXT"), from_iv(AesEncryptCtr)), vector.Hex("CIPHERTEXT"));
      EXPECT_EQ(Process(vector.Hex("CIPHERTEXT"), from_iv(AesDecryptCtr)), vector.Hex("PLAINTEXT"));
    }
  }
}

TEST_P(AesTest, RefusesOtherKeySizes) {
  EXPECT_EQ(GetParam()(kKey.data(), 64, m_aes), CRYPTO_E_BAD_ARGUMENT);
}

INSTANTIATE_TEST_SUITE_P(Cipher, AesTest, testing::Values(AesInit, AesInitSafe),
                         [](const auto& cipher) { return cipher.param == AesInit ? "Tables" : "Composite"; });

class AesModesTest : public testing::Test {
 protected:
  AesModesTest() { AesInit(kKey.data(), 128, &m_aes); }

  AesContext m_aes;
};

TEST_F(AesModesTest, EcbAndCbcLeaveAPartialBlockAlone) {
  const Bytes source(40, 1);
  const Bytes iv(kAesBlockSize, 2);
  // With 16-byte blocks, 0 and 15 hold no whole block, so all 40 bytes must keep the 0xEE fill.
  // Length 40 holds two, so bytes 32 to 39 must keep it.
  for (const int length : {0, 15, 40}) {
    Bytes out(source.size(), 0xEE);
    AesEncryptEcb(source.data(), out.data(), length, &m_aes);
    AesDecryptEcb(source.data(), out.data(), length, &m_aes);
    AesEncryptCbc(source.data(), out.data(), length, &m_aes, iv.data());
    AesDecryptCbc(source.data(), out.data(), length, &m_aes, iv.data());
    const int whole = length / kAesBlockSize * kAesBlockSize;
    EXPECT_EQ(Bytes(out.begin() + whole, out.end()), Bytes(source.size() - whole, 0xEE)) << length;
  }
}

// Each started block adds one to the low `bits` bits, and a carry out of that field is dropped.
// Twenty bytes start two blocks, so ff becomes 101. With 12 bits, afff becomes a000 and the a
// stays. With 70 bits, the field ends inside the byte 9f: its low six bits take the carry and its
// top two stay, giving a0.
TEST_F(AesModesTest, OnlyTheCounterFieldCounts) {
  const struct {
    uint32_t bits;
    int length;
    const char* before;
    const char* after;
  } cases[] = {
      {32, 0, "000102030405060708090a0bffffffff", "000102030405060708090a0bffffffff"},
      {32, 16, "000102030405060708090a0bffffffff", "000102030405060708090a0b00000000"},
      {32, 20, "000102030405060708090a0b000000ff", "000102030405060708090a0b00000101"},
      {12, 16, "000102030405060708090a0b0c0dafff", "000102030405060708090a0b0c0da000"},
      {1, 1, "ffffffffffffffffffffffffffffffff", "fffffffffffffffffffffffffffffffe"},
      {70, 16, "000000000000009fffffffffffffffff", "00000000000000a00000000000000000"},
      {128, 16, "ffffffffffffffffffffffffffffffff", "00000000000000000000000000000000"},
  };
  for (const auto& [bits, length, before, after] : cases) {
    Bytes counter = FromHex(before);
    Bytes data(length);
    AesEncryptCtr(data.data(), data.data(), length, &m_aes, counter.data(), bits);
    EXPECT_EQ(ToHex(counter), after) << bits << " bits";
  }
}

TEST_F(AesModesTest, AContextWithoutBlockFunctionsUsesTheTables) {
  // Only the function pointers are cleared; the key schedule set up by the constructor stays in
  // use, so the block functions chosen by default must fit its layout.
  m_aes.encrypt_block = m_aes.decrypt_block = nullptr;
  const Bytes plain = FromHex("3243f6a8885a308d313198a2e0370734");  // FIPS 197, appendix B
  Bytes block = plain;
  AesEncryptEcb(block.data(), block.data(), kAesBlockSize, &m_aes);
  EXPECT_EQ(ToHex(block), "3925841d02dc09fbdc118597196a0b32");
  AesDecryptEcb(block.data(), block.data(), kAesBlockSize, &m_aes);
  EXPECT_EQ(block, plain);
}

}  // namespace
}  // namespace qiv::test
