// What the reader gives when its source fails or delivers less than it holds:
// a bad block costs the directory only the disks from the header it lies in,
// a short header read leaves no disk selected, a read that fails once costs
// nothing, a run stops for a bad block exactly where it lies, and no read
// ever passes off a byte it did not get, for a fault at any read of the way;
// nor does a source read in blocks.
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <vector>

#include "d88/byte_source.h"
#include "d88/d88_image.h"
#include "platform/file_source.h"
#include "tests/support/d88_writer.h"
#include "tests/support/faulty_source.h"
#include "tests/support/literal_reader.h"

namespace {

using d88test::Bytes;
using d88test::Disk;
using d88test::Fault;
using d88test::FaultySource;

// Three disks, so that the directory needs more than one read; standard
// tracks, and a track of sectors larger than the reader's window.
Bytes TestImage() {
  std::vector<Disk> disks;
  for (const std::uint8_t seed : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}}) {
    Disk disk = d88test::CompleteDisk('2', seed);
    disk.tracks[100] = {d88test::Record{.c = 50, .h = 0, .r = 1, .n = 6, .data = Bytes(8192, seed)},
                        d88test::Record{.c = 50, .h = 0, .r = 2, .n = 6, .data = Bytes(8192, 0x77)}};
    disks.push_back(disk);
  }
  return d88test::BuildImage(disks);
}

const Bytes& Image() {
  static const Bytes image = TestImage();
  return image;
}

// How many reads a clean Open makes.
std::int64_t ReadsOfOpen() {
  FaultySource source(Image(), -1, Fault::Fail);
  d88::D88Image image;
  EXPECT_TRUE(image.Open(source));
  return source.Reads();
}

// Where a disk starts in the test image.
std::uint64_t DiskStart(std::int32_t k) {
  d88::D88Image image;
  EXPECT_TRUE(image.Open(Image()));
  return static_cast<std::uint64_t>(image.DiskOffsets()[k]);
}

// A bad block costs the directory only the header it lies in, and what
// follows it: the disks before it stay listed and Open succeeds, with the
// error kept. Only an unreadable first header fails Open.
TEST(ReadFault, DirectoryKeepsTheDisksBeforeAHeaderThatCannotBeRead) {
  using Why = d88::D88Image::DirectoryEnd::Why;
  struct Case {
    const char* where;
    std::uint64_t badFrom;
    bool opened;
    std::int32_t disks;
    Why why;
  };
  for (const Case& c : {
           Case{"the first header", 100, false, 0, Why::NoImage},
           Case{"the second header", DiskStart(1) + 600, true, 1, Why::ReadFailed},
           Case{"the third header", DiskStart(2), true, 2, Why::ReadFailed},
           Case{"track data right after the first header", d88::DiskHeaderSize, true, 3, Why::ShortHeader},
       }) {
    FaultySource source(Image(), std::vector{d88test::BadBytes{c.badFrom, c.badFrom + 512}});
    d88::D88Image image;
    EXPECT_EQ(image.Open(source), c.opened) << c.where;
    EXPECT_EQ(image.DiskCount(), c.disks) << c.where;
    EXPECT_EQ(image.EndOfDirectory().why, c.why) << c.where;
    const bool errorKept = c.opened && c.why == Why::ReadFailed;
    EXPECT_EQ(static_cast<bool>(image.IoError()), errorKept) << c.where;
    EXPECT_EQ(static_cast<bool>(image.OpenError()), !c.opened) << c.where;
    EXPECT_EQ(image.SelectDisk(0), c.opened) << c.where;
  }
}

// Disks of no tracks packed one after another: a few reads give the whole
// directory, and a bad block still costs only the disks from the header it
// lies in.
TEST(ReadFault, PackedHeadersComeInFewReadsAndABadBlockCostsOnlyItsHeader) {
  std::vector<Disk> disks(d88::MaxDisks, Disk{.name = "EMPTY"});
  const Bytes image = d88test::BuildImage(disks);
  ASSERT_EQ(image.size(), d88::MaxDisks * d88::DiskHeaderSize);
  FaultySource clean(image, -1, Fault::Fail);
  d88::D88Image whole;
  ASSERT_TRUE(whole.Open(clean));
  EXPECT_EQ(whole.DiskCount(), d88::MaxDisks);
  EXPECT_LE(clean.Reads(), 8) << "a read for each header";

  for (const std::int32_t bad : {1, 5, 12, 40, 63}) {
    const auto from = static_cast<std::uint64_t>(bad) * d88::DiskHeaderSize + 100;
    FaultySource source(image, std::vector{d88test::BadBytes{from, from + 16}});
    d88::D88Image broken;
    EXPECT_TRUE(broken.Open(source)) << "bad block in header " << bad;
    EXPECT_EQ(broken.DiskCount(), bad) << "bad block in header " << bad;
    EXPECT_EQ(broken.EndOfDirectory().why, d88::D88Image::DirectoryEnd::Why::ReadFailed) << bad;
  }
}

