#include "glympath/stream_key_encryption.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace qiv::test {
namespace {

// The example of FIPS 197, appendix C.1, with more bytes after the key and after the block.
const Bytes kKey = FromHex("000102030405060708090a0b0c0d0e0f ffff");
const Bytes kSource = FromHex("00112233445566778899aabbccddeeff 0102");

TEST(StreamKeyEncryption, EncryptsWholeBlocksUnderTheFirstSixteenKeyBytes) {
  Bytes destination(20, 0xEE);
  EXPECT_EQ(CryptoLibEncryptData(kSource.data(), 18, destination.data(), 20, kKey.data(), 18),
            CryptoLibStatus::Ok);
  EXPECT_EQ(ToHex(destination), "69c4e0d86a7b0430d8cdb78070b4c55aeeeeeeee");
}

TEST(StreamKeyEncryption, RefusesBadArgumentsAndWritesNothing) {
  Bytes destination(16, 0xEE);
  const auto encrypt = [](auto... arguments) { return static_cast<int>(CryptoLibEncryptData(arguments...)); };
  EXPECT_EQ(encrypt(nullptr, 16, destination.data(), 16, kKey.data(), 16), 2);
  EXPECT_EQ(encrypt(kSource.data(), 16, nullptr, 16, kKey.data(), 16), 2);
  EXPECT_EQ(encrypt(kSource.data(), 16, destination.data(), 16, nullptr, 16), 2);
  EXPECT_EQ(encrypt(kSource.data(), 16, destination.data(), 15, kKey.data(), 16), 4);
  EXPECT_EQ(encrypt(kSource.data(), 16, destination.data(), -1, kKey.data(), 16), 4);
  EXPECT_EQ(encrypt(kSource.data(), 0x80000000, destination.data(), 16, kKey.data(), 16), 4);
  EXPECT_EQ(encrypt(kSource.data(), 16, destination.data(), 16, kKey.data(), 15), 4);
  EXPECT_EQ(destination, Bytes(16, 0xEE));
}

}  // namespace
}  // namespace qiv::test
