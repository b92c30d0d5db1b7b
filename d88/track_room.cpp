#include "d88/track_room.h"

namespace d88 {

namespace {

// The records of a walk: those that start in the track's room kept, the rest
// only counted.
class RoomWalk final : public D88Image::RecordVisitor {
 public:
  RoomWalk(std::int64_t roomEnd, RoomRecords& into) : end(roomEnd), records(into) {}

  bool Visit(const D88Image::SectorRecord& record) override {
    if (records.walked == MaxWalked) {
      records.stopped = true;
      return false;
    }
    ++records.walked;
    records.last = record;
    if (!left && record.position < end) {
      records.inRoom.push_back(record);
    } else {
      left = true;
    }
    return true;
  }

 private:
  std::int64_t end;
  RoomRecords& records;
  bool left = false;
};

}  // namespace

TrackRoom RoomOf(const D88Image& image, std::int32_t track, std::uint64_t fileLength) {
  TrackRoom room;
  room.fileLength = fileLength;
  const std::int64_t disk = image.DiskStart();
  room.start = image.TrackStart(track);
  const std::int64_t next = image.NextTrackStart(track);
  const auto length = static_cast<std::int64_t>(fileLength);
  if (next >= length) {
    room.end = length;
    return room;
  }
  room.end = next;
  room.diskEnd = next == disk + image.DiskSize();
  if (!room.diskEnd) room.nextTrack = image.TrackStartingAt(next);
  return room;
}

RoomRecords WalkRoom(D88Image& image, std::int32_t track, const TrackRoom& room) {
  RoomRecords records;
  records.inRoom.reserve(32);  // a whole track of most formats, in one allocation
  RoomWalk walk(room.end, records);
  records.walk = image.WalkTrack(track, walk);
  return records;
}

}  // namespace d88
