// What a walk tallies, which the exit status and the summary of a run from
// Explorer are made of: the disks of the set it found and the files it wrote
// whole, not those it announced but could not write.
#include <gtest/gtest.h>
#include <vector>

#include "tests/support/captured_stream.h"
#include "tests/support/d88_writer.h"
#include "tests/support/faulty_output_files.h"
#include "tests/support/temp_dir.h"
#include "tool/run.h"

namespace {

using d88test::Step;

std::array<std::uint8_t, diskset::DataBufferSize> buffer;

struct Walked {
  bool allDone = false;
  d88cut::CutTally tally;
};

Walked Walk(const std::vector<d88test::Disk>& disks, d88test::FaultyOutputFiles& files) {
  const d88test::TempDir dir;
  const d88test::CurrentDirectory inDir(dir.path());
  const d88test::Bytes bytes = d88test::BuildImage(disks);
  d88::D88Image image;
  EXPECT_TRUE(image.Open(bytes));
  const d88test::CapturedStream out;
  const d88test::CapturedStream err;
  Walked walked;
  walked.allDone = d88cut::CutDisks(
      {image, buffer, {d88cut::ProgramName, "image", {}, out.Stream(), err.Stream(), &files}}, walked.tally);
  return walked;
}

TEST(CutTally, CountsTheDisksFoundAndTheFilesWrittenWhole) {
  struct Case {
    const char* what;
    std::vector<d88test::Disk> disks;
    int failedWrites;  // the first this many writes fail
    bool allDone;
    int disksFound;
    int filesWritten;
  };
  const d88test::Disk foreign = d88test::CompleteDisk('9', 7);  // a kind byte of no disk of the set
  for (const Case& c : {
           Case{"Program Disk, Disk A, a Data Disk and a foreign disk",
                {d88test::CompleteDisk('1', 1), d88test::CompleteDisk('2', 2), d88test::CompleteDisk('U', 3), foreign},
                0,
                true,
                3,
                4 + 14},
           Case{"one of a Program Disk's files fails", {d88test::CompleteDisk('1', 1)}, 1, false, 1, 3},
           Case{"every file of a Disk C fails", {d88test::CompleteDisk('4', 4)}, 8, false, 1, 0},
           Case{"only disks without files",
                {d88test::CompleteDisk('3', 5), d88test::CompleteDisk('5', 6)},
                0,
                true,
                2,
                0},
           Case{"no disk of the set", {foreign}, 0, true, 0, 0},
       }) {
    d88test::FaultyOutputFiles files;
    for (int k = 0; k < c.failedWrites; ++k) files.Fail(Step::Write, std::errc::no_space_on_device, k);
    const Walked walked = Walk(c.disks, files);
    EXPECT_EQ(walked.allDone, c.allDone) << c.what;
    EXPECT_EQ(walked.tally.disksFound, c.disksFound) << c.what;
    EXPECT_EQ(walked.tally.filesWritten, c.filesWritten) << c.what;
    EXPECT_FALSE(walked.tally.readErrorSaid) << c.what;
  }
}

}  // namespace
