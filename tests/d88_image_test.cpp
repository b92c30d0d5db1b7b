// The directory of disks and the selected disk's fields.
#include "d88/d88_image.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <functional>
#include <string>
#include <vector>

#include "platform/os_file.h"
#include "tests/support/d88_writer.h"
#include "tests/support/faulty_source.h"
#include "tests/support/temp_dir.h"

namespace {

using d88test::Bytes;
using d88test::Disk;

// A bare disk: its header only, unless a size says otherwise.
Disk Bare(std::string name = "", std::optional<std::uint32_t> size = std::nullopt) {
  // A size given here only fills the size field of the header. The bytes built stay one header
  // long, so a test can claim 2 GiB without needing them.
  return Disk{.name = std::move(name), .size = size};
}

// Each test gets a fresh directory and a reader that has opened nothing. As dir is declared before
// image, image is destroyed first, while the directory still exists.
class D88ImageTest : public ::testing::Test {
 protected:
  // Goes through a real file, so the tests that use it cover opening by path. Others hand their
  // bytes or a source straight to Open. A second call in one test overwrites the same file.
  bool OpenBytes(const Bytes& bytes) {
    const auto path = dir / "image.d88";
    d88test::WriteFile(path, bytes);
    return image.Open(d88test::Utf8(path).c_str());
  }
  bool OpenDisks(const std::vector<Disk>& disks) { return OpenBytes(d88test::BuildImage(disks)); }

