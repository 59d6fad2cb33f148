#include "util/bytes.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace qiv::test {
namespace {

TEST(ByteReader, ReadsBigEndianAndStopsForGoodAtTheEnd) {
  const Bytes bytes = FromHex("01 0203 04050607 0809 0a");
  ByteReader reader(bytes);
  EXPECT_EQ(reader.U8(), 0x01);
  EXPECT_EQ(reader.U16(), 0x0203);
  EXPECT_EQ(reader.U32(), 0x04050607u);
  EXPECT_EQ(ToHex(reader.Bytes(2)), "0809");
  EXPECT_TRUE(reader.Ok());

  EXPECT_EQ(reader.U16(), 0);
  EXPECT_EQ(reader.U8(), 0) << "the last byte would fit, but the reader has failed";
  EXPECT_FALSE(reader.Ok());
}

TEST(ByteWriter, WritesBigEndianAndStopsForGoodAtTheEnd) {
  Bytes buffer(10, 0xEE);
  ByteWriter writer(buffer);
  writer.U8(0x01);
  writer.U16(0x0203);
  writer.U32(0x04050607);
  writer.Bytes(FromHex("0809"));
  EXPECT_TRUE(writer.Ok());

  writer.U16(0x0A0B);
  writer.U8(0x0C);
  EXPECT_FALSE(writer.Ok());
  EXPECT_EQ(ToHex(buffer), "010203040506070809ee");
}

}  // namespace
}  // namespace qiv::test