// The 40 sectors from track 2 R 1 of disk 1, as the literal reader reads them.
const std::vector<std::uint8_t>& ProgRunOfDiskOne() {
  static const std::vector<std::uint8_t> run = [] {
    d88test::LiteralReader literal(Image());
    literal.Select(1);
    literal.SetSectorRange(1, 18);
    std::vector<std::uint8_t> bytes(10240);
    literal.ReadSectors(2, 1, 0, 1, 1, bytes);
    return bytes;
  }();
  return run;
}

// A read that fails once, and not when the bytes are asked for again, costs
// nothing: the stretch is read again piece by piece.
TEST(ReadFault, AWindowThatFailsOnceCostsNothing) {
  const std::vector<std::uint8_t>& truth = ProgRunOfDiskOne();
  for (std::int64_t k = ReadsOfOpen(); k < ReadsOfOpen() + 8; ++k) {
    FaultySource source(Image(), k, Fault::Fail);
    d88::D88Image image;
    ASSERT_TRUE(image.Open(source));
    if (!image.SelectDisk(1)) continue;  // the fault hit the header, which is read alone
    image.SetSectorRange(1, 18);
    std::vector<std::uint8_t> got(10240);
    EXPECT_EQ(image.ReadSectors(2, 1, 0, 1, 1, got), 10240) << "read " << k;
    EXPECT_EQ(got, truth) << "read " << k;
    EXPECT_FALSE(image.IoError()) << "read " << k;
  }
}

// The stretch last read serves the next operation: runs that start on one
// track one after another (Disk A's first files) read it once. One that
// starts near the end of what is kept reads afresh from its start, not the
// rest of it and then its start again. And a kept stretch never serves
// another source.
// MUS100's run (768 bytes from 6/1/1/1 on track 13) of disk 0 of `bytes`,
// as the literal reader reads it.
std::vector<std::uint8_t> Mus100Of(const Bytes& bytes) {
  d88test::LiteralReader literal(bytes);
  literal.Select(0);
  literal.SetSectorRange(1, 18);
  std::vector<std::uint8_t> run(768);
  literal.ReadSectors(13, 6, 1, 1, 1, run);
  return run;
}

TEST(ReadFault, TheStretchLastReadServesTheNextOperationOnTheSameSource) {
  const Bytes bytes = d88test::BuildDisk(d88test::CompleteDisk('2', 2));
  FaultySource source(bytes, -1, Fault::Fail);
  d88::D88Image image;
  ASSERT_TRUE(image.Open(source));
  ASSERT_TRUE(image.SelectDisk(0));
  image.SetSectorRange(1, 18);
  const std::vector<std::uint8_t> truth = Mus100Of(bytes);
  std::vector<std::uint8_t> got(768);
  ASSERT_EQ(image.ReadSectors(13, 6, 1, 1, 1, got), 768);
  const std::int64_t afterTheFirst = source.Reads();
  for (int again = 0; again < 4; ++again) {
    std::fill(got.begin(), got.end(), 0);
    ASSERT_EQ(image.ReadSectors(13, 6, 1, 1, 1, got), 768);
    EXPECT_EQ(got, truth);
  }
  EXPECT_EQ(source.Reads(), afterTheFirst) << "the track's stretch was read again";

  // The next track starts 4896 bytes into the stretch kept from track 13:
  // what is left of it would not hold the track.
  const std::int64_t before = source.Reads();
  std::vector<std::uint8_t> next(18 * 256);
  ASSERT_EQ(image.ReadSectors(14, 7, 0, 1, 1, next), 18 * 256);
  EXPECT_EQ(source.Reads() - before, 1);

  d88::D88Image reused;
  ASSERT_TRUE(reused.Open(bytes));
  ASSERT_TRUE(reused.SelectDisk(0));
  reused.SetSectorRange(1, 18);
  ASSERT_EQ(reused.ReadSectors(13, 6, 1, 1, 1, got), 768);
  Bytes other = d88test::BuildDisk(d88test::CompleteDisk('2', 9));
  ASSERT_TRUE(reused.Open(other));
  ASSERT_TRUE(reused.SelectDisk(0));
  reused.SetSectorRange(1, 18);
  ASSERT_EQ(reused.ReadSectors(13, 6, 1, 1, 1, got), 768);
  EXPECT_EQ(got, Mus100Of(other)) << "the stretch of the image opened before";
}

