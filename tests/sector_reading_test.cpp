// Finding sectors by ID, run reads across sectors and tracks, and ID listings.
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "d88/d88_image.h"
#include "tests/support/d88_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using d88test::Bytes;
using d88test::Disk;
using d88test::Record;
using d88test::Track;

// Builds small disks in memory, some with deliberately false headers, and checks what the image
// reader delivers from them. A test describes its tracks, Load turns them into a file, opens it
// and selects disk 0, and the read goes into a span from Destination. The result gives the byte
// count, Delivered the bytes, and GuardsIntact whether the read kept within its span. These share
// one buffer, which Destination refills, so the checks must come before the next read.
constexpr std::uint8_t Seed = 7;
// Fills the destination before a read as well as the bytes behind it, so it also shows where a
// short delivery stopped.
constexpr std::uint8_t Guard = 0xCC;

// C and H are 0 whatever track the record is put on, so tests using it ask for C 0, H 0 even on
// track 5. N is independent of the data's length.
Record Sector(std::uint8_t r, Bytes data, std::uint8_t n = 1) {
  return Record{.c = 0, .h = 0, .r = r, .n = n, .data = std::move(data)};
}

Bytes Filled(std::size_t size, std::uint8_t value) { return Bytes(size, value); }

// Works on a copy. The size should not exceed the length of the bytes, since resize would pad them
// with zeros.
Bytes Prefix(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Tracks not named here stay absent, which the tests of missing tracks and of runs that break off
// rely on.
Disk StandardDisk(std::initializer_list<int> tracks) {
  Disk disk;
  for (int t : tracks) disk.tracks[t] = d88test::StandardTrack(Seed, t);
  return disk;
}

class SectorReadingTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
  // whatever the image holds. A second Load in one test overwrites the same file and reopens the
  // same image object.
  void Load(const Bytes& bytes) {
    const auto path = dir / "image.d88";
    d88test::WriteFile(path, bytes);
    ASSERT_TRUE(image.Open(d88test::Utf8(path).c_str()));
    ASSERT_TRUE(image.SelectDisk(0));
  }
  void Load(const Disk& disk) { Load(d88test::BuildDisk(disk)); }

  // A destination of `size` bytes followed by guard bytes that must survive.
  std::span<std::uint8_t> Destination(std::size_t size) {
    // Replaces the whole buffer and may move it: spans from earlier calls are then invalid and
    // earlier delivered bytes are gone.
    buffer.assign(size + 64, Guard);
    return std::span(buffer).first(size);
  }
  bool GuardsIntact(std::size_t size) const {
    // Takes the size last given to Destination. It sees 64 bytes past the span; a smaller size
    // also demands that the rest of the span was left unwritten.
    return std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(size), buffer.end(),
                       [](std::uint8_t b) { return b == Guard; });
  }
  Bytes Delivered(std::size_t size) const {
    return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
  }

  // Declared before the image and so destroyed after it: the directory outlives the object that
  // opened a file in it.
  d88test::TempDir dir;
  d88::D88Image image;
  Bytes buffer;
};

// --- ReadSector ---------------------------------------------------------------

TEST_F(SectorReadingTest, FindsARecordByItsWholeIdInAnyStoredOrder) {
  Disk disk;
  // R 1 is stored twice with 256 bytes each, under N 2 and N 1, so N alone decides between them.
  // The N 2 record still gives 256 bytes, because the stored length counts and not the size code.
  disk.tracks[5] = {Sector(3, Filled(256, 0x33)), Sector(1, Filled(256, 0x11), 2), Sector(1, Filled(256, 0x10)),
                    Sector(2, Filled(256, 0x22))};
  Load(disk);
  EXPECT_EQ(image.ReadSector(5, 0, 0, 1, 1, Destination(256)), 256);
  EXPECT_EQ(Delivered(256), Filled(256, 0x10));
  EXPECT_EQ(image.ReadSector(5, 0, 0, 1, 2, Destination(256)), 256);
  EXPECT_EQ(Delivered(256), Filled(256, 0x11));
  EXPECT_EQ(image.ReadSector(5, 0, 0, 2, 1, Destination(256)), 256);
  EXPECT_EQ(Delivered(256), Filled(256, 0x22));
}

