// Which copy of a sector a mend keeps, and which disks it pairs: tables of
// copies, each with the choice and the data it must give.
#include "mend/sector_choice.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "diskset/recognition.h"
#include "mend/disk_copy.h"
#include "mend/mend_disk.h"
#include "mend/mend_report.h"
#include "mend/mend_run.h"
#include "mend/pairing.h"
#include "tests/support/d88_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using d88mend::Choice;

// A copy: its read, its data (256 bytes of `fill`, `size` of them), its status.
struct Copy {
  int read;
  std::uint8_t fill;
  std::uint8_t status = 0;
  std::size_t size = 256;
};

struct Case {
  std::string name;
  std::vector<Copy> copies;
  int reads;
  Choice choice;
  std::uint8_t fill;  // of the data kept
  std::uint8_t status;
  int from;
  std::vector<int> missing = {};
  std::vector<int> other = {};  // the reads whose unmarked copy holds other data
};

void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

class SectorChoice : public ::testing::TestWithParam<Case> {};

TEST_P(SectorChoice, KeepsTheCopyItShould) {
  const Case& row = GetParam();
  std::vector<d88::Record> records;
  for (const Copy& copy : row.copies) {
    records.push_back(
        {.c = 3, .h = 1, .r = 5, .n = 1, .data = d88::Bytes(copy.size, copy.fill), .status = copy.status});
  }
  std::vector<d88mend::SectorCopy> copies;
  for (std::size_t k = 0; k < records.size(); ++k) copies.push_back({row.copies[k].read, &records[k]});
  const d88mend::ChosenSector chosen = d88mend::ChooseSector(copies, row.reads);
  EXPECT_EQ(chosen.choice, row.choice);
  EXPECT_EQ(chosen.record.data, d88::Bytes(256, row.fill));
  EXPECT_EQ(chosen.record.status, row.status);
  EXPECT_EQ(chosen.from, row.from);
  EXPECT_EQ(chosen.missing, row.missing);
  EXPECT_EQ(chosen.other, row.other);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, SectorChoice,
    ::testing::Values(
        Case{"AllAlike", {{0, 1}, {1, 1}}, 2, Choice::Unanimous, 1, 0x00, 0},
        Case{"BadInTheFirstGoodInTheSecond", {{0, 9, 0xB0}, {1, 1}}, 2, Choice::Mended, 1, 0x00, 1},
        Case{"ShortInTheFirst", {{0, 1, 0x00, 200}, {1, 1}}, 2, Choice::Mended, 1, 0x00, 1},
        Case{"BadInBoth", {{0, 9, 0xB0}, {1, 8, 0xE0}}, 2, Choice::StillMarked, 9, 0xB0, 0},
        Case{"TwoOfThreeAgree", {{0, 2}, {1, 1}, {2, 1}}, 3, Choice::Majority, 1, 0x00, 1, {}, {0}},
        Case{"MajorityWithTheStatusMostHave",
             {{0, 1, 0x00}, {1, 1, 0x10}, {2, 2, 0x10}},
             3,
             Choice::Majority,
             1,
             0x10,
             0,
             {},
             {2}},
        Case{"NoMajority", {{0, 2}, {1, 1}}, 2, Choice::Conflict, 2, 0x00, 0, {}, {1}},
        // The largest group, two of four, is no majority: the first read's copy.
        Case{"NoMajorityOfFour", {{0, 1}, {1, 2}, {2, 2}, {3, 3}}, 4, Choice::Conflict, 1, 0x00, 0, {}, {1, 2, 3}},
        Case{"WeakSectorStoredThreeTimes", {{0, 9, 0xB0}, {0, 7, 0xB0}, {0, 1}, {1, 1}}, 2, Choice::Mended, 1, 0x00, 0},
        Case{"DeletedDataAsMostHaveIt",
             {{0, 1, 0x00}, {1, 1, 0x10}, {2, 1, 0x10}},
             3,
             Choice::StatusDiffers,
             1,
             0x10,
             0},
        Case{"DeletedDataIsNoDamage", {{0, 9, 0xB0}, {1, 1, 0x10}}, 2, Choice::Mended, 1, 0x10, 1},
        Case{"MissingInOneRead", {{0, 1}}, 2, Choice::Unanimous, 1, 0x00, 0, {1}},
        // Four marked copies of the full size, two statuses as often each:
        // the bytes by majority, the status the earliest copy has.
        Case{"MarkedStatusesTiedGoToTheEarliest",
             {{0, 1, 0xB0}, {1, 1, 0xA0}, {2, 1, 0xB0}, {3, 1, 0xA0}},
             4,
             Choice::ByteMajority,
             1,
             0xB0,
             -1},
        Case{"MissingAndMended", {{1, 9, 0xB0}, {2, 1}}, 3, Choice::Mended, 1, 0x00, 2, {0}},
        // Missing between reads that hold it, one of them twice (a weak sector stored again).
        Case{"MissingBetweenReadsThatHoldIt",
             {{0, 9, 0xB0}, {0, 1}, {2, 1}, {4, 1}},
             5,
             Choice::Mended,
             1,
             0x00,
             0,
             {1, 3}}),
    [](const auto& param) { return param.param.name; });

