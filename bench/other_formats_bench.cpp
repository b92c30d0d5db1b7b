// What a file is, told by its structure, timed beside the floor of reading
// the file once: a 64-disk image of whole disks (no mark: a look at its
// start), and 16 MiB archives of 4,096 members, a ZIP (the end record, the
// directory and every local header it names) and an LZH (every member's
// header walked to the end). Files on disk, read as d88info and d88mend
// read them.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

#include "d88/other_formats.h"
#include "platform/file_source.h"
#include "tests/support/archive_samples.h"
#include "tests/support/d88_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

constexpr std::size_t Members = 4096;
constexpr std::size_t MemberBytes = 4096;

class Files {
 public:
  Files() {
    std::vector<d88test::Disk> disks;
    for (int k = 0; k < 64; ++k) disks.push_back(d88test::CompleteDisk('2', static_cast<std::uint8_t>(k)));
    paths.push_back(dir / "disks.d88");
    d88test::WriteFile(paths.back(), d88test::BuildImage(disks));
    std::vector<d88test::ZipMember> members;
    d88test::Bytes lzh;
    const d88test::Bytes data(MemberBytes, 0x5A);
    for (const d88test::ArchiveSample& sample : d88test::ArchiveSamples()) {
      if (sample.name != "LzhLevel2") continue;
      for (std::size_t k = 0; k < Members; ++k) {
        const d88test::Bytes member = sample.make(data);
        lzh.insert(lzh.end(), member.begin(), member.end() - 1);  // without the archive's terminating 0
      }
    }
    lzh.push_back(0);
    for (std::size_t k = 0; k < Members; ++k) members.push_back({"GAME" + std::to_string(k) + ".D88", data, {}});
    paths.push_back(dir / "members.zip");
    d88test::WriteFile(paths.back(), d88test::StoredZip(members));
    paths.push_back(dir / "members.lzh");
    d88test::WriteFile(paths.back(), lzh);
  }
  d88test::TempDir dir;
  std::vector<std::filesystem::path> paths;
};

const Files& TheFiles() {
  static const Files files;
  return files;
}

void BM_WhatTheFileIs(benchmark::State& state) {
  const std::filesystem::path& path = TheFiles().paths[static_cast<std::size_t>(state.range(0))];
  const std::uint64_t size = std::filesystem::file_size(path);
  for (auto _ : state) {
    // As d88info and d88mend read a file: through 64 KiB blocks, 16 held.
    d88::D88Image image;
    d88::FileSource file;
    d88::BlockedSource blocks(file, std::size_t{64} << 10, 16);
    std::error_code error;
    if (!d88::OpenImageFile(image, file, blocks, path.c_str(), error)) state.SkipWithError("not opened");
    benchmark::DoNotOptimize(d88::OtherFormatOf(image, size));
  }
  state.SetLabel(path.filename().string());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WhatTheFileIs)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The floor: the same file read once, in blocks of 64 KiB.
void BM_ReadTheFileOnce(benchmark::State& state) {
  const std::filesystem::path& path = TheFiles().paths[static_cast<std::size_t>(state.range(0))];
  std::vector<char> block(64 * 1024);
  std::uint64_t size = 0;
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) state.SkipWithError("not opened");
    size = 0;
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) size += got;
    std::fclose(file);
    benchmark::DoNotOptimize(size);
  }
  state.SetLabel(path.filename().string());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReadTheFileOnce)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
