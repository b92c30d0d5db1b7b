// The tool's walk on an image whose reads fail or come back short, at every
// read of the way, or that holds a bad block anywhere: whatever it writes is
// byte for byte what a sound read gives, a read that fails only once costs
// nothing, a run that breaks off writes no file and is warned about, a read
// that truly failed is said once and fails the run, and a bad block costs
// little more than the files its bytes carry.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "frame/image_guard.h"
#include "platform/file_source.h"
#include "tests/support/captured_stream.h"
#include "tests/support/d88_writer.h"
#include "tests/support/faulty_output_files.h"
#include "tests/support/faulty_source.h"
#include "tests/support/memory_output_files.h"
#include "tests/support/temp_dir.h"
#include "tool/cutting.h"
#include "tool/run.h"

namespace {

using d88test::Bytes;
using d88test::Fault;
using d88test::FaultySource;
using d88test::Step;
using Files = std::map<std::string, Bytes>;

std::array<std::uint8_t, diskset::DataBufferSize> buffer;

struct Outcome {
  Files files;
  std::string out;
  std::string err;
  std::int64_t reads = 0;
  bool ioError = false;  // the reader met a read that truly failed
  bool opened = false;
  bool allWritten = false;  // what CutDisks said
};

// One walk, into a folder in memory, on `source`.
Outcome WalkOn(d88::ByteSource& source) {
  d88test::MemoryOutputFiles folder;
  d88::D88Image reader;
  Outcome outcome;
  const d88test::CapturedStream out;
  const d88test::CapturedStream err;
  outcome.opened = reader.Open(source);
  if (outcome.opened) {
    d88cut::CutTally tally;
    outcome.allWritten = d88cut::CutDisks(
        {reader, buffer, {d88cut::ProgramName, "image", {}, out.Stream(), err.Stream(), &folder}}, tally);
  }
  outcome.out = out.Contents();
  outcome.err = err.Contents();
  outcome.ioError = static_cast<bool>(reader.IoError()) || static_cast<bool>(reader.OpenError());
  outcome.files = folder.Files();
  return outcome;
}

Outcome Walk(const Bytes& image, std::int64_t faultyRead, Fault fault) {
  FaultySource source(image, faultyRead, fault);
  Outcome outcome = WalkOn(source);
  outcome.reads = source.Reads();
  return outcome;
}

Outcome WalkWithBadBlock(const Bytes& image, std::uint64_t from, std::uint64_t size) {
  FaultySource source(image, std::vector{d88test::BadBytes{from, from + size}});
  return WalkOn(source);
}

// What every broken walk keeps to: no file but whole, true ones; a failed
// read said once, failing the run, and never taken for a run that broke off;
// a run that broke off named, without its file. True when one broke off.
bool HoldsToTheRules(const Outcome& sound, const Outcome& broken, const std::string& context) {
  for (const auto& [name, bytes] : broken.files) {
    EXPECT_TRUE(sound.files.count(name) != 0) << name << " " << context;
    if (sound.files.count(name) != 0) {
      EXPECT_TRUE(bytes == sound.files.at(name)) << name << " " << context;
    }
  }
  const std::string readError = "d88cut: cannot read image: Input/output error\n";
  const std::size_t said = broken.err.find(readError);
  EXPECT_EQ(said != std::string::npos, broken.ioError && broken.opened) << context << "\n" << broken.err;
  if (said != std::string::npos) {
    EXPECT_EQ(broken.err.find(readError, said + 1), std::string::npos) << context;
  }
  if (broken.opened) {
    EXPECT_EQ(broken.allWritten, !broken.ioError) << context;
  }
  const std::string marker = " not written: its run broke off";
  if (broken.ioError) {
    EXPECT_EQ(broken.err.find(marker), std::string::npos) << context << "\n" << broken.err;
  }
  bool brokeOff = false;
  for (std::size_t at = broken.err.find(marker); at != std::string::npos; at = broken.err.find(marker, at + 1)) {
    const std::size_t start = broken.err.rfind("d88cut: ", at) + 8;
    EXPECT_FALSE(broken.files.count(broken.err.substr(start, at - start))) << broken.err;
    brokeOff = true;
  }
  return brokeOff;
}

TEST(CutFault, AFaultAtAnyReadLosesFilesButNeverCorruptsOne) {
  const Bytes image = d88test::BuildImage(std::vector{d88test::CompleteDisk('1', 1), d88test::CompleteDisk('2', 2)});
  const Outcome sound = Walk(image, -1, Fault::Fail);
  ASSERT_EQ(sound.files.size(), 18u);
  ASSERT_EQ(sound.err, "");

  bool warned = false;
  // A read that fails once, or comes back short.
  for (const Fault fault : {Fault::Fail, Fault::Shorten}) {
    for (std::int64_t k = 0; k < sound.reads; ++k) {
      const Outcome broken = Walk(image, k, fault);
      if (HoldsToTheRules(sound, broken, "read " + std::to_string(k))) warned = true;
    }
  }
  EXPECT_TRUE(warned) << "some fault must break a run off part-way";
  // A bad block, which fails however often it is read, at every place.
  bool failed = false;
  for (std::uint64_t at = 0; at < image.size(); at += 4096) {
    const Outcome broken = WalkWithBadBlock(image, at, 512);
    HoldsToTheRules(sound, broken, "bad block at " + std::to_string(at));
    failed = failed || broken.ioError;
  }
  EXPECT_TRUE(failed);
}

// The names whose files differ between two walks: changed, gone or new.
std::size_t Differing(const Files& a, const Files& b) {
  std::size_t count = 0;
  for (const auto& [name, bytes] : a) count += b.count(name) == 0 || b.at(name) != bytes ? 1 : 0;
  for (const auto& [name, bytes] : b) count += a.count(name) == 0 ? 1 : 0;
  return count;
}

// Over every 512-byte block of the whole set: the files a bad block costs
// add up to little more than the files its bytes carry (those that change
// when its bytes change), and a bad block in the Data Disk, from which
// nothing is cut, costs nothing.
TEST(CutFault, ABadBlockCostsLittleMoreThanWhatItsBytesCarry) {
  std::vector<d88test::Disk> set;
  for (const std::uint8_t kind : {'1', '2', '3', '4', '5', 'U'}) set.push_back(d88test::CompleteDisk(kind, kind));
  const Bytes image = d88test::BuildImage(set);
  d88test::FaultySource clean(image, -1, Fault::Fail);
  const Outcome sound = WalkOn(clean);
  ASSERT_EQ(sound.files.size(), 26u);
  d88::D88Image reader;
  ASSERT_TRUE(reader.Open(image));
  const auto dataDisk = static_cast<std::uint64_t>(reader.DiskOffsets()[5]);

  constexpr std::uint64_t Block = 512;
  std::size_t carried = 0;
  std::size_t lost = 0;
  for (std::uint64_t at = 0; at < image.size(); at += Block) {
    Bytes changed = image;
    for (std::uint64_t k = at; k < std::min<std::uint64_t>(at + Block, image.size()); ++k) changed[k] ^= 0xFF;
    d88test::FaultySource flipped(changed, -1, Fault::Fail);
    carried += Differing(sound.files, WalkOn(flipped).files);
    const Outcome broken = WalkWithBadBlock(image, at, Block);
    lost += sound.files.size() - broken.files.size();
    if (at >= dataDisk + d88::DiskHeaderSize) {
      EXPECT_EQ(broken.files.size(), 26u) << "a bad block in the Data Disk's tracks, at " << at;
    }
  }
  RecordProperty("files_carried", static_cast<int>(carried));
  RecordProperty("files_lost", static_cast<int>(lost));
  EXPECT_LE(static_cast<double>(lost), 1.2 * static_cast<double>(carried))
      << lost << " lost, " << carried << " carried";
}

// An image that changes while it is read (another program writing it, a
// file that shrinks): said at the end, and the run fails.
TEST(CutFault, AnImageThatChangesWhileItIsReadFailsTheRun) {
  const d88test::TempDir dir;
  const d88test::CurrentDirectory inDir(dir.path());
  const std::string path = d88test::Utf8(dir / "image.d88");
  d88test::WriteFile(dir / "image.d88", d88test::BuildDisk(d88test::CompleteDisk('1', 1)));
  for (const bool changes : {false, true}) {
    d88::FileSource file;
    d88::D88Image reader;
    std::error_code error;
    ASSERT_TRUE(d88::OpenImageFile(reader, file, path.c_str(), error)) << error.message();
    d88test::FaultyOutputFiles folder;
    if (changes) {
      folder.Before(Step::Write, [&](const std::string&) {
        std::FILE* image = std::fopen(path.c_str(), "ab");
        std::fputc(0, image);
        std::fclose(image);
      });
    }
    const d88test::CapturedStream out;
    const d88test::CapturedStream err;
    d88cut::CutTally tally;
    const bool allDone = d88cut::CutDisks(
        {reader,
         buffer,
         {d88cut::ProgramName, "image.d88", frame::GuardOf(file, path.c_str()), out.Stream(), err.Stream(), &folder}},
        tally);
    EXPECT_EQ(allDone, !changes);
    EXPECT_EQ(err.Contents(), changes ? "d88cut: image.d88: the image changed while it was read\n" : "");
    file.Close();
  }
}

// A cut names the damaged sectors that its file holds bytes of, wholly or in
// part, and not those its run reads only to reach the file's first byte.
TEST(CutDamage, NamesOnlyTheSectorsItsFileHoldsBytesOf) {
  d88test::Disk disk;
  disk.tracks[0] = d88test::StandardTrack(1, 0);
  disk.tracks[0][0].status = 0xB0;  // bytes 0x000..0x0FF of the run: before the file
  disk.tracks[0][1].status = 0xA0;  // 0x100..0x1FF: the file's first half sector
  disk.tracks[0][2].status = 0xE0;  // 0x200..0x2FF: the file's last half sector
  const Bytes image = d88test::BuildDisk(disk);
  const d88test::TempDir dir;
  const d88test::CurrentDirectory inDir(dir.path());
  d88::D88Image reader;
  ASSERT_TRUE(reader.Open(image));
  ASSERT_TRUE(reader.SelectDisk(0));
  const d88test::CapturedStream out;
  const d88test::CapturedStream err;
  const d88cut::Workspace workspace{reader, buffer, {d88cut::ProgramName, "image", {}, out.Stream(), err.Stream()}};
  d88cut::CutTally tally;
  EXPECT_EQ(d88cut::CutFile(workspace, tally, "PART", 0, 0, 0, 1, 1, 0x180, 0x100), d88cut::CutResult::Written);
  EXPECT_EQ(err.Contents(),
            "d88cut: PART: sector 0/0/2/1 is marked in the image as read with an ID CRC error (0xA0)\n"
            "d88cut: PART: sector 0/0/3/1 is marked in the image as read with no address mark (0xE0)\n");
}

}  // namespace
