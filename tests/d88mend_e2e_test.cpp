// d88mend as a user runs it, on dumps made with the writer: for each set of
// dumps, what it says and the image it writes, cut by d88cut to the files a
// sound dump of the disks gives.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/mend_rows.h"
#include "tests/support/d88_writer.h"
#include "tests/support/report_rules.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

namespace fs = std::filesystem;
using d88test::Bytes;
using d88test::CompleteDisk;
using d88test::Count;
using d88test::Disk;
using d88test::Record;
using Files = std::map<std::string, Bytes>;
using d88test::Marked;
using d88test::MarkedRecords;
using d88test::MendRow;
using d88test::MendRows;
using d88test::Program;

// Whether a row of a report's track map shows a track out of the ordinary.
bool MapShowsOdd(const std::string& report) {
  for (std::size_t at = report.find("\n              H"); at != std::string::npos;
       at = report.find("\n              H", at + 1)) {
    if (report.substr(at, report.find('\n', at + 1) - at).find('!') != std::string::npos) return true;
  }
  return false;
}

class D88mendTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(dir.path() / "dumps"); }

  // Writes dump `name` into dumps/; its path as the tests give it.
  std::string Dump(const std::string& name, const std::vector<Disk>& disks) {
    d88test::WriteFile(dir.path() / "dumps" / name, d88test::BuildImage(disks));
    return "dumps/" + name;
  }
  d88test::ProcessResult Run(const std::string& program, const std::vector<std::string>& args, const fs::path& in,
                             d88test::ProcessOptions options = {}) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    options.workingDirectory = in;
    return d88test::RunProcess(argv, options);
  }
  d88test::ProcessResult Mend(const std::vector<std::string>& args, d88test::ProcessOptions options = {}) {
    return Run(D88MEND_PATH, args, dir.path(), std::move(options));
  }
  // The files d88cut cuts from `image` (bytes), in a folder of their own.
  Files CutFiles(const Bytes& image, const std::string& folder) {
    const fs::path into = dir.path() / folder;
    fs::create_directory(into);
    d88test::WriteFile(into / "image.d88", image);
    const auto cut = Run(D88CUT_PATH, {"image.d88"}, into);
    EXPECT_EQ(cut.status, 0) << folder;
    Files files = d88test::FilesIn(into);
    files.erase("image.d88");
    return files;
  }

  d88test::TempDir dir;
};

// The sum of the disk lines' "N still marked".
std::size_t StillMarkedCounted(const std::string& out) {
  std::size_t sum = 0;
  for (std::size_t at = out.find(" still marked\n"); at != std::string::npos;
       at = out.find(" still marked\n", at + 1)) {
    const std::size_t digits = out.rfind(' ', at - 1) + 1;
    sum += std::stoul(out.substr(digits, at - digits));
  }
  return sum;
}

class MendedDumps : public D88mendTest, public ::testing::WithParamInterface<MendRow> {};

