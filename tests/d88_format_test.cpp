#include "d88/d88_format.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST(ReadLe, AssemblesUnsignedLittleEndianValues) {
  EXPECT_EQ(d88::ReadLe16(std::array<std::uint8_t, 2>{0x10, 0x00}), 16);
  EXPECT_EQ(d88::ReadLe16(std::array<std::uint8_t, 2>{0xFF, 0xFF}), 65535);
  EXPECT_EQ(d88::ReadLe32(std::array<std::uint8_t, 4>{0xB0, 0x02, 0x00, 0x00}), 688u);
  EXPECT_EQ(d88::ReadLe32(std::array<std::uint8_t, 4>{0x01, 0x02, 0x03, 0x04}), 0x04030201u);
}

TEST(ReadLe, TopBitReadsNegativeOnlyInASignedField) {
  const std::uint32_t value = d88::ReadLe32(std::array<std::uint8_t, 4>{0x00, 0x00, 0x00, 0x80});
  EXPECT_EQ(value, 0x80000000u);
  EXPECT_LT(static_cast<std::int32_t>(value), 0);
}

}  // namespace