TEST_F(SectorReadingTest, IdMismatchesFindNothing) {
  Disk disk;
  disk.tracks[0] = {Record{.c = 0, .h = 0, .r = 1, .n = 1, .data = Filled(256, 1)}};
  Load(disk);
  struct Id {
    std::int32_t c, h, r, n;
  };
  // Each ID differs from the stored 0/0/1/1 in one field. 257, 256 and -255 have the low bytes 1,
  // 0 and 1, equal to the stored ones, so a comparison cut down to a byte would wrongly match.
  for (const Id id : {Id{1, 0, 1, 1}, Id{0, 1, 1, 1}, Id{0, 0, 2, 1}, Id{0, 0, 1, 0}, Id{0, 0, 1, 2}, Id{0, 0, 257, 1},
                      Id{256, 0, 1, 1}, Id{0, 0, 1, -255}}) {
    EXPECT_EQ(image.ReadSector(0, id.c, id.h, id.r, id.n, Destination(256)), 0)
        << id.c << "/" << id.h << "/" << id.r << "/" << id.n;
  }
}

TEST_F(SectorReadingTest, FirstMatchInStoredOrderWins) {
  Disk disk;
  disk.tracks[0] = {Sector(1, Filled(256, 0xAA)), Sector(1, Filled(256, 0xBB))};
  Load(disk);
  ASSERT_EQ(image.ReadSector(0, 0, 0, 1, 1, Destination(256)), 256);
  EXPECT_EQ(Delivered(256), Filled(256, 0xAA));
}

TEST_F(SectorReadingTest, DeliversAtMostTheMaximum) {
  Disk disk;
  disk.tracks[0] = {Sector(1, d88test::SectorData(Seed, 0, 1)), Sector(2, {})};
  Load(disk);
  EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, Destination(100)), 100);
  EXPECT_EQ(Delivered(100), Prefix(d88test::SectorData(Seed, 0, 1), 100));
  EXPECT_TRUE(GuardsIntact(100));
  EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, Destination(0)), 0) << "a maximum of 0";
  EXPECT_TRUE(GuardsIntact(0));
  EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, Destination(1000)), 256) << "a maximum above dataSize";
  // The same 0 as for a missing sector: the result alone does not tell the two apart.
  EXPECT_EQ(image.ReadSector(0, 0, 0, 2, 1, Destination(256)), 0) << "a match with no data";
}

TEST_F(SectorReadingTest, SectorCountZeroEndsTheWalkBeforeTheIdIsCompared) {
  Disk disk;
  disk.tracks[0] = {Sector(1, Filled(256, 1)), Sector(2, Filled(256, 2))};
  // The other record is whole and has an ordinary ID, but the walk does not get past position 0 to
  // reach it.
  disk.tracks[0][0].sectorCount = 0;
  Load(disk);
  EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, Destination(256)), 0);
  EXPECT_EQ(image.ReadSector(0, 0, 0, 2, 1, Destination(256)), 0);
}

TEST_F(SectorReadingTest, WalkEndsOnlyWhereACountEqualsItsPositionPlusOne) {
  // Track 0 claims two records, then one: the second record's count is below
  // its position + 1, so the walk runs on into track 1 and finds R 7 there.
  Disk lying;
  lying.tracks[0] = {Sector(1, Filled(16, 1)), Sector(2, Filled(16, 2))};
  // At position 0 a count of 1 would end the walk; 2 lets it go on to the second record.
  lying.tracks[0][0].sectorCount = 2;
  lying.tracks[0][1].sectorCount = 0x0100;  // 256: far beyond position 1
  lying.tracks[1] = {Sector(7, Filled(16, 7)), Sector(8, Filled(16, 8))};
  Load(lying);
  EXPECT_EQ(image.ReadSector(0, 0, 0, 7, 1, Destination(16)), 16);
  EXPECT_EQ(Delivered(16), Filled(16, 7));

  Disk honest = lying;
  // At position 1 the count now equals 1 + 1, so the walk ends before track 1 and R 7 stays
  // unfound.
  honest.tracks[0][1].sectorCount = 2;
  Load(honest);
  EXPECT_EQ(image.ReadSector(0, 0, 0, 7, 1, Destination(16)), 0);
}

