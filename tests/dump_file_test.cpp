// A dump is read the same whether it is held whole or read in blocks (the
// dumps past the room a run holds): the mend of the same dumps gives the
// same image byte for byte.
#include "mend/dump_file.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "d88/d88_writer.h"
#include "mend/mend_disk.h"
#include "mend/pairing.h"
#include "tests/support/d88_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// The images the mend of dumps `a` and `b` makes, disk by disk, with each
// dump held whole when `room` has space for it.
std::vector<d88::Bytes> Mended(const std::string& a, const std::string& b, std::uint64_t room) {
  d88mend::DumpFile first;
  d88mend::DumpFile second;
  std::error_code error;
  EXPECT_TRUE(first.Open(a.c_str(), error, room) && second.Open(b.c_str(), error, room)) << error.message();
  EXPECT_EQ(first.held.has_value(), room > 0);
  const std::vector<d88mend::DumpImage> dumps = {first.View(), second.View()};
  const d88mend::Pairing pairing = d88mend::PairDisks({d88mend::DisksOf(dumps[0], 0), d88mend::DisksOf(dumps[1], 1)});
  std::vector<d88::Bytes> images;
  for (const d88mend::DiskToMend& disk : pairing.disks) {
    d88mend::MendedFromDumps mended;
    int failed = -1;
    EXPECT_TRUE(d88mend::MendFromDumps(dumps, disk, mended, failed));
    images.push_back(d88::BuildDisk(mended.mended.disk));
  }
  return images;
}

TEST(DumpFile, HeldOrInBlocksADumpMendsTheSame) {
  const d88test::TempDir dir;
  // Each dump with a sector the other reads soundly, one copy stored badly
  // before the good one, and disks of the set and beside it.
  d88test::Disk program = d88test::CompleteDisk('1', 1);
  d88test::Disk damaged = program;
  damaged.tracks[7][4].status = 0xB0;
  program.tracks[9][2].status = 0xA0;
  const d88test::Disk other = d88test::WithBadCopyFirst(d88test::CompleteDisk('U', 6), 3, 1);
  d88test::WriteFile(dir / "a.d88", d88test::BuildImage(std::vector{program, other}));
  d88test::WriteFile(dir / "b.d88", d88test::BuildImage(std::vector{damaged, d88test::CompleteDisk('U', 6)}));
  const std::string a = d88test::Utf8(dir / "a.d88");
  const std::string b = d88test::Utf8(dir / "b.d88");
  const std::vector<d88::Bytes> held = Mended(a, b, d88mend::DumpFile::HeldRoom);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(Mended(a, b, 0), held);
}

}  // namespace
