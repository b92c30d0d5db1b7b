// d88info's report, timed: 64 whole disks of 164 tracks each, the most a
// directory lists, every track read, reported into memory as d88info writes
// it to a file.
#include <benchmark/benchmark.h>
#include <vector>

#include "info/disk_report.h"
#include "tests/support/d88_writer.h"

namespace {

const d88test::Bytes& WholeDisks() {
  static const d88test::Bytes image = [] {
    std::vector<d88test::Disk> disks;
    constexpr std::uint8_t Kinds[] = {'1', '2', '4'};
    for (int k = 0; k < 64; ++k) {
      d88test::Disk disk = d88test::CompleteDisk(Kinds[k % 3], static_cast<std::uint8_t>(k));
      // CompleteDisk holds the first StandardTrackCount tracks; the rest are whole too.
      for (int track = d88test::StandardTrackCount; track < 164; ++track) {
        disk.tracks[track] = d88test::StandardTrack(static_cast<std::uint8_t>(k), track);
      }
      disks.push_back(disk);
    }
    return d88test::BuildImage(disks);
  }();
  return image;
}

void BM_ReportSixtyFourWholeDisks(benchmark::State& state) {
  const d88test::Bytes& bytes = WholeDisks();
  d88::D88Image image;
  if (!image.Open(bytes) || image.DiskCount() != 64) state.SkipWithError("not opened");
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string report = d88info::ReportText(image, bytes.size());
    size = report.size();
    benchmark::DoNotOptimize(report.data());
  }
  state.counters["report_bytes"] = static_cast<double>(size);
  state.SetItemsProcessed(state.iterations() * 64 * 164);  // tracks
}
BENCHMARK(BM_ReportSixtyFourWholeDisks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