TEST_F(SectorReadingTest, LyingCountBelowPositionRunsToTheEndOfTheFile) {
  Disk disk;
  disk.tracks[0] = {Sector(1, Filled(8, 1)), Sector(2, Filled(8, 2)), Sector(3, Filled(8, 3))};
  for (Record& record : disk.tracks[0]) record.sectorCount = 1;  // only position 0 can end it
  disk.tracks[0][0].r = 9;
  Load(disk);
  // The count of 1 ends the walk at position 0, but after the ID was compared, so R 9 is still
  // found. A count of 0 would end it before.
  EXPECT_EQ(image.ReadSector(0, 0, 0, 9, 1, Destination(8)), 8);
  EXPECT_EQ(image.ReadSector(0, 0, 0, 2, 1, Destination(8)), 0) << "ended after position 0";

  disk.tracks[0][0].sectorCount = 5;  // now no record's count matches its position
  // The counts are now 5, 1 and 1 where 1, 2 and 3 would end the walk.
  Load(disk);
  EXPECT_EQ(image.ReadSector(0, 0, 0, 3, 1, Destination(8)), 8);
  EXPECT_EQ(image.ReadSector(0, 0, 0, 4, 1, Destination(8)), 0) << "ran to the end of the file";
}

// Where and why a walk for a missing sector ends: at the track's last record,
// even when that record is the last bytes of the file, or at the end of the
// file when no count ends it.
TEST_F(SectorReadingTest, WalkThatEndsAtItsLastRecordIsNotTheEndOfTheFile) {
  using Stop = d88::D88Image::RunStop;
  Disk disk;
  disk.tracks[0] = {Sector(1, Filled(8, 1)), Sector(2, Filled(8, 2))};
  const Bytes bytes = d88test::BuildDisk(disk);  // track 0 ends where the file does
  Load(bytes);
  // The position is 688 + 2 * (16 + 8) = 736: the disk header, then two records of a 16-byte
  // header and 8 bytes of data.
  const d88::D88Image::RunReport missing = image.DescribeRun(0, 0, 0, 5, 1, Destination(8));
  EXPECT_EQ(missing.stop, Stop::NoSuchRecord);
  EXPECT_EQ(missing.position, static_cast<std::int64_t>(bytes.size())) << "past the last record";
  // Returns true for each record, so the walk runs on until the data itself ends it, and that end
  // is what is checked.
  struct Count final : d88::D88Image::RecordVisitor {
    bool Visit(const d88::D88Image::SectorRecord&) override { return true; }
  } visitor;
  EXPECT_EQ(image.WalkTrack(0, visitor).end, d88::D88Image::TrackWalk::End::LastRecord);

  for (Record& record : disk.tracks[0]) record.sectorCount = 7;  // no count ends the walk
  Load(disk);
  EXPECT_EQ(image.DescribeRun(0, 0, 0, 5, 1, Destination(8)).stop, Stop::EndOfData);
  EXPECT_EQ(image.WalkTrack(0, visitor).end, d88::D88Image::TrackWalk::End::EndOfData);
}

TEST_F(SectorReadingTest, DataSizeAloneSaysWhereTheNextRecordStarts) {
  // Record R 1 carries 16 bytes but claims none: they are read as the next
  // header, of sector R 7 with 4 bytes of data, which R 2's header supplies.
  const Bytes hidden = {0, 0, 7, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0};
  Disk disk;
  disk.tracks[0] = {Sector(1, hidden), Sector(2, Filled(8, 2))};
  // Changes the header alone; the 16 bytes are still written. The next header is therefore looked
  // for right behind R 1's own, at 688 + 16 = 704.
  disk.tracks[0][0].dataSize = 0;
  Load(disk);
  ASSERT_EQ(image.ReadSector(0, 0, 0, 7, 1, Destination(4)), 4);
  EXPECT_EQ(Delivered(4), (Bytes{0, 0, 2, 1})) << "the first bytes of R 2's header";
  EXPECT_EQ(image.ReadSector(0, 0, 0, 2, 1, Destination(8)), 0) << "R 2's header is never read as one";
}

