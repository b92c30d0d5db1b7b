// A disk's tracks at a glance, above its track lines: a row per head, a
// column per cylinder (track index T is cylinder T / 2, head T % 2, as the
// cuts read them), one character per track, with a one-line legend:
//
//   map         . sound  x marked  d deleted  s short  - unread  ! odd  ^ cut
//                  0         1         2         3
//                  0123456789012345678901234567890123456789
//               H0 ......................x.................
//               H1 ............................!.........s.
//                     ^^^^                    ^
//
// A row of ^ under a head marks the tracks that hold bytes of a file d88cut
// cuts from the disk. Cylinders go in blocks of at most 59, so that every
// line stays within 76 columns (82 cylinders: two blocks of 41).
#ifndef D88CUT_INFO_TRACK_MAP_H
#define D88CUT_INFO_TRACK_MAP_H

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "d88/d88_format.h"
#include "frame/messages.h"

namespace d88info {

// One character per track state.
namespace TrackMark {
inline constexpr char NoEntry = '\0';  // shown as NotRead inside the map, left out past its last track
inline constexpr char Sound = '.';
inline constexpr char Marked = 'x';   // a sector the dump marks as badly read
inline constexpr char Deleted = 'd';  // deleted data, and nothing marked
inline constexpr char Short = 's';    // lacks a sector a cut reads from it, or (a track no cut reads)
                                      // holds fewer records than most tracks of its disk
inline constexpr char NotRead = '-';  // not read, unused, or no entry
inline constexpr char Odd = '!';      // the structure is out of the ordinary
inline constexpr char Cut = '^';
}  // namespace TrackMark

struct TrackMap {
  std::array<char, d88::TrackCount> marks{};            // by track index
  std::bitset<d88::TrackCount> cut;                     // tracks with bytes of a cut file
  std::array<std::int64_t, d88::TrackCount> records{};  // in each walked track's room
};

// Marks as Short the tracks in `lacking` (where a cut's run found no
// record of the sector it wanted) that were read, and the tracks that no cut
// reads, shown sound or with deleted data, that hold fewer records than the
// count most of the disk's tracks hold.
void MarkShortTracks(TrackMap& map, const std::bitset<d88::TrackCount>& lacking);

// The map's lines, the legend first (two lines in Japanese), as far as the last track with an entry
// or with bytes of a cut; none for a disk with neither.
std::vector<std::string> MapLines(const frame::Voice& voice, const TrackMap& map);

}  // namespace d88info

#endif  // D88CUT_INFO_TRACK_MAP_H
