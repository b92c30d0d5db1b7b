// Writes the seed corpora of the fuzz targets, made with the test image
// writer: disks of every kind of the set with the tracks the tool reads, and
// the damaged shapes the tests use, so the fuzzers start at the cutting paths
// rather than at the header checks.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "diskset/cut_catalogue.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/archive_samples.h"
#include "tests/support/d88_writer.h"
#include "tests/support/zip_writer.h"

namespace {

namespace fs = std::filesystem;
using d88test::Bytes;
using d88test::Disk;

// Only the tracks that the cuts of this kind read, to keep the seeds small.
Disk SlimDisk(std::uint8_t diskId, std::uint8_t seed, const diskset::CutPlan& plan) {
  Disk disk = d88test::BootOnlyDisk(diskId);
  diskset::ForEachSectorOf(plan, [&](std::int32_t track, std::int32_t) {
    if (!disk.tracks.count(track)) disk.tracks[track] = d88test::StandardTrack(seed, track);
  });
  return disk;
}

Disk ProgramDisk() { return SlimDisk('1', 1, diskset::ProgramDiskPlan); }
Disk DiskA() { return SlimDisk('2', 2, diskset::DiskAPlan); }
Disk DiskC() { return SlimDisk('4', 4, diskset::DiskCPlan); }

std::vector<std::pair<std::string, Bytes>> Images() {
  std::vector<std::pair<std::string, Bytes>> images;
  const auto add = [&](std::string name, const std::vector<Disk>& disks) {
    images.emplace_back(std::move(name), d88test::BuildImage(disks));
  };
  add("program", {ProgramDisk()});
  add("disk-a", {DiskA()});
  add("disk-c", {DiskC()});
  Disk named = d88test::BootOnlyDisk('3');
  named.name = "offset 999999999";  // a name may say anything, a place past the file too
  add("boot-only-set", {named, d88test::BootOnlyDisk('5'), d88test::BootOnlyDisk('U')});
  add("two-of-a-kind", {DiskA(), DiskA()});

  Disk absent = DiskA();
  absent.tracks.erase(26);
  add("absent-track", {absent});
  Disk shortRun = DiskA();
  shortRun.tracks[27][1].data.resize(100);
  add("short-run", {shortRun});
  Disk shortBoot = d88test::BootOnlyDisk('1');
  shortBoot.tracks[0][0].data.resize(200);
  add("short-boot", {shortBoot});
  Disk lying = DiskC();
  for (auto& record : lying.tracks[25]) record.sectorCount = 1;
  lying.tracks[25][0].sectorCount = 0;
  add("lying-counts", {lying});
  Disk sizeZero = d88test::BootOnlyDisk('2');
  sizeZero.size = 0;
  add("size-zero", {d88test::BootOnlyDisk('1'), sizeZero});
  // Images that span the inputs' length limit (128 KiB), so that mutations
  // of long chains and many tracks start from somewhere: the three disks
  // that are cut (about 66 KiB), and five disks (about 110 KiB).
  add("three-cut-disks", {ProgramDisk(), DiskA(), DiskC()});
  add("five-disks", {ProgramDisk(), DiskA(), DiskC(), ProgramDisk(), DiskA()});

  // The quirks and damage marks of real dumps.
  Disk marked = ProgramDisk();
  marked.tracks[7][4].status = 0xB0;
  marked.tracks[7][5].status = 0x10;
  marked.tracks[7][6].density = 0x40;
  marked.tracks[79].insert(marked.tracks[79].begin() + 2, marked.tracks[79][2]);
  add("marked-sectors", {marked});
  Disk shortTable = ProgramDisk();
  shortTable.tableEntries = 160;
  add("short-table", {shortTable});
  Disk bigEndian = DiskC();
  for (auto& [index, track] : bigEndian.tracks) {
    for (auto& record : track) record.sectorCount = static_cast<std::uint16_t>(track.size() << 8);
  }
  add("counts-big-endian", {bigEndian});
  Disk unused = DiskA();
  Disk hidden = DiskA();
  const Bytes unusedBytes = d88test::BuildDisk(unused);
  for (int t = 0; t < 164; ++t) {
    if (!unused.tracks.count(t)) unused.trackOffsetEntries[t] = static_cast<std::uint32_t>(unusedBytes.size());
  }
  hidden.size = static_cast<std::uint32_t>(2 * unusedBytes.size());
  add("unused-entries-and-hidden-disk", {hidden, unused});
  Bytes padded = d88test::BuildDisk(DiskC());
  padded.resize(padded.size() + 4096, 0);
  images.emplace_back("zero-padding", padded);
  Bytes truncated = d88test::BuildDisk(ProgramDisk());
  d88test::Truncate(truncated, truncated.size() / 2);
  images.emplace_back("truncated", truncated);
  // Files of other formats, whole, so that mutations walk their headers:
  // each around the Program Disk's image, as an archive that stores it.
  const Bytes program = d88test::BuildDisk(ProgramDisk());
  for (const d88test::ArchiveSample& sample : d88test::ArchiveSamples()) {
    images.emplace_back("other-" + sample.name, sample.make(program));
  }
  images.emplace_back("other-StoredZip", d88test::StoredZip("GAME.D88", program));
  return images;
}

// The reader target's control block: the sector range, then four probes of
// track (16 bits), C, H, R, N and a size (16 bits).
Bytes Control(std::int16_t track, std::uint8_t c, std::uint8_t h, std::uint8_t r, std::uint16_t size) {
  Bytes control = {1, 18};
  const auto probe = [&](std::int16_t t, std::uint8_t pc, std::uint8_t ph, std::uint8_t pr, std::uint16_t s) {
    control.insert(control.end(), {static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(t >> 8), pc, ph, pr, 1,
                                   static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s >> 8)});
  };
  probe(0, 0, 0, 1, 256);
  probe(track, c, h, r, size);
  probe(static_cast<std::int16_t>(track + 1), c, static_cast<std::uint8_t>(h ^ 1), 1, 0x1000);
  probe(track, c, h, 17, 64);
  control.resize(d88fuzz::ControlSize, 0);
  return control;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s OUTPUT-FOLDER\n", argc > 0 ? argv[0] : "make_fuzz_seeds");
    return 1;
  }
  const fs::path out = argv[1];
  fs::create_directories(out / "tool");
  fs::create_directories(out / "reader");
  fs::create_directories(out / "mend");
  // Probes that steer the reader target to the runs the tool reads.
  const auto steering = [](const diskset::CutEntry& row) {
    return Control(static_cast<std::int16_t>(row.track), static_cast<std::uint8_t>(diskset::CylinderOf(row.track)),
                   static_cast<std::uint8_t>(diskset::HeadOf(row.track)), static_cast<std::uint8_t>(row.sector),
                   static_cast<std::uint16_t>(diskset::RunSize(row)));
  };
  const Bytes steer[] = {steering(diskset::ProgramCut.entry), steering(diskset::DiskACuts[0]),
                         steering(diskset::DiskCCuts[3])};
  std::size_t i = 0;
  for (const auto& [name, image] : Images()) {
    d88test::WriteFile(out / "tool" / name, image);
    Bytes input = steer[i++ % std::size(steer)];
    input.insert(input.end(), image.begin(), image.end());
    d88test::WriteFile(out / "reader" / name, input);
  }
  // Two dumps of the same disks, each damaged where the other is sound.
  const auto twoDumps = [&](const std::string& name, const std::vector<Disk>& first, const std::vector<Disk>& second) {
    const Bytes a = d88test::BuildImage(first);
    const Bytes b = d88test::BuildImage(second);
    Bytes input(d88fuzz::SplitSize);
    for (std::size_t k = 0; k < d88fuzz::SplitSize; ++k) input[k] = static_cast<std::uint8_t>(a.size() >> (8 * k));
    input.insert(input.end(), a.begin(), a.end());
    input.insert(input.end(), b.begin(), b.end());
    d88test::WriteFile(out / "mend" / name, input);
  };
  Disk badProgram = ProgramDisk();
  badProgram.tracks[7][4].status = 0xB0;
  Disk badC = DiskC();
  badC.tracks[25][3].status = 0xE0;
  badC.tracks[25][3].data.resize(100);
  twoDumps("mended-pair", {badProgram, DiskC()}, {badC, ProgramDisk()});
  Disk weak = DiskA();
  weak.tracks[27].insert(weak.tracks[27].begin() + 2, weak.tracks[27][2]);
  weak.tracks[27][2].status = 0xB0;
  twoDumps("weak-sector", {weak}, {DiskA()});
  Disk foreign = d88test::BootOnlyDisk('9');
  foreign.name = "inside, unused";  // a name may hold any of the report's words
  twoDumps("by-place", {foreign, DiskA()}, {DiskA(), foreign});
  return 0;
}