TEST(ReadFault, ShortReadWhileTheDirectoryIsBuiltEndsItLikeTheEndOfTheFile) {
  FaultySource source(Image(), 1, Fault::Shorten);  // the second disk header
  d88::D88Image image;
  EXPECT_TRUE(image.Open(source));
  EXPECT_EQ(image.DiskCount(), 1);
  EXPECT_FALSE(image.IoError());
}

TEST(ReadFault, ShortHeaderReadInSelectDiskLeavesNoDiskSelected) {
  for (const Fault fault : {Fault::Fail, Fault::Shorten}) {
    FaultySource source(Image(), ReadsOfOpen(), fault);  // the first read after Open
    d88::D88Image image;
    ASSERT_TRUE(image.Open(source));
    ASSERT_EQ(image.DiskCount(), 3);
    EXPECT_FALSE(image.SelectDisk(1));
    EXPECT_EQ(image.MediaType(), -1);
    EXPECT_STREQ(image.DiskName(), "");
    EXPECT_EQ(image.DiskSize(), 0);
    std::array<std::uint8_t, 256> boot{};
    EXPECT_EQ(image.ReadSector(0, 0, 0, 1, 1, boot), 0) << "no track of a disk that is not selected";
    EXPECT_EQ(image.IoError().value() != 0, fault == Fault::Fail);
  }
}

// Every read operation once, with the fault at each of their reads in turn:
// what arrives is always a prefix of the truth, runs stay whole chunks, and a
// failure is remembered.
TEST(ReadFault, NoReadDeliversAByteItDidNotGet) {
  struct Probe {
    std::int32_t track, c, h, r, n;
    std::size_t total;
  };
  const Probe probes[] = {{0, 0, 0, 1, 1, 256},     {2, 1, 0, 1, 1, 10240},    {27, 13, 1, 18, 1, 512},
                          {100, 50, 0, 1, 6, 8192}, {100, 50, 0, 1, 6, 16384}, {100, 50, 0, 2, 6, 8192}};
  d88test::LiteralReader literal(Image());
  ASSERT_TRUE(literal.Select(1));
  literal.SetSectorRange(1, 18);
  std::vector<std::uint8_t> truth(16384);
  std::vector<std::uint8_t> got(16384);

  for (const Probe& probe : probes) {
    const auto context = [&] { return ::testing::Message() << "track " << probe.track << " r " << probe.r; };
    const std::int32_t whole =
        literal.ReadSectors(probe.track, probe.c, probe.h, probe.r, probe.n, std::span(truth).first(probe.total));
    ASSERT_EQ(static_cast<std::size_t>(whole), probe.total) << context();
    for (const Fault fault : {Fault::Fail, Fault::Shorten}) {
      for (std::int64_t k = ReadsOfOpen(); k < ReadsOfOpen() + 8; ++k) {
        FaultySource source(Image(), k, fault);
        d88::D88Image image;
        ASSERT_TRUE(image.Open(source));
        image.SelectDisk(1);
        image.SetSectorRange(1, 18);
        std::fill(got.begin(), got.end(), 0xEE);
        const std::int32_t run =
            image.ReadSectors(probe.track, probe.c, probe.h, probe.r, probe.n, std::span(got).first(probe.total));
        const auto delivered = static_cast<std::size_t>(run);
        ASSERT_LE(delivered, probe.total) << context();
        EXPECT_EQ(delivered % d88::NominalSectorSize(probe.n), 0u) << context() << " read " << k;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + run, truth.begin())) << context() << " read " << k;
        if (fault == Fault::Fail && delivered < probe.total) {
          EXPECT_TRUE(image.IoError()) << context();
        }

        std::fill(got.begin(), got.end(), 0xEE);
        const std::int32_t single =
            image.ReadSector(probe.track, probe.c, probe.h, probe.r, probe.n, std::span(got).first(probe.total));
        ASSERT_LE(static_cast<std::size_t>(single), probe.total);
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + single, truth.begin())) << context() << " read " << k;
      }
    }
  }
}

}  // namespace

