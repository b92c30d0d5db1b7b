// Micro-benchmarks of the reader's operations on a generated image of
// complete disks: reads per second (items) and bytes per second.
#include <array>
#include <benchmark/benchmark.h>
#include <vector>

#include "d88/d88_image.h"
#include "tests/support/d88_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// Built once: a 64-disk image whose first disk holds the tracks read below.
class BenchImage {
 public:
  // Writes two files: `one`, a single complete disk for the sector, run and ID benchmarks, and
  // `many`, 64 boot-only disks used just to time opening.
  BenchImage() {
    d88test::Disk disk = d88test::CompleteDisk('2', 1);
    one = dir / "one.d88";
    d88test::WriteFile(one, d88test::BuildDisk(disk));
    const std::vector<d88test::Disk> disks(64, d88test::BootOnlyDisk('3'));
    many = dir / "many.d88";
    d88test::WriteFile(many, d88test::BuildImage(disks));
  }
  d88test::TempDir dir;
  std::filesystem::path one;
  std::filesystem::path many;
};

// Built on the first call and kept until exit, so the benchmarks share the same files and later
// calls write nothing.
BenchImage& Image() {
  static BenchImage image;
  return image;
}

// The range 1 to 18 sets where a run leaves one track for the next, which
// BM_ReadSectorsAcrossThreeTracks depends on.
bool OpenOneDisk(d88::D88Image& reader) {
  if (!reader.Open(Image().one.c_str()) || !reader.SelectDisk(0)) return false;
  reader.SetSectorRange(1, 18);
  return true;
}

void BM_ReadSector(benchmark::State& state) {
  d88::D88Image reader;
  // Skipping before the loop keeps its body from running, so an unopened reader is not timed.
  if (!OpenOneDisk(reader)) state.SkipWithError("not opened");
  const auto r = static_cast<std::int32_t>(state.range(0));
  std::array<std::uint8_t, 256> sector;
  for (auto _ : state) {
    // Track 26 is cylinder 13, head 0 (13 * 2 + 0); size code 1 means 128 << 1 = 256 bytes.
    if (reader.ReadSector(26, 13, 0, r, 1, sector) != 256) state.SkipWithError("sector not read");
    benchmark::DoNotOptimize(sector.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * 256);
}
BENCHMARK(BM_ReadSector)->Arg(1)->Arg(18)->ArgName("R");

void BM_ReadSectorsAcrossThreeTracks(benchmark::State& state) {
  d88::D88Image reader;
  if (!OpenOneDisk(reader)) state.SkipWithError("not opened");
  // 40 sectors from R 1 of track 2: 18 there, 18 on track 3 and the last 4 on track 4.
  std::vector<std::uint8_t> run(40 * 256);
  for (auto _ : state) {
    if (reader.ReadSectors(2, 1, 0, 1, 1, run) != 40 * 256) state.SkipWithError("run not read");
    benchmark::DoNotOptimize(run.data());
  }
  state.SetItemsProcessed(state.iterations() * 40);  // sectors
  state.SetBytesProcessed(state.iterations() * 40 * 256);
}
BENCHMARK(BM_ReadSectorsAcrossThreeTracks);

void BM_ListSectorIds(benchmark::State& state) {
  d88::D88Image reader;
  if (!OpenOneDisk(reader)) state.SkipWithError("not opened");
  // Four bytes per sector ID for 18 sectors, so a full listing returns 72.
  std::array<std::uint8_t, 4 * 18> ids;
  for (auto _ : state) {
    if (reader.ListSectorIds(26, ids) != 4 * 18) state.SkipWithError("track not listed");
    benchmark::DoNotOptimize(ids.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * 4 * 18);
}
BENCHMARK(BM_ListSectorIds);

void BM_OpenSixtyFourDisks(benchmark::State& state) {
  for (auto _ : state) {
    // Constructed inside the loop, so each iteration pays for a fresh open and for the reader's
    // destruction.
    d88::D88Image reader;
    if (!reader.Open(Image().many.c_str()) || reader.DiskCount() != 64) state.SkipWithError("not opened");
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * 64 * 688);  // the headers read
}
BENCHMARK(BM_OpenSixtyFourDisks);

}  // namespace

BENCHMARK_MAIN();