// Three reads all marked: each byte by the majority of the copies, and still
// marked; where no byte has a majority, the first read's.
TEST(SectorChoiceBytes, ThreeMarkedCopiesGiveEachByteByMajority) {
  d88::Bytes first(256, 0x11);
  d88::Bytes second(256, 0x11);
  d88::Bytes third(256, 0x11);
  first[0] = 0xAA;  // outvoted by the other two
  second[1] = 0xBB;
  third[1] = 0xBB;  // two of three: kept
  first[2] = 0x03;
  second[2] = 0x01;
  third[2] = 0x02;  // no majority: the first's
  const std::vector<d88::Record> records = {
      {.data = first, .status = 0xB0}, {.data = second, .status = 0xB0}, {.data = third, .status = 0xA0}};
  const std::vector<d88mend::SectorCopy> copies = {{0, &records[0]}, {1, &records[1]}, {2, &records[2]}};
  const d88mend::ChosenSector chosen = d88mend::ChooseSector(copies, 3);
  EXPECT_EQ(chosen.choice, Choice::ByteMajority);
  d88::Bytes expected(256, 0x11);
  expected[1] = 0xBB;
  expected[2] = 0x03;
  EXPECT_EQ(chosen.record.data, expected);
  EXPECT_EQ(chosen.record.status, 0xB0) << "still marked";
  EXPECT_EQ(chosen.from, -1);
}

// `count` sectors' prints of a disk whose content is `content`; the first
// `changed` of them carry other bytes.
d88mend::Prints Prints(int count, std::uint64_t content, int changed = 0) {
  std::vector<d88mend::SectorPrint> prints;
  for (int k = 0; k < count; ++k) {
    const auto hash =
        static_cast<std::uint32_t>(content * 100000 + static_cast<std::uint64_t>(k) + (k < changed ? 50000 : 0));
    prints.push_back({static_cast<std::uint16_t>(k / 18), static_cast<std::uint32_t>((k % 18 + 1) << 8 | 1), hash});
  }
  return d88mend::PrintsOf(prints);
}

struct PairingCase {
  std::string name;
  std::vector<std::vector<d88mend::DumpDisk>> dumps;
  std::vector<std::vector<std::pair<int, int>>> disks;  // per mended disk: its reads as (dump, index)
};

void PrintTo(const PairingCase& row, std::ostream* out) { *out << row.name; }

class Pairing : public ::testing::TestWithParam<PairingCase> {};

TEST_P(Pairing, PairsTheReadsOfOneDisk) {
  const PairingCase& row = GetParam();
  const d88mend::Pairing pairing = d88mend::PairDisks(row.dumps);
  std::vector<std::vector<std::pair<int, int>>> disks;
  for (const d88mend::DiskToMend& disk : pairing.disks) {
    disks.emplace_back();
    for (const d88mend::DumpDisk& read : disk.reads) disks.back().emplace_back(read.dump, read.index);
  }
  EXPECT_EQ(disks, row.disks);
  const bool inCommon = std::any_of(row.disks.begin(), row.disks.end(), [](const auto& d) { return d.size() > 1; });
  EXPECT_EQ(pairing.inCommon, inCommon);
}

