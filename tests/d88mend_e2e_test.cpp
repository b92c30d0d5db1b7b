// d88mend as a user runs it, on dumps made with the writer: for each set of
// dumps, what it says and the image it writes, cut by d88cut to the files a
// sound dump of the disks gives.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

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

struct MendRow {
  std::string name;
  std::vector<std::vector<Disk>> dumps;  // a.d88, b.d88, ...
  std::vector<Disk> sound;               // what the mended image must cut as
  std::vector<std::string> lines;        // of standard output, each there once
  std::size_t padding = 0;               // zeros after the first dump's disks
  bool odd = false;                      // the disks hold a track out of the ordinary, as the dumps do
  std::size_t cut = 0;                   // the first dump's file cut to this many bytes
};

void PrintTo(const MendRow& row, std::ostream* out) { *out << row.name; }

Disk Program() { return CompleteDisk('1', 1); }

// `disk` with the record of (track, r) marked as read with `status`, its data spoilt.
Disk Marked(Disk disk, int track, int r, std::uint8_t status, std::uint8_t fill = 0xEE) {
  Record& record = disk.tracks[track][static_cast<std::size_t>(r - 1)];
  record.status = status;
  record.data.assign(record.data.size(), fill);
  return disk;
}

std::vector<MendRow> MendRows() {
  std::vector<MendRow> rows;
  rows.push_back({.name = "PaddedWithZerosAfterItsDisk",
                  .dumps = {{Program()}, {Marked(Program(), 9, 3, 0xE0)}},
                  .sound = {Program()},
                  .lines = {"dumps/out.d88 written: 1 disk"},
                  .padding = 2 * 688});
  rows.push_back(
      {.name = "BadInOneGoodInTheOther",
       .dumps = {{Marked(Program(), 7, 5, 0xB0)}, {Marked(Program(), 9, 3, 0xE0)}},
       .sound = {Program()},
       .lines = {"disk 0, Program Disk: 1440 sectors: 1439 from a.d88 (disk 0), 1 from b.d88 (disk 0); 2 mended",
                 "  track 7, 3/1/5/1: mended from b.d88 (disk 0); marked in a.d88 (disk 0) (a data CRC error, 0xB0)",
                 "  track 9, 4/1/3/1: mended from a.d88 (disk 0); marked in b.d88 (disk 0) (no address mark, 0xE0)",
                 "dumps/out.d88 written: 1 disk\n  No sector is still marked: every one was read soundly by some "
                 "dump."}});
  {
    Disk odd = Program();
    odd.tracks[7][4].data[9] ^= 0xFF;  // read wrong, and not marked
    rows.push_back({.name = "ThreeReadsWithAMajority",
                    .dumps = {{odd}, {Program()}, {Program()}},
                    .sound = {Program()},
                    .lines = {"  track 7, 3/1/5/1: the unmarked copies differ: 2 of 3 agree, taken from b.d88 (disk "
                              "0); other data in a.d88 (disk 0)"}});
  }
  {
    Disk missing = Program();
    missing.tracks[7].erase(missing.tracks[7].begin() + 4);
    rows.push_back({.name = "RecordMissingInOne",
                    .dumps = {{missing}, {Marked(Program(), 30, 1, 0xB0)}},
                    .sound = {Program()},
                    .lines = {"  track 7, 3/1/5/1: missing in a.d88 (disk 0)"}});
  }
  {
    // A weak sector an old tool stored three times, the good read last.
    Disk weak = Program();
    Record first = weak.tracks[7][4];
    first.status = 0xB0;
    first.data.assign(256, 0xEE);
    Record second = first;
    second.data.assign(256, 0xDD);
    weak.tracks[7].insert(weak.tracks[7].begin() + 4, {first, second});
    rows.push_back(
        {.name = "WeakSectorStoredThreeTimes",
         .dumps = {{weak}, {Marked(Program(), 7, 5, 0xB0, 0xCC)}},
         .sound = {Program()},
         .lines = {"  track 7, 3/1/5/1: mended from a.d88 (disk 0); marked in a.d88 (disk 0) (a data CRC error, 0xB0), "
                   "a.d88 (disk 0) (a data CRC error, 0xB0), b.d88 (disk 0) (a data CRC error, 0xB0)"}});
  }
  {
    // The boot sector read badly, then again: the disk is still the Program
    // Disk, and pairs with the other dump's.
    const Disk twice = d88test::WithBadCopyFirst(Program(), 0, 0);
    rows.push_back(
        {.name = "BootSectorMarkedInOne",
         .dumps = {{twice}, {Marked(Program(), 9, 3, 0xE0)}},
         .sound = {Program()},
         .lines = {"  track 0, 0/0/1/1: mended from a.d88 (disk 0); marked in a.d88 (disk 0) (a data CRC error, 0xB0)",
                   "dumps/out.d88 written: 1 disk"}});
  }
  {
    // A boot sector marked as badly read whose bytes are whole: it still
    // says which disk this is.
    Disk marked = Program();
    marked.tracks[0][0].status = 0xB0;
    rows.push_back(
        {.name = "BootSectorMarkedButWhole",
         .dumps = {{marked}, {Marked(Program(), 9, 3, 0xE0)}},
         .sound = {Program()},
         .lines = {
             "  track 0, 0/0/1/1: mended from b.d88 (disk 0); marked in a.d88 (disk 0) (a data CRC error, 0xB0)"}});
  }
  {
    // A dump that read most of the disk badly, its marked copies junk: it is
    // still a read of the same disk, paired by the sectors it read soundly.
    Disk mostlyMarked = Program();
    for (int track = 1; track < 60; ++track) {
      for (int r = 1; r <= 18; ++r) mostlyMarked = Marked(std::move(mostlyMarked), track, r, 0xB0);
    }
    rows.push_back(
        {.name = "MostSectorsMarkedInOne",
         .dumps = {{mostlyMarked}, {Program()}},
         .sound = {Program()},
         .lines = {
             "disk 0, Program Disk: 1440 sectors: 378 from a.d88 (disk 0), 1062 from b.d88 (disk 0); 1062 mended"}});
  }
  {
    // Marked in both: the first dump's copy, still marked.
    const Disk first = Marked(Program(), 7, 5, 0xB0, 0xEE);
    rows.push_back({.name = "BadInBoth",
                    .dumps = {{first}, {Marked(Program(), 7, 5, 0xB0, 0xCC)}},
                    .sound = {first},
                    .lines = {"disk 0, Program Disk: 1440 sectors: 1440 from a.d88 (disk 0); 1 still marked",
                              "  track 7, 3/1/5/1: marked in every read: taken from a.d88 (disk 0) as it is, still "
                              "marked (a data CRC error, 0xB0)",
                              // The answer, last: what is still marked and the file it touches.
                              "dumps/out.d88 written: 1 disk\n"
                              "  1 sector is still marked as badly read: no dump read it soundly.\n"
                              "  d88cut cuts these with badly read sectors: MUS001"}});
  }
  {
    // Marked alike in every read: no choice to make, and still counted.
    const Disk both = Marked(Program(), 7, 5, 0xB0, 0xEE);
    rows.push_back({.name = "MarkedAlikeInEveryRead",
                    .dumps = {{both}, {both}},
                    .sound = {both},
                    .lines = {"disk 0, Program Disk: 1440 sectors: 1440 from a.d88 (disk 0); 1 still marked",
                              "  track 7, 3/1/5/1: marked in every read: taken from a.d88 (disk 0) as it is, still "
                              "marked (a data CRC error, 0xB0)"}});
  }
  {
    // No read sound: a short copy that carries no error and whole copies that
    // do. Neither is made sound; two whole copies are too few for a vote, so
    // the first read's copy stays as it was stored, short.
    Disk shortCopy = Program();
    shortCopy.tracks[7][4].data.resize(100);
    rows.push_back({.name = "AShortCopyAndMarkedWholeOnes",
                    .dumps = {{shortCopy}, {Marked(Program(), 7, 5, 0xB0, 0xCC)}, {Marked(Program(), 7, 5, 0xA0)}},
                    .sound = {shortCopy},
                    .lines = {"  track 7, 3/1/5/1: marked in every read: taken from a.d88 (disk 0) as it is, still "
                              "marked (short: 100 of 256 bytes)"},
                    .odd = true});
    // Three whole marked copies vote byte by byte, with the status most of
    // them have; the short copy takes no part.
    Disk voted = Marked(Program(), 7, 5, 0xA0, 0xCC);
    voted.tracks[7][4].status = 0xB0;
    Disk odd = Marked(Program(), 7, 5, 0xB0, 0xCC);
    odd.tracks[7][4].data[7] = 0x00;
    rows.push_back(
        {.name = "ThreeWholeMarkedCopiesVote",
         .dumps = {{shortCopy}, {Marked(Program(), 7, 5, 0xB0, 0xCC)}, {odd}, {Marked(Program(), 7, 5, 0xA0, 0xCC)}},
         .sound = {voted},
         .lines = {"  track 7, 3/1/5/1: marked in every read: each byte by the majority of 3 whole copies, still "
                   "marked (a data CRC error, 0xB0)"}});
  }
  {
    // A protected sector that every read stores off-size stays so.
    Disk odd = Program();
    odd.tracks[30][2].data.resize(128);
    rows.push_back({.name = "OffSizeInEveryRead",
                    .dumps = {{odd}, {odd}},
                    .sound = {odd},
                    .lines = {"  track 30, 15/0/3/1: marked in every read: taken from a.d88 (disk 0) as it is, still "
                              "marked (short: 128 of 256 bytes)"},
                    .odd = true});
    Disk longer = Program();
    longer.tracks[30][2].data.resize(512, 0x11);
    rows.push_back({.name = "TooLongInEveryRead",
                    .dumps = {{longer}, {longer}},
                    .sound = {longer},
                    .lines = {"  track 30, 15/0/3/1: marked in every read: taken from a.d88 (disk 0) as it is, still "
                              "marked (too long: 512 bytes for a sector of 256)"},
                    .odd = true});
  }
  {
    // A disk only one dump holds: its marked sectors are counted and named too.
    const Disk diskA = Marked(CompleteDisk('2', 2), 12, 4, 0xE0);
    rows.push_back(
        {.name = "MarkedOnADiskOfOneDump",
         .dumps = {{Program(), diskA}, {Program()}},
         .sound = {Program(), diskA},
         .lines = {
             "disk 1, Disk A: 1440 sectors, taken as they are from a.d88 (disk 1), the one read of it; 1 still marked",
             "  track 12, 6/0/4/1: marked in every read: taken from a.d88 (disk 1) as it is, still marked (no address "
             "mark, 0xE0)"}});
  }
  {
    // Sectors missing from the first read go where the other read has them.
    Disk missing = Program();
    missing.tracks[7].erase(missing.tracks[7].begin() + 4, missing.tracks[7].begin() + 9);
    missing.tracks[8].erase(missing.tracks[8].begin());
    rows.push_back({.name = "SectorsMissingFromTheFirstRead",
                    .dumps = {{missing}, {Program()}},
                    .sound = {Program()},
                    .lines = {"  track 7, 3/1/5-9/1: missing in a.d88 (disk 0)",
                              "  track 8, 4/0/1/1: missing in a.d88 (disk 0)"}});
  }
  {
    // A tool's mark of an unformatted track adds no sector where another read
    // has the track; where every read has it so, it stays.
    Disk blank = Program();
    blank.tracks[40] = {Record{.c = 0, .h = 0, .r = 0, .n = 0, .sectorCount = 0}};
    rows.push_back({.name = "UnformattedInOneRead",
                    .dumps = {{blank}, {Program()}},
                    .sound = {Program()},
                    .lines = {"disk 0, Program Disk: 1440 sectors: 1422 from a.d88 (disk 0), 18 from b.d88 (disk 0)"}});
    rows.push_back({.name = "UnformattedInEveryRead",
                    .dumps = {{blank}, {Marked(blank, 9, 3, 0xE0)}},
                    .sound = {blank},
                    .lines = {"disk 0, Program Disk: 1422 sectors: 1422 from a.d88 (disk 0); 1 mended"},
                    .odd = true});
  }
  {
    // A protected track with two distinct sectors of one ID in every read:
    // two sectors, each mended from its own copies.
    Disk twice = Program();
    Record again = twice.tracks[20][4];
    again.data.assign(256, 0x5A);
    twice.tracks[20].push_back(again);
    Disk firstBad = twice;
    firstBad.tracks[20][4].status = 0xB0;
    firstBad.tracks[20][4].data.assign(256, 0xEE);
    Disk secondBad = twice;
    secondBad.tracks[20][18].status = 0xB0;
    secondBad.tracks[20][18].data.assign(256, 0xEE);
    rows.push_back(
        {.name = "OneIdTwiceInEveryRead",
         .dumps = {{firstBad}, {secondBad}},
         .sound = {twice},
         .lines =
             {"disk 0, Program Disk: 1441 sectors: 1440 from a.d88 (disk 0), 1 from b.d88 (disk 0); 2 mended",
              "  track 20, 10/0/5/1: mended from b.d88 (disk 0); marked in a.d88 (disk 0) (a data CRC error, 0xB0)",
              "  track 20, 10/0/5/1: mended from a.d88 (disk 0); marked in b.d88 (disk 0) (a data CRC error, 0xB0)"},
         .odd = true});
  }
  {
    // Blank disks stay in their place.
    const Disk blank{.name = "BLANK"};
    rows.push_back({.name = "BlankDisksKept",
                    .dumps = {{blank, Program(), blank}, {blank, Marked(Program(), 9, 3, 0xE0), blank}},
                    .sound = {blank, Program(), blank},
                    .lines = {"dumps/out.d88 written: 3 disks"}});
  }
  {
    // One file of the whole set against six files of one disk each, in
    // another order; each damaged where the other is sound.
    std::vector<Disk> set;
    for (const char kind : {'1', '2', '3', '4', '5', 'U'})
      set.push_back(CompleteDisk(kind, static_cast<std::uint8_t>(kind)));
    std::vector<Disk> whole = set;
    whole[3] = Marked(whole[3], 25, 4, 0xE0);  // Disk C: MUS300 and MUS301
    std::vector<std::vector<Disk>> dumps = {whole};
    for (const int k : {5, 0, 3, 1, 4, 2}) {
      dumps.push_back({k == 0 ? Marked(set[0], 7, 5, 0xB0) : set[static_cast<std::size_t>(k)]});
    }
    rows.push_back(
        {.name = "ASetSplitAcrossFilesAgainstOneFile",
         .dumps = dumps,
         .sound = set,
         .lines = {"  track 25, 12/1/4/1: mended from d.d88 (disk 0); marked in a.d88 (disk 3) (no address mark, 0xE0)",
                   "  track 7, 3/1/5/1: mended from a.d88 (disk 0); marked in c.d88 (disk 0) (a data CRC error, 0xB0)",
                   "dumps/out.d88 written: 6 disks"}});
  }
  {
    // Disks not of the set pair by their content, wherever they lie.
    Disk foreign{.name = "OTHER"};
    foreign.tracks[0] = d88test::StandardTrack(9, 0);
    foreign.tracks[1] = d88test::StandardTrack(9, 1);
    rows.push_back({.name = "DisksNotOfTheSetByTheirContent",
                    .dumps = {{foreign, Program()}, {Program(), Marked(foreign, 1, 2, 0xB0)}},
                    .sound = {foreign, Program()},
                    .lines = {"disk 0, not of the set: 36 sectors: 36 from a.d88 (disk 0); 1 mended"}});
    // A boot sector no read of one dump holds whole: that read's kind is
    // unknown, and its content pairs it, beside a disk not of the set too.
    const Disk badBoot = Marked(Program(), 0, 1, 0xB0);
    rows.push_back(
        {.name = "BootSectorDamagedInOne",
         .dumps = {{badBoot}, {Marked(Program(), 9, 3, 0xE0)}},
         .sound = {Program()},
         .lines = {"disk 0, Program Disk: 1440 sectors: 1439 from a.d88 (disk 0), 1 from b.d88 (disk 0); 2 mended",
                   "  track 0, 0/0/1/1: mended from b.d88 (disk 0); marked in a.d88 (disk 0) (a data CRC error, 0xB0)",
                   "dumps/out.d88 written: 1 disk"}});
    rows.push_back(
        {.name = "BootSectorDamagedBesideAForeignDisk",
         .dumps = {{badBoot, foreign}, {foreign, Marked(Program(), 9, 3, 0xE0)}},
         .sound = {Program(), foreign},
         .lines = {"disk 0, Program Disk: 1440 sectors: 1439 from a.d88 (disk 0), 1 from b.d88 (disk 1); 2 mended",
                   "dumps/out.d88 written: 2 disks"}});
  }
  {
    // Two Data Disks with different saves are two disks.
    const Disk save1 = CompleteDisk('U', 41);
    const Disk save2 = CompleteDisk('U', 42);
    rows.push_back(
        {.name = "TwoDataDisksWithDifferentSaves",
         .dumps = {{Program(), save1}, {Marked(Program(), 9, 3, 0xE0), save2}},
         .sound = {Program(), save1, save2},
         .lines = {"disk 1, Data Disk: 1440 sectors, taken as they are from a.d88 (disk 1), the one read of it",
                   "disk 2, Data Disk: 1440 sectors, taken as they are from b.d88 (disk 1), the one read of it"}});
  }
  {
    // Two files of the same bytes: two reads that agree, and said.
    const Disk same = Marked(Program(), 9, 3, 0xE0);
    rows.push_back({.name = "TwoByteIdenticalDumps",
                    .dumps = {{same}, {same}},
                    .sound = {same},
                    .lines = {"a.d88 and b.d88 hold the same bytes: two reads that agree in every sector",
                              "disk 0, Program Disk: 1440 sectors: 1440 from a.d88 (disk 0); 1 still marked"}});
  }
  {
    // A dump cut inside a sector's data, and inside a record's header: the
    // copies it lacks come from the other.
    const std::size_t whole = d88test::BuildDisk(Program()).size();
    rows.push_back(
        {.name = "DumpCutInsideASectorsData",
         .dumps = {{Program()}, {Marked(Program(), 9, 3, 0xE0)}},
         .sound = {Program()},
         .lines =
             {"a.d88 ends inside track 79 of disk 0: its later sectors are missing",
              "  track 79, 39/1/18/1: mended from b.d88 (disk 0); marked in a.d88 (disk 0) (short: 156 of 256 bytes)"},
         .cut = whole - 100});
    rows.push_back({.name = "DumpCutInsideARecordHeader",
                    .dumps = {{Program()}, {Marked(Program(), 9, 3, 0xE0)}},
                    .sound = {Program()},
                    .lines = {"  track 79, 39/1/18/1: missing in a.d88 (disk 0)"},
                    .cut = whole - 256 - 8});
  }
  return rows;
}