TEST_F(SectorReadingTest, RecordWithNoDataIsFollowedAtOnceByTheNext) {
  Disk disk;
  disk.tracks[0] = {Sector(1, {}), Sector(2, Filled(256, 2))};
  Load(disk);
  EXPECT_EQ(image.ReadSector(0, 0, 0, 2, 1, Destination(256)), 256);
  EXPECT_EQ(Delivered(256), Filled(256, 2));
}

TEST_F(SectorReadingTest, TrackAcceptance) {
  Disk disk = StandardDisk({0, 163});
  disk.trackOffsetEntries[2] = 0x80000000u;  // top bit set: would point before the disk
  disk.trackOffsetEntries[3] = 100000;       // beyond the disk size
  Load(disk);
  EXPECT_EQ(image.ReadSector(163, 81, 1, 1, 1, Destination(256)), 256);
  // Track 0 does hold a sector 0/0/1/1, so an index wrongly led to it would deliver bytes. Of the
  // five, -1 and 164 lie outside 0..163 and track 1 has no entry.
  for (std::int32_t track : {-1, 164, 1, 2, 3}) {
    EXPECT_EQ(image.ReadSector(track, 0, 0, 1, 1, Destination(256)), 0) << "track " << track;
    EXPECT_EQ(image.ListSectorIds(track, Destination(64)), 0) << "track " << track;
  }
}

TEST_F(SectorReadingTest, NegativeTrackEntryOfALaterDiskReadsNothingBeforeIt) {
  const Disk first = StandardDisk({0});
  // The second disk starts at this offset in the file. An entry of 688 - firstSize, wrapped to 32
  // bits, read as a signed number would lead to file offset 688, where the first disk's track 0
  // starts.
  const auto firstSize = static_cast<std::int64_t>(d88test::BuildDisk(first).size());
  Disk second;
  // Counted from the second disk, these lead back to the first disk's track 0
  // (whose sector 0/0/1/1 is there to be found) and to before the file.
  second.trackOffsetEntries[0] = static_cast<std::uint32_t>(688 - firstSize);
  second.trackOffsetEntries[1] = 0x80000000u;
  Load(d88test::BuildImage(std::vector{first, second}));
  ASSERT_EQ(image.ReadSector(0, 0, 0, 1, 1, Destination(256)), 256) << "the first disk has the sector";
  ASSERT_TRUE(image.SelectDisk(1));
  for (std::int32_t track : {0, 1}) {
    EXPECT_EQ(image.ReadSector(track, 0, 0, 1, 1, Destination(256)), 0) << "track " << track;
    EXPECT_EQ(image.ListSectorIds(track, Destination(64)), 0) << "track " << track;
    EXPECT_FALSE(image.HasTrack(track));
  }
}

TEST_F(SectorReadingTest, TrackEntryEqualToTheDiskSizeReadsWhatFollowsTheDisk) {
  Disk disk;
  // A disk without tracks is 688 bytes long, so this entry equals its size and is still accepted,
  // unlike an entry beyond the size.
  disk.trackOffsetEntries[1] = 688;
  Bytes bytes = d88test::BuildImage(std::vector{disk, Disk{.name = "NEXT"}});
  // Make the next disk's first 16 bytes read as the header of sector 0/0/9/1
  // with 4 data bytes, which are the next disk's bytes 16..19.
  for (std::size_t i = 0; i < 16; ++i) d88test::SetByte(bytes, 688 + i, 0);
  d88test::SetByte(bytes, 688 + 2, 9);
  d88test::SetByte(bytes, 688 + 3, 1);
  // A count of 1 at position 0 makes this the walk's last record, which is still compared before
  // the walk ends.
  d88test::SetLe16(bytes, 688 + 4, 1);
  d88test::SetLe16(bytes, 688 + 14, 4);
  for (std::uint8_t i = 0; i < 4; ++i) d88test::SetByte(bytes, 688 + 16 + i, 0xD0 + i);
  Load(bytes);
  ASSERT_EQ(image.ReadSector(1, 0, 0, 9, 1, Destination(4)), 4);
  EXPECT_EQ(Delivered(4), (Bytes{0xD0, 0xD1, 0xD2, 0xD3}));

  Load(d88test::BuildDisk(disk));  // nothing follows: the walk finds no header
  EXPECT_EQ(image.ReadSector(1, 0, 0, 9, 1, Destination(4)), 0);
}

