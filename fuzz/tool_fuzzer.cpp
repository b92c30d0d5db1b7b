// Runs the whole d88cut walk — recognition and cutting — on any image held in
// memory, writing through the same safe replacement as ever into a folder in
// memory, and checks the folder afterwards against what the literal reader of
// the test support says the walk must leave: the same names (no temporary
// file left), each with the bytes of its run as the last disk that delivered
// it whole had them.
#include <map>
#include <string>

#include "diskset/cut_catalogue.h"
#include "diskset/recognition.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/d88_writer.h"
#include "tests/support/literal_reader.h"
#include "tests/support/memory_output_files.h"
#include "tests/support/temp_dir.h"
#include "tool/run.h"

namespace {

using Files = std::map<std::string, d88test::Bytes>;

// The walk, done again by the literal reader.
Files ExpectedFiles(std::span<const std::uint8_t> bytes) {
  Files files;
  d88test::LiteralReader reader(bytes);
  reader.SetSectorRange(diskset::FirstSector, diskset::LastSector);
  static std::array<std::uint8_t, diskset::DataBufferSize> run;
  for (std::size_t k = 0; k < reader.DiskStarts().size(); ++k) {
    reader.Select(static_cast<std::int32_t>(k));
    std::array<std::uint8_t, diskset::BootSectorSize> boot{};
    const std::int32_t got = reader.ReadSector(0, 0, 0, 1, 1, boot);
    const diskset::Recognition recognition = diskset::Recognise(std::span(boot).first(static_cast<std::size_t>(got)));
    if (recognition.kind == nullptr || recognition.kind->cuts == nullptr) continue;
    diskset::ForEachCut(*recognition.kind->cuts, [&](const char* name, const diskset::CutEntry& row) {
      const std::size_t wanted = diskset::RunSize(row);
      const std::int32_t delivered =
          reader.ReadSectors(row.track, diskset::CylinderOf(row.track), diskset::HeadOf(row.track), row.sector,
                             diskset::CutSizeCode, std::span(run).first(wanted));
      if (static_cast<std::size_t>(delivered) != wanted) return;  // no file, an older one stays
      files[name] = d88test::Bytes(run.begin() + row.offset, run.begin() + row.offset + row.count);
    });
  }
  return files;
}

std::FILE* Discard() {
  static std::FILE* null = std::fopen(d88test::NullDevice, "w");
  return null;
}

std::array<std::uint8_t, diskset::DataBufferSize> buffer;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (Discard() == nullptr) d88fuzz::Fail("cannot open the null device");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  static d88test::MemoryOutputFiles folder;
  folder.Clear();

  d88::D88Image image;
  static_cast<void>(image.Open(bytes));  // always true from memory
  const d88cut::Workspace workspace{image, buffer, {d88cut::ProgramName, "image", {}, Discard(), Discard(), &folder}};
  d88cut::CutTally tally;
  if (!d88cut::CutDisks(workspace, tally)) d88fuzz::Fail("a file in a folder in memory could not be written");

  const Files expected = ExpectedFiles(bytes);
  for (const auto& [name, contents] : folder.Files()) {
    const auto file = expected.find(name);
    if (file == expected.end()) d88fuzz::Fail("a file the walk must not leave");
    if (contents != file->second) d88fuzz::Fail("a file whose bytes are not its run's");
  }
  if (folder.Files().size() != expected.size()) d88fuzz::Fail("a file the walk must leave is missing");
  return 0;
}