TEST_P(MendedDumps, CutAsASoundDumpWould) {
  const MendRow& row = GetParam();
  std::vector<std::string> args{"-o", "dumps/out.d88"};
  for (std::size_t k = 0; k < row.dumps.size(); ++k) {
    args.push_back(Dump(std::string(1, static_cast<char>('a' + k)) + ".d88", row.dumps[k]));
  }
  if (row.cut > 0) {
    Bytes cut = d88test::ReadFile(dir.path() / args[2]);
    cut.resize(row.cut);
    d88test::WriteFile(dir.path() / args[2], cut);
  }
  if (row.padding > 0) {
    Bytes padded = d88test::ReadFile(dir.path() / args[2]);
    padded.resize(padded.size() + row.padding, 0);
    d88test::WriteFile(dir.path() / args[2], padded);
  }
  std::map<std::string, Bytes> before;
  for (std::size_t k = 2; k < args.size(); ++k) before[args[k]] = d88test::ReadFile(dir.path() / args[k]);

  const auto result = Mend(args);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  for (const std::string& line : row.lines) {
    EXPECT_EQ(Count(result.out, line + "\n"), 1u) << line << "\n--- in ---\n" << result.out;
  }
  for (const auto& [path, bytes] : before) EXPECT_EQ(d88test::ReadFile(dir.path() / path), bytes) << "only read";

  // Sector by sector the disks built in: data, status, every ID once, in order.
  const Bytes mended = d88test::ReadFile(dir.path() / "dumps" / "out.d88");
  EXPECT_TRUE(mended == d88test::BuildImage(row.sound)) << "the image differs from the disks built in";
  EXPECT_EQ(CutFiles(mended, "mended"), CutFiles(d88test::BuildImage(row.sound), "sound"));
  // Every marked record written is counted and named, and no other.
  const std::size_t marked = MarkedRecords(row.sound);
  EXPECT_EQ(StillMarkedCounted(result.out), marked) << result.out;
  EXPECT_EQ(Count(result.out, ", still marked ("), marked) << result.out;
  const auto report = Run(D88INFO_PATH, {"out.d88"}, dir.path() / "dumps");
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(d88test::BrokenReportRule(report.out, mended.size()), "");
  if (!row.odd) {
    EXPECT_EQ(d88test::StructureRemark(report.out), "");
    EXPECT_FALSE(MapShowsOdd(report.out)) << report.out;
  }
  EXPECT_NE(report.out.find("\nthe directory ends after disk " + std::to_string(row.sound.size() - 1) +
                            ": the file ends there\n"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Dumps, MendedDumps, ::testing::ValuesIn(MendRows()),
                         [](const auto& param) { return param.param.name; });

// Dumps that are not dumps of the same disks are refused with the reason,
// and nothing is written: no disk in common, one file given twice, a file
// that is no D88 image, no disk at all, an output that names no file. The
// output is looked at before any dump is read.
TEST_F(D88mendTest, WhatIsNotOneSetOfDumpsIsRefused) {
  const Disk foreign = d88test::ForeignDisk("OTHER", 9);
  const Disk another = d88test::ForeignDisk("ANOTHER GAME", 7);
  const std::string set = Dump("set.d88", {Program()});
  const std::string one = Dump("one.d88", {foreign});
  const std::string other = Dump("other.d88", {another});
  fs::create_hard_link(dir.path() / set, dir.path() / "dumps" / "link.d88");
  // A ZIP that stores the set's image as it is.
  const Bytes zip = d88test::StoredZip("set.d88", d88test::ReadFile(dir.path() / set));
  d88test::WriteFile(dir.path() / "dumps" / "set.zip", zip);
  Bytes dsk(1000, 0);
  const std::string mark = "EXTENDED CPC DSK File\r\nDisk-Info\r\n";
  std::copy(mark.begin(), mark.end(), dsk.begin());
  d88test::WriteFile(dir.path() / "dumps" / "set.dsk", dsk);
  d88test::WriteFile(dir.path() / "dumps" / "empty.d88", Bytes(100, 0));
  d88test::WriteFile(dir.path() / "dumps" / "blank.d88", Bytes(2000, 0));
  const std::string none =
      "d88mend: these dumps hold no disk in common: no disk of one has the content of a disk of another; nothing is "
      "written\n";
  struct Refusal {
    std::vector<std::string> args;
    std::string err;
  };
  for (const Refusal& row : std::vector<Refusal>{
           {{"-o", "out.d88", one, other}, none},
           {{"-o", "out.d88", set, other}, none},
           {{"-o", "out.d88", set, "./" + set},
            "d88mend: dumps/set.d88 and ./dumps/set.d88 are one dump, given twice; nothing is written\n"},
           {{"-o", "out.d88", set, set},
            "d88mend: dumps/set.d88 and dumps/set.d88 are one dump, given twice; nothing is written\n"},
           {{"-o", "out.d88", set, "dumps/link.d88"},
            "d88mend: dumps/set.d88 and dumps/link.d88 are one dump, given twice; nothing is written\n"},
           {{"-o", "out.d88", set, "dumps/set.zip"},
            "d88mend: dumps/set.zip is not a D88 image but a ZIP archive: unpack it and give the .d88 file inside; "
            "nothing is written\n"},
           {{"-o", "out.d88", "dumps/set.dsk", set},
            "d88mend: dumps/set.dsk is not a D88 image but an Amstrad CPC disk image (DSK): convert it to D88 first; "
            "nothing is written\n"},
           {{"-o", "out.d88", set, "dumps/none.d88"},
            "d88mend: cannot open dumps/none.d88: No such file or directory\n"},
           {{"-o", "out.d88", set, "dumps/empty.d88"},
            "d88mend: dumps/empty.d88 is too short to be a D88 image (100 bytes); nothing is written\n"},
           {{"-o", "out.d88", set, "dumps/blank.d88"}, "d88mend: dumps/blank.d88: no disk to mend in it\n"},
           {{"-o", "", set, "dumps/none.d88"}, "d88mend: the output  names no file to write; nothing is written\n"},
           {{"-o", "dumps/", set, "dumps/none.d88"},
            "d88mend: the output dumps/ names no file to write; nothing is written\n"},
           {{"-o", "dumps", set, "dumps/none.d88"},
            "d88mend: the output dumps names no file to write; nothing is written\n"},
           {{"-o", "nowhere/x.d88", set, "dumps/none.d88"},
            "d88mend: cannot go to the folder of nowhere/x.d88: No such file or directory\n"},
       }) {
    const auto result = Mend(row.args);
    EXPECT_EQ(result.status, 1) << row.args[1] << " " << row.args[3];
    EXPECT_EQ(result.out, "") << row.args[1] << " " << row.args[3];
    EXPECT_EQ(result.err, row.err) << row.args[1] << " " << row.args[3];
  }
  EXPECT_FALSE(fs::exists(dir.path() / "out.d88"));
}

// The sectors not chosen unanimously, as runs of one outcome within a
// track, at most 20 lines a disk unless every one is asked for; the dumps
// named by the shortest end of their paths that tells them apart.
TEST_F(D88mendTest, SaysRunsOfSectorsShortly) {
  Disk damaged = Program();
  for (int track = 10; track <= 40; ++track) {
    for (int r = 1; r <= 18; ++r) damaged = Marked(damaged, track, r, 0xB0);
  }
  fs::create_directories(dir.path() / "dumps" / "drive1");
  fs::create_directories(dir.path() / "dumps" / "drive2");
  const std::string a = Dump("drive1/game.d88", {damaged});
  const std::string b = Dump("drive2/game.d88", {Marked(Marked(Program(), 50, 3, 0xE0), 50, 4, 0xE0)});
  const std::string run =
      "  track 10, 5/0/1-18/1: mended from drive2/game.d88 (disk 0); marked in drive1/game.d88 (disk 0) (a data CRC "
      "error, 0xB0)\n";
  const auto shortly = Mend({"-o", "out.d88", a, b});
  EXPECT_EQ(shortly.status, 0) << shortly.err;
  EXPECT_EQ(
      shortly.out.substr(0, shortly.out.find("  track")),
      "drive1/game.d88: dumps/drive1/game.d88 (1 disk)\ndrive2/game.d88: dumps/drive2/game.d88 (1 disk)\ndisk 0, "
      "Program Disk: 1440 sectors: 882 from drive1/game.d88 (disk 0), 558 from drive2/game.d88 (disk 0); 560 mended\n");
  EXPECT_EQ(Count(shortly.out, run), 1u) << shortly.out;
  EXPECT_EQ(Count(shortly.out, "\n  track "), 19u) << shortly.out;
  EXPECT_EQ(Count(shortly.out, "  and 13 more lines of this disk (--verbose gives them all)\n"), 1u) << shortly.out;

  const auto everything = Mend({"--verbose", "-o", "out.d88", a, b});
  EXPECT_EQ(everything.status, 0) << everything.err;
  EXPECT_EQ(Count(everything.out, "\n  track "), 32u) << everything.out;
  EXPECT_EQ(Count(everything.out,
                  "  track 50, 25/0/3-4/1: mended from drive1/game.d88 (disk 0); marked in drive2/game.d88 (disk 0) "
                  "(no address mark, 0xE0)\n"),
            1u)
      << everything.out;
  EXPECT_EQ(Count(everything.out, "more lines"), 0u);

  // At the limit every line is shown; one past it, the last two make way
  // for the line that counts them.
  for (const int lines : {20, 21}) {
    Disk atTheLimit = Program();
    for (int track = 10; track < 10 + lines - 1; ++track) {
      for (int r = 1; r <= 18; ++r) atTheLimit = Marked(atTheLimit, track, r, 0xB0);
    }
    const std::string c = Dump("drive1/limit.d88", {atTheLimit});
    const auto result = Mend({"-o", "out.d88", c, b});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Count(result.out, "\n  track "), lines == 20 ? 20u : 19u) << result.out;
    EXPECT_EQ(Count(result.out, "more lines"), lines == 20 ? 0u : 1u) << result.out;
    if (lines == 21) {
      EXPECT_EQ(Count(result.out, "  and 2 more lines of this disk"), 1u) << result.out;
    }
  }
}

// A mended image of more disks than a directory lists would lose the last:
// it is not written.
TEST_F(D88mendTest, MoreDisksThanAnImageListsAreRefused) {
  const std::vector<Disk> others(64, d88test::BootOnlyDisk('9'));
  const std::string a = Dump("a.d88", others);
  const std::string b = Dump("b.d88", others);
  const std::string c = Dump("c.d88", {d88test::BootOnlyDisk('1')});
  const auto result = Mend({"-o", "out.d88", a, b, c});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "d88mend: the mended image would hold 65 disks, more than the 64 a D88 image lists; nothing is written\n");
  EXPECT_FALSE(fs::exists(dir.path() / "out.d88"));
  EXPECT_EQ(Mend({"-o", "out.d88", a, b}).status, 0) << "64 are fine";
}

