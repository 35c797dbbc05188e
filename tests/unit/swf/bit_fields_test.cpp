// Bit-field reading and writing: sign extension, widths, alignment and reads past the end.
#include <gtest/gtest.h>

#include "nlx/swf/byte_reader.h"
#include "nlx/swf/byte_writer.h"

namespace nlx::swf {
namespace {

TEST(BitFields, SignedValuesRoundTripAtTheirMinimalWidth) {
  for (int32_t v : {0, 1, -1, 2, -2, 63, -64, 64, 1000, -1000, 0x3fffffff, -0x40000000}) {
    ByteWriter out;
    unsigned bits = ByteWriter::signedBits(v);
    out.ubits(5, 3);  // misalign on purpose
    out.sbits(v, bits);
    auto data = out.take();
    ByteReader in(data);
    EXPECT_EQ(in.ubits(3), 5u);
    EXPECT_EQ(in.sbits(bits), v) << "value " << v << " in " << bits << " bits";
    EXPECT_TRUE(in.ok());
  }
}

TEST(BitFields, MinimalWidths) {
  EXPECT_EQ(ByteWriter::signedBits(0), 1u);
  EXPECT_EQ(ByteWriter::signedBits(-1), 1u);
  EXPECT_EQ(ByteWriter::signedBits(1), 2u);
  EXPECT_EQ(ByteWriter::signedBits(-2), 2u);
  EXPECT_EQ(ByteWriter::unsignedBits(0), 0u);
  EXPECT_EQ(ByteWriter::unsignedBits(255), 8u);
}

TEST(BitFields, ByteReadRealignsAfterBits) {
  const uint8_t data[] = {0xA0, 0x34, 0x12};
  ByteReader in(data);
  EXPECT_EQ(in.ubits(3), 5u);
  EXPECT_EQ(in.u16(), 0x1234);
  EXPECT_TRUE(in.ok());
}

TEST(BitFields, ReadsPastTheEndFailAndStayFailed) {
  const uint8_t data[] = {0xFF};
  ByteReader in(data);
  EXPECT_EQ(in.ubits(9), 0u);
  EXPECT_FALSE(in.ok());
  EXPECT_EQ(in.u8(), 0);
  EXPECT_EQ(in.remaining(), 0u);
  ByteReader wide(data);
  wide.ubits(33);
  EXPECT_FALSE(wide.ok());
}

TEST(BitFields, StringsNeedTheirTerminator) {
  const uint8_t good[] = {'a', 'b', 0, 'c'};
  ByteReader in(good);
  EXPECT_EQ(in.cString(), "ab");
  EXPECT_EQ(in.cString(), "");
  EXPECT_FALSE(in.ok());
}

}  // namespace
}  // namespace nlx::swf
