// The cut lines of a disk of the set: for each cut of its plan, how much of
// the file its run reads, where and why it stops, and its damaged and
// deleted-data sectors with the bytes of the file they hold; the verdict of
// each name as d88cut leaves it joins the image's (image_verdict.h).
//
//   cut         MUS001   3840 bytes: full; damaged: 3/1/5/1: a data CRC error (0xB0), bytes 1024-1279 of MUS001
#ifndef D88CUT_INFO_CUT_REPORT_H
#define D88CUT_INFO_CUT_REPORT_H

#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "d88/d88_image.h"
#include "diskset/cut_catalogue.h"
#include "info/image_verdict.h"
#include "info/report_model.h"
#include "info/report_printer.h"
#include "info/track_survey.h"

namespace d88info {

// A disk's summary lines: in its block, and among its facts (without the
// blank line before the first).
class DiskSummary {
 public:
  DiskSummary(ReportBlock& lines, DiskFacts& disk, bool keep) : block(lines), facts(disk), keepFacts(keep) {}
  void Line(std::string text) {
    if (keepFacts) {
      const std::size_t start = std::min(text.find_first_not_of('\n'), text.size());
      facts.summary.push_back(text.substr(start));
    }
    block.Line(std::move(text));
  }
  bool KeepsFacts() const { return keepFacts; }

 private:
  ReportBlock& block;
  DiskFacts& facts;
  bool keepFacts;
};

// What the cut lines of a disk join: its block and summary, the image's
// verdict, and the disk's facts.
struct CutsOfDisk {
  ReportBlock& block;
  DiskSummary& summary;
  FilesVerdict& files;
  std::bitset<d88::TrackCount>& lacking;  // the tracks where a run found no record of the sector it wanted
  std::vector<CutFacts>& facts;
};

// The cut lines of `plan` on the selected disk, whose walked tracks'
// repeated records are `repeats`.
void ReportCuts(d88::D88Image& image, const diskset::CutPlan& plan, const std::map<std::int64_t, Repeat>& repeats,
                std::uint64_t fileLength, CutsOfDisk into);

}  // namespace d88info

#endif  // D88CUT_INFO_CUT_REPORT_H
