// d88info's report, timed: 64 whole disks of 164 tracks each, the most a
// directory lists, every track read, reported into memory as d88info writes
// it to a file; and a Program Disk whose size hides 4,000 small disks, each
// of which the report finds and reads, beside the floor of that search: one
// look at every byte after the Program Disk's tracks.
#include <benchmark/benchmark.h>
#include <cstring>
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

// A Program Disk whose size runs over 4,000 disks of one boot sector each.
const d88test::Bytes& HiddenDisks() {
  static const d88test::Bytes image = [] {
    constexpr std::size_t Hidden = 4000;
    d88test::Disk program = d88test::CompleteDisk('1', 1);
    const std::size_t programBytes = d88test::BuildDisk(program).size();
    const d88test::Bytes small = d88test::BuildDisk(d88test::BootOnlyDisk('3'));
    program.size = static_cast<std::uint32_t>(programBytes + Hidden * small.size());
    d88test::Bytes bytes = d88test::BuildDisk(program);
    for (std::size_t k = 0; k < Hidden; ++k) bytes.insert(bytes.end(), small.begin(), small.end());
    return bytes;
  }();
  return image;
}

void BM_ReportFourThousandHiddenDisks(benchmark::State& state) {
  const d88test::Bytes& bytes = HiddenDisks();
  d88::D88Image image;
  if (!image.Open(bytes)) state.SkipWithError("not opened");
  for (auto _ : state) {
    const std::string report = d88info::ReportText(image, bytes.size());
    benchmark::DoNotOptimize(report.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReportFourThousandHiddenDisks)->Unit(benchmark::kMillisecond);

// The same Program Disk alone: what the report costs without the search.
void BM_ReportTheProgramDiskAlone(benchmark::State& state) {
  const d88test::Bytes bytes = d88test::BuildDisk(d88test::CompleteDisk('1', 1));
  d88::D88Image image;
  if (!image.Open(bytes)) state.SkipWithError("not opened");
  for (auto _ : state) {
    const std::string report = d88info::ReportText(image, bytes.size());
    benchmark::DoNotOptimize(report.data());
  }
}
BENCHMARK(BM_ReportTheProgramDiskAlone)->Unit(benchmark::kMillisecond);

// The floor of the search: every byte looked at once, for the byte each
// header's first entry holds.
void BM_HiddenDisksSearchFloor(benchmark::State& state) {
  const d88test::Bytes& bytes = HiddenDisks();
  for (auto _ : state) {
    std::size_t found = 0;
    for (const std::uint8_t* at = bytes.data();
         (at = static_cast<const std::uint8_t*>(std::memchr(at, 0x02, bytes.data() + bytes.size() - at))) != nullptr;
         ++at) {
      ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_HiddenDisksSearchFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
