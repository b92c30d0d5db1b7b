// d88mend's mend of two dumps taken from one input: whatever the dumps, the
// mend ends, and what it writes is a D88 image whose every mended disk
// d88info reads without a remark on its structure: a full table, counts and
// sizes true, no record outside its track, no overlap, the file ending where
// the last disk does.
#include <cstdio>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "d88/d88_writer.h"
#include "fuzz/fuzz_input.h"
#include "info/disk_report.h"
#include "mend/mend_disk.h"
#include "mend/pairing.h"
#include "tests/support/report_rules.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const d88fuzz::TwoDumps input = d88fuzz::DumpsOf(std::span(data, size));
  d88::D88Image first;
  d88::D88Image second;
  first.Open(input.first);
  second.Open(input.second);
  const std::vector<d88mend::DumpImage> dumps = {{&first, input.first.size()}, {&second, input.second.size()}};
  std::vector<std::vector<d88mend::DumpDisk>> disks;
  for (std::size_t k = 0; k < dumps.size(); ++k) disks.push_back(d88mend::DisksOf(dumps[k], static_cast<int>(k)));
  const d88mend::Pairing pairing = d88mend::PairDisks(disks);
  if (pairing.disks.empty()) return 0;

  d88::Bytes image;
  for (const d88mend::DiskToMend& disk : pairing.disks) {
    d88mend::MendedFromDumps mended;
    int failed = -1;
    if (!d88mend::MendFromDumps(dumps, disk, mended, failed)) d88fuzz::Fail("a read of a dump in memory failed");
    const d88::Bytes bytes = d88::BuildDisk(mended.mended.disk);
    image.insert(image.end(), bytes.begin(), bytes.end());
  }

  d88::D88Image mended;
  mended.Open(image);
  if (mended.DiskCount() != static_cast<std::int32_t>(pairing.disks.size())) d88fuzz::Fail("a mended disk lost");
  const std::string report = d88info::ReportText(mended, image.size());
  if (!d88test::BrokenReportRule(report, image.size()).empty()) d88fuzz::Fail("a report rule");
  if (const std::string remark = d88test::StructureRemark(report); !remark.empty()) {
    std::fprintf(stderr, "%s\n", remark.c_str());
    d88fuzz::Fail("a mended image with a structure remark");
  }
  if (report.find("the file ends there") == std::string::npos) d88fuzz::Fail("bytes after the mended disks");
  return 0;
}