namespace {

// Reads fail in two places, with different errors: the reader keeps the
// first until the next Open, and a run that met a failed read says so.
TEST(ReadFault, TheReaderKeepsTheFirstReadErrorAndRunsStopForIt) {
  // Disk 1's header, then the data of disk 0's boot sector.
  const std::uint64_t bootData = DiskStart(0) + d88::DiskHeaderSize + d88::SectorHeaderSize;
  FaultySource source(Image(), std::vector{d88test::BadBytes{DiskStart(1), DiskStart(1) + 16, std::errc::io_error},
                                           d88test::BadBytes{bootData, bootData + 1, std::errc::no_space_on_device}});
  d88::D88Image image;
  ASSERT_TRUE(image.Open(source));
  EXPECT_EQ(image.DiskCount(), 1) << "the directory ends at the header it cannot read";
  EXPECT_EQ(image.IoError(), std::errc::io_error);
  image.SetSectorRange(1, 18);
  ASSERT_TRUE(image.SelectDisk(0));
  std::array<std::uint8_t, 10240> run{};
  const d88::D88Image::RunReport failed = image.DescribeRun(0, 0, 0, 1, 1, std::span(run).first(256));
  EXPECT_EQ(failed.stop, d88::D88Image::RunStop::ReadFailed);
  EXPECT_EQ(failed.delivered, 0);
  EXPECT_EQ(image.IoError(), std::errc::io_error) << "the first error, not the last";

  const d88::D88Image::RunReport sound = image.DescribeRun(2, 1, 0, 1, 1, run);
  EXPECT_EQ(sound.stop, d88::D88Image::RunStop::Complete);
  EXPECT_EQ(image.IoError(), std::errc::io_error) << "kept until the next Open";
  ASSERT_TRUE(image.Open(Image()));
  EXPECT_FALSE(image.IoError());

  FaultySource broken(Image(), std::vector{d88test::BadBytes{0, 1, std::errc::no_such_device}});
  EXPECT_FALSE(image.Open(broken));
  EXPECT_EQ(image.OpenError(), std::errc::no_such_device) << "why the directory could not be built";
}

// A bad block at each place of a run's tracks in turn: the run delivers
// every whole sector before the first it cannot read, says ReadFailed
// exactly when a byte it needs is bad, and never a byte it did not get.
TEST(ReadFault, RunStopsForABadBlockExactlyWhereItLies) {
  const std::vector<std::uint8_t>& truth = ProgRunOfDiskOne();
  d88::D88Image sound;
  ASSERT_TRUE(sound.Open(Image()));
  ASSERT_TRUE(sound.SelectDisk(1));
  const std::int64_t from = sound.TrackStart(2);
  const std::int64_t to = sound.TrackStart(5);
  bool sawFailure = false;
  bool sawSound = false;
  for (std::int64_t at = from - 512; at < to + 512; at += 128) {
    const auto bad = static_cast<std::uint64_t>(at);
    FaultySource source(Image(), std::vector{d88test::BadBytes{bad, bad + 16}});
    d88::D88Image image;
    ASSERT_TRUE(image.Open(source));
    ASSERT_TRUE(image.SelectDisk(1));
    image.SetSectorRange(1, 18);
    std::vector<std::uint8_t> got(10240, 0xEE);
    const d88::D88Image::RunReport report = image.DescribeRun(2, 1, 0, 1, 1, got);
    const bool failed = static_cast<bool>(image.IoError());
    EXPECT_EQ(report.stop == d88::D88Image::RunStop::ReadFailed, failed) << "bad at " << at;
    EXPECT_EQ(report.stop == d88::D88Image::RunStop::Complete, !failed) << "bad at " << at;
    EXPECT_EQ(report.delivered % 256, 0) << "bad at " << at;
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + report.delivered, truth.begin())) << "bad at " << at;
    // Track 4 holds only the run's last four sectors: a bad block behind them is never read.
    if (at >= sound.TrackStart(4) + 4 * 272 && at < to) {
      EXPECT_FALSE(failed) << "bad at " << at;
    }
    sawFailure = sawFailure || failed;
    sawSound = sawSound || !failed;
  }
  EXPECT_TRUE(sawFailure);
  EXPECT_TRUE(sawSound);
}

#ifndef _WIN32
// The system's file: every read of /proc/self/mem at offset 0 fails.
TEST(ReadFault, ReadOnlyFileSaysTheErrorOfEachFailedRead) {
  d88os::ReadOnlyFile source;
  std::error_code error;
  ASSERT_TRUE(source.Open("/proc/self/mem", error)) << error.message();
  std::array<std::uint8_t, 16> bytes{};
  EXPECT_EQ(source.ReadAt(0, bytes, error), 0u);
  EXPECT_EQ(error, std::errc::io_error);
}
#endif

