#include "tests/mend_rows.h"

namespace d88test {

void PrintTo(const MendRow& row, std::ostream* out) { *out << row.name; }

Disk Program() { return CompleteDisk('1', 1); }

Disk ForeignDisk(const std::string& name, std::uint8_t seed) {
  Disk disk{.name = name};
  disk.tracks[0] = StandardTrack(seed, 0);
  disk.tracks[1] = StandardTrack(seed, 1);
  return disk;
}

Disk Marked(Disk disk, int track, int r, std::uint8_t status, std::uint8_t fill) {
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

}  // namespace d88test