const diskset::DiskKind* const ProgramDisk = &diskset::DiskKinds[0];
const diskset::DiskKind* const DiskC = &diskset::DiskKinds[3];
const diskset::DiskKind* const DataDisk = &diskset::DiskKinds[5];

INSTANTIATE_TEST_SUITE_P(
    Disks, Pairing,
    ::testing::Values(
        // A boot sector damaged in one dump leaves the kind unknown there: the
        // content pairs it.
        PairingCase{"AnUnknownKindByContent",
                    {{{0, 0, ProgramDisk, Prints(1440, 1, 3)}}, {{1, 0, nullptr, Prints(1440, 1)}}},
                    {{{0, 0}, {1, 0}}}},
        // Two Data Disks with different saves are two disks, and nothing in common.
        PairingCase{"DifferentSavesAreTwoDisks",
                    {{{0, 0, DataDisk, Prints(1440, 1, 1439)}}, {{1, 0, DataDisk, Prints(1440, 1)}}},
                    {{{0, 0}}, {{1, 0}}}},
        // Half the sectors alike is not more than half.
        PairingCase{"HalfIsNotEnough",
                    {{{0, 0, nullptr, Prints(40, 1, 20)}}, {{1, 0, nullptr, Prints(40, 1)}}},
                    {{{0, 0}}, {{1, 0}}}},
        // The largest agreement first, wherever it lies.
        PairingCase{
            "TheLargestAgreementFirst",
            {{{0, 0, nullptr, Prints(30, 1)}}, {{1, 0, nullptr, Prints(30, 1, 10)}, {1, 1, nullptr, Prints(30, 1)}}},
            {{{0, 0}, {1, 1}}, {{1, 0}}}},
        // Equal agreements: the same place first.
        PairingCase{
            "PlaceBreaksTies",
            {{{0, 0, nullptr, Prints(30, 1)}, {0, 1, nullptr, Prints(30, 1)}}, {{1, 0, nullptr, Prints(30, 1)}}},
            {{{0, 0}, {1, 0}}, {{0, 1}}}},
        // Too little to compare: by kind and place (blank disks).
        PairingCase{"BlankDisksByPlace",
                    {{{0, 0, nullptr, {}}, {0, 1, ProgramDisk, Prints(10, 1)}, {0, 2, nullptr, {}}},
                     {{1, 0, nullptr, {}}, {1, 1, nullptr, {}}, {1, 2, ProgramDisk, Prints(10, 1)}}},
                    {{{0, 0}, {1, 0}}, {{0, 1}, {1, 2}}, {{0, 2}, {1, 1}}}},
        // Two kinds never pair, whatever their content, nor through a disk of
        // unknown kind that has the content of both.
        PairingCase{
            "KindsNeverCross",
            {{{0, 0, ProgramDisk, Prints(100, 1)}}, {{1, 0, nullptr, Prints(100, 1)}}, {{2, 0, DiskC, Prints(100, 1)}}},
            {{{0, 0}, {1, 0}}, {{2, 0}}}},
        // One file of several disks against files of one, in another order.
        PairingCase{
            "AcrossFilesAndOrders",
            {{{0, 0, ProgramDisk, Prints(100, 1)}, {0, 1, nullptr, Prints(100, 2)}, {0, 2, DiskC, Prints(100, 3)}},
             {{1, 0, DiskC, Prints(100, 3, 5)}},
             {{2, 0, nullptr, Prints(100, 2)}},
             {{3, 0, nullptr, Prints(100, 9)}, {3, 1, ProgramDisk, Prints(100, 1)}}},
            {{{0, 0}, {3, 1}}, {{0, 1}, {2, 0}}, {{0, 2}, {1, 0}}, {{3, 0}}}},
        // One disk of each dump in a disk: two Program Disks in one dump are two.
        PairingCase{"OneReadOfEachDump",
                    {{{0, 0, ProgramDisk, Prints(100, 1)}, {0, 1, ProgramDisk, Prints(100, 1)}},
                     {{1, 0, ProgramDisk, Prints(100, 1)}}},
                    {{{0, 0}, {1, 0}}, {{0, 1}}}}),
    [](const auto& param) { return param.param.name; });

