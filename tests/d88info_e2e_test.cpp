// d88info as a user runs it, on generated images, with its report pinned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d88_writer.h"
#include "run_process.h"
#include "temp_dir.h"

namespace {

using d88test::Bytes;
using d88test::Disk;
using d88test::Record;

class D88infoTest : public ::testing::Test {
 protected:
  d88test::ProcessResult Run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{D88INFO_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return d88test::RunProcess(argv);
  }
  d88test::ProcessResult RunOn(const std::vector<Disk>& disks) {
    d88test::WriteFile(dir / "image.d88", d88test::BuildImage(disks));
    return Run({(dir / "image.d88").string()});
  }

  d88test::TempDir dir;
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(D88infoTest, ExplainsEveryDiskAndEveryCut) {
  Disk diskA = d88test::BootOnlyDisk('2');  // track 26 and 28 absent
  diskA.name = "DISK A";
  diskA.mediaType = 0x10;
  diskA.tracks[27] = d88test::StandardTrack(2, 27);

  Disk foreign{.name = "Caf\xE9\\\"x", .mediaType = 0xFF};
  foreign.tracks[0] = {Record{.r = 1, .data = Bytes(256)}, Record{.r = 2, .data = Bytes(256)},
                       Record{.r = 5, .n = 0, .data = Bytes(128)}};

  Disk shortBoot = d88test::BootOnlyDisk('1');
  shortBoot.tracks[0][0].data.resize(100);
  Disk noBoot{.name = "NO BOOT"};
  noBoot.tracks[5] = {Record{.c = 2, .h = 1, .r = 9, .data = Bytes(256)}};
  const Disk unknown = d88test::BootOnlyDisk('6');

  const auto result = RunOn({diskA, foreign, shortBoot, noBoot, unknown});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "5 disks\n"
            "\n"
            "disk 0: offset 0, size 5856 bytes\n"
            "  name        \"DISK A\"\n"
            "  media type  0x10\n"
            "  d88cut      Disk A\n"
            "  cut         MUS100    768 bytes: not at all\n"
            "  cut         MUS101    768 bytes: not at all\n"
            "  cut         MUS102   1792 bytes: not at all\n"
            "  cut         MUS103    768 bytes: not at all\n"
            "  cut         MUS104    512 bytes: not at all\n"
            "  cut         MUS105    512 bytes: full\n"
            "  cut         MUS106    512 bytes: full\n"
            "  cut         MUS107    512 bytes: full\n"
            "  cut         MUS108    768 bytes: full\n"
            "  cut         MUS109   1280 bytes: full\n"
            "  cut         MUS110    768 bytes: full\n"
            "  cut         MUS111    512 bytes: partly (256 of 512 bytes)\n"
            "  cut         MUS112    512 bytes: not at all\n"
            "  cut         MUS113    768 bytes: not at all\n"
            "  track 0     1 record: 0/0/1/1\n"
            "  track 27    18 records: 13/1/1-18/1\n"
            "\n"
            "disk 1: offset 5856, size 1376 bytes\n"
            "  name        \"Caf\\xE9\\x5C\\x22x\"\n"
            "  media type  0xFF\n"
            "  d88cut      not of the set: signature differs\n"
            "  track 0     3 records: 0/0/1-2/1 0/0/5/0\n"
            "\n"
            "disk 2: offset 7232, size 804 bytes\n"
            "  name        \"BOOT 1\"\n"
            "  media type  0x00\n"
            "  d88cut      not of the set: boot sector short (100 of 256 bytes)\n"
            "  track 0     1 record: 0/0/1/1\n"
            "\n"
            "disk 3: offset 8036, size 960 bytes\n"
            "  name        \"NO BOOT\"\n"
            "  media type  0x00\n"
            "  d88cut      not of the set: no boot sector (0/0/1/1 on track 0)\n"
            "  track 5     1 record: 2/1/9/1\n"
            "\n"
            "disk 4: offset 8996, size 960 bytes\n"
            "  name        \"BOOT 6\"\n"
            "  media type  0x00\n"
            "  d88cut      not of the set: unknown disk-kind byte 0x36\n"
            "  track 0     1 record: 0/0/1/1\n");
}

TEST_F(D88infoTest, CompleteSetIsRecognisedWithEveryRunReadable) {
  const auto result = RunOn({d88test::CompleteDisk('1', 1), d88test::CompleteDisk('2', 2),
                             d88test::CompleteDisk('3', 3), d88test::CompleteDisk('4', 4),
                             d88test::CompleteDisk('5', 5), d88test::CompleteDisk('U', 6)});
  EXPECT_EQ(result.status, 0);
  for (const char* kind : {"Program Disk", "Disk A", "Disk B", "Disk C", "Disk D", "Data Disk"}) {
    EXPECT_EQ(Count(result.out, std::string("  d88cut      ") + kind + "\n"), 1u) << kind;
  }
  EXPECT_EQ(Count(result.out, " bytes: full\n"), 26u);
  EXPECT_EQ(Count(result.out, " bytes: full\n"), Count(result.out, "  cut  "));
  EXPECT_EQ(Count(result.out, "18 records: "), 6u * 80u);
}

TEST_F(D88infoTest, UsageAndOpenFailures) {
  const auto help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: d88info IMAGE\n", 0), 0u);
  EXPECT_EQ(help.err, "");

  const auto none = Run({});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, help.out);

  const auto missing = Run({(dir / "missing.d88").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "d88info: cannot open " + (dir / "missing.d88").string() + "\n");
}

}  // namespace
