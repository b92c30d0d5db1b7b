#include "tests/dump_variations.h"

#include <array>
#include <cstdio>

namespace d88test {

namespace {

// The layout the writer gives a disk of standard tracks: a 688-byte header,
// then 18 records of 16 + 256 bytes per track.
constexpr std::uint64_t RecordBytes = 16 + 256;
constexpr std::uint64_t TrackBytes = 18 * RecordBytes;
constexpr std::uint64_t SoundDiskBytes = 688 + 80 * TrackBytes;
constexpr std::uint64_t RecordAt(int track, int r) { return 688 + track * TrackBytes + (r - 1) * RecordBytes; }

Disk Program() { return CompleteDisk('1', 1); }

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// d88cut's warning of a damaged sector in a file cut from the image's one disk, a Program Disk.
std::string Warning(const std::string& file, const std::string& sector, const std::string& words) {
  return "d88cut: " + file + ": sector " + sector + " of disk 0 (Program Disk) is marked in the image as read with " +
         words + "\n";
}

// What no report of a sound image says.
const std::vector<std::string> NewWords = {
    "damaged", "stored", "status", "unused",   "count says", "past",  "entries, not", "hidden",
    "FM",      "short:", "long:",  "distinct", "not listed", "zeros", "cut short"};

}  // namespace

Files ProgramFiles() {
  return {{"PROG", StandardRun(1, 2, 1, 40)},
          {"MUS000", StandardRun(1, 6, 16, 3)},
          {"MUS001", StandardRun(1, 7, 1, 15)},
          {"MUS002", StandardRun(1, 79, 1, 8)}};
}

std::string ProgramOut() { return Found("Program Disk") + Cutting("PROG") + Numbered("MUS0", 0, 2); }

void PrintTo(const Variation& variation, std::ostream* out) { *out << variation.name; }

std::vector<Variation> Variations() {
  std::vector<Variation> rows;
  rows.push_back({.name = "Sound",
                  .image = d88test::BuildDisk(Program()),
                  .report = {"1 disk in a file of " + At(SoundDiskBytes) + " bytes",
                             "  cut         MUS001   3840 bytes: full", "  track 7     18 records: 3/1/1-18/1"},
                  .absent = NewWords});

  for (const auto& [status, words] : std::vector<std::pair<std::uint8_t, std::string>>{
           {0xB0, "a data CRC error"}, {0xE0, "no address mark"}, {0xA0, "an ID CRC error"}, {0x22, "an error"}}) {
    Disk disk = Program();
    disk.tracks[7][4].status = status;  // 3/1/5/1, in MUS001
    const std::string hex = status == 0xB0 ? "0xB0" : status == 0xE0 ? "0xE0" : status == 0xA0 ? "0xA0" : "0x22";
    rows.push_back({.name = "Status" + hex.substr(2),
                    .image = d88test::BuildDisk(disk),
                    .report = {"  cut         MUS001   3840 bytes: full; damaged: 3/1/5/1: " + words + " (" + hex +
                                   "), bytes 1024-1279 of MUS001",
                               "              3/1/5/1 at offset " + At(RecordAt(7, 5)) + ": " +
                                   (status == 0x22 ? "status 0x22" : words + " (status " + hex + ")")},
                    .cutErr = Warning("MUS001", "3/1/5/1", words + " (" + hex + ")")});
  }
  {
    Disk disk = Program();
    disk.tracks[7][5].status = 0x10;
    disk.tracks[7][6].deleted = 0x01;
    disk.tracks[7][6].density = 0x40;
    disk.tracks[7][7].density = 0x01;
    rows.push_back(
        {.name = "DeletedDataAndDensity",
         .image = d88test::BuildDisk(disk),
         .report = {"  cut         MUS001   3840 bytes: full; deleted data, which is no damage: 3/1/6-7/1, bytes "
                    "1280-1791 of MUS001",
                    "              3/1/6/1 at offset " + At(RecordAt(7, 6)) + ": deleted data (status 0x10)",
                    "              3/1/7/1 at offset " + At(RecordAt(7, 7)) + ": deleted data (mark 0x01), FM",
                    "              3/1/8/1 at offset " + At(RecordAt(7, 8)) + ": density 0x01"}});
  }
  {
    // The boot sector read badly, then read again: d88cut reads the first
    // copy and passes the disk by; its line says why, and that the second
    // copy is the Program Disk's.
    const Disk disk = d88test::WithBadCopyFirst(Program(), 0, 0);
    rows.push_back({.name = "MarkedBootSectorStoredTwice",
                    .image = d88test::BuildDisk(disk),
                    .report = {"  d88cut      not of the set: signature differs; its boot sector 0/0/1/1 is marked in "
                               "the image as read with a data CRC error (0xB0); of its 2 copies, d88cut reads the "
                               "first; copy 2 is the boot sector of Program Disk"},
                    .cutOut = "",
                    .files = {}});
  }
  {
    // A boot sector whose data mark was not found: no data at all.
    Disk disk = Program();
    disk.tracks[0][0].status = 0xF0;
    disk.tracks[0][0].data.clear();
    rows.push_back({.name = "BootSectorWithNoData",
                    .image = d88test::BuildDisk(disk),
                    .report = {"  d88cut      not of the set: boot sector short (0 of 256 bytes); its boot sector "
                               "0/0/1/1 is marked in the image as read with no data mark (0xF0)"},
                    .absent = {"copies"},
                    .cutOut = "",
                    .files = {}});
  }
  {
    // A stretch of a track read badly: one run of one mark, and the bytes of
    // each file it covers (MUS307 starts 128 bytes into R 12).
    Disk disk = CompleteDisk('4', 4);
    for (std::size_t r = 6; r <= 12; ++r) disk.tracks[73][r - 1].status = 0xB0;
    std::string warnings;
    for (const char* file : {"MUS306", "MUS307"}) {
      for (int r = file[5] == '6' ? 6 : 12; r <= 12; ++r) {
        warnings += "d88cut: " + std::string(file) + ": sector 36/1/" + std::to_string(r) +
                    "/1 of disk 0 (Disk C) is marked in the image as read with a data CRC error (0xB0)\n";
      }
    }
    // Disk C's files, written out: track, first R, the first byte of the run, the file's size.
    Files files;
    const std::vector<std::array<int, 4>> cuts = {{25, 1, 0, 0x380},     {25, 4, 0x80, 0x180}, {25, 6, 0, 0x680},
                                                  {25, 12, 0x80, 0x780}, {73, 1, 0, 0x380},    {73, 4, 0x80, 0x180},
                                                  {73, 6, 0, 0x680},     {73, 12, 0x80, 0x780}};
    for (std::size_t k = 0; k < cuts.size(); ++k) {
      const auto [track, r, offset, count] = cuts[k];
      const Bytes run = StandardRun(4, track, r, (offset + count + 255) / 256);
      files["MUS30" + std::to_string(k)] = Bytes(run.begin() + offset, run.begin() + offset + count);
    }
    rows.push_back({.name = "ARunOfOneMark",
                    .image = d88test::BuildDisk(disk),
                    .report = {"  cut         MUS306   1664 bytes: full; damaged: 36/1/6-12/1: data CRC errors "
                               "(0xB0), bytes 0-1663 of MUS306",
                               "  cut         MUS307   1920 bytes: full; damaged: 36/1/12/1: a data CRC error (0xB0), "
                               "bytes 0-127 of MUS307"},
                    .cutOut = Found("Disk C") + d88test::Numbered("MUS3", 0, 7),
                    .cutErr = warnings,
                    .files = files});
  }
  {
    // An old dump tool kept a failed read of 3/1/5/1 and then the good one.
    const Disk disk = d88test::WithBadCopyFirst(Program(), 7, 4);
    Files files = ProgramFiles();
    files["MUS001"] = Joined({StandardRun(1, 7, 1, 4), Bytes(256, 0xEE), StandardRun(1, 7, 6, 10)});
    rows.push_back({.name = "BadCopyFirst",
                    .image = d88test::BuildDisk(disk),
                    .report = {"  cut         MUS001   3840 bytes: full; damaged: 3/1/5/1: a data CRC error (0xB0), "
                               "bytes 1024-1279 of MUS001; 3/1/5/1 stored twice; the first copy is read",
                               "  track 7     19 records: 3/1/1-5/1 3/1/5-18/1",
                               "              3/1/5/1 at offset " + At(RecordAt(7, 5)) +
                                   ": a data CRC error (status 0xB0), stored twice, the copies differ"},
                    .cutErr = Warning("MUS001", "3/1/5/1", "a data CRC error (0xB0)"),
                    .files = files});
  }
  {
    Disk disk = Program();
    disk.tracks[79].insert(disk.tracks[79].begin() + 2, disk.tracks[79][2]);
    rows.push_back(
        {.name = "SameCopyTwice",
         .image = d88test::BuildDisk(disk),
         .report = {"  cut         MUS002   2048 bytes: full; 39/1/3/1 stored twice; the first copy is read",
                    "              39/1/3/1 at offset " + At(RecordAt(79, 3)) + ": stored twice, the copies alike"}});
  }
  {
    Disk disk = Program();
    disk.tracks[5][17].data.resize(200);
    disk.tracks[5][16].data.resize(300);
    rows.push_back(
        {.name = "OddSizes",
         .image = d88test::BuildDisk(disk),
         .report = {"              2/1/17/1 at offset " + At(RecordAt(5, 17)) + ": long: 300 bytes for 256",
                    "              2/1/18/1 at offset " + At(RecordAt(5, 18) + 44) + ": short: 200 of 256 bytes"}});
  }
  {
    // One sector missing from a sound track: the lookup of it ends where the
    // next track starts, and runs on past nothing.
    Disk disk = Program();
    disk.tracks[7].erase(disk.tracks[7].begin() + 4);  // 3/1/5/1
    for (auto& record : disk.tracks[7]) record.sectorCount = 17;
    Files files = ProgramFiles();
    files.erase("MUS001");
    rows.push_back(
        {.name = "MissingSector",
         .image = d88test::BuildDisk(disk),
         .report = {"  cut         MUS001   3840 bytes: not written: 1024 of 3840 bytes read, at 3/1/5/1 of track 7: "
                    "no such record",
                    // The track is short of a sector the cut reads.
                    "              H1 ...s" + std::string(36, '.')},
         .absent = {"ran on past", "runs on past"},
         .cutOut = Found("Program Disk") + Cutting("PROG") + Cutting("MUS000") + Cutting("MUS002"),
         .cutErr = "d88cut: MUS001 not written: its run broke off after 1024 of 3840 bytes\n",
         .files = files});
  }
  {
    // A size field with the top bit set reads as negative: said once at the
    // disk, and its tracks in one line with that reason.
    Disk disk = Program();
    const std::uint32_t size = 0x80000000u | static_cast<std::uint32_t>(SoundDiskBytes);
    disk.size = size;
    rows.push_back({.name = "SizeWithTheTopBitSet",
                    .image = d88test::BuildDisk(disk),
                    .report = {"disk 0: offset 0, size " + At(size) +
                                   " bytes, its top bit set: read as negative, no track of it is read",
                               "  tracks 0-79 not read: the disk's size reads as negative"},
                    .absent = {"beyond the disk size", "  track 1 "},
                    .cutOut = "",
                    .files = {}});
  }
  {
    Disk disk = Program();
    disk.tableEntries = 160;
    rows.push_back({.name = "ShortTable",
                    .image = d88test::BuildDisk(disk),
                    .report = {"  table       160 entries, not 164: track data starts at offset 672, where entry "
                               "160 would stand",
                               "  track 0     18 records: 0/0/1-18/1"},
                    .absent = {"track 160", "track 161", "track 163"}});
  }
  {
    Disk disk = Program();
    disk.size = 0;
    rows.push_back({.name = "SizeZero",
                    .image = d88test::BuildDisk(disk),
                    .report = {"64 disks in a file of " + At(SoundDiskBytes) + " bytes, 1 of them distinct",
                               "disk 0: offset 0, size 0 bytes, all in the file",
                               "disks 1-63: start at offset 0, where disk 0 does (a disk size of 0): the same bytes, "
                               "not listed again",
                               "the directory ends after disk 63: it lists at most 64 disks; it does not move past "
                               "offset 0"},
                    .absent = {"\ndisk 1:", "follow unread"},
                    .cutOut = "",
                    .files = {}});
  }
  {
    Bytes image = d88test::BuildDisk(Program());
    image.resize(image.size() + 4096, 0);
    rows.push_back(
        {.name = "ZeroPadding",
         .image = image,
         .report = {"64 disks in a file of " + At(SoundDiskBytes + 4096) + " bytes, 2 of them distinct",
                    "disk 1: offset " + At(SoundDiskBytes) + ", 688 bytes of zeros where a header would be: no disk",
                    "disks 2-63: start at offset " + At(SoundDiskBytes) +
                        ", where disk 1 does (a disk size of 0): the same bytes, not listed again",
                    "the directory ends after disk 63: it lists at most 64 disks; it does not move past offset " +
                        At(SoundDiskBytes)},
         .absent = {"follow unread"}});
  }
  {
    // Unused tracks set to the disk's end, where the next disk's header starts.
    Disk disk = Program();
    for (int t = 80; t < 164; ++t) disk.trackOffsetEntries[t] = static_cast<std::uint32_t>(SoundDiskBytes);
    rows.push_back({.name = "UnusedEntriesAtTheDiskEnd",
                    .image = d88test::BuildImage(std::vector{disk, d88test::BootOnlyDisk('9')}),
                    .report = {"  tracks 80-163 unused: its entry " + At(SoundDiskBytes) + " is the disk's end"},
                    .absent = {"track 80 "}});
  }
  {
    // How many tools store an empty track: one record of count 0, no data.
    Disk disk = Program();
    disk.tracks[10] = {Record{.r = 0, .n = 0, .sectorCount = 0}};
    const std::uint64_t track11 = RecordAt(10, 1) + 16;
    rows.push_back({.name = "EmptyTrack",
                    .image = d88test::BuildDisk(disk),
                    .report = {"  track 10    1 record: 0/0/0/0; its count says 0, but 1 lies before the start of "
                               "track 11 at offset " +
                                   At(track11) + "; the walk runs on past it, through 17 more records, to offset " +
                                   At(track11 + 17 * RecordBytes),
                               "              0/0/0/0 at offset " + At(RecordAt(10, 1)) + ": short: 0 of 128 bytes"}});
  }
  {
    // Track 7 rewritten by a tool that kept the old start of track 8, which
    // now lies at its R 17.
    Disk disk = Program();
    disk.trackOffsetEntries[8] = static_cast<std::uint32_t>(RecordAt(7, 17));
    rows.push_back({.name = "TrackLongerThanItsRoom",
                    .image = d88test::BuildDisk(disk),
                    .report = {"  track 7     16 records: 3/1/1-16/1; its count says 18, but 16 lie before the start "
                               "of track 8 at offset " +
                                   At(RecordAt(7, 17)) +
                                   "; the walk runs on past it, through 2 more records, to "
                                   "offset " +
                                   At(RecordAt(8, 1)),
                               "  track 8     18 records: 3/1/17-18/1 4/0/1-16/1"}});
  }
  {
    // Track 6 holds 15 of the 18 records it claims; track 7 starts with an
    // empty record. MUS000's lookup runs on into track 7 and stops there.
    Disk disk = Program();
    disk.tracks[6].resize(15);
    for (Record& record : disk.tracks[6]) record.sectorCount = 18;
    disk.tracks[7].insert(disk.tracks[7].begin(), Record{.r = 0, .n = 0, .sectorCount = 0});
    const std::uint64_t track7 = RecordAt(6, 16);
    rows.push_back(
        {.name = "LookupRunsPastItsRoom",
         .image = d88test::BuildDisk(disk),
         .report = {"  cut         MUS000    768 bytes: not at all, at 3/0/16/1 of track 6: a record with "
                    "sectorCount 0 comes first, at offset " +
                        At(track7) + ", after the walk ran on past the start of track 7 at offset " + At(track7),
                    "  cut         MUS001   3840 bytes: not at all, at 3/1/1/1 of track 7: a record with "
                    "sectorCount 0 comes first, at offset " +
                        At(track7)},
         .cutOut = Found("Program Disk") + Cutting("PROG") + Cutting("MUS002"),
         .files = {{"PROG", StandardRun(1, 2, 1, 40)}, {"MUS002", StandardRun(1, 79, 1, 8)}}});
  }
  {
    // A converter that wrote every count big-endian: 18 reads as 4608.
    Disk disk = Program();
    for (auto& [index, track] : disk.tracks) {
      for (Record& record : track) record.sectorCount = 0x1200;
    }
    rows.push_back({.name = "CountsBigEndian",
                    .image = d88test::BuildDisk(disk),
                    .report = {"  track 78    18 records: 39/0/1-18/1; its count says 4608 (18 stored big-endian), "
                               "but 18 lie before the start of track 79 at offset " +
                                   At(RecordAt(79, 1)) +
                                   "; the walk runs on past it, through 18 more records, to "
                                   "the end of the file",
                               "  track 79    18 records: 39/1/1-18/1; its count says 4608 (18 stored big-endian), "
                               "but 18 lie before the end of the file"}});
  }
  {
    // Filler after a disk (0xE5, as a formatter leaves it), then a whole
    // Disk C: the directory reads the filler as a disk whose table starts
    // no disk (its entries past the file; Disk C's first entry, 688, shows
    // through among them), and Disk C's header lies inside that "disk's"
    // first 688 bytes, where it is found all the same.
    const Bytes junk(300, 0xE5);
    rows.push_back({.name = "DiskHeaderInsideJunkAfterADisk",
                    .image = Joined({d88test::BuildDisk(Program()), junk, d88test::BuildDisk(CompleteDisk('4', 4))}),
                    .report = {"  hidden      a disk header at offset " + At(SoundDiskBytes + junk.size()) +
                               ", in bytes no disk of the directory holds: \"DISK 4\", size " + At(SoundDiskBytes) +
                               " bytes; the directory does not reach it, and d88cut passes it by; it is Disk C, so "
                               "d88cut does not cut MUS300-MUS307; disk 1's size field, 3857049061, would reach it "
                               "as 300"},
                    .hidden = {{SoundDiskBytes + junk.size(), "Disk C"}}});
  }
  {
    // The first disk's size is the file's length: the two after it are
    // inside it, each named with the files it costs.
    Disk first = Program();
    first.size = static_cast<std::uint32_t>(3 * SoundDiskBytes);
    Disk second = CompleteDisk('4', 4);
    second.name = "\x83Q\x81[\x83\x80";
    rows.push_back({.name = "DisksInsideADisksSize",
                    .image = d88test::BuildImage(std::vector{first, second, CompleteDisk('3', 3)}),
                    .report = {"1 disk in a file of " + At(3 * SoundDiskBytes) + " bytes",
                               "  hidden      a disk header at offset " + At(SoundDiskBytes) +
                                   ", inside this disk's size: \"\x83Q\x81[\x83\x80\", size " + At(SoundDiskBytes) +
                                   " bytes; the directory does not reach it, and d88cut passes it by; it is Disk C, so "
                                   "d88cut does not cut MUS300-MUS307; this disk's size field, " +
                                   At(3 * SoundDiskBytes) + ", would reach it as " + At(SoundDiskBytes),
                               "  hidden      a disk header at offset " + At(2 * SoundDiskBytes) +
                                   ", inside this disk's size: \"DISK 3\", size " + At(SoundDiskBytes) +
                                   " bytes; the directory does not reach it, and d88cut passes it by; it is Disk B, "
                                   "from which d88cut cuts nothing",
                               "the directory ends after disk 0: the file ends there"},
                    .hidden = {{SoundDiskBytes, "Disk C"}, {2 * SoundDiskBytes, "Disk B"}}});
  }
  {
    // A Program Disk hidden inside a Disk B's size: every file it costs.
    Disk first = CompleteDisk('3', 3);
    first.size = static_cast<std::uint32_t>(2 * SoundDiskBytes);
    rows.push_back({.name = "ProgramDiskInsideADisksSize",
                    .image = d88test::BuildImage(std::vector{first, Program()}),
                    .report = {"  hidden      a disk header at offset " + At(SoundDiskBytes) +
                               ", inside this disk's size: \"DISK 1\", size " + At(SoundDiskBytes) +
                               " bytes; the directory does not reach it, and d88cut passes it by; it is Program Disk, "
                               "so d88cut does not cut PROG, MUS000-MUS002; this disk's size field, " +
                               At(2 * SoundDiskBytes) + ", would reach it as " + At(SoundDiskBytes)},
                    .cutOut = Found("Disk B"),
                    .files = {},
                    .hidden = {{SoundDiskBytes, "Program Disk"}}});
  }
  {
    // A disk of the set after the 64th, behind a disk that is not of the set
    // or behind 100 bytes of filler: the directory ends before both.
    const Bytes disks = d88test::BuildImage(std::vector<Disk>(64, d88test::BootOnlyDisk('3')));
    std::string found;
    for (int k = 0; k < 64; ++k) found += Found("Disk B");
    for (const auto& [name, between] : std::vector<std::pair<std::string, Bytes>>{
             {"DiskOfTheSetPastThe64th", d88test::BuildDisk(d88test::BootOnlyDisk('9'))},
             {"DiskOfTheSetAfterFillerPastThe64th", Bytes(100, 0xE5)},
             // Right where a 65th disk would start: past the limit too.
             {"DiskOfTheSetRightAfterThe64th", Bytes{}}}) {
      const std::uint64_t at = disks.size() + between.size();
      rows.push_back({.name = name,
                      .image = Joined({disks, between, d88test::BuildDisk(CompleteDisk('4', 4))}),
                      .report = {"  hidden      a disk header at offset " + At(at) +
                                 ", past the 64 disks the directory lists: \"DISK 4\", size " + At(SoundDiskBytes) +
                                 " bytes; it is Disk C, so d88cut does not cut MUS300-MUS307; in a file of its own, "
                                 "d88cut would read it"},
                      .cutOut = found,
                      .files = {},
                      .hidden = {{at, "Disk C"}}});
    }
  }
  {
    // The 64th disk's size field is 0, so the directory does not move past
    // its header, and a Disk C follows its bytes: no size field can make it
    // a disk of the directory, which lists no 65th.
    std::vector<Disk> disks(64, d88test::BootOnlyDisk('3'));
    disks.back().size = 0;
    const Bytes listed = d88test::BuildImage(disks);
    std::string found;
    for (int k = 0; k < 63; ++k) found += Found("Disk B");
    rows.push_back({.name = "DiskOfTheSetAfterTheLastOf64WithSizeZero",
                    .image = Joined({listed, d88test::BuildDisk(CompleteDisk('4', 4))}),
                    .report = {"  hidden      a disk header at offset " + At(listed.size()) +
                               ", in bytes no disk of the directory holds: \"DISK 4\", size " + At(SoundDiskBytes) +
                               " bytes; the directory does not reach it, and d88cut passes it by; it is Disk C, so "
                               "d88cut does not cut MUS300-MUS307"},
                    .absent = {"would reach it"},
                    .cutOut = found,
                    .files = {},
                    .hidden = {{listed.size(), "Disk C"}}});
  }
  {
    // A track no cut reads that holds 5 of its 18 records, as a dump of an
    // unreadable track may.
    Disk disk = Program();
    disk.tracks[60].resize(5);
    for (Record& record : disk.tracks[60]) record.sectorCount = 5;
    rows.push_back({.name = "TrackWithFewRecords",
                    .image = d88test::BuildDisk(disk),
                    .report = {"              H0 " + std::string(30, '.') + "s" + std::string(9, '.'),
                               "  track 60    5 records: 30/0/1-5/1"}});
  }
  {
    // Padding inside the first disk's size, then a Disk C.
    Disk first = Program();
    first.size = static_cast<std::uint32_t>(2 * SoundDiskBytes + 256);
    const std::uint64_t at = SoundDiskBytes + 256;
    rows.push_back(
        {.name = "DiskAfterPaddingInsideADisksSize",
         .image = Joined({d88test::BuildDisk(first), Bytes(256, 0), d88test::BuildDisk(CompleteDisk('4', 4))}),
         .report = {"  hidden      a disk header at offset " + At(at) + ", inside this disk's size: \"DISK 4\", size " +
                        At(SoundDiskBytes) +
                        " bytes; the directory does not reach it, and d88cut passes it by; it is Disk C, so "
                        "d88cut does not cut MUS300-MUS307; this disk's size field, " +
                        At(2 * SoundDiskBytes + 256) + ", would reach it as " + At(at),
                    "  files       not cut, on hidden disks: Disk C at offset " + At(at) + " (MUS300-MUS307)"},
         .hidden = {{at, "Disk C"}}});
  }
  {
    // A hidden Disk B whose own size is short: the Disk C after it is found
    // all the same.
    Disk first = Program();
    first.size = static_cast<std::uint32_t>(3 * SoundDiskBytes);
    Disk second = CompleteDisk('3', 3);
    second.size = static_cast<std::uint32_t>(SoundDiskBytes - 5000);
    rows.push_back({.name = "DiskAfterAHiddenHeaderWhoseSizeIsShort",
                    .image = Joined({d88test::BuildDisk(first), d88test::BuildDisk(second),
                                     d88test::BuildDisk(CompleteDisk('4', 4))}),
                    .report = {"  hidden      a disk header at offset " + At(2 * SoundDiskBytes) +
                               ", inside this disk's size: \"DISK 4\", size " + At(SoundDiskBytes) +
                               " bytes; the directory does not reach it, and d88cut passes it by; it is Disk C, so "
                               "d88cut does not cut MUS300-MUS307"},
                    .hidden = {{SoundDiskBytes, "Disk B"}, {2 * SoundDiskBytes, "Disk C"}}});
  }
  {
    // 66 headers inside the first disk's size: the first 64 named, then the
    // Disk C among the rest, and the one disk not of the set counted.
    constexpr std::uint64_t Small = 688 + 16 + 256;
    std::vector<Disk> disks(64, d88test::BootOnlyDisk('3'));
    disks.push_back(d88test::BootOnlyDisk('9'));
    disks.push_back(CompleteDisk('4', 4));
    Disk first = Program();
    first.size = static_cast<std::uint32_t>(2 * SoundDiskBytes + 65 * Small);
    disks.insert(disks.begin(), first);
    std::vector<std::pair<std::uint64_t, std::string>> hidden;
    for (std::uint64_t k = 0; k < 64; ++k) hidden.emplace_back(SoundDiskBytes + k * Small, "Disk B");
    hidden.emplace_back(SoundDiskBytes + 65 * Small, "Disk C");
    rows.push_back({.name = "MoreThan64HiddenHeaders",
                    .image = d88test::BuildImage(disks),
                    .report = {"  hidden      1 more disk header after these, not a disk of the set"},
                    .absent = {"offset " + At(SoundDiskBytes + 64 * Small) + ","},
                    .hidden = hidden});
  }
  {
    // A Program Disk of size 0: the directory stays at its start and reads
    // none of its tracks; the Disk A after it is not reached.
    Disk first = Program();
    first.size = 0;
    rows.push_back({.name = "DiskAfterADiskOfSizeZero",
                    .image = Joined({d88test::BuildDisk(first), d88test::BuildDisk(CompleteDisk('2', 2))}),
                    .report = {"  hidden      a disk header at offset " + At(SoundDiskBytes) +
                               ", in bytes no disk of the directory holds: \"DISK 2\", size " + At(SoundDiskBytes) +
                               " bytes; the directory does not reach it, and d88cut passes it by; it is Disk A, so "
                               "d88cut does not cut MUS100-MUS113; disk 0's size field, 0, would reach it as " +
                               At(SoundDiskBytes)},
                    .cutOut = "",
                    .files = {},
                    .hidden = {{SoundDiskBytes, "Disk A"}}});
  }
  {
    // The size field is short of the disk's tracks: the directory's next disk
    // starts inside them, and the real disks after it are not reached.
    const auto image = [](std::uint32_t size) {
      Disk first = Program();
      first.size = size;
      return Joined({d88test::BuildDisk(first), d88test::BuildDisk(CompleteDisk('2', 2)),
                     d88test::BuildDisk(CompleteDisk('4', 4))});
    };
    const std::string diskA = "a disk header at offset " + At(SoundDiskBytes);
    const std::string costA = ": \"DISK 2\", size " + At(SoundDiskBytes) +
                              " bytes; the directory does not reach it, and d88cut passes it by; it is Disk A, so "
                              "d88cut does not cut MUS100-MUS113; disk 0's size field, ";
    // Far too small: the header there reads as no disk, and track 79 of the
    // Program Disk lies beyond its size.
    rows.push_back({.name = "DisksAfterASizeTooSmall",
                    .image = image(100000),
                    .report = {"  hidden      " + diskA + ", in bytes no disk of the directory holds" + costA +
                               "100000, would reach it as " + At(SoundDiskBytes)},
                    .cutOut = Found("Program Disk") + Cutting("PROG") + d88test::Numbered("MUS0", 0, 1),
                    .files = {{"PROG", StandardRun(1, 2, 1, 40)},
                              {"MUS000", StandardRun(1, 6, 16, 3)},
                              {"MUS001", StandardRun(1, 7, 1, 15)}},
                    .hidden = {{SoundDiskBytes, "Disk A"}, {2 * SoundDiskBytes, "Disk C"}}});
    // 688 bytes short: the last 688 bytes of the last track read as a disk,
    // which is no disk but the inside of track 79; the real disks after it
    // are hidden in bytes no disk holds.
    rows.push_back({.name = "DisksAfterASize688BytesShort",
                    .image = image(SoundDiskBytes - 688),
                    .report = {"disk 1: offset " + At(SoundDiskBytes - 688) +
                                   ", inside track 79 of disk 0, which runs "
                                   "to " +
                                   At(SoundDiskBytes) + ": disk 0's size field, " + At(SoundDiskBytes - 688) +
                                   ", is smaller than where its tracks lie; read as a disk from there, it is none: not "
                                   "listed; d88cut passes it silently",
                               "  hidden      " + diskA + ", in bytes no disk of the directory holds" + costA +
                                   At(SoundDiskBytes - 688) + ", would reach it as " + At(SoundDiskBytes)},
                    .absent = {"top bit set: read as negative"},
                    .hidden = {{SoundDiskBytes, "Disk A"}, {2 * SoundDiskBytes, "Disk C"}}});
  }
  {
    // The last track stored as an empty one (a record that counts no
    // sectors, whose walk runs on into the next disk's header): that disk,
    // of no set, is a disk of its own all the same, not the inside of it.
    Disk empty = CompleteDisk('9', 9);
    empty.tracks[79] = {Record{.r = 0, .n = 0, .sectorCount = 0}};
    const Bytes first = d88test::BuildDisk(empty);
    rows.push_back({.name = "EmptyLastTrackBeforeAForeignDisk",
                    .image = Joined({first, d88test::BuildDisk(d88test::BootOnlyDisk('9'))}),
                    .report = {"disk 1: offset " + At(first.size()) + ", size " +
                               At(d88test::BuildDisk(d88test::BootOnlyDisk('9')).size()) + " bytes, all in the file"},
                    .absent = {"inside track"},
                    .cutOut = "",
                    .files = {}});
  }
  {
    // The size field far too small, and the track the next disk starts in
    // (track 20, from 98608) shares its start with track 150, as a tool
    // that points unused entries at one track writes it: the disk is said
    // to start inside the first track of the two.
    Disk first = Program();
    first.size = 100000;
    first.trackOffsetEntries[150] = 688 + 20 * 18 * (16 + 256);
    rows.push_back({.name = "DiskInsideATrackWhoseStartIsShared",
                    .image = Joined({d88test::BuildDisk(first), d88test::BuildDisk(CompleteDisk('2', 2))}),
                    .report = {"disk 1: offset 100000, inside track 20 of disk 0: disk 0's size field, 100000, is "
                               "smaller than where its tracks lie; read as a disk from there, it is none: not listed; "
                               "d88cut passes it silently"},
                    .cutOut = Found("Program Disk") + Cutting("PROG") + d88test::Numbered("MUS0", 0, 1),
                    .files = {{"PROG", StandardRun(1, 2, 1, 40)},
                              {"MUS000", StandardRun(1, 6, 16, 3)},
                              {"MUS001", StandardRun(1, 7, 1, 15)}},
                    .hidden = {{SoundDiskBytes, "Disk A"}}});
  }
  {
    // The same, with the hidden disk's header of an older tool: 160 entries.
    Disk first = Program();
    Disk second = CompleteDisk('4', 4);
    second.tableEntries = 160;
    const std::size_t hiddenBytes = d88test::BuildDisk(second).size();
    first.size = static_cast<std::uint32_t>(SoundDiskBytes + hiddenBytes);
    rows.push_back({.name = "DiskWithAShortTableInsideADisksSize",
                    .image = d88test::BuildImage(std::vector{first, second}),
                    .report = {"  hidden      a disk header at offset " + At(SoundDiskBytes) +
                               ", inside this disk's size: \"DISK 4\", size " + At(hiddenBytes) +
                               " bytes; the directory does not reach it, and d88cut passes it by; it is Disk C, so "
                               "d88cut does not cut MUS300-MUS307; this disk's size field, " +
                               At(SoundDiskBytes + hiddenBytes) + ", would reach it as " + At(SoundDiskBytes)},
                    .hidden = {{SoundDiskBytes, "Disk C"}}});
  }
  {
    Disk disk = Program();
    // ソ, ゲー in Shift-JIS (0x5C as a trail byte), a half-width カ, then a
    // backslash, a quote and a lead byte with no trail byte.
    disk.name = "\x83\x5C\x83Q\x81[\xB6\\\"\xE9";
    disk.writeProtect = 0x01;
    rows.push_back({.name = "ShiftJisNameAndOddProtect",
                    .image = d88test::BuildDisk(disk),
                    .report = {"  name        \"\x83\x5C\x83Q\x81[\xB6\\x5C\\x22\\xE9\"",
                               "  protect     0x01 (write-protected)"}});
  }
  {
    // Bytes after the disk that are no disk: the directory takes them for one.
    Bytes image = d88test::BuildDisk(Program());
    std::uint32_t state = 12345;
    for (int i = 0; i < 3000; ++i) {
      state = state * 1103515245u + 12345u;
      image.push_back(static_cast<std::uint8_t>(state >> 16));
    }
    rows.push_back({.name = "TrailingGarbage",
                    .image = image,
                    .report = {"disk 1: offset " + At(SoundDiskBytes) +
                                   ", the last 3000 bytes of the file, read as a disk header whose size runs past the "
                                   "file and whose tracks all lie outside it or are not read: no disk; d88cut passes "
                                   "it silently",
                               "the directory ends after disk 1: the file ends there"}});
  }
  {
    Disk disk = Program();
    disk.size = 100;
    rows.push_back({.name = "SizeBelowAHeader",
                    .image = d88test::BuildDisk(disk),
                    .report = {"disk 1: starts at offset 100, inside the header of disk 0 (a disk size below 688 "
                               "bytes): not listed; d88cut passes it silently"},
                    .cutOut = "",
                    .files = {}});
  }
  return rows;
}

}  // namespace d88test