// A disk is of the set by a copy of its boot sector that holds the whole
// sector: a copy of fewer bytes is none, whatever bytes follow it in the file.
TEST(MendedImage, ADiskIsKnownByAWholeBootSector) {
  d88test::Disk disk = d88test::BootOnlyDisk('1');
  d88::D88Image image;
  const d88test::Bytes whole = d88test::BuildDisk(disk);
  ASSERT_TRUE(image.Open(whole));
  EXPECT_EQ(d88mend::KindOf(image, 0, whole.size()), &diskset::DiskKinds[0]);
  disk.tracks[0][0].dataSize = 200;  // the signature at 240 lies past its data
  const d88test::Bytes cut = d88test::BuildDisk(disk);
  ASSERT_TRUE(image.Open(cut));
  EXPECT_EQ(d88mend::KindOf(image, 0, cut.size()), nullptr);
}

// A mended disk is written only where a reader finds it again: its start
// and its size below 2^31.
TEST(MendedImage, EveryDiskWithinTheRange) {
  constexpr std::uint64_t Limit = std::uint64_t{1} << 31;
  EXPECT_TRUE(d88mend::WithinTheRange(0, Limit - 1));
  EXPECT_TRUE(d88mend::WithinTheRange(Limit - 1, Limit - 1));
  EXPECT_FALSE(d88mend::WithinTheRange(0, Limit));
  EXPECT_FALSE(d88mend::WithinTheRange(Limit, 688));
}

// A drop on d88mend.exe takes the dump with the fewest marked sectors first,
// ties by name, and names the image after it.
TEST(MendFromExplorer, TheDumpsInTheOrderOfTheirContent) {
  const d88test::TempDir dir;
  d88test::Disk twice = d88test::CompleteDisk('1', 1);
  twice.tracks[7][4].status = 0xB0;
  twice.tracks[9][1].status = 0xE0;
  d88test::Disk once = d88test::CompleteDisk('1', 1);
  once.tracks[3][3].data.resize(100);  // short: marked too
  const auto write = [&](const char* name, const d88test::Disk& disk) {
    d88test::WriteFile(dir.path() / name, d88test::BuildDisk(disk));
    return d88test::Utf8(dir.path() / name);
  };
  const std::string worst = write("a.d88", twice);
  const std::string middle = write("c.d88", once);
  const std::string sound = write("d.d88", d88test::CompleteDisk('1', 1));
  const std::string soundToo = write("b.d88", d88test::CompleteDisk('1', 1));
  EXPECT_EQ(d88mend::InContentOrder({worst, middle, sound, soundToo}),
            (std::vector<std::string>{soundToo, sound, middle, worst}));
  constexpr frame::Language English = frame::Language::English;
  EXPECT_EQ(d88mend::MendedNameFor("C:\\ゲーム\\game.d88", English), "game (mended).d88");
  EXPECT_EQ(d88mend::MendedNameFor("game", English), "game (mended).d88");
  EXPECT_EQ(d88mend::MendedNameFor("my.game.d88", English), "my.game (mended).d88");
  EXPECT_EQ(d88mend::MendedNameFor("C:\\ゲーム\\game.d88", frame::Language::Japanese), "game (修復済み).d88");
}

// The report calls each dump by the shortest end of its path that tells it
// from the others, with either separator, or by its whole path.
TEST(MendReport, DumpsByTheShortestEndOfTheirPaths) {
  EXPECT_EQ(d88mend::ShortNames(
                std::vector<std::string>{"C:\\games\\drive1\\game.d88", "C:\\games\\drive2\\game.d88", "other.d88"}),
            (std::vector<std::string>{"drive1\\game.d88", "drive2\\game.d88", "other.d88"}));
  EXPECT_EQ(d88mend::ShortNames(std::vector<std::string>{"a.d88", "dir/a.d88"}),
            (std::vector<std::string>{"a.d88", "dir/a.d88"}));
  EXPECT_EQ(d88mend::ShortNames(std::vector<std::string>{"x/y/a.d88", "x/z/a.d88", "b.d88"}),
            (std::vector<std::string>{"y/a.d88", "z/a.d88", "b.d88"}));
}

}  // namespace
