// Writes the slowest image shape known for d88cut: every sector lookup walks
// (nearly) the whole file. DISKS disk headers (1..64) are chained so that each
// disk's track walk runs on through the headers that follow it, parsed as
// records that never end a walk, and then through a long run of data-less
// filler records; the sectors a disk of KIND needs (its boot sector and every
// sector its cuts read: 67 for the Program Disk, 43 for Disk A and Disk C)
// stand only at the very end. So each disk is recognised, and each track walk
// runs to the end: DISKS * (one walk per track of a run) walks of about
// SIZE / 16 records.
//
//   make_slow_image SIZE-MIB DISKS KIND OUTPUT
//
// KIND is the disk-kind byte of a disk that is cut: 1 (Program Disk), 2 (Disk
// A) or 4 (Disk C).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "d88/d88_format.h"
#include "diskset/recognition.h"
#include "tests/support/d88_writer.h"

namespace {

using d88test::Disk;
using d88test::Record;

constexpr auto HeaderSize = static_cast<std::uint32_t>(d88::DiskHeaderSize);
constexpr auto RecordSize = static_cast<std::uint32_t>(d88::SectorHeaderSize);
constexpr std::uint32_t DiskStep = HeaderSize + RecordSize;  // a header and one gap record
constexpr int GapTrack = 163;

Record Filler(std::uint16_t sectorCount) {
  return Record{.c = 0xFF, .h = 0xFF, .r = 0xFF, .n = 0xFF, .sectorCount = sectorCount};
}

// Read as 43 records by the walk of an earlier disk, a header must give every
// record a sectorCount of 1 (never 0, never its position + 1 past position 0)
// and a dataSize of 0. Its name is record 0; bytes 16..31 record 1; from there
// on, table entry 4j - 7 is record j's sectorCount and the top half of entry
// 4j - 5 its dataSize.
Disk ChainedHeader(const diskset::CutPlan& plan) {
  Disk disk{.name = std::string("\xFF\xFF\xFF\xFF\x01\0\0\0\0\0\0\0\0\0\0\0", 16), .size = DiskStep};
  disk.tracks[GapTrack] = {Filler(2)};  // position 0 of this disk's own walk
  for (int t = 1; t < d88::TrackCount; t += 4) disk.trackOffsetEntries[t] = 1;
  // Every track the disk is read at: the boot sector's and the cuts'.
  disk.trackOffsetEntries[0] = HeaderSize;
  diskset::ForEachSectorOf(plan,
                           [&](std::int32_t track, std::int32_t) { disk.trackOffsetEntries[track] = HeaderSize; });
  disk.trackOffsetEntries[GapTrack] = HeaderSize;
  return disk;
}

std::vector<Record> NeededSectors(std::uint8_t diskId, const diskset::CutPlan& plan) {
  std::vector<Record> sectors;
  sectors.push_back(Record{.data = d88test::BootSector(diskId), .sectorCount = 1});
  diskset::ForEachSectorOf(plan, [&](std::int32_t track, std::int32_t r) {
    sectors.push_back(Record{.c = static_cast<std::uint8_t>(diskset::CylinderOf(track)),
                             .h = static_cast<std::uint8_t>(diskset::HeadOf(track)),
                             .r = static_cast<std::uint8_t>(r),
                             .n = diskset::CutSizeCode,
                             .data = d88test::SectorData(9, track, r),
                             .sectorCount = 1});
  });
  return sectors;
}

// The cuts of the disk kind `diskId`; null for a kind that is not cut.
const diskset::CutPlan* PlanOf(std::uint8_t diskId) {
  for (const diskset::DiskKind& kind : diskset::DiskKinds) {
    if (kind.diskId == diskId) return kind.cuts;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "Usage: %s SIZE-MIB DISKS KIND OUTPUT\n", argv[0]);
    return 1;
  }
  const std::size_t size = std::strtoull(argv[1], nullptr, 10) << 20;
  const int diskCount = std::atoi(argv[2]);
  const auto diskId = static_cast<std::uint8_t>(argv[3][0]);
  const diskset::CutPlan* plan = PlanOf(diskId);
  if (diskCount < 1 || diskCount > 64 || plan == nullptr) return 1;

  std::vector<Disk> disks(static_cast<std::size_t>(diskCount), ChainedHeader(*plan));
  std::vector<Record> tail;
  const std::vector<Record> needed = NeededSectors(diskId, *plan);
  const std::size_t fixed =
      static_cast<std::size_t>(diskCount) * DiskStep + needed.size() * (RecordSize + d88test::StandardSectorSize);
  tail.assign(size > fixed ? (size - fixed) / RecordSize : 0, Filler(1));
  tail.insert(tail.end(), needed.begin(), needed.end());
  d88test::Bytes image = d88test::BuildImage(disks);
  // The tail follows the last disk's gap record, in no track of any table:
  // the records of a disk that carries them, without its header.
  Disk carrier;
  carrier.tracks[0] = std::move(tail);
  const d88test::Bytes records = d88test::BuildDisk(carrier);
  image.insert(image.end(), records.begin() + static_cast<std::ptrdiff_t>(d88::DiskHeaderSize), records.end());
  // Bytes 16..26 of a header are not the writer's to set: make them record 1.
  for (int k = 0; k < diskCount; ++k) {
    const std::size_t base = static_cast<std::size_t>(k) * DiskStep;
    for (std::size_t i = 16; i < 20; ++i) d88test::SetByte(image, base + i, 0xFF);
    d88test::SetLe16(image, base + 20, 1);
  }
  d88test::WriteFile(argv[4], image);
  return 0;
}
