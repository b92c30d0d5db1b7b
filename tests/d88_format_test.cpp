#include "d88/d88_format.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <span>

#include "d88/d88_writer.h"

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

// The writer writes only what it can write truly: a count or a size past
// its 16 bits, or records on a track with no slot, are refused, not cut to
// fit; a set lie is written as it stands; a track with no records has entry 0.
TEST(Writer, RefusesWhatItCannotWriteTruly) {
  const auto entry = [](const d88::Bytes& disk, int track) {
    return static_cast<std::uint32_t>(disk[d88::TrackTableOffset + 4 * track] |
                                      (disk[d88::TrackTableOffset + 4 * track + 1] << 8));
  };
  d88::Disk disk;
  disk.tracks[0] = {d88::Record{.n = 7, .data = d88::Bytes(0xFFFF)}};
  disk.tracks[1] = {};
  const d88::Bytes built = d88::BuildDisk(disk);
  EXPECT_EQ(d88::ReadLe16(std::span<const std::uint8_t, 2>(built.data() + d88::DiskHeaderSize + 14, 2)), 0xFFFF);
  EXPECT_EQ(entry(built, 0), d88::DiskHeaderSize);
  EXPECT_EQ(entry(built, 1), 0u) << "no records, no track";

  disk.tracks[0][0].data.push_back(0);
  EXPECT_THROW(d88::BuildDisk(disk), d88::Unwritable);
  disk.tracks[0][0].dataSize = 16;  // a lie set on purpose
  EXPECT_NO_THROW(d88::BuildDisk(disk));

  d88::Disk many;
  many.tracks[0] = d88::Track(0xFFFF, d88::Record{.n = 0});
  EXPECT_NO_THROW(d88::BuildDisk(many));
  many.tracks[0].push_back(d88::Record{.n = 0});
  EXPECT_THROW(d88::BuildDisk(many), d88::Unwritable);
  for (d88::Record& record : many.tracks[0]) record.sectorCount = 1;
  EXPECT_NO_THROW(d88::BuildDisk(many));

  d88::Disk older{.tableEntries = 160};
  older.tracks[159] = {d88::Record{}};
  EXPECT_NO_THROW(d88::BuildDisk(older));
  older.tracks[160] = {d88::Record{}};
  EXPECT_THROW(d88::BuildDisk(older), d88::Unwritable);
  d88::Disk negative;
  negative.tracks[-1] = {d88::Record{}};
  EXPECT_THROW(d88::BuildDisk(negative), d88::Unwritable);
}

}  // namespace
