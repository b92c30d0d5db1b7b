// d88mend's mend of two dumps taken from one input: whatever the dumps, the
// mend ends, and what it writes is a D88 image whose every mended disk
// d88info reads without a remark on its structure: a full table, counts and
// sizes true, no record outside its track, no overlap, the file ending where
// the last disk does, but for what every read holds (one ID twice on a
// track, a track stored as unformatted). No record is written unmarked that
// no read held unmarked, and the records written marked are those counted.
// The account as data holds every sector written, within its bound, as
// JSON that reads back, and its page holds the data whole.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "d88/d88_image.h"
#include "d88/d88_writer.h"
#include "frame/page_text.h"
#include "fuzz/fuzz_input.h"
#include "info/disk_report.h"
#include "mend/disk_copy.h"
#include "mend/mend_data.h"
#include "mend/mend_disk.h"
#include "mend/mend_page.h"
#include "mend/pairing.h"
#include "tests/support/json_reader.h"
#include "tests/support/report_rules.h"

namespace {

// A record written unmarked had an unmarked copy of those bytes in a read;
// the records written marked are those the mend counts, each with its note.
void CheckMarks(const d88mend::MendedFromDumps& mended) {
  int marked = 0;
  for (const auto& [index, track] : mended.mended.disk.tracks) {
    for (const d88::Record& record : track) {
      if (track.size() == 1 && record.sectorCount == 0) continue;  // an unformatted track: no sector
      if (d88mend::IsMarked(record)) {
        ++marked;
        continue;
      }
      bool read = false;
      for (const d88mend::DiskCopy& copy : mended.reads) {
        const auto found = copy.tracks.find(index);
        if (found == copy.tracks.end()) continue;
        for (const d88::Record& of : found->second) {
          read = read || (!d88mend::IsMarked(of) && of.c == record.c && of.h == record.h && of.r == record.r &&
                          of.n == record.n && of.data == record.data);
        }
      }
      if (!read) d88fuzz::Fail("a record written unmarked that no read held unmarked");
    }
  }
  int noted = 0;
  for (const d88mend::SectorNote& note : mended.mended.notes) {
    noted += note.chosen.choice == d88mend::Choice::StillMarked || note.chosen.choice == d88mend::Choice::ByteMajority;
  }
  if (marked != mended.mended.stillMarked || noted != marked) d88fuzz::Fail("marked records not as counted");
}

}  // namespace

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
  bool repeatsAnId = false;       // a track that every read holds with one ID twice
  bool keepsUnformatted = false;  // a track every read stores as unformatted
  // The account as data, within a bound small enough that inputs reach it:
  // for a quarter of the inputs (by their size), as its parse costs as much
  // as the mend.
  constexpr std::size_t DataLimit = 64 << 10;
  const bool asData = size % 4 == 0;
  d88mend::MendData account("out.d88", DataLimit);
  account.ExpectDisks(pairing.disks.size());
  for (std::size_t k = 0; k < pairing.disks.size(); ++k) {
    const d88mend::DiskToMend& disk = pairing.disks[k];
    d88mend::MendedFromDumps mended;
    int failed = -1;
    if (!d88mend::MendFromDumps(dumps, disk, mended, failed)) d88fuzz::Fail("a read of a dump in memory failed");
    CheckMarks(mended);
    if (asData) account.AddDisk(k, disk, mended.mended);
    if (mended.mended.written.size() != static_cast<std::size_t>(mended.mended.sectors)) {
      d88fuzz::Fail("a sector written that the data does not hold");
    }
    for (const auto& [index, track] : mended.mended.disk.tracks) {
      keepsUnformatted = keepsUnformatted || (track.size() == 1 && track.front().sectorCount == 0);
      for (std::size_t a = 0; a < track.size(); ++a) {
        for (std::size_t b = a + 1; b < track.size() && !repeatsAnId; ++b) {
          repeatsAnId = track[a].c == track[b].c && track[a].h == track[b].h && track[a].r == track[b].r &&
                        track[a].n == track[b].n;
        }
      }
    }
    d88::Bytes bytes = d88::BuildDisk(mended.mended.disk);
    if (image.empty()) {
      image = std::move(bytes);
    } else {
      image.insert(image.end(), bytes.begin(), bytes.end());
    }
  }

  if (asData) {
    account.Made({});
    account.Written();
    const std::string document = account.Document();
    if (document.size() > DataLimit) d88fuzz::Fail("the data past its bound");
    if (!d88test::ReadJson(document)) d88fuzz::Fail("the data is no JSON document");
    // And as a page: the data in it whole, the page ended.
    const std::string page = d88mend::MendPage(account, frame::Language::Japanese);
    if (page.find(frame::InScript(document)) == std::string::npos || !page.ends_with("</html>\n")) {
      d88fuzz::Fail("a page without its data");
    }
  }

  d88::D88Image mended;
  mended.Open(image);
  if (mended.DiskCount() != static_cast<std::int32_t>(pairing.disks.size())) d88fuzz::Fail("a mended disk lost");
  const std::string report = d88info::ReportText(mended, image.size());
  if (!d88test::BrokenReportRule(report, image.size()).empty()) d88fuzz::Fail("a report rule");
  std::vector<std::string_view> allowed;
  if (repeatsAnId) allowed.push_back("stored");
  if (keepsUnformatted) {
    // Its record counts no sectors: a walk of it runs on, as in the dumps.
    allowed.push_back("count says");
    allowed.push_back("runs on past");
  }
  if (const std::string remark = d88test::StructureRemark(report, allowed); !remark.empty()) {
    std::fprintf(stderr, "%s\n", remark.c_str());
    d88fuzz::Fail("a mended image with a structure remark");
  }
  // The directory's own end, not the report's words for it.
  if (mended.EndOfDirectory().next != image.size()) d88fuzz::Fail("bytes after the mended disks");
  return 0;
}
