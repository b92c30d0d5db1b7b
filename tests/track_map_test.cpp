// The map of a disk's tracks: a column per cylinder, a row per head, the cut
// tracks marked under their head, and every line within 76 columns.
#include "info/track_map.h"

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
      "  map         . sound  x marked  d deleted  - not read  ! odd  ^ cut",
      "                 0         1         2         3",
      "                 0123456789012345678901234567890123456789",
      "              H0 ....d!-.................................",
      "                  ^",
      "              H1 ...x...................................-",
      "                  ^                                     ^",
  };
  EXPECT_EQ(d88info::MapLines({}, map), expected);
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
