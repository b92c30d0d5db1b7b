// A track's room, and the records that lie in it: what d88info lists of a
// track and what d88mend takes of it.
//
// A track's room ends where the next track starts: the nearest start above
// its own among the disk's entries (D88Image::NextTrackStart), or the disk's
// end, or the end of the file when that comes first. A record belongs to the
// track when its header starts in the room; the walk past the room, which a
// damaged count makes, is seen but not taken. A walk of more than MaxWalked
// records is damage, not a track: it is not followed further, so that no
// image can make a report or a mend run away.
#ifndef D88_TRACK_ROOM_H
#define D88_TRACK_ROOM_H

#include <cstdint>
#include <vector>

#include "d88/d88_image.h"

namespace d88 {

inline constexpr std::int64_t MaxWalked = 4096;

// Where a track of the selected disk starts and where its room ends.
struct TrackRoom {
  std::int64_t start = 0;       // file position of its first record
  std::int64_t end = 0;         // where its room ends, never past the file
  std::int32_t nextTrack = -1;  // the track that starts at `end`; -1 for none
  bool diskEnd = false;         // `end` is the disk's end
  std::uint64_t fileLength = 0;
};

// The room of a track that is read (HasTrack).
TrackRoom RoomOf(const D88Image& image, std::int32_t track, std::uint64_t fileLength);

// A walk of a track as far as its room.
struct RoomRecords {
  std::vector<D88Image::SectorRecord> inRoom;  // in walk order, up to the first that starts past the room
  std::int64_t walked = 0;                     // records the walk visited, at most MaxWalked
  D88Image::SectorRecord last{};               // the last of them
  bool stopped = false;                        // there were more than MaxWalked
  D88Image::TrackWalk walk{};                  // how the walk ended
};

// Walks `track` (HasTrack) of the selected disk.
RoomRecords WalkRoom(D88Image& image, std::int32_t track, const TrackRoom& room);

}  // namespace d88

#endif  // D88_TRACK_ROOM_H
