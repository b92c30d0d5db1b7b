// d88cut as a user runs it: the built binary, in a fresh directory, on
// generated images. Standard output, standard error and the exit status are
// pinned byte for byte, and the directory must hold exactly the files named.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/line_breaks.h"
#include "platform/text_encoding.h"
#include "tests/support/cut_words.h"
#include "tests/support/d88_writer.h"
#include "tests/support/report_rules.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using d88test::Bytes;
using d88test::CompleteDisk;
using d88test::Cutting;
using d88test::Disk;
using d88test::Found;
using d88test::Names;
using d88test::Numbered;
using d88test::StandardRun;

const std::string OpenFailure =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x83\x49\x81\x5B\x83\x76\x83\x93\x82\xC5\x82\xAB"
    "\x82\xDC\x82\xB9\x82\xF1.\n";

Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
               bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// A disk of some other software: standard tracks, no signature.
Disk ForeignDisk(std::uint8_t seed) {
  Disk disk{.name = "OTHER"};
  for (int t = 0; t < 8; ++t) disk.tracks[t] = d88test::StandardTrack(seed, t);
  return disk;
}

class D88cutTest : public ::testing::Test {
 protected:
  d88test::ProcessResult Run(const std::vector<Disk>& disks) { return RunBytes(d88test::BuildImage(disks)); }
  d88test::ProcessResult RunBytes(const Bytes& image) {
    d88test::WriteFile(inputs / "image.d88", image);
    return RunArgs({(inputs / "image.d88").string()});
  }
  d88test::ProcessResult RunArgs(const std::vector<std::string>& args, d88test::ProcessOptions options = {}) {
    std::vector<std::string> argv{D88CUT_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    options.workingDirectory = work.path();
    return d88test::RunProcess(argv, options);
  }

  // Every entry left in the working directory, by name.
  std::vector<std::string> Entries() const { return d88test::NamesIn(work.path()); }
  Bytes File(const std::string& name) const { return d88test::ReadFile(work / name); }
  Bytes Files(const std::vector<std::string>& names) const {
    Bytes joined;
    for (const std::string& name : names) {
      const Bytes file = File(name);
      joined.insert(joined.end(), file.begin(), file.end());
    }
    return joined;
  }

  d88test::TempDir inputs;
  d88test::TempDir work;
};

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> lists) {
  std::vector<std::string> all;
  for (const auto& list : lists) all.insert(all.end(), list.begin(), list.end());
  return all;
}

// --- The command line -----------------------------------------------------------

TEST_F(D88cutTest, WrongArgumentCountPrintsUsage) {
  d88test::WriteFile(inputs / "image.d88", d88test::BuildDisk(CompleteDisk('2', 1)));
  const std::string usage = std::string("Usage: ") + D88CUT_PATH + " [d88file]\n";
  for (const auto& args :
       {std::vector<std::string>{}, std::vector<std::string>{(inputs / "image.d88").string(), "extra"}}) {
    const auto result = RunArgs(args);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, usage);
    EXPECT_EQ(result.status, 1);
  }
  EXPECT_TRUE(Entries().empty()) << "the image is not read";

#ifndef _WIN32  // a Windows program always gets a command line with its name
  const auto nameless = RunArgs({}, {.withoutArguments = true});
  EXPECT_EQ(nameless.err, "Usage: d88cut [d88file]\n");
  EXPECT_EQ(nameless.status, 1);
#endif
}

// What cannot be opened as an image: the Shift-JIS line, then why. Nothing
// here may block: a FIFO is refused, not waited on.
TEST_F(D88cutTest, ImageThatCannotBeOpenedIsReportedInShiftJisWithItsReason) {
  struct Case {
    std::string path;
    std::string reason;
  };
  std::vector<Case> cases = {
      {d88test::Utf8(inputs / "missing.d88"), "No such file or directory"},
      {d88test::Utf8(inputs.path()), "Is a directory"},
  };
#ifdef _WIN32
  cases.push_back({"NUL", "not a regular file"});
#else
  ASSERT_EQ(mkfifo((inputs / "fifo").c_str(), 0644), 0);
  cases.push_back({d88test::Utf8(inputs / "fifo"), "a pipe cannot be read by position"});
  cases.push_back({"/dev/zero", "not a regular file"});
  // A socket, which cannot even be opened.
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (inputs / "socket").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  cases.push_back({socketPath, "not a regular file"});
#endif
  for (const Case& c : cases) {
    const auto result = RunArgs({c.path});
    EXPECT_EQ(result.out, "") << c.path;
    EXPECT_EQ(result.err, OpenFailure + "d88cut: " + c.path + ": " + c.reason + "\n") << c.path;
    EXPECT_EQ(result.status, 1) << c.path;
  }
#ifndef _WIN32
  ::close(listening);
#endif
}

TEST_F(D88cutTest, ImageWithoutAWholeDiskHeaderIsQuietlyEmpty) {
  for (std::size_t size : {0, 687}) {
    const auto result = RunBytes(Bytes(size, 0));
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
  }
  EXPECT_TRUE(Entries().empty());
}

TEST_F(D88cutTest, JapaneseImagePathAndWorkingFolder) {
  const fs::path folder = work / fs::path(u8"作業フォルダ");
  const fs::path image = inputs / fs::path(u8"ゲーム・ディスク.d88");
  fs::create_directory(folder);
  d88test::WriteFile(image, d88test::BuildDisk(CompleteDisk('4', 4)));
  d88test::ProcessOptions options;
  options.workingDirectory = folder;
  const auto result = d88test::RunProcess({D88CUT_PATH, d88test::Utf8(image)}, options);
  EXPECT_EQ(result.out, Found("Disk C") + Numbered("MUS3", 0, 7));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(d88test::ReadFile(folder / "MUS307").size(), 1920u);
}

