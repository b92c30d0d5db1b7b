// d88mend's mend, timed on two dumps of 1 to 64 whole disks each, every
// disk marked in one sector of each dump, as the program mends them: from
// files, disk by disk, each built and handed on. The disks are not of the set, so each
// pairs with the one at its place in the other dump (disks of one kind would
// all be reads of one disk). The time per byte of the dumps shows that
// the mend is linear in their size; `peak_held` is the most heap the mend
// holds at once above the dumps themselves, which stays that of one disk of
// each dump whatever the number of disks.
#include <malloc.h>

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/bench_dumps.h"
#include "d88/d88_writer.h"
#include "mend/dump_file.h"
#include "mend/mend_disk.h"
#include "mend/pairing.h"
#include "tests/support/d88_writer.h"
#include "tests/support/temp_dir.h"

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

}  // namespace

// Every allocation counted by its usable size, for the peak.
void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  const std::size_t now = held += malloc_usable_size(block);
  for (std::size_t high = peak; now > high && !peak.compare_exchange_weak(high, now);) {
  }
  return block;
}
void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  held -= malloc_usable_size(block);
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace {

void BM_MendTwoDumps(benchmark::State& state) {
  const int disks = static_cast<int>(state.range(0));
  // From files, as the program reads them.
  const d88test::TempDir dir;
  const d88test::Bytes first = d88bench::Dump(disks, 7);
  const d88test::Bytes second = d88bench::Dump(disks, 9);
  d88test::WriteFile(dir / "a.d88", first);
  d88test::WriteFile(dir / "b.d88", second);
  d88mend::DumpFile a;
  d88mend::DumpFile b;
  std::error_code error;
  std::uint64_t room = d88mend::DumpFile::HeldRoom;  // held whole, as the program holds them
  if (!a.Open(d88test::Utf8(dir / "a.d88").c_str(), error, room) ||
      !b.Open(d88test::Utf8(dir / "b.d88").c_str(), error, room)) {
    state.SkipWithError("the dumps cannot be opened");
    return;
  }
  const std::vector<d88mend::DumpImage> dumps = {a.View(), b.View()};
  std::size_t written = 0;
  std::size_t mostHeld = 0;
  for (auto _ : state) {
    const std::size_t before = held;
    peak = before;
    const d88mend::Pairing pairing = d88mend::PairDisks({d88mend::DisksOf(dumps[0], 0), d88mend::DisksOf(dumps[1], 1)});
    written = 0;
    for (const d88mend::DiskToMend& disk : pairing.disks) {
      d88mend::MendedFromDumps mended;
      int failed = -1;
      if (!d88mend::MendFromDumps(dumps, disk, mended, failed)) state.SkipWithError("a read failed");
      const d88::Bytes bytes = d88::BuildDisk(mended.mended.disk);
      written += bytes.size();
      benchmark::DoNotOptimize(bytes.data());
    }
    mostHeld = std::max(mostHeld, peak - before);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (first.size() + second.size())));
  state.counters["disks"] = disks;
  state.counters["written"] = static_cast<double>(written);
  state.counters["peak_held"] = static_cast<double>(mostHeld);
}
BENCHMARK(BM_MendTwoDumps)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