TEST_F(SectorReadingTest, TrackCutShortByTheEndOfTheFile) {
  Disk disk;
  disk.tracks[0] = {Sector(1, Filled(256, 1)), Sector(2, Filled(256, 2)), Sector(3, Filled(256, 3))};
  Bytes bytes = d88test::BuildDisk(disk);
  const std::size_t thirdHeader = 688 + 2 * (16 + 256);
  // The third header would start at 1232, so the file ends at 1176. Sector 2's data starts at 688
  // + 272 + 16 = 976, which leaves 200 of its 256 bytes.
  d88test::Truncate(bytes, thirdHeader - 56);  // inside sector 2's data
  Load(bytes);

  EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, Destination(256)), 256);
  // Only what the file holds counts as delivered; the rest keeps the guard.
  EXPECT_EQ(image.ReadSector(0, 0, 0, 2, 1, Destination(256)), 200);
  EXPECT_EQ(Delivered(200), Filled(200, 2));
  EXPECT_EQ(buffer[200], Guard);
  EXPECT_EQ(image.ReadSector(0, 0, 0, 3, 1, Destination(256)), 0);
  // Two entries of 4 bytes: R 2 is listed because its header is whole, though its data is cut, and
  // R 3's header is gone.
  EXPECT_EQ(image.ListSectorIds(0, Destination(64)), 8);
}

TEST_F(SectorReadingTest, LongTracksAreReadWholeWhereverTheirRecordsFall) {
  // Odd sizes put headers and data across every boundary of the reader's
  // buffered stretches; one record is larger than any such stretch.
  Disk disk;
  Track& track = disk.tracks[0];
  for (std::uint8_t r = 1; r <= 90; ++r) {
    // Sizes run from 110 bytes for R 1 to 1267 for R 90, apart from the 30000 of R 45.
    Bytes data(r == 45 ? 30000 : 97u + 13u * r);
    // The values start at a different point for neighbouring records and rise by one per byte, so
    // data read from a shifted offset does not compare equal.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(r * 31 + i);
    track.push_back(Sector(r, data));
  }
  Load(disk);
  for (const Record& record : track) {
    ASSERT_EQ(image.ReadSector(0, 0, 0, record.r, 1, Destination(record.data.size())),
              static_cast<std::int32_t>(record.data.size()));
    EXPECT_EQ(Delivered(record.data.size()), record.data) << "R " << int{record.r};
    EXPECT_TRUE(GuardsIntact(record.data.size()));
  }
  ASSERT_EQ(image.ListSectorIds(0, Destination(4 * 100)), 4 * 90);
  // The last entry starts at byte 4 * 89 = 356, and its third byte is R.
  EXPECT_EQ(buffer[4 * 89 + 2], 90);
}

// --- ReadSectors --------------------------------------------------------------

TEST_F(SectorReadingTest, RunCrossesIntoTheNextTrackAfterTheLastSector) {
  Load(StandardDisk({2, 3, 4}));
  image.SetSectorRange(1, 18);
  // R 17 and 18 come from track 2, then R 1 and 2 from track 3, where H is 1 and C still 1.
  EXPECT_EQ(image.ReadSectors(2, 1, 0, 17, 1, Destination(4 * 256)), 4 * 256);
  EXPECT_EQ(Delivered(4 * 256), d88test::StandardRun(Seed, 2, 17, 4));
  EXPECT_TRUE(GuardsIntact(4 * 256));

  // Forty sectors over three tracks, H 1 returning to H 0 with C + 1.
  EXPECT_EQ(image.ReadSectors(2, 1, 0, 1, 1, Destination(40 * 256)), 40 * 256);
  // 18 sectors of track 2, 18 of track 3 and the first 4 of track 4.
  EXPECT_EQ(Delivered(40 * 256), d88test::StandardRun(Seed, 2, 1, 40));
}

