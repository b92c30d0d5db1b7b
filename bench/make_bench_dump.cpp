// Writes a dump for d88mend's measurements (bench_dumps.h): DISKS whole disks
// not of the set, each marked in sector 5 of MARKED-TRACK.
//
//   make_bench_dump DISKS MARKED-TRACK OUTPUT
#include <cstdio>
#include <cstdlib>

#include "bench/bench_dumps.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "Usage: %s DISKS MARKED-TRACK OUTPUT\n", argv[0]);
    return 1;
  }
  d88test::WriteFile(argv[3], d88bench::Dump(std::atoi(argv[1]), std::atoi(argv[2])));
  return 0;
}
