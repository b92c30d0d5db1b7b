// Writes the slowest image shape known for d88cut: every sector lookup walks
// (nearly) the whole file. DISKS disk headers (1..64) are chained so that each
// disk's track walk runs on through the headers that follow it, parsed as
// records that never end a walk, and then through a long run of data-less
// filler records; the 67 sectors a Program Disk needs (boot sector and every
// cut) stand only at the very end. So each disk is recognised, and each of its
// 67 reads walks to the end: DISKS * 67 walks of about SIZE / 16 records.
//
//   make_slow_image SIZE-MIB DISKS OUTPUT
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "d88/d88_format.h"
#include "tests/support/d88_writer.h"

namespace {

using d88test::Disk;
using d88test::Record;

constexpr auto HeaderSize = static_cast<std::uint32_t>(d88::DiskHeaderSize);
constexpr auto RecordSize = static_cast<std::uint32_t>(d88::SectorHeaderSize);
constexpr std::uint32_t DiskStep = HeaderSize + RecordSize;  // a header and one gap record
constexpr int GapTrack = 163;
constexpr int TailTrack = 200;  // stored after the gap, outside the table
constexpr int ToolTracks[] = {0, 2, 3, 4, 6, 7, 79};

Record Filler(std::uint16_t sectorCount) {
  return Record{.c = 0xFF, .h = 0xFF, .r = 0xFF, .n = 0xFF, .sectorCount = sectorCount};
}

// Read as 43 records by the walk of an earlier disk, a header must give every
// record a sectorCount of 1 (never 0, never its position + 1 past position 0)
// and a dataSize of 0. Its name is record 0; bytes 16..31 record 1; from there
// on, table entry 4j - 7 is record j's sectorCount and the top half of entry
// 4j - 5 its dataSize.
Disk ChainedHeader() {
  Disk disk{.name = std::string("\xFF\xFF\xFF\xFF\x01\0\0\0\0\0\0\0\0\0\0\0", 16), .size = DiskStep};
  disk.tracks[GapTrack] = {Filler(2)};  // position 0 of this disk's own walk
  for (int t = 1; t < d88::TrackCount; t += 4) disk.trackOffsetEntries[t] = 1;
  for (int t : ToolTracks) disk.trackOffsetEntries[t] = HeaderSize;
  disk.trackOffsetEntries[GapTrack] = HeaderSize;
  return disk;
}

std::vector<Record> NeededSectors() {
  std::vector<Record> sectors;
  const auto add = [&](int track, int first, int last) {
    for (int r = first; r <= last; ++r) {
      sectors.push_back(Record{.c = static_cast<std::uint8_t>(track / 2),
                               .h = static_cast<std::uint8_t>(track % 2),
                               .r = static_cast<std::uint8_t>(r),
                               .n = 1,
                               .data = d88test::SectorData(9, track, r),
                               .sectorCount = 1});
    }
  };
  sectors.push_back(Record{.data = d88test::BootSector('1'), .sectorCount = 1});
  add(2, 1, 18);
  add(3, 1, 18);
  add(4, 1, 4);
  add(6, 16, 18);
  add(7, 1, 15);
  add(79, 1, 8);
  return sectors;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "Usage: %s SIZE-MIB DISKS OUTPUT\n", argv[0]);
    return 1;
  }
  const std::size_t size = std::strtoull(argv[1], nullptr, 10) << 20;
  const int diskCount = std::atoi(argv[2]);
  if (diskCount < 1 || diskCount > 64) return 1;

  std::vector<Disk> disks(static_cast<std::size_t>(diskCount), ChainedHeader());
  std::vector<Record> tail;
  const std::vector<Record> needed = NeededSectors();
  const std::size_t fixed =
      static_cast<std::size_t>(diskCount) * DiskStep + needed.size() * (RecordSize + d88test::StandardSectorSize);
  tail.assign(size > fixed ? (size - fixed) / RecordSize : 0, Filler(1));
  tail.insert(tail.end(), needed.begin(), needed.end());
  disks.back().tracks[TailTrack] = std::move(tail);

  d88test::Bytes image = d88test::BuildImage(disks);
  // Bytes 16..26 of a header are not the writer's to set: make them record 1.
  for (int k = 0; k < diskCount; ++k) {
    const std::size_t base = static_cast<std::size_t>(k) * DiskStep;
    for (std::size_t i = 16; i < 20; ++i) d88test::SetByte(image, base + i, 0xFF);
    d88test::SetLe16(image, base + 20, 1);
  }
  d88test::WriteFile(argv[3], image);
  return 0;
}
