// What a walk tallies, which the exit status and the summary of a run from
// Explorer are made of: the disks of the set it found and the files it wrote
// whole, not those it announced but could not write.
#include <bitset>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

#include "diskset/cut_catalogue.h"
#include "platform/os_file.h"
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

// Which files a walk wrote with sectors the image marks as badly read, and
// which it could not write for sectors the image lacks, as d88cut leaves
// them: a later sound copy of a disk makes a damaged file whole again. A
// reading of the image that writes nothing (diskset::AddOutcomesOfDisk)
// tells the same.
TEST(CutTally, KnowsTheFilesWrittenDamagedAndThoseNotWritten) {
  d88test::Disk marked = d88test::CompleteDisk('1', 1);
  marked.tracks[7][4].status = 0xB0;  // MUS001's sector 3/1/5/1
  d88test::Disk holed = d88test::CompleteDisk('4', 4);
  holed.tracks[25].erase(holed.tracks[25].begin() + 3);  // 12/1/4/1: MUS300 and MUS301 break off
  const auto names = [](std::initializer_list<const char*> list) {
    std::bitset<diskset::CutNameCount> set;
    for (const char* name : list) set.set(static_cast<std::size_t>(diskset::IndexOfCut(name)));
    return set;
  };
  struct Case {
    const char* what;
    std::vector<d88test::Disk> disks;
    std::bitset<diskset::CutNameCount> damaged;
    std::bitset<diskset::CutNameCount> missed;
  };
  for (const Case& c : {
           Case{"a marked sector", {marked}, names({"MUS001"}), {}},
           Case{"then a sound copy", {marked, d88test::CompleteDisk('1', 1)}, {}, {}},
           Case{"a sound copy, then a marked one", {d88test::CompleteDisk('1', 1), marked}, names({"MUS001"}), {}},
           Case{"sectors missing", {holed}, {}, names({"MUS300", "MUS301"})},
           Case{"a whole set, a disk of it damaged",
                {marked, d88test::CompleteDisk('2', 2), holed},
                names({"MUS001"}),
                names({"MUS300", "MUS301"})},
       }) {
    d88test::FaultyOutputFiles files;
    const Walked walked = Walk(c.disks, files);
    EXPECT_EQ(walked.tally.files.Damaged(), c.damaged) << c.what;
    EXPECT_EQ(walked.tally.files.NotWritten(), c.missed) << c.what;

    const d88test::Bytes bytes = d88test::BuildImage(c.disks);
    d88::D88Image image;
    ASSERT_TRUE(image.Open(bytes));
    diskset::FileOutcomes read;
    for (std::int32_t k = 0; k < image.DiskCount(); ++k) {
      ASSERT_TRUE(image.SelectDisk(k));
      diskset::AddOutcomesOfDisk(image, read);
    }
    EXPECT_EQ(read.Written(), walked.tally.files.Written()) << c.what;
    EXPECT_EQ(read.Damaged(), walked.tally.files.Damaged()) << c.what;
    EXPECT_EQ(read.NotWritten(), walked.tally.files.NotWritten()) << c.what;
  }
}

// Which remedy a failed write gets, from what the system said: a folder
// that cannot be written (also a read-only medium), a file open in another
// program, a full drive, or none of them.
TEST(CutTally, EachFailedWriteIsTalliedWithItsKind) {
  struct Case {
    std::error_code error;
    frame::FailureKind kind;
  };
  for (const Case& c : {
           Case{std::make_error_code(std::errc::permission_denied), frame::FailureKind::FolderNotWritable},
           Case{std::make_error_code(std::errc::read_only_file_system), frame::FailureKind::FolderNotWritable},
           Case{make_error_code(d88os::FileError::OpenElsewhere), frame::FailureKind::OpenElsewhere},
           Case{std::make_error_code(std::errc::no_space_on_device), frame::FailureKind::DriveFull},
           Case{std::make_error_code(std::errc::io_error), frame::FailureKind::Other},
       }) {
    d88test::FaultyOutputFiles files;
    files.FailWith(Step::CreateNew, c.error, 0);
    const Walked walked = Walk({d88test::CompleteDisk('4', 4)}, files);
    ASSERT_EQ(walked.tally.failures.size(), 1u) << c.error.message();
    EXPECT_EQ(walked.tally.failures[0].kind, c.kind) << c.error.message();
    EXPECT_EQ(walked.tally.failures[0].name, "MUS300");
  }
}

// A file that is no D88 image passes in silence, as ever, and the tally says
// what it is, for the summary of a run from Explorer.
TEST(CutTally, AFileThatIsNoD88IsSaidToBeOne) {
  const d88test::TempDir dir;
  const std::string zip = std::string("PK\x03\x04\x14\x00", 6) + "game.d88" + std::string(2000, 'z');
  d88test::WriteFile(dir / "game.zip", d88test::Bytes(zip.begin(), zip.end()));
  d88test::WriteFile(dir / "game.d88", d88test::BuildDisk(d88test::BootOnlyDisk('3')));
  for (const auto& [name, format] :
       {std::pair{"game.zip", d88::OtherFormat::Zip}, std::pair{"game.d88", d88::OtherFormat::None}}) {
    const d88test::CurrentDirectory inDir(dir.path());
    std::string program = "d88cut";
    std::string image = name;
    char* argv[] = {program.data(), image.data(), nullptr};
    const d88cut::RunOutcome outcome = d88cut::Run(2, argv);
    EXPECT_EQ(outcome.status, 0) << name;
    EXPECT_EQ(outcome.tally.otherFormat, format) << name;
  }
}

}  // namespace
