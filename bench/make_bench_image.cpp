// Writes an image of DISKS complete disks of the kinds that d88cut cuts,
// Program Disk, Disk A and Disk C in turn, so that every cut runs.
//
//   make_bench_image DISKS OUTPUT
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/d88_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: %s DISKS OUTPUT\n", argv[0]);
    return 1;
  }
  const int count = std::atoi(argv[1]);
  constexpr std::uint8_t Kinds[] = {'1', '2', '4'};
  std::vector<d88test::Disk> disks;
  for (int k = 0; k < count; ++k) {
    disks.push_back(d88test::CompleteDisk(Kinds[k % 3], static_cast<std::uint8_t>(k)));
  }
  d88test::WriteFile(argv[2], d88test::BuildImage(disks));
  return 0;
}