// The output never takes the name of a dump, nor of a file that holds one's
// bytes; the dumps stay as they were.
TEST_F(D88mendTest, TheOutputNeverReplacesADump) {
  const std::string a = Dump("a.d88", {Marked(Program(), 7, 5, 0xB0)});
  const std::string b = Dump("b.d88", {Program()});
  const Bytes before = d88test::ReadFile(dir.path() / b);
  const auto same = Mend({"-o", b, a, b});
  EXPECT_EQ(same.status, 1);
  EXPECT_NE(same.err.find("d88mend: cannot write dumps/b.d88: it is the image being read\n"), std::string::npos)
      << same.err;
  EXPECT_EQ(d88test::ReadFile(dir.path() / b), before);
  d88test::WriteFile(dir.path() / "copy.d88", before);
  const auto copy = Mend({"-o", "copy.d88", a, b});
  EXPECT_EQ(copy.status, 1);
  EXPECT_NE(copy.err.find("d88mend: cannot write copy.d88: it holds the bytes of the dump dumps/b.d88 (an earlier "
                          "output?): choose another name, or remove that file\n"),
            std::string::npos)
      << copy.err;
  EXPECT_EQ(d88test::ReadFile(dir.path() / "copy.d88"), before);
}

// The command line: -o anywhere before "--", which ends the options.
TEST_F(D88mendTest, CommandLine) {
  const std::string a = Dump("a.d88", {Program()});
  const std::string b = Dump("-b.d88", {Program()});
  const std::string usage =
      "Usage: d88mend [--verbose | --json | --html] -o OUTPUT DUMP DUMP [DUMP...]\n       d88mend "
      "--help | --version\nMakes one D88 image from several dumps of the same disks, paired by "
      "their\ncontent: of each sector, a copy that no dump marks as badly read, and says where\neach "
      "came from and which are still marked (--verbose: every sector;\n--json: the same as one JSON "
      "document; --html: as one page).\n";
  struct Line {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  for (const Line& line : std::vector<Line>{
           {{a, a}, 1, "", usage},
           {{"-o", "x.d88", a}, 1, "", "d88mend: give at least two dumps of the same disks\n"},
           {{"-x", "-o", "x.d88", a, a}, 1, "", "d88mend: unknown option -x\n" + usage},
           {{"-o"}, 1, "", usage},
           {{"-o", "x.d88", "-o", "y.d88", a, a}, 1, "", usage},
           {{"--json", "--html", "-o", "x.d88", a, a}, 1, "", usage},  // one form or the other
           {{"--help"}, 0, usage, ""},
           {{"--version"}, 0, "d88mend " D88CUT_VERSION "\n", ""},
       }) {
    const auto result = Mend(line.args);
    EXPECT_EQ(result.status, line.status) << line.args.front();
    EXPECT_EQ(result.out, line.out) << line.args.front();
    EXPECT_EQ(result.err, line.err) << line.args.front();
  }
  const auto late = Mend({a, "-o", "late.d88", "--", "dumps/-b.d88"});
  EXPECT_EQ(late.status, 0) << late.err;
  EXPECT_TRUE(fs::exists(dir.path() / "late.d88"));
  EXPECT_FALSE(fs::exists(dir.path() / "x.d88"));
}

// In Japanese, the report's words are the catalogue's.
#ifndef _WIN32
// Each dump is read once, from the command line and as Explorer starts it
// (which ranks the dumps by their marked sectors first): the bytes read of
// every dump, counted by strace, within 1.05 times its size. Skipped,
// saying so, where strace is not installed.
TEST_F(D88mendTest, EveryDumpIsReadOnce) {
  if (std::system("command -v strace >/dev/null") != 0) GTEST_SKIP() << "strace is not installed";
  std::vector<Disk> first;
  std::vector<Disk> second;
  for (int k = 0; k < 6; ++k) {
    first.push_back(k == 0 ? Marked(Program(), 7, 5, 0xB0) : d88test::CompleteDisk('U', static_cast<std::uint8_t>(k)));
    second.push_back(k == 0 ? Program() : d88test::CompleteDisk('U', static_cast<std::uint8_t>(k)));
  }
  const std::string a = Dump("a.d88", first);
  const std::string b = Dump("b.d88", second);
  const std::uint64_t size = fs::file_size(dir.path() / a);
  struct Way {
    const char* what;
    std::vector<std::string> argv;
  };
  for (const Way& way :
       {Way{"the command line", {D88MEND_PATH, "-o", "out.d88", a, b}},
        Way{"from Explorer", {D88MEND_FROM_EXPLORER_PATH, (dir.path() / a).string(), (dir.path() / b).string()}}}) {
    const fs::path trace = dir.path() / "trace";
    std::vector<std::string> argv = {
        "/usr/bin/env", "strace", "-f", "-qq", "-y", "-e", "trace=read,pread64,preadv,preadv2", "-o", trace.string()};
    argv.insert(argv.end(), way.argv.begin(), way.argv.end());
    d88test::ProcessOptions options;
    options.workingDirectory = dir.path();
    // The leak check of a sanitizer build cannot run under a tracer.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    options.environment.push_back(
        {"ASAN_OPTIONS", std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0"});
    const auto run = d88test::RunProcess(argv, options);
    EXPECT_EQ(run.status, 0) << way.what << ": " << run.err;
    // "pread64(3</.../dumps/a.d88>, "..., 65536, 0) = 65536"
    std::map<std::string, std::uint64_t> read;
    std::ifstream lines(trace);
    static const std::regex call(R"(^(?:\d+ +)?(?:read|pread64|preadv|preadv2)\(\d+<([^>]*)>.*= (\d+)$)");
    for (std::string line; std::getline(lines, line);) {
      std::smatch match;
      if (std::regex_match(line, match, call))
        read[fs::path(match[1].str()).filename().string()] += std::stoull(match[2]);
    }
    for (const char* dump : {"a.d88", "b.d88"}) {
      EXPECT_GE(read[dump], size) << way.what << ": " << dump << " read whole";
      EXPECT_LE(static_cast<double>(read[dump]), 1.05 * static_cast<double>(size)) << way.what << ": " << dump;
    }
    fs::remove(dir.path() / "out.d88");
    fs::remove(dir.path() / "dumps" / "a (mended).d88");
    fs::remove(dir.path() / "dumps" / "a (mended).d88.d88mend.html");
  }
}
#endif

TEST_F(D88mendTest, SpeaksJapanese) {
  const std::string a = Dump("a.d88", {Marked(Program(), 7, 5, 0xB0)});
  const std::string b = Dump("b.d88", {Program()});
  d88test::ProcessOptions japanese;
  japanese.environment = {{"D88_LANG", "ja"}, {"LC_ALL", "ja_JP.UTF-8"}};
  const auto result = Mend({"-o", "out.d88", a, b}, japanese);
  EXPECT_EQ(result.status, 0);
#ifndef _WIN32  // there the console's code page decides
  EXPECT_NE(
      result.out.find(
          "ディスク 0 (Program Disk): 1440 セクター。a.d88 のディスク 0 から 1439 セクター、b.d88 のディスク 0 から "
          "1 セクターを取りました。1 セクターで読み取りエラーのないレコードを選びました\n  トラック 7、3/1/5/1: b.d88 "
          "のディスク 0 "
          "のレコードを選びました。読み取りエラーだったレコード: a.d88 のディスク 0 (データの CRC エラー、0xB0)\n"),
      std::string::npos)
      << result.out;
#endif
}

}  // namespace
