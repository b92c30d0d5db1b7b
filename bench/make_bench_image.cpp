// Writes an image of DISKS complete disks of the kinds that d88cut cuts,
// Program Disk, Disk A and Disk C in turn, so that every cut runs, and prints
// how many sectors a run of d88cut reads from it: each disk's boot sector and
// every sector of every cut run (a sector that two runs read, twice).
//
//   make_bench_image DISKS OUTPUT
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "diskset/recognition.h"
#include "tests/support/d88_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: %s DISKS OUTPUT\n", argv[0]);
    return 1;
  }
  const int count = std::atoi(argv[1]);
  constexpr std::uint8_t Kinds[] = {'1', '2', '4'};
  std::vector<d88test::Disk> disks;
  std::size_t sectors = 0;
  for (int k = 0; k < count; ++k) {
    const std::uint8_t diskId = Kinds[k % 3];
    disks.push_back(d88test::CompleteDisk(diskId, static_cast<std::uint8_t>(k)));
    const diskset::Recognition kind = diskset::Recognise(d88test::BootSector(diskId));
    ++sectors;  // the boot sector
    diskset::ForEachSectorOf(*kind.kind->cuts, [&](std::int32_t, std::int32_t) { ++sectors; });
  }
  d88test::WriteFile(argv[2], d88test::BuildImage(disks));
  std::printf("%zu\n", sectors);
  return 0;
}
