// The map of a disk's tracks: a column per cylinder, a row per head, the cut
// tracks marked under their head, and every line within 76 columns.
#include "info/track_map.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using d88info::TrackMap;
namespace Mark = d88info::TrackMark;

TrackMap Sound(int tracks) {
  TrackMap map;
  for (int track = 0; track < tracks; ++track) map.marks[static_cast<std::size_t>(track)] = Mark::Sound;
  return map;
}

TEST(TrackMap, ShowsEachTrackUnderItsCylinderAndHead) {
  TrackMap map = Sound(80);
  map.marks[7] = Mark::Marked;   // cylinder 3, head 1
  map.marks[8] = Mark::Deleted;  // cylinder 4, head 0
  map.marks[10] = Mark::Odd;
  map.marks[12] = Mark::NoEntry;  // inside the map: not read
  map.marks[79] = Mark::NotRead;
  map.cut.set(2).set(3).set(79);
  const std::vector<std::string> expected = {
      "  map         . sound  x marked  d deleted  s short  - unread  ! odd  ^ cut",
      "                 0         1         2         3",
      "                 0123456789012345678901234567890123456789",
      "              H0 ....d!-.................................",
      "                  ^",
      "              H1 ...x...................................-",
      "                  ^                                     ^",
  };
  EXPECT_EQ(d88info::MapLines({}, map), expected);
}

// A track short of records gets a mark of its own: one that lacks a sector
// a cut reads, whatever else it shows (unless it is not read at all), and
// one no cut reads that holds fewer records than most of the disk's, unless
// it shows damage or an odd structure already.
TEST(TrackMap, MarksTracksShortOfRecords) {
  struct Case {
    const char* what;
    char shown;  // before
    std::int64_t records;
    bool cut;      // a cut reads it
    bool lacking;  // a cut's run found no record of its sector there
    char expected;
  };
  for (const Case& c : {
           Case{"as many as most", Mark::Sound, 18, false, false, Mark::Sound},
           Case{"more than most", Mark::Sound, 26, false, false, Mark::Sound},
           Case{"fewer, no cut reads it", Mark::Sound, 5, false, false, Mark::Short},
           Case{"fewer, with deleted data", Mark::Deleted, 5, false, false, Mark::Short},
           Case{"fewer, with a marked sector", Mark::Marked, 5, false, false, Mark::Marked},
           Case{"fewer, odd", Mark::Odd, 5, false, false, Mark::Odd},
           Case{"fewer, a cut reads all it wants", Mark::Sound, 5, true, false, Mark::Sound},
           Case{"lacking a sector a cut reads", Mark::Sound, 17, true, true, Mark::Short},
           Case{"lacking one, and marked", Mark::Marked, 17, true, true, Mark::Short},
           Case{"lacking one, not read at all", Mark::NotRead, 0, true, true, Mark::NotRead},
       }) {
    TrackMap map = Sound(80);
    for (std::size_t track = 0; track < 80; ++track) map.records[track] = 18;
    map.marks[40] = c.shown;
    map.records[40] = c.records;
    map.cut.set(40, c.cut);
    std::bitset<d88::TrackCount> lacking;
    lacking.set(40, c.lacking);
    d88info::MarkShortTracks(map, lacking);
    EXPECT_EQ(map.marks[40], c.expected) << c.what;
    EXPECT_EQ(std::count(map.marks.begin(), map.marks.begin() + 80, Mark::Sound), c.expected == Mark::Sound ? 80 : 79)
        << c.what << ": the others stay as they are";
  }
}

// Wide disks go in two blocks; a disk of one side has one row; a disk with
// no entry and nothing to cut has no map.
TEST(TrackMap, KeepsItsShapeForEveryDisk) {
  for (const int tracks : {164, 154, 118, 2, 1}) {
    const std::vector<std::string> lines = d88info::MapLines({}, Sound(tracks));
    const int cylinders = (tracks + 1) / 2;
    const int blocks = cylinders > 59 ? 2 : 1;
    const int heads = tracks > 1 ? 2 : 1;
    EXPECT_EQ(lines.size(), 1u + static_cast<std::size_t>(blocks * (2 + heads))) << tracks;
    int shown = 0;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 76u) << tracks << ": " << line;
      if (line.rfind("              H0 ", 0) == 0) shown += static_cast<int>(line.size()) - 17;
    }
    EXPECT_EQ(shown, cylinders) << tracks;
  }
  TrackMap oneSided;
  for (int track = 0; track < 80; track += 2) oneSided.marks[static_cast<std::size_t>(track)] = Mark::Sound;
  const std::vector<std::string> lines = d88info::MapLines({}, oneSided);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines.back(), "              H0 " + std::string(40, '.'));
  EXPECT_TRUE(d88info::MapLines({}, TrackMap{}).empty());
}

}  // namespace