  d88test::TempDir dir;
  d88::D88Image image;
};

// The image is held as a function, so its bytes are built when the test runs and not when the
// suite is registered.
struct ChainCase {
  std::string name;
  std::function<Bytes()> build;
  std::int32_t count;
  // They may go one past the last disk: that slot holds the start computed from the last disk's
  // size, even where no disk was found.
  std::vector<std::int32_t> offsets;  // the first slots of the directory
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of a dump of the struct.
void PrintTo(const ChainCase& chain, std::ostream* out) { *out << chain.name; }

class DiskChainTest : public D88ImageTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(DiskChainTest, FollowsTheDiskSizes) {
  ASSERT_TRUE(OpenBytes(GetParam().build()));
  EXPECT_EQ(image.DiskCount(), GetParam().count);
  const auto offsets = image.DiskOffsets();
  // Only the slots a case lists are compared, so a case of 64 disks can name just its first few.
  for (std::size_t k = 0; k < GetParam().offsets.size(); ++k) {
    EXPECT_EQ(offsets[k], GetParam().offsets[k]) << "slot " << k;
  }
}

std::vector<Disk> Repeat(const Disk& disk, int times) { return std::vector<Disk>(times, disk); }

INSTANTIATE_TEST_SUITE_P(
    Chains, DiskChainTest,
    ::testing::Values(
        ChainCase{"EmptyFile", [] { return Bytes{}; }, 0, {0}},
        ChainCase{"ShorterThanAHeader", [] { return Bytes(687, 0x11); }, 0, {0}},
        ChainCase{"OneDiskOfTheFileLength",
                  [] {
                    Disk disk = Bare();
                    // With 18 records of 16 + 256 bytes the disk is 688 + 4896 = 5584 bytes long,
                    // which is the start expected in slot 1.
                    disk.tracks[0] = d88test::StandardTrack(1, 0);
                    return d88test::BuildDisk(disk);
                  },
                  1,
                  {0, 688 + 18 * (16 + 256)}},
        ChainCase{"SixtyFiveDisksListSixtyFour",
                  [] { return d88test::BuildImage(Repeat(Bare(), 65)); },
                  64,
                  {0, 688, 2 * 688}},
        ChainCase{"SizeZeroRepeatsTheSameStart",
                  [] {
                    // Disk 1 starts at 688 and adds 0, so the next start is 688 again. The same
                    // header is listed until the directory holds its 64 disks.
                    return d88test::BuildImage(std::vector{Bare(), Bare("", 0)});
                  },
                  64,
                  {0, 688, 688, 688}},
        ChainCase{"SizeBelowAHeaderStartsInsideIt",
                  [] {
                    // Disk 1's size is read from disk 0's table, entry 24.
                    Disk first = Bare("", 100);
                    // Disk 1 starts at byte 100, and its size field, 28 bytes into a header, lies
                    // at byte 128. That is entry 24 of disk 0's track table: 32 + 4 * 24 = 128.
                    // With 688 there the next start is 100 + 688 = 788, where fewer than 688 of
                    // the file's 1376 bytes are left, so the chain ends at two disks.
                    first.trackOffsetEntries[24] = 688;
                    return d88test::BuildImage(std::vector{first, Bare()});
                  },
                  2,
                  {0, 100, 788}},
        ChainCase{"TracksPastTheEndStillADisk", [] { return d88test::BuildDisk(Bare("", 100000)); }, 1, {0, 100000}},
        ChainCase{"TopBitSizeEndsTheChainAfterThatDisk",
                  [] {
                    // The third disk is really in the file, so a count of 2 shows that the chain
                    // stopped at the size and not for want of a header.
                    return d88test::BuildImage(std::vector{Bare(), Bare("", 0x80000000u), Bare()});
                  },
                  2,
                  {0, 688}},
        ChainCase{"NextStartBeyondSignedRangeEndsTheChain",
                  [] {
                    // This size is still positive as a signed value. It is the sum that goes out
                    // of range: 688 + 0x7FFFFFFF = 0x800002AF.
                    return d88test::BuildImage(std::vector{Bare(), Bare("", 0x7FFFFFFFu), Bare()});
                  },
                  2,
                  {0, 688}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST_F(D88ImageTest, ThreeDisksBackToBackStartWhereTheSizesSay) {
  Bytes bytes;
  for (std::uint32_t size : {700u, 800u, 900u}) {
    Bytes disk = d88test::BuildDisk(Bare("", size));
    // BuildDisk only records the size, so the padding is what puts the next header where the chain
    // looks for it: at 700, then at 700 + 800 = 1500.
    disk.resize(size, 0);
    bytes.insert(bytes.end(), disk.begin(), disk.end());
  }
  ASSERT_TRUE(OpenBytes(bytes));
  EXPECT_EQ(image.DiskCount(), 3);
  const auto offsets = image.DiskOffsets();
  EXPECT_EQ(offsets[1], 700);
  EXPECT_EQ(offsets[2], 1500);
  EXPECT_EQ(offsets[3], 2400) << "the start that fell short";
}

// A look at the first disk of a file lists it alone and reads no header
// after it: the second header, unreadable, costs the look nothing.
TEST_F(D88ImageTest, MostDisksStopsTheDirectoryWithoutReadingOn) {
  Bytes bytes;
  for (std::uint32_t size : {700u, 800u}) {
    Bytes disk = d88test::BuildDisk(Bare("", size));
    disk.resize(size, 0);
    bytes.insert(bytes.end(), disk.begin(), disk.end());
  }
  // The damage begins at byte 700, exactly where the second header starts.
  d88test::FaultySource source(bytes, std::vector{d88test::BadBytes{700, 1500}});
  ASSERT_TRUE(image.Open(source, 1));
  EXPECT_EQ(image.DiskCount(), 1);
  EXPECT_EQ(image.EndOfDirectory().why, d88::D88Image::DirectoryEnd::Why::DiskLimit);
  EXPECT_EQ(image.EndOfDirectory().next, 700u);
  EXPECT_FALSE(image.IoError()) << "no header after the first was read";
  // Without the limit Open still succeeds on the same source. The unreadable header shows only in
  // IoError, so a caller has to ask for it.
  ASSERT_TRUE(image.Open(source));
  EXPECT_TRUE(image.IoError()) << "the whole directory reads the second";
}

TEST_F(D88ImageTest, SizeZeroDiskIsLoadedForEveryLaterIndex) {
  ASSERT_TRUE(OpenDisks({Bare("FIRST"), Bare("LOOP", 0)}));
  for (std::int32_t k : {1, 2, 63}) {
    ASSERT_TRUE(image.SelectDisk(k));
    EXPECT_STREQ(image.DiskName(), "LOOP");
  }
  // The directory ends at 64 entries, so 63 is the last index even in a chain that never moves on.
  EXPECT_FALSE(image.SelectDisk(64));
}

TEST_F(D88ImageTest, OpenFailsOnlyForWhatCannotBeReadAsAnImageAndSaysWhy) {
  EXPECT_FALSE(image.Open(d88test::Utf8(dir / "missing.d88").c_str()));
  EXPECT_EQ(image.OpenError(), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(image.Open(d88test::Utf8(dir.path()).c_str()));
  EXPECT_EQ(image.OpenError(), std::errc::is_a_directory);

#ifndef _WIN32  // no path names a pipe there
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const Bytes disk = d88test::BuildDisk(Bare("PIPE"));
  ASSERT_EQ(write(fds[1], disk.data(), disk.size()), static_cast<ssize_t>(disk.size()));
  // With the write end closed, a reader that did try the pipe would come to its end instead of
  // waiting for more.
  close(fds[1]);
  EXPECT_FALSE(image.Open(("/dev/fd/" + std::to_string(fds[0])).c_str())) << "a pipe";
  EXPECT_EQ(image.OpenError(), d88os::FileError::Pipe);
  close(fds[0]);
  EXPECT_FALSE(image.Open("/dev/null"));
  EXPECT_EQ(image.OpenError(), d88os::FileError::NotRegularFile);
  // A file is read within the size it had when it was opened: one whose
  // size says 0, though it gives bytes when read, is an image of no disks.
  EXPECT_TRUE(image.Open("/proc/self/status"));
  EXPECT_EQ(image.DiskCount(), 0);
#endif

  EXPECT_EQ(image.DiskCount(), 0);
  EXPECT_FALSE(image.SelectDisk(0));
  EXPECT_TRUE(OpenBytes({})) << "an empty file is an image of no disks";
  // Success leaves no error code, although earlier calls on this same reader failed.
  EXPECT_FALSE(image.OpenError());
}

// Only the headers are there: the offsets that the sizes give need no file
// of 2 GiB.
TEST_F(D88ImageTest, ChainMayReachTheLastSignedOffsetButNotBeyond) {
  using Why = d88::D88Image::DirectoryEnd::Why;
  // The second disk starts at 688, so the next start is 688 + (0x7FFFFFFF - 688) = 0x7FFFFFFF. The
  // offset is accepted, and the chain ends only because no header is there.
  const Bytes toLast = d88test::BuildImage(std::vector{Bare(), Bare("", 0x7FFFFFFFu - 688)});
  ASSERT_TRUE(image.Open(toLast));
  EXPECT_EQ(image.DiskCount(), 2);
  EXPECT_EQ(image.EndOfDirectory().why, Why::ShortHeader) << "2^31 - 1 is still a file offset";
  EXPECT_EQ(image.EndOfDirectory().next, 0x7FFFFFFFu);

  // One byte more gives 0x80000000, which no signed 32-bit offset can hold, so the reason changes
  // while the count stays 2.
  const Bytes beyond = d88test::BuildImage(std::vector{Bare(), Bare("", 0x80000000u - 688)});
  ASSERT_TRUE(image.Open(beyond));
  EXPECT_EQ(image.DiskCount(), 2);
  EXPECT_EQ(image.EndOfDirectory().why, Why::PastSignedRange);
  EXPECT_EQ(image.EndOfDirectory().next, 0x80000000u);
}

TEST_F(D88ImageTest, NullPathClosesLikeClose) {
  ASSERT_TRUE(OpenDisks({Bare("A")}));
  ASSERT_TRUE(image.SelectDisk(0));
  // A null path counts as success, unlike a path that cannot be opened, and the selected disk is
  // dropped with the file.
  EXPECT_TRUE(image.Open(nullptr));
  EXPECT_EQ(image.DiskCount(), 0);
  EXPECT_EQ(image.MediaType(), -1);
  EXPECT_FALSE(image.SelectDisk(0));
}

TEST_F(D88ImageTest, SelectDiskLoadsTheHeaderFields) {
  Disk first = Bare("SIXTEEN-BYTES-XY");  // exactly 16 bytes, no terminator stored
  first.mediaType = 0xFF;
  // The explicit length keeps the bytes after the NUL, which a plain C string would lose.
  Disk second = Bare(std::string("AB\0junk", 7));
  second.mediaType = 0x20;
  ASSERT_TRUE(OpenDisks({first, second}));

  ASSERT_TRUE(image.SelectDisk(0));
  EXPECT_STREQ(image.DiskName(), "SIXTEEN-BYTES-XY");
  // The byte must be read as unsigned: as a signed one 0xFF would be -1, the value that stands for
  // no disk.
  EXPECT_EQ(image.MediaType(), 255);
  EXPECT_EQ(image.DiskSize(), 688);

  ASSERT_TRUE(image.SelectDisk(1));
  // All 17 bytes are compared, the 16 of the name and its terminator, so neither "junk" nor the
  // longer name of the disk before may remain behind the NUL.
  EXPECT_EQ(std::string(image.DiskName(), 17), std::string("AB\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 17));
  EXPECT_EQ(image.MediaType(), 0x20);

  ASSERT_TRUE(image.SelectDisk(1));
  EXPECT_STREQ(image.DiskName(), "AB");
  EXPECT_EQ(image.MediaType(), 0x20);
}

TEST_F(D88ImageTest, RefusedSelectionResetsTheFieldsAndHidesEveryTrack) {
  Disk disk = Bare("NAMED");
  disk.mediaType = 3;
  disk.tracks[0] = d88test::StandardTrack(1, 0);
  ASSERT_TRUE(OpenDisks({disk}));
  std::array<std::uint8_t, 256> buffer{};

  // These are the nearest indexes on either side of a directory of one disk. The disk is selected
  // anew each time because the refusal before cleared it.
  for (std::int32_t index : {-1, 1}) {
    ASSERT_TRUE(image.SelectDisk(0));
    // Proves that the sector can be read, so the 0 after the refusal comes from the refusal.
    ASSERT_EQ(image.ReadSector(0, 0, 0, 1, 1, buffer), 256);
    EXPECT_FALSE(image.SelectDisk(index));
    EXPECT_EQ(image.MediaType(), -1);
    EXPECT_STREQ(image.DiskName(), "");
    EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, buffer), 0);
  }
}

TEST_F(D88ImageTest, NoFileMeansNoDiskAndNoSector) {
  std::array<std::uint8_t, 256> buffer{};
  EXPECT_FALSE(image.SelectDisk(0));
  EXPECT_EQ(image.MediaType(), -1);
  EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, buffer), 0);
  // Close succeeds with nothing open, and may be repeated.
  EXPECT_TRUE(image.Close());
  EXPECT_TRUE(image.Close());

  Disk disk = Bare();
  disk.tracks[0] = d88test::StandardTrack(1, 0);
  ASSERT_TRUE(OpenDisks({disk}));
  EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, buffer), 0) << "open, but no disk selected yet";
  ASSERT_TRUE(image.SelectDisk(0));
  EXPECT_TRUE(image.Close());
  EXPECT_EQ(image.DiskCount(), 0);
  EXPECT_EQ(image.MediaType(), -1);
  EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, buffer), 0);
  EXPECT_EQ(image.ReadSectors(0, 0, 0, 1, 1, buffer), 0);
  EXPECT_EQ(image.ListSectorIds(0, buffer), 0);
}

