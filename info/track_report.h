// The tracks of a disk in the report: a line for each track with an entry
// (or for a stretch of tracks of which the report says the same), the marks
// of the records out of the ordinary under it, and the map's marks; a track
// whose walk starts where an earlier one's did is not walked again.
//
//   track 7     18 records: 3/1/1-18/1
//               3/1/5/1 (offset 36048): a data CRC error (status 0xB0)
#ifndef D88CUT_INFO_TRACK_REPORT_H
#define D88CUT_INFO_TRACK_REPORT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "info/report_model.h"
#include "info/report_printer.h"
#include "info/track_map.h"
#include "info/track_survey.h"

namespace d88info {

// The tracks already walked in this report, by the file position of their
// first record: a walk from the same position finds the same records. Kept
// as a sorted array, with the walks of the disk being surveyed merged into
// it once the disk is done: 16 bytes a track, and no tree of nodes.
class Walked {
 public:
  struct Walk {
    std::int64_t start;
    std::int32_t disk;
    std::int32_t track;
  };
  // The walk made from `start` before, if any; else this one is recorded.
  const Walk* Earlier(std::int64_t start, std::int32_t disk, std::int32_t track) {
    const auto before = std::lower_bound(done.begin(), done.end(), start, ByStart);
    if (before != done.end() && before->start == start) return &*before;
    for (const Walk& walk : pending) {
      if (walk.start == start) return &walk;
    }
    pending.push_back({start, disk, track});
    return nullptr;
  }
  // The disk's walks join the others.
  void EndDisk() {
    std::sort(pending.begin(), pending.end(), [](const Walk& a, const Walk& b) { return a.start < b.start; });
    const auto middle = static_cast<std::ptrdiff_t>(done.size());
    done.insert(done.end(), pending.begin(), pending.end());
    std::inplace_merge(done.begin(), done.begin() + middle, done.end(),
                       [](const Walk& a, const Walk& b) { return a.start < b.start; });
    pending.clear();
  }

 private:
  static bool ByStart(const Walk& walk, std::int64_t start) { return walk.start < start; }
  std::vector<Walk> done;     // by start
  std::vector<Walk> pending;  // of the disk being surveyed, as walked
};

// What the listing says of a stretch of tracks: one track, or several in a
// row about which it says the same.
struct TrackLines {
  std::int32_t first;
  std::int32_t last;
  std::string text;
  std::vector<std::string> marks;
};

// The tracks of the selected disk, in table order, as the listing shows them.
struct DiskTracks {
  std::vector<TrackLines> lines;
  std::map<std::int64_t, Repeat> repeats;  // of every track walked
  std::int64_t end = -1;                   // past the last record of the track that starts last
  TrackMap map;
};

// Surveys every track of the selected disk (number `disk`); with `facts`,
// each track with an entry as data too, and its records.
DiskTracks SurveyTracks(d88::D88Image& image, std::int32_t disk, Walked& walked, std::uint64_t fileLength,
                        const ReportBlock& block, std::vector<TrackFacts>* facts);

// The tracks' lines, as the block's detail.
void PrintTracks(std::vector<TrackLines> lines, std::int32_t disk, ReportBlock& block);

}  // namespace d88info

#endif  // D88CUT_INFO_TRACK_REPORT_H
