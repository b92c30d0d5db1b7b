// Whole d88info reports, in English, pinned byte for byte as text files
// (tests/reports/NAME.txt) beside images the writer makes: a change to any
// word, number or line of a report shows here as a diff. After a change that
// means to alter a report, run the test with D88CUT_UPDATE_REPORTS=1 to write
// the files anew, and read the diff before committing it.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "tests/support/d88_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using d88test::Bytes;
using d88test::Disk;
using d88test::Record;

struct Fixture {
  const char* name;
  Bytes image;
};

std::vector<Fixture> Fixtures() {
  std::vector<Fixture> fixtures;
  fixtures.push_back(
      {"sound-set", d88test::BuildImage(std::vector{d88test::CompleteDisk('1', 1), d88test::CompleteDisk('2', 2),
                                                    d88test::CompleteDisk('3', 3), d88test::CompleteDisk('4', 4),
                                                    d88test::CompleteDisk('5', 5), d88test::CompleteDisk('U', 6)})});
  {
    // A Program Disk as real dumps leave it: a data CRC error in MUS001, a
    // sector stored twice, deleted data, an FM record and a short one.
    Disk disk = d88test::CompleteDisk('1', 1);
    disk.tracks[7][4].status = 0xB0;
    disk.tracks[7].push_back(disk.tracks[7][4]);
    disk.tracks[7].back().status = 0x00;
    disk.tracks[8][2].status = 0x10;
    disk.tracks[9][0].density = 0x40;
    disk.tracks[10][5].data.resize(200);
    fixtures.push_back({"damaged-program-disk", d88test::BuildDisk(disk)});
  }
  {
    // Odd structure: a 160-entry table, unused entries at the disk's end, a
    // track whose count lies, and a Disk A whose track 26 is missing.
    Disk odd = d88test::CompleteDisk('4', 4);
    odd.tableEntries = 160;
    Disk diskA = d88test::BootOnlyDisk('2');
    diskA.name = "DISK A";
    diskA.tracks[27] = d88test::StandardTrack(2, 27);
    diskA.tracks[28] = d88test::StandardTrack(2, 28);
    diskA.tracks[28][0].sectorCount = 20;
    fixtures.push_back({"odd-structure", d88test::BuildImage(std::vector{odd, diskA})});
  }
  return fixtures;
}

std::string Read(const fs::path& path) {
  const Bytes bytes = d88test::ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(ReportFixtures, EveryReportIsTheOneItsFileHolds) {
  const fs::path reports = fs::path(D88CUT_SOURCE_DIR) / "tests" / "reports";
  const bool update = std::getenv("D88CUT_UPDATE_REPORTS") != nullptr;
  const d88test::TempDir dir;
  struct Language {
    const char* suffix;
    d88test::ProcessOptions options;
  };
  d88test::ProcessOptions japanese;
  japanese.environment = {{"D88_LANG", "ja"}, {"LC_ALL", "C.UTF-8"}};
  std::vector<std::pair<Fixture, Language>> reportsToPin;
  for (const Fixture& fixture : Fixtures()) reportsToPin.push_back({fixture, {"", {}}});
  // The same in Japanese, UTF-8 (CP932 on Windows, read back as UTF-8).
  reportsToPin.push_back({Fixtures()[1], {".ja", japanese}});
  for (const auto& [fixture, language] : reportsToPin) {
    // The same image name everywhere: it is in no report line, but to be sure.
    d88test::WriteFile(dir / "image.d88", fixture.image);
    auto result = d88test::RunProcess({D88INFO_PATH, (dir / "image.d88").string()}, language.options);
    ASSERT_EQ(result.status, 0) << fixture.name << "\n" << result.err;
    EXPECT_EQ(result.err, "") << fixture.name;
#ifdef _WIN32
    if (language.suffix[0] != '\0') result.out = d88os::ToUtf8(result.out, d88os::Cp932).value_or("(not CP932)");
#endif
    const fs::path file = reports / (std::string(fixture.name) + language.suffix + ".txt");
    if (update) {
      d88test::WriteFile(file, Bytes(result.out.begin(), result.out.end()));
      continue;
    }
    ASSERT_TRUE(fs::exists(file)) << file << ": run with D88CUT_UPDATE_REPORTS=1 to make it";
    EXPECT_EQ(result.out, Read(file)) << fixture.name;
  }
}

}  // namespace