TEST_F(D88ImageTest, EveryOpenStartsFromACleanReader) {
  Disk first = Bare("ONE");
  first.mediaType = 0x20;
  first.tracks[0] = d88test::StandardTrack(1, 0);
  ASSERT_TRUE(OpenDisks({first, Bare("TWO")}));
  ASSERT_TRUE(image.SelectDisk(0));

  // The second image has a sector 0/0/1/1 where the first one's track table
  // points, and a track table of its own that has none.
  Disk second = Bare("OTHER");
  // The track sits in table entry 1 but carries the sector IDs of track 0. Its records follow the
  // header directly, as those of the first image do, so a leftover entry 0 would find a matching
  // sector.
  second.tracks[1] = d88test::StandardTrack(2, 0);
  const auto other = dir / "other.d88";
  d88test::WriteFile(other, d88test::BuildDisk(second));
  // Opened with no Close before it: Open itself has to drop the earlier image and its selection.
  ASSERT_TRUE(image.Open(d88test::Utf8(other).c_str()));
  EXPECT_EQ(image.DiskCount(), 1);
  EXPECT_STREQ(image.DiskName(), "");
  EXPECT_EQ(image.MediaType(), -1);
  std::array<std::uint8_t, 256> buffer{};
  EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, buffer), 0) << "nothing is read through the first image's table";
  ASSERT_TRUE(image.SelectDisk(0));
  EXPECT_STREQ(image.DiskName(), "OTHER");
  // The sector is there through entry 1, so the 0 read above was not due to a missing sector.
  EXPECT_EQ(image.ReadSector(1, 0, 0, 1, 1, buffer), 256);

  EXPECT_FALSE(image.Open(d88test::Utf8(dir / "missing.d88").c_str()));
  EXPECT_EQ(image.DiskCount(), 0) << "a failed Open keeps nothing of the image before";
  EXPECT_STREQ(image.DiskName(), "");
  EXPECT_FALSE(image.SelectDisk(0));
}

}  // namespace
