// Writes a synthetic D88 image for the demo: the six disks of the set,
// complete and with distinct data in every sector, and one disk of other
// software between them, which d88cut passes over in silence.
#include <cstdio>
#include <exception>
#include <vector>

#include "tests/support/d88_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s OUTPUT.d88\n", argc > 0 ? argv[0] : "make_demo_image");
    return 1;
  }
  using d88test::CompleteDisk;
  d88test::Disk other{.name = "OTHER SOFTWARE"};
  for (int t = 0; t < 4; ++t) other.tracks[t] = d88test::StandardTrack(0x77, t);

  const std::vector<d88test::Disk> disks = {CompleteDisk('1', 1), CompleteDisk('2', 2), CompleteDisk('3', 3), other,
                                            CompleteDisk('4', 4), CompleteDisk('5', 5), CompleteDisk('U', 6)};
  try {
    d88test::WriteFile(argv[1], d88test::BuildImage(disks));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