// The records of `disks` a dump marks: a status of an error, or data not of
// the size its code names; a tool's mark of an unformatted track is no sector.
std::size_t MarkedRecords(const std::vector<Disk>& disks) {
  std::size_t marked = 0;
  for (const Disk& disk : disks) {
    for (const auto& [index, track] : disk.tracks) {
      for (const Record& record : track) {
        if (record.sectorCount == 0 && record.data.empty()) continue;
        const bool wrongSize = record.data.size() != (std::size_t{128} << record.n);
        if ((record.status != 0x00 && record.status != 0x10) || wrongSize) ++marked;
      }
    }
  }
  return marked;
}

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
  Disk foreign{.name = "OTHER"};
  foreign.tracks[0] = d88test::StandardTrack(9, 0);
  foreign.tracks[1] = d88test::StandardTrack(9, 1);
  Disk another{.name = "ANOTHER GAME"};
  another.tracks[0] = d88test::StandardTrack(7, 0);
  another.tracks[1] = d88test::StandardTrack(7, 1);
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
      "Usage: d88mend [--verbose] -o OUTPUT DUMP DUMP [DUMP...]\n       d88mend --help | --version\nMakes one D88 "
      "image from several dumps of the same disks, paired by their\ncontent: of each sector, a copy that no dump marks "
      "as badly read, and says where\neach came from and which are still marked (--verbose: every sector).\n";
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
          "ディスク 0 (Program Disk) は 1440 セクター。a.d88 のディスク 0 から 1439 セクター、b.d88 のディスク 0 から "
          "1 セクターを取りました。1 セクターは読み取りエラーのないレコードを選びました\n  トラック 7、3/1/5/1: b.d88 "
          "のディスク 0 "
          "のレコードを選びました。読み取りエラーだったレコード: a.d88 のディスク 0 (データの CRC エラー、0xB0)\n"),
      std::string::npos)
      << result.out;
#endif
}

}  // namespace