// --- A whole disk set -----------------------------------------------------------

TEST_F(D88cutTest, CompleteSetAmongOtherDisksIsReportedAndCutInFileOrder) {
  const auto result =
      Run({ForeignDisk(90), CompleteDisk('5', 5), CompleteDisk('1', 1), ForeignDisk(91), CompleteDisk('2', 2),
           CompleteDisk('U', 6), CompleteDisk('3', 3), ForeignDisk(92), CompleteDisk('4', 4)});
  EXPECT_EQ(result.out, Found("Disk D") + Found("Program Disk") + Cutting("PROG") + Numbered("MUS0", 0, 2) +
                            Found("Disk A") + Numbered("MUS1", 0, 13) + Found("Data Disk") + Found("Disk B") +
                            Found("Disk C") + Numbered("MUS3", 0, 7));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Entries(), Sorted(Concat({{"PROG"}, Names("MUS0", 0, 2), Names("MUS1", 0, 13), Names("MUS3", 0, 7)})));

  // Program Disk: tracks 2 and 3 whole, then 4 sectors of track 4.
  EXPECT_EQ(File("PROG"), StandardRun(1, 2, 1, 40));
  EXPECT_EQ(Files({"MUS000", "MUS001"}), StandardRun(1, 6, 16, 18));
  EXPECT_EQ(File("MUS000").size(), 768u);
  EXPECT_EQ(File("MUS002"), StandardRun(1, 79, 1, 8));

  // Disk A: fourteen files that tile tracks 26, 27 and the start of 28.
  const std::vector<std::size_t> diskASizes = {768, 768, 1792, 768, 512, 512, 512, 512, 768, 1280, 768, 512, 512, 768};
  for (std::size_t i = 0; i < diskASizes.size(); ++i) {
    EXPECT_EQ(File(Names("MUS1", 0, 13)[i]).size(), diskASizes[i]) << i;
  }
  EXPECT_EQ(Files(Names("MUS1", 0, 13)), StandardRun(2, 26, 1, 42));
  EXPECT_EQ(File("MUS111"), StandardRun(2, 27, 18, 2)) << "crosses from track 27 into 28";

  // Disk C: two groups of four files, each tiling a track and one sector;
  // neighbours meet in the middle of sectors 4 and 12.
  EXPECT_EQ(Files(Names("MUS3", 0, 3)), StandardRun(4, 25, 1, 19));
  EXPECT_EQ(Files(Names("MUS3", 4, 7)), StandardRun(4, 73, 1, 19));
  const Bytes sector4 = StandardRun(4, 25, 4, 1);
  EXPECT_EQ(Slice(File("MUS300"), 768, 128), Slice(sector4, 0, 128));
  EXPECT_EQ(Slice(File("MUS301"), 0, 128), Slice(sector4, 128, 128));
  EXPECT_EQ(File("MUS303").size(), 1920u);
}

// --- Recognition ----------------------------------------------------------------

TEST_F(D88cutTest, EveryDiskIdOfTheSetAndNoOther) {
  struct Case {
    std::uint8_t id;
    std::string out;
  };
  for (const Case& c :
       {Case{'3', Found("Disk B")}, Case{'5', Found("Disk D")}, Case{'U', Found("Data Disk")}, Case{'u', ""},
        Case{'0', ""}, Case{'6', ""}, Case{'A', ""}, Case{0x00, ""}, Case{0x80, ""}, Case{0xFF, ""}}) {
    const auto result = Run({CompleteDisk(c.id, 1)});
    EXPECT_EQ(result.out, c.out) << "id " << int{c.id};
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
  }
  EXPECT_TRUE(Entries().empty());
}

TEST_F(D88cutTest, OnlyAWholeBootSectorWithTheWholeSignatureCounts) {
  const auto withBoot = [](auto change) {
    Disk disk = d88test::BootOnlyDisk('3');
    change(disk.tracks[0][0]);
    return disk;
  };
  const std::vector<Disk> unrecognised = {
      withBoot([](d88test::Record& boot) { boot.data[251] = 0x00; }),  // last signature byte
      withBoot([](d88test::Record& boot) { boot.data[240] = 'p'; }),
      withBoot([](d88test::Record& boot) { boot.data.resize(255); }),
      withBoot([](d88test::Record& boot) { boot.r = 2; }),
      withBoot([](d88test::Record& boot) { boot.n = 0; }),
      withBoot([](d88test::Record& boot) { boot.n = 2; }),
      withBoot([](d88test::Record& boot) { boot.h = 1; }),
  };
  for (const Disk& disk : unrecognised) {
    // A recognised disk before it leaves a whole boot sector in the buffer.
    const auto result = Run({d88test::BootOnlyDisk('5'), disk});
    EXPECT_EQ(result.out, Found("Disk D"));
    EXPECT_EQ(result.err, "");
  }

  Disk noise = d88test::BootOnlyDisk('3');
  std::fill_n(noise.tracks[0][0].data.begin(), 240, 0x00);
  std::fill_n(noise.tracks[0][0].data.begin() + 253, 3, 0xFF);
  noise.name = "SOMETHING ELSE";
  noise.mediaType = 0x40;
  EXPECT_EQ(Run({noise}).out, Found("Disk B")) << "only bytes 240..252 count";
}

TEST_F(D88cutTest, OnlyTheFirstSixtyFourDisksAreWalked) {
  const auto result = Run(std::vector<Disk>(65, d88test::BootOnlyDisk('U')));
  std::string expected;
  for (int i = 0; i < 64; ++i) expected += Found("Data Disk");
  EXPECT_EQ(result.out, expected);
}

// --- Cuts that fail -------------------------------------------------------------

