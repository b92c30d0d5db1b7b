// The tool's walk on an image whose reads fail or come back short, at every
// read of the way: whatever it writes is byte for byte what a sound read
// gives, a run that breaks off writes no file and is warned about, a failed
// read is said once and fails the run, and nothing crashes.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "tests/support/captured_stream.h"
#include "tests/support/d88_writer.h"
#include "tests/support/faulty_source.h"
#include "tests/support/temp_dir.h"
#include "tool/cutting.h"
#include "tool/run.h"

namespace {

using d88test::Bytes;
using d88test::Fault;
using d88test::FaultySource;
using Files = std::map<std::string, Bytes>;

std::array<std::uint8_t, diskset::DataBufferSize> buffer;

struct Outcome {
  Files files;
  std::string out;
  std::string err;
  std::int64_t reads = 0;
  bool ioError = false;
  bool opened = false;
  bool allWritten = false;  // what CutDisks said
};

// One walk in a fresh folder, made the current directory for its length.
Outcome Walk(const Bytes& image, std::int64_t faultyRead, Fault fault) {
  const d88test::TempDir dir;
  const d88test::CurrentDirectory inDir(dir.path());
  FaultySource source(image, faultyRead, fault);
  d88::D88Image reader;
  Outcome outcome;
  const d88test::CapturedStream out;
  const d88test::CapturedStream err;
  outcome.opened = reader.Open(source);
  if (outcome.opened) {
    d88cut::CutTally tally;
    outcome.allWritten =
        d88cut::CutDisks({reader, buffer, {d88cut::ProgramName, "image", {}, out.Stream(), err.Stream()}}, tally);
  }
  outcome.out = out.Contents();
  outcome.err = err.Contents();
  outcome.reads = source.Reads();
  outcome.ioError = source.Failures() > 0;
  outcome.files = d88test::FilesIn(dir.path());
  return outcome;
}

TEST(CutFault, AFaultAtAnyReadLosesFilesButNeverCorruptsOne) {
  const Bytes image = d88test::BuildImage(std::vector{d88test::CompleteDisk('1', 1), d88test::CompleteDisk('2', 2)});
  const Outcome sound = Walk(image, -1, Fault::Fail);
  ASSERT_EQ(sound.files.size(), 18u);
  ASSERT_EQ(sound.err, "");

  bool warned = false;
  for (const Fault fault : {Fault::Fail, Fault::Shorten}) {
    for (std::int64_t k = 0; k < sound.reads; ++k) {
      const Outcome broken = Walk(image, k, fault);
      for (const auto& [name, bytes] : broken.files) {
        ASSERT_TRUE(sound.files.count(name)) << name;
        EXPECT_EQ(bytes, sound.files.at(name)) << name << " with read " << k << " broken";
      }
      EXPECT_EQ(broken.ioError, fault == Fault::Fail) << "read " << k;
      // A failed read is an error, said once, and never taken for missing data.
      const std::string readError = "d88cut: cannot read image: Input/output error\n";
      const std::size_t said = broken.err.find(readError);
      EXPECT_EQ(said != std::string::npos, fault == Fault::Fail && broken.opened) << "read " << k << "\n" << broken.err;
      if (said != std::string::npos) {
        EXPECT_EQ(broken.err.find(readError, said + 1), std::string::npos);
      }
      if (broken.opened) {
        EXPECT_EQ(broken.allWritten, fault != Fault::Fail) << "read " << k;
      }
      // A run that breaks off is named, and its file is not there; a failed
      // read is never taken for a run that broke off.
      const std::string marker = " not written: its run broke off";
      if (fault == Fault::Fail) {
        EXPECT_EQ(broken.err.find(marker), std::string::npos) << "read " << k << "\n" << broken.err;
      }
      for (std::size_t at = broken.err.find(marker); at != std::string::npos; at = broken.err.find(marker, at + 1)) {
        const std::size_t start = broken.err.rfind("d88cut: ", at) + 8;
        EXPECT_FALSE(broken.files.count(broken.err.substr(start, at - start))) << broken.err;
        warned = true;
      }
    }
  }
  EXPECT_TRUE(warned) << "some fault must break a run off part-way";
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