// A source read in blocks delivers what the source holds, byte for byte, in
// one read of the source a block however small the steps, goes back to a
// block it holds without reading again, and fails a bad stretch every time it
// is asked for, never serving it from memory.
TEST(BlockedSource, DeliversTheSourceInBlocksAndFailsABadStretchEveryTime) {
  d88test::Bytes bytes(10000);
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(k * 7 + k / 256);
  d88test::FaultySource source(bytes, std::vector<d88test::BadBytes>{{5000, 5100}});
  d88::BlockedSource blocks(source, 1024, 2);
  const auto read = [&](std::uint64_t at, std::size_t count, std::error_code& error) {
    d88test::Bytes into(count, 0xAA);
    into.resize(blocks.ReadAt(at, into, error));
    return into;
  };
  const auto expected = [&](std::uint64_t at, std::size_t count) {
    const std::size_t end = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(at) + count);
    return at >= bytes.size() ? d88test::Bytes{}
                              : d88test::Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                               bytes.begin() + static_cast<std::ptrdiff_t>(end));
  };
  std::error_code error;
  // Small steps across two blocks: two reads of the source.
  for (std::uint64_t at = 0; at < 2048; at += 16) EXPECT_EQ(read(at, 16, error), expected(at, 16)) << at;
  EXPECT_EQ(source.Reads(), 2);
  EXPECT_EQ(read(100, 16, error), expected(100, 16)) << "back to a block it holds";
  EXPECT_EQ(read(1000, 100, error), expected(1000, 100)) << "across blocks";
  EXPECT_EQ(source.Reads(), 2);
  EXPECT_FALSE(error);
  EXPECT_EQ(read(5500, 3000, error), expected(5500, 3000)) << "larger than a block: straight through";
  EXPECT_EQ(source.Reads(), 3);

  // The bad stretch, asked for twice: failed twice.
  for (int time = 0; time < 2; ++time) {
    std::error_code bad;
    EXPECT_LT(read(5050, 16, bad).size(), 16u);
    EXPECT_EQ(bad, std::errc::io_error) << time;
  }
  // The end of the source: no more than it holds, and no error.
  std::error_code end;
  EXPECT_EQ(read(9990, 100, end), expected(9990, 100));
  EXPECT_EQ(read(10000, 16, end), d88test::Bytes{});
  EXPECT_EQ(read(9999, 16, end), expected(9999, 16)) << "the short block read again tells the end";
  EXPECT_FALSE(end);
}

// Held whole: every byte read once, in reads of its block size, however
// often the reader goes back; a bad stretch stops the holding there, and
// every read that needs it is failed again; bytes past the length held (a
// file that grew) come from the source.
TEST(HeldSource, ReadsTheSourceOnceAndFailsABadStretchEveryTime) {
  d88test::Bytes bytes(10000);
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(k * 7 + k / 256);
  const auto slice = [&](std::uint64_t at, std::size_t count) {
    const std::size_t end = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(at) + count);
    return d88test::Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(at, bytes.size())),
                          bytes.begin() + static_cast<std::ptrdiff_t>(end));
  };
  const auto read = [](d88::ByteSource& source, std::uint64_t at, std::size_t count, std::error_code& error) {
    d88test::Bytes into(count, 0xAA);
    into.resize(source.ReadAt(at, into, error));
    return into;
  };
  {
    d88test::FaultySource source(bytes, std::vector<d88test::BadBytes>{});
    d88test::Bytes memory(9000);
    d88::HeldSource held(source, memory, 4096);
    std::error_code error;
    for (int pass = 0; pass < 2; ++pass) {
      for (std::uint64_t at = 0; at < 9000; at += 100) EXPECT_EQ(read(held, at, 100, error), slice(at, 100)) << at;
    }
    EXPECT_EQ(source.Reads(), 3) << "9000 bytes in reads of 4096, once";
    EXPECT_EQ(read(held, 8990, 100, error), slice(8990, 100)) << "past the length held: from the source";
    EXPECT_EQ(source.Reads(), 4);
    EXPECT_FALSE(error);
  }
  {
    d88test::FaultySource source(bytes, std::vector<d88test::BadBytes>{{5000, 5100}});
    d88test::Bytes memory(bytes.size());
    d88::HeldSource held(source, memory, 1024);
    std::error_code error;
    EXPECT_EQ(read(held, 0, 16, error), slice(0, 16));
    EXPECT_FALSE(error) << "the bad stretch is said by the read that needs it";
    EXPECT_EQ(read(held, 4000, 16, error), slice(4000, 16)) << "held before the bad stretch";
    for (int time = 0; time < 2; ++time) {
      std::error_code bad;
      EXPECT_LT(read(held, 5050, 16, bad).size(), 16u);
      EXPECT_EQ(bad, std::errc::io_error) << time;
    }
    std::error_code after;
    EXPECT_EQ(read(held, 6000, 16, after), slice(6000, 16)) << "past it, from the source";
    EXPECT_FALSE(after);
  }
}

}  // namespace
