// Dumps for the mend's measurements: DISKS whole disks not of the set (so
// each pairs with the one at its place in another dump), every disk marked in
// sector 5 of `markedTrack`, so that each dump needs the others.
#ifndef D88CUT_BENCH_BENCH_DUMPS_H
#define D88CUT_BENCH_BENCH_DUMPS_H

#include <vector>

#include "tests/support/d88_writer.h"

namespace d88bench {

inline d88test::Bytes Dump(int disks, int markedTrack) {
  std::vector<d88test::Disk> set;
  for (int k = 0; k < disks; ++k) {
    d88test::Disk disk = d88test::CompleteDisk('9', static_cast<std::uint8_t>(k));
    disk.tracks[static_cast<std::size_t>(markedTrack)][4].status = 0xB0;
    set.push_back(disk);
  }
  return d88test::BuildImage(set);
}

}  // namespace d88bench

#endif  // D88CUT_BENCH_BENCH_DUMPS_H