TEST_F(SectorReadingTest, RunUsesTheDefaultRangeUntilOneIsSet) {
  Load(StandardDisk({2, 3}));
  // 1..16: after R 16 the run looks for R 1 on track 3.
  EXPECT_EQ(image.ReadSectors(2, 1, 0, 16, 1, Destination(2 * 256)), 2 * 256);
  // Track 2 holds an R 17 as well, so finding track 3's R 1 here shows that the range turns the
  // run, not the end of the stored records.
  EXPECT_EQ(Bytes(buffer.begin() + 256, buffer.begin() + 512), d88test::SectorData(Seed, 3, 1));
}

TEST_F(SectorReadingTest, RunEndingOnTheLastSectorNeedsNoNextTrack) {
  Load(StandardDisk({6}));
  image.SetSectorRange(1, 18);
  EXPECT_EQ(image.ReadSectors(6, 3, 0, 16, 1, Destination(3 * 256)), 3 * 256);
  // After R 16, 17 and 18 the fourth sector would be R 1 of the next track; the three already read
  // are still reported.
  EXPECT_EQ(image.ReadSectors(6, 3, 0, 16, 1, Destination(4 * 256)), 3 * 256) << "track 7 absent";
}

TEST_F(SectorReadingTest, RunStopsAtTheFirstSectorItCannotDeliverWhole) {
  Disk disk = StandardDisk({0});
  disk.tracks[0][2].data.resize(100);  // R 3 holds only 100 bytes
  Load(disk);
  image.SetSectorRange(1, 18);
  // The result counts R 1 and R 2 alone. R 3's 100 bytes are nevertheless written behind them, at
  // 512 to 611, so a caller must not take the bytes past the result as untouched.
  EXPECT_EQ(image.ReadSectors(0, 0, 0, 1, 1, Destination(5 * 256)), 2 * 256);
  EXPECT_EQ(Bytes(buffer.begin() + 512, buffer.begin() + 612), Bytes(disk.tracks[0][2].data));
  EXPECT_EQ(buffer[612], Guard);
  EXPECT_EQ(image.ReadSectors(0, 0, 0, 5, 1, Destination(256)), 256);
  EXPECT_EQ(image.ReadSectors(0, 0, 0, 99, 1, Destination(256)), 0) << "first sector missing";
}

TEST_F(SectorReadingTest, OversizedSectorGivesOnlyItsFirstChunk) {
  Disk disk = StandardDisk({0});
  // N 1 gives this sector a place of 256 bytes in the run; its last 44 are dropped and R 2 follows
  // at offset 256.
  disk.tracks[0][0].data = Filled(300, 0x5A);
  Load(disk);
  image.SetSectorRange(1, 18);
  ASSERT_EQ(image.ReadSectors(0, 0, 0, 1, 1, Destination(512)), 512);
  EXPECT_EQ(Delivered(256), Filled(256, 0x5A));
  EXPECT_EQ(Bytes(buffer.begin() + 256, buffer.begin() + 512), d88test::SectorData(Seed, 0, 2));
}

TEST_F(SectorReadingTest, LastChunkIsShortenedToTheTotal) {
  Load(StandardDisk({0}));
  image.SetSectorRange(1, 18);
  // 256 bytes of R 2 and 44 of R 3. A chunk shortened by the total counts as delivered, unlike one
  // shortened by the sector's own data.
  EXPECT_EQ(image.ReadSectors(0, 0, 0, 2, 1, Destination(300)), 300);
  EXPECT_EQ(Delivered(300), Prefix(d88test::StandardRun(Seed, 0, 2, 2), 300));
  EXPECT_TRUE(GuardsIntact(300));
  EXPECT_EQ(image.ReadSectors(0, 0, 0, 2, 1, Destination(0)), 0);
}