TEST_F(D88cutTest, AbsentTrackSkipsItsRowsAndKeepsOlderFiles) {
  Disk diskA = CompleteDisk('2', 2);
  diskA.tracks.erase(26);
  d88test::WriteFile(work / "MUS100", Bytes{'o', 'l', 'd'});
  d88test::WriteFile(work / "MUS105", Bytes(5000, 'x'));

  const auto result = Run({diskA});
  EXPECT_EQ(result.out, Found("Disk A") + Numbered("MUS1", 5, 13));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Entries(), Sorted(Concat({{"MUS100"}, Names("MUS1", 5, 13)})));
  EXPECT_EQ(File("MUS100"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(File("MUS105"), StandardRun(2, 27, 1, 2)) << "truncated and rewritten";
}

TEST_F(D88cutTest, OlderFileInOtherCaseIsReplacedOnlyWhereNamesIgnoreCase) {
  d88test::WriteFile(work / "mus105", Bytes{'o', 'l', 'd'});
  const auto result = Run({CompleteDisk('2', 2)});
  EXPECT_EQ(result.status, 0);
#ifdef _WIN32
  // Names are not case-sensitive there: mus105 is the file MUS105.
  EXPECT_EQ(Entries().size(), 14u);
  EXPECT_EQ(File("MUS105"), StandardRun(2, 27, 1, 2));
#else
  EXPECT_EQ(Entries().size(), 15u);
  EXPECT_EQ(File("mus105"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(File("MUS105"), StandardRun(2, 27, 1, 2));
#endif
}

TEST_F(D88cutTest, FailedProgCutStillCutsTheCatalogue) {
  Disk program = CompleteDisk('1', 1);
  program.tracks.erase(2);
  const auto result = Run({program});
  EXPECT_EQ(result.out, Found("Program Disk") + Numbered("MUS0", 0, 2));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Entries(), Names("MUS0", 0, 2));
}

TEST_F(D88cutTest, LaterDiskOfTheSameKindReplacesWhatItCanDeliver) {
  Disk later = CompleteDisk('2', 7);
  later.tracks.erase(27);  // rows 5..11 start on track 27
  const auto result = Run({CompleteDisk('2', 2), later});
  EXPECT_EQ(result.out, Found("Disk A") + Numbered("MUS1", 0, 13) + Found("Disk A") + Numbered("MUS1", 0, 4) +
                            Numbered("MUS1", 12, 13));
  EXPECT_EQ(Files(Names("MUS1", 0, 4)), StandardRun(7, 26, 1, 18));
  EXPECT_EQ(Files(Names("MUS1", 5, 11)), StandardRun(2, 27, 1, 19));
  EXPECT_EQ(Files(Names("MUS1", 12, 13)), StandardRun(7, 28, 2, 5));
}

TEST_F(D88cutTest, RunThatBreaksOffIsWarnedAboutAndNotWritten) {
  Disk diskA = CompleteDisk('2', 2);
  diskA.tracks[27][1].data.resize(100);  // R 2 of track 27: MUS105 gets one sector of two
  diskA.tracks[26].front().n = 0;        // MUS100's first sector is not found: silent
  d88test::WriteFile(work / "MUS105", Bytes{'o', 'l', 'd'});

  const auto result = Run({diskA});
  EXPECT_EQ(result.out, Found("Disk A") + Numbered("MUS1", 1, 4) + Numbered("MUS1", 6, 13));
  const std::string warning = "d88cut: MUS105 not written: its run broke off after 256 of 512 bytes\n";
  EXPECT_EQ(result.err, warning);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(File("MUS105"), (Bytes{'o', 'l', 'd'}));
  EXPECT_FALSE(fs::exists(work / "MUS100"));

  // Into one file, the warning stands where it happened among the lines.
  const auto merged = RunArgs({(inputs / "image.d88").string()}, {.stderrToStdout = true});
  EXPECT_EQ(merged.out, Found("Disk A") + Numbered("MUS1", 1, 4) + warning + Numbered("MUS1", 6, 13));
}

// --- What the image says of its sectors --------------------------------------------

// A sector the dump marks as read with an error is cut as it stands, and named
// after the file's "cutting" line, for every file that holds bytes of it.
// Deleted data, single density and a repeated ID are no damage.
TEST_F(D88cutTest, SectorsMarkedAsBadAreCutAndWarnedAbout) {
  Disk program = CompleteDisk('1', 1);
  program.tracks[7][4].status = 0xB0;  // 3/1/5/1: MUS001
  program.tracks[7][5].status = 0x10;  // deleted data
  program.tracks[7][6].density = 0x40;
  program.tracks[6][16].status = 0x77;  // 3/0/17/1: MUS000, a status without a name
  program.tracks[79].insert(program.tracks[79].begin() + 2, program.tracks[79][2]);  // 39/1/3/1 twice
  Disk diskC = CompleteDisk('4', 4);
  diskC.tracks[25][3].status = 0xE0;  // 12/1/4/1, shared by MUS300 and MUS301

  const auto result = Run({program, diskC});
  EXPECT_EQ(result.out, Found("Program Disk") + Cutting("PROG") + Numbered("MUS0", 0, 2) + Found("Disk C") +
                            Numbered("MUS3", 0, 7));
  EXPECT_EQ(
      result.err,
      "d88cut: MUS000: sector 3/0/17/1 of disk 0 (Program Disk) is marked in the image as read with an error (0x77)\n"
      "d88cut: MUS001: sector 3/1/5/1 of disk 0 (Program Disk) is marked in the image as read with a data CRC error "
      "(0xB0)\n"
      "d88cut: MUS300: sector 12/1/4/1 of disk 1 (Disk C) is marked in the image as read with no address mark (0xE0)\n"
      "d88cut: MUS301: sector 12/1/4/1 of disk 1 (Disk C) is marked in the image as read with no address mark "
      "(0xE0)\n");
  EXPECT_EQ(result.status, 0) << "damage in the image, not an error of the run";
  EXPECT_EQ(Files({"MUS000", "MUS001"}), StandardRun(1, 6, 16, 18)) << "cut as the image holds it";

  const auto merged = RunArgs({(inputs / "image.d88").string()}, {.stderrToStdout = true});
  EXPECT_NE(merged.out.find(Cutting("MUS001") + "d88cut: MUS001: sector 3/1/5/1"), std::string::npos)
      << "after the file's line";
}

// Two copies of one disk, the first damaged and the second sound: the warning
// names the copy it is about, though the file left behind is the second's.
TEST_F(D88cutTest, DamageWarningNamesItsDisk) {
  Disk damaged = CompleteDisk('1', 1);
  damaged.tracks[7][4].status = 0xB0;
  const auto result = Run({damaged, CompleteDisk('1', 1)});
  EXPECT_EQ(result.err,
            "d88cut: MUS001: sector 3/1/5/1 of disk 0 (Program Disk) is marked in the image as read with a data CRC "
            "error (0xB0)\n");
  EXPECT_EQ(result.status, 0);
}

// The warning is said before the write, so it stands when the write fails.
TEST_F(D88cutTest, DamageWarningStandsWhenTheWriteFails) {
  Disk program = CompleteDisk('1', 1);
  program.tracks[7][4].status = 0xB0;
  fs::create_directory(work / "MUS001");
  const auto result = Run({program});
  EXPECT_EQ(result.out, Found("Program Disk") + Cutting("PROG") + Numbered("MUS0", 0, 2));
  EXPECT_EQ(result.err,
            "d88cut: MUS001: sector 3/1/5/1 of disk 0 (Program Disk) is marked in the image as read with a data CRC "
            "error (0xB0)\n"
            "d88cut: cannot write MUS001: Is a directory\n");
  EXPECT_EQ(result.status, 1);
}

// --- Nothing is lost --------------------------------------------------------------

TEST_F(D88cutTest, WhatStandsInTheWayIsLeftAloneAndReported) {
  fs::create_directory(work / "MUS101");
  d88test::WriteFile(work / "MUS103", Bytes{'o', 'l', 'd'});
  fs::permissions(work / "MUS103", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string refusals = "d88cut: cannot write MUS101: Is a directory\n";
#ifndef _WIN32  // no FIFOs there, and links need a privilege a user seldom has
  ASSERT_EQ(mkfifo((work / "MUS102").c_str(), 0644), 0);
  refusals += "d88cut: cannot write MUS102: not a regular file\n";
  // Links are replaced, never written through.
  d88test::WriteFile(inputs / "outside", Bytes{'k', 'e', 'e', 'p'});
  fs::create_symlink(inputs / "outside", work / "MUS000");
  fs::create_symlink(inputs / "nowhere", work / "MUS001");
#endif
  refusals += "d88cut: cannot write MUS103: Permission denied\n";

  const auto result = Run({CompleteDisk('1', 1), CompleteDisk('2', 2)});
  EXPECT_EQ(result.out, Found("Program Disk") + Cutting("PROG") + Numbered("MUS0", 0, 2) + Found("Disk A") +
                            Numbered("MUS1", 0, 13));
  EXPECT_EQ(result.err, refusals);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(fs::is_directory(work / "MUS101"));
  EXPECT_EQ(File("MUS103"), (Bytes{'o', 'l', 'd'}));
#ifndef _WIN32
  EXPECT_EQ(fs::status(work / "MUS102").type(), fs::file_type::fifo);
  EXPECT_EQ(d88test::ReadFile(inputs / "outside"), (Bytes{'k', 'e', 'e', 'p'}));
  for (const char* name : {"MUS000", "MUS001"}) {
    EXPECT_FALSE(fs::is_symlink(work / name)) << name;
  }
#endif
  EXPECT_EQ(File("MUS000"), StandardRun(1, 6, 16, 3));
  EXPECT_EQ(File("MUS001"), StandardRun(1, 7, 1, 15));
  EXPECT_EQ(Entries(), Sorted(Concat({{"PROG"}, Names("MUS0", 0, 2), Names("MUS1", 0, 13)}))) << "no temporary file";
}

// A path in a message is in code page 932, as every message is: on Windows
// from the wide name, on POSIX from UTF-8 where the locale is UTF-8 (and as
// its bytes elsewhere); a character the code page lacks is '?', never a
// look-alike.
TEST_F(D88cutTest, PathsInMessagesAreInCodePage932) {
  const std::string folder = d88test::Utf8(inputs.path());
  // "データ\café.d88": no such folder.
  const std::string separator = d88test::Utf8(fs::path("a") / "b").substr(1, 1);
  const std::string path = folder + separator + "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF" + separator + "caf\xC3\xA9.d88";
  const std::string inCp932 = folder + separator + "\x83\x66\x81\x5B\x83\x5E" + separator + "caf?.d88";
  d88test::ProcessOptions utf8;
  utf8.environment = {{"D88_LANG", "en"}, {"LC_ALL", "C.UTF-8"}};
  const auto result = RunArgs({path}, utf8);
  EXPECT_EQ(result.err, OpenFailure + "d88cut: " + inCp932 + ": No such file or directory\n");
  EXPECT_EQ(result.status, 1);
#ifndef _WIN32
  const auto bytes = RunArgs({path});  // the C locale
  EXPECT_EQ(bytes.err, OpenFailure + "d88cut: " + path + ": No such file or directory\n");
#endif
}

// In Japanese every message beyond the disk set's fixed lines is Japanese,
// in Shift-JIS like those lines, so that each stream holds one encoding;
// standard output is the same bytes in every language and locale.
TEST_F(D88cutTest, JapaneseMessagesAreShiftJisAndStandardOutputNeverChanges) {
  Disk disk = CompleteDisk('2', 2);
  disk.tracks[28][4].status = 0xB0;  // R 5, in MUS113
  d88test::WriteFile(inputs / "image.d88", d88test::BuildDisk(disk));
  d88test::WriteFile(work / "MUS103", Bytes{'o', 'l', 'd'});
  fs::permissions(work / "MUS103", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string image = (inputs / "image.d88").string();
  const auto english = RunArgs({image});
  d88test::ProcessOptions japanese;
  japanese.environment = {{"D88_LANG", "ja"}, {"LC_ALL", "ja_JP.UTF-8"}};
  const auto inJapanese = RunArgs({image}, japanese);
  EXPECT_EQ(inJapanese.out, english.out);
  EXPECT_EQ(inJapanese.status, english.status);
  const auto sjis = [](const std::string& utf8) { return d88os::FromUtf8(utf8, d88os::Cp932).value(); };
  EXPECT_EQ(inJapanese.err,
            sjis("d88cut: MUS103 を書き出せません: アクセスが拒否されました\n"
                 "d88cut: MUS113: ディスク 0 (Disk A) のセクター 14/0/5/1 は、イメージ上で読み取りエラー "
                 "(データの CRC エラー、0xB0) として記録されています\n"));
  d88test::ProcessOptions byLocale;
  byLocale.environment = {{"D88_LANG", ""}, {"LC_ALL", "ja_JP.UTF-8"}, {"LANGUAGE", ""}};
#ifndef _WIN32  // there the language is the user's UI language
  EXPECT_EQ(RunArgs({image}, byLocale).err, inJapanese.err) << "the locale alone says Japanese";
#endif
}

#ifndef _WIN32  // a Windows console shows CP932 as it is
// On a terminal whose character set is not Shift-JIS, every line of d88cut,
// its fixed lines too, is in the terminal's set; a pipe keeps the Shift-JIS
// bytes, and so does a Shift-JIS terminal or one under the C locale.
TEST_F(D88cutTest, OnATerminalOfAnotherCharacterSetEveryLineIsInIt) {
  Disk disk = CompleteDisk('2', 2);
  disk.tracks[28][4].status = 0xB0;  // R 5, in MUS113
  d88test::WriteFile(inputs / "image.d88", d88test::BuildDisk(disk));
  // "を認識しました" and "読み取りエラー" in each set.
  const std::string recognisedUtf8 =
      "\xE3\x82\x92\xE8\xAA\x8D\xE8\xAD\x98\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F";
  const std::string markedUtf8 = "\xE8\xAA\xAD\xE3\x81\xBF\xE5\x8F\x96\xE3\x82\x8A\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC";
  const std::string recognisedEuc = "\xA4\xF2\xC7\xA7\xBC\xB1\xA4\xB7\xA4\xDE\xA4\xB7\xA4\xBF";
  const std::string markedEuc = "\xC6\xC9\xA4\xDF\xBC\xE8\xA4\xEA\xA5\xA8\xA5\xE9\xA1\xBC";
  const std::string recognisedSjis = "\x82\xF0\x94\x46\x8E\xAF\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
  const std::string markedSjis = "\x93\xC7\x82\xDD\x8E\xE6\x82\xE8\x83\x47\x83\x89\x81\x5B";
  struct Case {
    const char* what;
    const char* lang;
    bool terminal;
    std::string recognised;
    std::string marked;  // the warning's words
  };
  for (const Case& c : {
           Case{"a UTF-8 terminal", "ja_JP.UTF-8", true, recognisedUtf8, markedUtf8},
           Case{"an EUC-JP terminal", "ja_JP.eucJP", true, recognisedEuc, markedEuc},
           Case{"a Shift-JIS terminal", "ja_JP.SJIS", true, recognisedSjis, markedSjis},
           Case{"a terminal under the C locale", "C", true, recognisedSjis, "is marked in the image"},
           Case{"a pipe under a UTF-8 locale", "ja_JP.UTF-8", false, recognisedSjis, markedSjis},
       }) {
    d88test::ProcessOptions options;
    options.environment = {{"D88_LANG", ""}, {"LC_ALL", ""}, {"LANGUAGE", ""}, {"LANG", c.lang}};
    options.onTerminal = c.terminal;
    options.stderrToStdout = !c.terminal;
    const auto run = RunArgs({(inputs / "image.d88").string()}, options);
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_NE(run.out.find("Disk A " + c.recognised + ".\ncutting ... MUS100\n"), std::string::npos)
        << c.what << ": " << run.out;
    EXPECT_NE(run.out.find("cutting ... MUS113\n"), std::string::npos) << c.what;
    EXPECT_NE(run.out.find(c.marked), std::string::npos) << c.what << ": " << run.out;
    if (c.recognised != recognisedSjis) {
      EXPECT_EQ(run.out.find(recognisedSjis), std::string::npos) << c.what << ": no Shift-JIS left";
      EXPECT_EQ(run.out.find(markedSjis), std::string::npos) << c.what << ": no Shift-JIS left";
    }
  }
}

// A terminal that says its width gets the long messages broken to fit it,
// where Japanese allows, each line within it; the fixed lines stay whole
// whatever their width (the usage with a long path too), and a terminal
// that says no width gets every line whole.
TEST_F(D88cutTest, OnANarrowTerminalMessagesAreBrokenToFitAndFixedLinesStayWhole) {
  Disk disk = CompleteDisk('2', 2);
  disk.tracks[28][4].status = 0xB0;  // R 5, in MUS113
  d88test::WriteFile(inputs / "image.d88", d88test::BuildDisk(disk));
  const auto withoutSpaces = [](std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
  };
  for (const char* language : {"ja", "en"}) {
    d88test::ProcessOptions options;
    options.environment = {{"D88_LANG", language}, {"LC_ALL", "ja_JP.UTF-8"}};
    options.onTerminal = true;
    const auto whole = RunArgs({(inputs / "image.d88").string()}, options);
    options.terminalColumns = 41;
    const auto narrow = RunArgs({(inputs / "image.d88").string()}, options);
    EXPECT_EQ(narrow.status, 0) << language;
    const std::vector<std::string> wholeLines = d88test::LinesOf(whole.out);
    const std::vector<std::string> narrowLines = d88test::LinesOf(narrow.out);
    EXPECT_GT(narrowLines.size(), wholeLines.size()) << language << ": " << narrow.out;
    for (const std::string& line : narrowLines) {
      EXPECT_LE(d88os::ColumnsOf(line), 40u) << language << ": " << line;
    }
    EXPECT_EQ(withoutSpaces(narrow.out), withoutSpaces(whole.out)) << language;
    // The fixed lines, each as it was.
    for (const std::string& line : wholeLines) {
      if (line.starts_with("Disk A ") || line.starts_with("cutting ... ")) {
        EXPECT_NE(std::find(narrowLines.begin(), narrowLines.end(), line), narrowLines.end()) << line;
      }
    }
    const auto usage = RunArgs({}, options);
    EXPECT_EQ(usage.out, std::string("Usage: ") + D88CUT_PATH + " [d88file]\n") << language;
  }
}
#endif

#ifdef _WIN32
// An image named by a path longer than MAX_PATH is opened by its full
// extended-length name. The name goes through "." until it is long: the C++
// library of the tests cannot clean up a folder that deep, and wine takes any
// long name, but Windows takes the long one only in that form.
TEST_F(D88cutTest, ImageNamedPastMaxPathIsCut) {
  d88test::WriteFile(inputs / "image.d88", d88test::BuildDisk(CompleteDisk('1', 1)));
  std::string image = d88test::Utf8(inputs.path());
  while (image.size() <= 300) image += "\\.";
  image += "\\image.d88";
  ASSERT_GT(image.size(), 260u);
  const auto result = RunArgs({image});
  EXPECT_EQ(result.out, Found("Program Disk") + Cutting("PROG") + Numbered("MUS0", 0, 2));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}
#endif

#ifdef _WIN32
// A file that another program holds open without sharing it: the image cannot
// be opened, an older output cannot be replaced. Both are said so, in words a
// user can act on, and the older file stays.
TEST_F(D88cutTest, FileOpenInAnotherProgramIsSaidToBe) {
  const fs::path image = inputs / "image.d88";
  d88test::WriteFile(image, d88test::BuildDisk(CompleteDisk('1', 1)));
  const auto holding = [](const fs::path& path, DWORD share) {
    return ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  };

  HANDLE held = holding(image, 0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  auto result = RunArgs({image.string()});
  ::CloseHandle(held);
  EXPECT_EQ(result.err, OpenFailure + "d88cut: " + image.string() + ": the file is open in another program\n");
  EXPECT_EQ(result.status, 1);

  d88test::WriteFile(work / "MUS001", Bytes{'o', 'l', 'd'});
  held = holding(work / "MUS001", FILE_SHARE_READ | FILE_SHARE_WRITE);  // a reader that does not let it go
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  result = RunArgs({image.string()});
  ::CloseHandle(held);
  EXPECT_EQ(result.out, Found("Program Disk") + Cutting("PROG") + Numbered("MUS0", 0, 2));
  EXPECT_EQ(result.err, "d88cut: cannot write MUS001: the file is open in another program\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(File("MUS001"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(Entries(), Sorted(Concat({{"PROG"}, Names("MUS0", 0, 2)}))) << "no temporary file";
}
#endif

TEST_F(D88cutTest, FailedWriteKeepsTheOlderFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no limit on file size to make a write fail";
#else
  d88test::WriteFile(work / "PROG", Bytes{'o', 'l', 'd'});
  d88test::WriteFile(inputs / "image.d88", d88test::BuildDisk(CompleteDisk('1', 1)));
  // Files may grow to 4 KiB: PROG (10 KiB) cannot be written, the others can.
  const auto result = RunArgs({(inputs / "image.d88").string()}, {.fileSizeLimit = 4096});
  EXPECT_EQ(result.out, Found("Program Disk") + Cutting("PROG") + Numbered("MUS0", 0, 2));
  EXPECT_EQ(result.err, "d88cut: cannot write PROG: File too large\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(File("PROG"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(Entries(), Sorted(Concat({{"PROG"}, Names("MUS0", 0, 2)}))) << "no temporary file";
#endif
}

TEST_F(D88cutTest, UnwritableFolderIsReportedForEveryFile) {
#ifdef _WIN32
  GTEST_SKIP() << "a read-only folder still takes new files on Windows";
#else
  if (geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  fs::permissions(work.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const auto result = Run({CompleteDisk('4', 4)});
  fs::permissions(work.path(), fs::perms::owner_all);
  EXPECT_EQ(result.out, Found("Disk C") + Numbered("MUS3", 0, 7));
  std::string err;
  for (const std::string& name : Names("MUS3", 0, 7)) err += "d88cut: cannot write " + name + ": Permission denied\n";
  EXPECT_EQ(result.err, err);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(Entries().empty());
#endif
}

TEST_F(D88cutTest, TheImageIsNeverWrittenWhateverNameLeadsToIt) {
  const Bytes image = d88test::BuildDisk(CompleteDisk('1', 1));
  d88test::WriteFile(work / "PROG", image);
  fs::create_hard_link(work / "PROG", work / "MUS000");
  std::string refusals =
      "d88cut: cannot write PROG: it is the image being read\n"
      "d88cut: cannot write MUS000: it is the image being read\n";
#ifndef _WIN32  // links need a privilege there
  fs::create_symlink(work / "PROG", work / "MUS001");
  refusals += "d88cut: cannot write MUS001: it is the image being read\n";
#endif

  const auto result = RunArgs({"PROG"});
  EXPECT_EQ(result.out, Found("Program Disk") + Cutting("PROG") + Numbered("MUS0", 0, 2));
  EXPECT_EQ(result.err, refusals);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(File("PROG"), image);
  EXPECT_EQ(File("MUS000"), image);
#ifndef _WIN32
  EXPECT_TRUE(fs::is_symlink(work / "MUS001"));
#endif
  EXPECT_EQ(File("MUS002"), StandardRun(1, 79, 1, 8));
}

// A crash, as a power cut leaves the disk: the file system on a loop device
// shut down without writing its log back, XFS and ext4, right after a run
// and in the middle of one (the program killed at a disk's k-th flush or
// k-th rename, then the shutdown). Every name must then hold its older file
// or its whole cut, and a run after it cuts every file whole, whatever
// temporaries the crash left. Needs root, xfsprogs, e2fsprogs, strace and
// loop devices; skipped, saying which is missing, elsewhere.
TEST_F(D88cutTest, ACrashAtAnyMomentLeavesEveryNameWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "no loop mounts on Windows";
#else
  if (geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  if (std::system("command -v mkfs.xfs >/dev/null && command -v xfs_io >/dev/null && command -v mkfs.ext4 >/dev/null "
                  "&& command -v strace >/dev/null") != 0) {
    GTEST_SKIP() << "xfsprogs, e2fsprogs or strace is not installed";
  }
  const std::vector<std::string> names =
      Concat({{"PROG"}, Names("MUS0", 0, 2), Names("MUS1", 0, 13), Names("MUS3", 0, 7)});
  ASSERT_EQ(names.size(), 26u);
  d88test::WriteFile(inputs / "image.d88", d88test::BuildImage(std::vector{CompleteDisk('1', 1), CompleteDisk('2', 2),
                                                                           CompleteDisk('4', 4)}));
  d88test::ProcessOptions fresh;
  fresh.workingDirectory = work.path();
  ASSERT_EQ(d88test::RunProcess({D88CUT_PATH, (inputs / "image.d88").string()}, fresh).status, 0);

  struct Crash {
    const char* what;
    const char* call;  // the calls the program is killed at, the k-th of them; none: after the run
    int k;
  };
  const std::vector<Crash> crashes = {{"after the run", nullptr, 0},
                                      {"at the first flush", "fdatasync", 1},
                                      {"at a later disk's flush", "fdatasync", 9},
                                      {"at the first rename", "rename,renameat,renameat2", 1},
                                      {"at a rename inside a disk's batch", "rename,renameat,renameat2", 10}};
  for (const char* system : {"xfs", "ext4"}) {
    const fs::path disk = inputs / (std::string(system) + ".img");
    const fs::path mount = inputs / "mnt";
    fs::create_directories(mount);
    const std::string quoted = "'" + disk.string() + "' '" + mount.string() + "'";
    const std::string make = std::string(system) == "xfs" ? "mkfs.xfs -q" : "mkfs.ext4 -q -F";
    for (const Crash& crash : crashes) {
      const std::string where = std::string(system) + ", " + crash.what;
      if (std::system(("rm -f '" + disk.string() + "' && truncate -s 320M '" + disk.string() + "' && " + make + " '" +
                       disk.string() + "' && mount -o loop " + quoted + " 2>/dev/null")
                          .c_str()) != 0) {
        GTEST_SKIP() << "this machine cannot make and mount " << system << " on a loop device";
      }
      struct Unmount {
        std::string mount;
        ~Unmount() { std::system(("umount '" + mount + "' 2>/dev/null").c_str()); }
      } unmount{mount.string()};
      for (const std::string& name : names) d88test::WriteFile(mount / name, Bytes(1000, 'o'));
      ASSERT_EQ(std::system(("sync -f '" + mount.string() + "'").c_str()), 0) << where;

      std::vector<std::string> argv = {D88CUT_PATH, (inputs / "image.d88").string()};
      if (crash.call != nullptr) {
        const std::string calls = crash.call;
        argv.insert(argv.begin(), {"/usr/bin/env", "strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + calls,
                                   "-e", "inject=" + calls + ":signal=SIGKILL:when=" + std::to_string(crash.k)});
      }
      d88test::ProcessOptions options;
      options.workingDirectory = mount;
      const auto run = d88test::RunProcess(argv, options);
      if (crash.call == nullptr) {
        ASSERT_EQ(run.status, 0) << where << ": " << run.err;
      }
      // The crash: nothing more reaches the disk, not even the log.
      ASSERT_EQ(std::system(("xfs_io -x -c shutdown '" + mount.string() + "'").c_str()), 0) << where;
      ASSERT_EQ(std::system(("umount '" + mount.string() + "' && mount -o loop " + quoted).c_str()), 0) << where;

      int older = 0;
      for (const std::string& name : names) {
        const Bytes after = d88test::ReadFile(mount / name);
        EXPECT_TRUE(after == Bytes(1000, 'o') || after == File(name))
            << where << ", " << name << ": " << after.size() << " bytes";
        older += after == Bytes(1000, 'o') ? 1 : 0;
      }
      if (crash.call == nullptr) {
        EXPECT_EQ(older, 0) << where << ": every cut on the disk";
      }
      // A run after the crash: every name whole and new.
      const auto again = d88test::RunProcess({D88CUT_PATH, (inputs / "image.d88").string()}, options);
      EXPECT_EQ(again.status, 0) << where << ": " << again.err;
      for (const std::string& name : names) EXPECT_EQ(d88test::ReadFile(mount / name), File(name)) << where;
    }
  }
#endif
}

TEST_F(D88cutTest, NewFilesGetWhatTheUmaskLeaves) {
#ifdef _WIN32
  GTEST_SKIP() << "no permission bits there";
#else
  d88test::WriteFile(inputs / "image.d88", d88test::BuildDisk(CompleteDisk('1', 1)));
  for (const mode_t mask : {002, 077}) {
    for (const std::string& name : Entries()) fs::remove(work.path() / name);
    const mode_t before = ::umask(mask);  // the program inherits it
    const auto result = RunArgs({(inputs / "image.d88").string()});
    ::umask(before);
    ASSERT_EQ(result.status, 0) << result.err;
    struct stat status {};
    ASSERT_EQ(::stat((work.path() / "PROG").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask) << "umask " << std::oct << mask;
  }
#endif
}

// A FAT stick through FUSE: it keeps no modes (a mode change says ENOSYS),
// folds case and gives each spelling of a name its own file number. Every
// file is written there; and an image named `prog`, reached through its
// folder spelled in other case, is not overwritten by PROG.
TEST_F(D88cutTest, OnAFatStickThroughFuseFilesAreWrittenAndTheImageIsSafe) {
#ifdef _WIN32
  GTEST_SKIP() << "no FUSE on Windows";
#else
  if (geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  if (std::system("command -v fusefat >/dev/null && command -v mkfs.vfat >/dev/null && test -e /dev/fuse") != 0) {
    GTEST_SKIP() << "fusefat, dosfstools or /dev/fuse is not there";
  }
  const fs::path disk = inputs / "fat.img";
  const fs::path mount = inputs / "mnt";
  fs::create_directory(mount);
  if (std::system(("truncate -s 16M '" + disk.string() + "' && mkfs.vfat '" + disk.string() +
                   "' >/dev/null && fusefat -o rw+ '" + disk.string() + "' '" + mount.string() + "' >/dev/null 2>&1")
                      .c_str()) != 0) {
    GTEST_SKIP() << "this machine cannot mount a FUSE file system";
  }
  struct Unmount {
    std::string mount;
    ~Unmount() { std::system(("fusermount -u '" + mount + "' 2>/dev/null || umount '" + mount + "'").c_str()); }
  } unmount{mount.string()};

  const Bytes image =
      d88test::BuildImage(std::vector{CompleteDisk('1', 1), CompleteDisk('2', 2), CompleteDisk('4', 4)});
  const std::vector<std::string> names =
      Concat({{"PROG"}, Names("MUS0", 0, 2), Names("MUS1", 0, 13), Names("MUS3", 0, 7)});
  fs::create_directory(mount / "games");
  d88test::WriteFile(mount / "games" / "game.d88", image);
  d88test::ProcessOptions options;
  options.workingDirectory = mount / "games";
  const auto written = d88test::RunProcess({D88CUT_PATH, "game.d88"}, options);
  EXPECT_EQ(written.err, "");
  EXPECT_EQ(written.status, 0);
  for (const std::string& name : names) EXPECT_TRUE(fs::exists(mount / "games" / name)) << name;

  fs::remove_all(mount / "games");
  fs::create_directory(mount / "games");
  d88test::WriteFile(mount / "games" / "prog", image);
  const auto refused = d88test::RunProcess({D88CUT_PATH, "../GAMES/prog"}, options);
  EXPECT_EQ(refused.err, "d88cut: cannot write PROG: it holds the image's bytes\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(d88test::ReadFile(mount / "games" / "prog"), image);
#endif
}

// `d88cut IMAGE | head`: the reader has what it wanted, and every file is cut.
TEST_F(D88cutTest, ClosedStandardOutputEndsQuietlyAndTheCuttingGoesOn) {
  d88test::WriteFile(inputs / "image.d88", d88test::BuildDisk(CompleteDisk('2', 2)));
  const auto result = RunArgs({(inputs / "image.d88").string()}, {.stdoutClosedPipe = true});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Entries(), Names("MUS1", 0, 13));
}

TEST_F(D88cutTest, FailedWriteToStandardOutputFailsTheRun) {
#ifdef _WIN32
  GTEST_SKIP() << "no device is always full there; the closed pipe above fails standard output instead";
#else
  d88test::WriteFile(inputs / "image.d88", d88test::BuildDisk(d88test::BootOnlyDisk('3')));
  const auto result = RunArgs({(inputs / "image.d88").string()}, {.stdoutPath = "/dev/full"});
  EXPECT_EQ(result.err, "d88cut: cannot write standard output: No space left on device\n");
  EXPECT_EQ(result.status, 1);

  // A warning after the last line flushes standard output itself: the
  // failure it meets there still fails the run.
  Disk damaged = CompleteDisk('2', 2);
  damaged.tracks[28][4].status = 0xB0;  // R 5, in MUS113, the last file
  d88test::WriteFile(inputs / "image.d88", d88test::BuildDisk(damaged));
  const auto warned = RunArgs({(inputs / "image.d88").string()}, {.stdoutPath = "/dev/full"});
  EXPECT_EQ(
      warned.err,
      "d88cut: MUS113: sector 14/0/5/1 of disk 0 (Disk A) is marked in the image as read with a data CRC error (0xB0)\n"
      "d88cut: cannot write standard output: No space left on device\n");
  EXPECT_EQ(warned.status, 1);
#endif
}

}  // namespace