TEST_F(SectorReadingTest, RunEndsAtTheLastTrackIndex) {
  Load(StandardDisk({163}));
  image.SetSectorRange(1, 18);
  // After R 18 the run would need track 164, which is past the last index, so it ends with one
  // sector.
  EXPECT_EQ(image.ReadSectors(163, 81, 1, 18, 1, Destination(2 * 256)), 256);
}

TEST_F(SectorReadingTest, RunFromAboveTheLastSectorStaysOnItsTrack) {
  Disk disk;
  for (std::uint8_t r = 20; r <= 22; ++r) disk.tracks[0].push_back(Sector(r, Filled(128, r), 0));
  disk.tracks[1] = {Sector(1, Filled(128, 0xEE), 0)};
  Load(disk);
  image.SetSectorRange(1, 18);
  // R 20, 21 and 22 are read and R 23 is missing. The run turns where R equals the last sector,
  // 18, which it never meets from here; turning at any R from 18 up would leave track 0 after R 20
  // and could not give 384.
  EXPECT_EQ(image.ReadSectors(0, 0, 0, 20, 0, Destination(4 * 128)), 3 * 128);
}

TEST_F(SectorReadingTest, SizeCodeOutsideTheSignedRangeReadsNothing) {
  Disk disk;
  disk.tracks[0] = {Sector(1, Filled(256, 1), 24), Sector(2, Filled(256, 2), 255)};
  Load(disk);
  // A sector has 128 << N bytes, and 128 << 24 is 2^31, one more than a signed 32-bit number
  // holds. N 24 and 255 are stored on the disk, so for them the 0 is not due to a missing ID; -1
  // shares its low byte with 255.
  for (std::int32_t n : {-1, 24, 255}) {
    EXPECT_EQ(image.ReadSectors(0, 0, 0, n == 24 ? 1 : 2, n, Destination(256)), 0) << n;
    // With size 0 this covers the whole buffer, so nothing at all may have been written.
    EXPECT_TRUE(GuardsIntact(0)) << n;
  }
}

// --- ListSectorIds ------------------------------------------------------------

TEST_F(SectorReadingTest, ListsIdsInStoredOrderAsWholeEntries) {
  Disk disk;
  disk.tracks[0] = {Sector(1, Filled(256, 1)), Sector(2, Filled(256, 2)), Sector(3, Filled(256, 3))};
  Load(disk);
  const Bytes ids = {0, 0, 1, 1, 0, 0, 2, 1, 0, 0, 3, 1};
  struct Case {
    std::size_t capacity;
    std::int32_t result;
  };
  // Entries take 4 bytes and are not split: a capacity of 7 gives one entry, 3 gives none, and 16
  // gives the 12 bytes there are.
  for (const Case c : {Case{16, 12}, Case{12, 12}, Case{8, 8}, Case{7, 4}, Case{3, 0}, Case{0, 0}}) {
    ASSERT_EQ(image.ListSectorIds(0, Destination(c.capacity)), c.result) << c.capacity;
    EXPECT_EQ(Delivered(static_cast<std::size_t>(c.result)), Bytes(ids.begin(), ids.begin() + c.result));
    EXPECT_TRUE(GuardsIntact(c.capacity)) << c.capacity;
  }
}

TEST_F(SectorReadingTest, ListingKeepsGoingPastCountZeroAndDuplicates) {
  Disk disk;
  disk.tracks[0] = {Sector(5, Filled(4, 5)), Sector(5, Filled(4, 5)), Sector(6, {})};
  // A count of 0 stops ReadSector at once, but the listing goes on over all three records, the
  // repeated R 5 and the empty R 6 included: 3 * 4 = 12 bytes.
  disk.tracks[0][0].sectorCount = 0;
  Load(disk);
  ASSERT_EQ(image.ListSectorIds(0, Destination(64)), 12);
  EXPECT_EQ(Delivered(12), (Bytes{0, 0, 5, 1, 0, 0, 5, 1, 0, 0, 6, 1}));
}

}  // namespace
